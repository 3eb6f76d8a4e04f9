/*
 * Describes how PrestaShop's attribute groups, attributes, features, feature values and categories
 * are copied into the local tables. The constructors only fill in the table and column names; the
 * importer then calls preTraitment() before a table's rows and postTraitment() for each new
 * record. The hooks leave what they learn in maps and ids of the PrestaImporter, which is how one
 * mapping passes data to another. Categories have to come before their texts, because
 * ImportCategoryLang completes the map of inactive categories that ImportCategory starts.
 */
#include "PrestaCatalogueMappings.h"

#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "PrestaImporter.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicValue.h"
#include "TableCategory.h"
#include "TableCategoryLocalized.h"
#include "TableCommonProductProperty.h"

MappingTableAttributeGroup::MappingTableAttributeGroup()
{
    mTableSqlite = TableAttributeGroup::TABLE_NAME;
    mTablePresta = QStringLiteral("attribute_group");
}

bool MappingTableAttributeGroup::postTraitment(PrestaImporter*, const QJsonObject&, NetSqlRecord& record) const
{
    // mMapFields names remote columns and can't carry a constant, so the value is set on the
    // record itself before it is saved.
    record.setValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, true);
    return true;
}

MappingTableAttribute::MappingTableAttribute()
{
    mTableSqlite = TableAttribute::TABLE_NAME;
    mTablePresta = QStringLiteral("attribute");
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("position"));
    // The row's "id_attribute_group" is translated into the local group, so the groups have to be
    // imported before the attributes; otherwise the rows would be dropped for want of a parent.
    mTablesParentPresta = QStringLiteral("attribute_group");
}

MappingTableCaracteristic::MappingTableCaracteristic()
{
    mTableSqlite = TableCaracteristic::TABLE_NAME;
    mTablePresta = QStringLiteral("feature");
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("position"));
}

bool MappingTableCaracteristic::postTraitment(PrestaImporter*, const QJsonObject&, NetSqlRecord& record) const
{
    record.setValue(TableCommonProductProperty::F_SHOW_IN_SEARCH_PANEL, true);
    return true;
}

MappingTableCaracteristicValue::MappingTableCaracteristicValue()
{
    mTableSqlite = TableCaracteristicValue::TABLE_NAME;
    mTablePresta = QStringLiteral("feature_value");
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("position"));
    mTablesParentPresta = QStringLiteral("feature");
}

bool MappingTableCaracteristicValue::preTraitment(PrestaImporter* importer, const ServerSettings&, const PrestaInstallInfo&)
{
    QJsonArray rows;
    if (!importer->readWholeTable(QStringLiteral("feature_product"), rows))
        return false;
    // Cleared only once the table has been read, so a failed read leaves the earlier links as they
    // were.
    importer->mMapProductCaracteristics.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // A row with product 7, feature 3 and value 12 is kept as 7 -> (3, 12). These are still
        // PrestaShop's ids, not local ones.
        importer->mMapProductCaracteristics.insert(
            PrestaImporter::prestaNumber(row, QStringLiteral("id_product")),
            qMakePair(PrestaImporter::prestaNumber(row, QStringLiteral("id_feature")),
                      PrestaImporter::prestaNumber(row, QStringLiteral("id_feature_value"))));
    }
    return true;
}

ImportCategory::ImportCategory()
{
    mTableSqlite = TableCategory::TABLE_NAME;
    mTablePresta = QStringLiteral("category");
    // "nleft" is the left bound in PrestaShop's nested-set tree: ordering by it puts a parent
    // before its children and keeps siblings in their order.
    mMapFields.insert(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT, QStringLiteral("nleft"));
}

bool ImportCategory::preTraitment(PrestaImporter* importer, const ServerSettings&, const PrestaInstallInfo&)
{
    QJsonArray rows;
    if (!importer->readWholeTable(QStringLiteral("category"), rows))
        return false;
    importer->mCategoryParents.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        // The top category is found through its child: the row marked as root names the top as its
        // parent. With row 2 marked and its parent 1, the top is 1. toString() gives an empty text
        // for a JSON number, so the flag is matched only when it arrives as text.
        if (row.value(QStringLiteral("is_root_category")).toString() == QLatin1String("1")) {
            importer->mIdCategoryTopPresta = PrestaImporter::prestaNumber(row, QStringLiteral("id_parent"));
            break;
        }
    }
    // A second pass is needed because a row can be compared with the top only once the top is
    // known. In the same example, row 2 has parent 1 and becomes the home category. A negative top
    // counts as unknown, and then no row is taken as home here.
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const qint64 id = PrestaImporter::prestaNumber(row, QStringLiteral("id_category"));
        const qint64 parent = PrestaImporter::prestaNumber(row, QStringLiteral("id_parent"));
        if (importer->mIdCategoryTopPresta >= 0 && parent == importer->mIdCategoryTopPresta)
            importer->mIdCategoryHomePresta = id;
        importer->mCategoryParents.insert(id, parent);
    }
    importer->mInactiveCategories.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const qint64 id = PrestaImporter::prestaNumber(row, QStringLiteral("id_category"));
        // The top and home categories are left out even when they are inactive, so this test has
        // to follow the pass that finds them.
        if (row.value(QStringLiteral("active")).toString() == QLatin1String("0") && id > 0
            && id != importer->mIdCategoryTopPresta && id != importer->mIdCategoryHomePresta)
            importer->mInactiveCategories.insert(id, QString());
    }
    QJsonArray links;
    if (!importer->readWholeTable(QStringLiteral("category_product"), links))
        return false;
    importer->mMapProductCategories.clear();
    for (const QJsonValue& value : links) {
        const QJsonObject row = value.toObject();
        const qint64 category = PrestaImporter::prestaNumber(row, QStringLiteral("id_category"));
        // Links to the home category are stored under -2 instead of its PrestaShop id, so code
        // reading this map has to handle that value apart from real ids.
        importer->mMapProductCategories.insert(PrestaImporter::prestaNumber(row, QStringLiteral("id_product")),
                                               category == importer->mIdCategoryHomePresta ? -2 : category);
    }
    return true;
}

ImportCategoryLang::ImportCategoryLang()
{
    mTableSqlite = NetSqlDatabase::localizedTableName(TableCategory::TABLE_NAME);
    mTablePresta = QStringLiteral("category_lang");
    mMapFields.insert(TableCategoryLocalized::F_LOC_NAME, QStringLiteral("name"));
    mMapFields.insert(TableCategoryLocalized::F_META_TITLE, QStringLiteral("meta_title"));
    mMapFields.insert(TableCategoryLocalized::F_META_DESCRIPTION, QStringLiteral("meta_description"));
    // The default key column would be "id_category_lang"; a row here is identified by its category
    // and its language together.
    mFieldsIdPresta = QStringLiteral("id_category,id_lang");
    mTablesParentPresta = QStringLiteral("category,lang");
}

bool ImportCategoryLang::postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord&) const
{
    const qint64 category = PrestaImporter::prestaNumber(row, QStringLiteral("id_category"));
    auto inactive = importer->mInactiveCategories.find(category);
    // The first language read gives a name, and only the shop's default language may replace it.
    // With default language 1, rows for language 2 "Shoes", 1 "Chaussures" and 3 "Schuhe" end with
    // "Chaussures". A category missing from the map is active or left out, and is passed over.
    if (inactive != importer->mInactiveCategories.end()
        && (inactive->isEmpty() || PrestaImporter::prestaNumber(row, QStringLiteral("id_lang")) == importer->mShopDefaultLang))
        *inactive = row.value(QStringLiteral("name")).toString();
    return true;
}
