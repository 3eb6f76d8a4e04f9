/*
 * Declares the localized table of characteristics: one short name column plus the import columns,
 * attached to the characteristic table through that table's name.
 */
#include "TableCaracteristicLocalized.h"
#include "TableCaracteristic.h"

const QString TableCaracteristicLocalized::FIELD_LOCAL_NAME = QStringLiteral("loc_name");

TableCaracteristicLocalized::TableCaracteristicLocalized(Database* db)
    : NetSqlTableLocalized(TableCaracteristic::TABLE_NAME, db)
{
    new Field(this, FIELD_LOCAL_NAME, FieldTypeDef::TypeVarchar, 128);
    addFieldsImportExternal(this);
}

QVariant TableCaracteristicLocalized::tableIdentifier() const
{
    return QVariant(114);
}
