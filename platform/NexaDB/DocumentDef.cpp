/*
 * Builds a type's definition, whose tables are listed main first, and finds the localized
 * companion through the model that owns the main table.
 */
#include "DocumentDef.h"

#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"

DocumentDef::DocumentDef(DocumentID::TypeDocument type, const NetSqlTable* mainTable)
    : mType(type)
    , mMainTable(mainTable)
{
    // Without a main table, or with a database of another class, the companion stays null.
    const auto* model = mainTable ? qobject_cast<const NetSqlDatabase*>(mainTable->database()) : nullptr;
    if (model)
        mLocalizedTable = model->getNsTableLocalized(mainTable->name());
}

DocumentDef& DocumentDef::operator<<(const DocumentField& field)
{
    mFields.append(field);
    return *this;
}

QList<const NetSqlTable*> DocumentDef::usedTables() const
{
    QList<const NetSqlTable*> tables;
    if (mMainTable)
        tables.append(mMainTable);
    if (mLocalizedTable)
        tables.append(mLocalizedTable);
    return tables;
}
