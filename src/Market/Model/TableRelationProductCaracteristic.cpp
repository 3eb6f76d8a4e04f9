/*
 * Declares the table linking products to characteristics. A row holds a key to a predefined value
 * next to custom number and text columns, and nothing here forces exactly one of them to be
 * filled. The custom column names are offered through a static method, so they can be had without
 * building the table.
 */
#include "TableRelationProductCaracteristic.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicValue.h"
#include "TableProduct.h"

const QString TableRelationProductCaracteristic::TABLE_NAME = QStringLiteral("product_feature");
const QString TableRelationProductCaracteristic::F_PROP_CUSTOM_NUM_VALUE = QStringLiteral("custom_num_value");
const QString TableRelationProductCaracteristic::F_PROP_CUSTOM_STRING_VALUE = QStringLiteral("custom_string_value");

TableRelationProductCaracteristic::TableRelationProductCaracteristic(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    mFieldFkProduct = addFieldForeignKeyOnTable(TableProduct::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString());
    // Unlike the product key, this key and the next are given no delete action: removing a
    // characteristic is not set to cascade to its links.
    mFieldFkCaracteristic = addFieldForeignKeyOnTable(TableCaracteristic::TABLE_NAME, 0, QString());
    mFieldFkCaracteristicValue = addFieldForeignKeyOnTable(TableCaracteristicValue::TABLE_NAME, 0, QString());
    mFieldCustomNumValue = new Field(this, F_PROP_CUSTOM_NUM_VALUE, FieldTypeDef::TypeDouble, -1);
    // Same 128 characters as the translated column in the localized table.
    mFieldCustomStringValue = new Field(this, F_PROP_CUSTOM_STRING_VALUE, FieldTypeDef::TypeVarchar, 128);
    mFieldCustomStringValue->setEnabledIndexationFT(2, 1);
    addFieldIndexForOrderedElement();
    addFieldsImportExternal(this);
}

QVariant TableRelationProductCaracteristic::tableIdentifier() const
{
    return QVariant(117);
}

QMap<QString, QVariant> TableRelationProductCaracteristic::toConstant()
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_PROP_CUSTOM_NUM_VALUE"), F_PROP_CUSTOM_NUM_VALUE);
    map.insert(QStringLiteral("F_PROP_CUSTOM_STRING_VALUE"), F_PROP_CUSTOM_STRING_VALUE);
    return map;
}
