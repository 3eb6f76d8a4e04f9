/*
 * Builds the per-language table of a main table from that table's name, linking its rows to a main
 * row and a language.
 */
#include "NetSqlTableLocalized.h"

#include "NetSqlDatabase.h"
#include "SystemTables.h"

NetSqlTableLocalized::NetSqlTableLocalized(const QString& mainTableName, Database* database)
    : NetSqlTable(NetSqlDatabase::localizedTableName(mainTableName), database), mMainTableName(mainTableName)
{
    // Both keys cascade: deleting either parent deletes its localized rows.
    mFieldMain = addFieldForeignKeyOnTable(mainTableName, ForeignKey::ON_DELETE(ForeignKey::CASCADE));
    mFieldLang = addFieldForeignKeyOnTable(TableLang::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE));
    // One row per main row and language.
    addIndex(QList<Field*>() << mFieldMain << mFieldLang, true);
}
