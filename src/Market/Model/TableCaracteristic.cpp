/*
 * Defines the table stored as "feature", adding no column to its common base.
 */
#include "TableCaracteristic.h"

const QString TableCaracteristic::TABLE_NAME = QStringLiteral("feature");

TableCaracteristic::TableCaracteristic(Database* db)
    : TableCommonProductProperty(TABLE_NAME, db)
{
}

QVariant TableCaracteristic::tableIdentifier() const
{
    return QVariant(113);
}
