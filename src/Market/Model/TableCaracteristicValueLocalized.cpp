/*
 * Declares the translated text of characteristic values as one indexed column of 128 characters,
 * attached to the value table by its name.
 */
#include "TableCaracteristicValueLocalized.h"
#include "TableCaracteristicValue.h"

// Same column name as TableCaracteristicLocalized::FIELD_LOCAL_NAME, in a different table.
const QString TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE = QStringLiteral("loc_name");

TableCaracteristicValueLocalized::TableCaracteristicValueLocalized(Database* db)
    : NetSqlTableLocalized(TableCaracteristicValue::TABLE_NAME, db)
{
    Field* name = new Field(this, FIELD_LOCAL_VALUE, FieldTypeDef::TypeVarchar, 128);
    name->setEnabledIndexationFT(2, 1);
    addFieldsImportExternal(this);
}

QVariant TableCaracteristicValueLocalized::tableIdentifier() const
{
    return QVariant(116);
}
