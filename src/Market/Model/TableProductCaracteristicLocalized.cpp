/*
 * Declares the per-language companion of the product-characteristic link table, built on the same
 * table name: one translated text column of 128 characters plus the import columns.
 */
#include "TableProductCaracteristicLocalized.h"
#include "TableRelationProductCaracteristic.h"
#include "TableCaracteristicValueLocalized.h"

TableProductCaracteristicLocalized::TableProductCaracteristicLocalized(Database* db)
    : NetSqlTableLocalized(TableRelationProductCaracteristic::TABLE_NAME, db)
{
    // Same column as the characteristic values, without full-text indexing.
    new Field(this, TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, FieldTypeDef::TypeVarchar, 128);
    addFieldsImportExternal(this);
}

QVariant TableProductCaracteristicLocalized::tableIdentifier() const
{
    return QVariant(118);
}
