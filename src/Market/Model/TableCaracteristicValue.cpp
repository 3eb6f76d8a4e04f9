/*
 * Builds the table of characteristic values from the shared value columns and links its rows to
 * their characteristic by a foreign key.
 */
#include "TableCaracteristicValue.h"
#include "TableCaracteristic.h"

const QString TableCaracteristicValue::TABLE_NAME = QStringLiteral("feature_value");

TableCaracteristicValue::TableCaracteristicValue(Database* db)
    : TableCommonProductPropertyValue(TABLE_NAME, db)
    , mFieldFkCaracteristic(addFieldForeignKeyOnTable(TableCaracteristic::TABLE_NAME, 0, QString()))
{
}

QVariant TableCaracteristicValue::tableIdentifier() const
{
    return QVariant(115);
}
