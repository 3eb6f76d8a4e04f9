/*
 * Adds the columns that product property tables share to a table whose name the subclass supplies.
 * The same constants name the fields in the constructor and fill the map of toConstant(), so both
 * follow one spelling.
 */
#include "TableCommonProductProperty.h"

const QString TableCommonProductProperty::F_VAL_PROPERTY_TYPE = QStringLiteral("feature_val_type");
const QString TableCommonProductProperty::F_VAL_PROPERTY_GRP_UNITY = QStringLiteral("feature_val_group_unity");
const QString TableCommonProductProperty::F_VAL_PROPERTY_UNITY = QStringLiteral("feature_val_unity");
const QString TableCommonProductProperty::F_SEARCH_SETTINGS = QStringLiteral("search_settings");
const QString TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL = QStringLiteral("show_in_search_panel");

TableCommonProductProperty::TableCommonProductProperty(const QString& tableName, Database* db)
    : NetSqlTable(tableName, db)
{
    // -1 is passed where no length applies; only the varchar below has one, 15 characters.
    new Field(this, F_VAL_PROPERTY_TYPE, FieldTypeDef::TypeInt, -1);
    new Field(this, F_VAL_PROPERTY_GRP_UNITY, FieldTypeDef::TypeInt, -1);
    new Field(this, F_VAL_PROPERTY_UNITY, FieldTypeDef::TypeVarchar, 15);
    new Field(this, F_SEARCH_SETTINGS, FieldTypeDef::TypeText, -1);
    new Field(this, F_SHOW_IN_SEARCH_PANEL, FieldTypeDef::TypeBool, -1);
    addFieldIndexForOrderedElement();
    // Runs in the base constructor, so columns a subclass adds in its own constructor come after
    // the import columns.
    addFieldsImportExternal(this);
}

// Static, so the map can be read without a table object or a database.
QMap<QString, QVariant> TableCommonProductProperty::toConstant()
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_VAL_PROPERTY_TYPE"), F_VAL_PROPERTY_TYPE);
    map.insert(QStringLiteral("F_VAL_PROPERTY_GRP_UNITY"), F_VAL_PROPERTY_GRP_UNITY);
    map.insert(QStringLiteral("F_VAL_PROPERTY_UNITY"), F_VAL_PROPERTY_UNITY);
    map.insert(QStringLiteral("F_SEARCH_SETTINGS"), F_SEARCH_SETTINGS);
    map.insert(QStringLiteral("F_SHOW_IN_SEARCH_PANEL"), F_SHOW_IN_SEARCH_PANEL);
    return map;
}
