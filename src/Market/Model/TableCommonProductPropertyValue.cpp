/*
 * Gives value tables a number, a text and a color column, then an order field and the import
 * columns. Subclasses pass their table name and add their own links afterwards, as
 * TableCaracteristicValue does with its foreign key.
 */
#include "TableCommonProductPropertyValue.h"

const QString TableCommonProductPropertyValue::F_PROP_NUM_VALUE = QStringLiteral("num_value");
const QString TableCommonProductPropertyValue::F_PROP_STRING_VALUE = QStringLiteral("string_value");
const QString TableCommonProductPropertyValue::F_PROP_COLOR_VALUE = QStringLiteral("color_value");

TableCommonProductPropertyValue::TableCommonProductPropertyValue(const QString& tableName, Database* db)
    : NetSqlTable(tableName, db)
{
    new Field(this, F_PROP_NUM_VALUE, FieldTypeDef::TypeDouble, -1);
    new Field(this, F_PROP_STRING_VALUE, FieldTypeDef::TypeVarchar, 128);
    new Field(this, F_PROP_COLOR_VALUE, FieldTypeDef::TypeVarchar, 7); // "#rrggbb"
    addFieldIndexForOrderedElement();
    addFieldsImportExternal(this);
}

// Covers the three value columns only; the order and import columns are not listed.
QMap<QString, QVariant> TableCommonProductPropertyValue::toConstant()
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_PROP_NUM_VALUE"), F_PROP_NUM_VALUE);
    map.insert(QStringLiteral("F_PROP_STRING_VALUE"), F_PROP_STRING_VALUE);
    map.insert(QStringLiteral("F_PROP_COLOR_VALUE"), F_PROP_COLOR_VALUE);
    return map;
}
