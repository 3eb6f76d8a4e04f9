/*
 * Builds the column list of a SELECT, giving each field an alias that joins table name and field
 * name with two underscores; a null table gives an empty string.
 */
#include "RecordRequester.h"

#include "Table.h"

#include <QStringList>

QString RecordRequester::buildRequestSelect(const Table* table, NetSqlManager::SqlFormat format,
                                            const SqlSynchroContext* context)
{
    if (!table)
        return QString();
    QStringList columns;
    for (const Field* field : table->fields()) {
        columns << field->sqlNameWithTable(format, context) + QStringLiteral(" AS ") + table->name()
                       + QStringLiteral("__") + field->name();
    }
    return columns.join(QStringLiteral(", "));
}
