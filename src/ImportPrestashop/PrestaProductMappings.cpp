/*
 * Fills the local product, product text and combination records from PrestaShop rows. Each
 * constructor names the two tables and the columns that are copied as they are; postTraitment()
 * then sets the fields that need a test, a conversion or a lookup. The mappings share state
 * through the PrestaImporter: products find their category in the log of the category import,
 * which therefore has to be filled first, and combinations rely on maps that preTraitment() must
 * have read before their rows are treated.
 */
#include "PrestaProductMappings.h"

#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "PrestaImporter.h"
#include "TableAttributeLocalized.h"
#include "TableCategory.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"

// In mMapFields the key is the local field and the value the PrestaShop column. The category, the
// offline flag and the stock flag are not in it because postTraitment() works them out.
ImportProducts::ImportProducts()
{
    mTableSqlite = TableProduct::TABLE_NAME;
    mTablePresta = QStringLiteral("product");
    mMapFields.insert(TableProduct::F_REFERENCE, QStringLiteral("reference"));
    mMapFields.insert(QStringLiteral("dim_width"), QStringLiteral("width"));
    mMapFields.insert(QStringLiteral("dim_height"), QStringLiteral("height"));
    mMapFields.insert(QStringLiteral("dim_depth"), QStringLiteral("depth"));
    mMapFields.insert(QStringLiteral("weight"), QStringLiteral("weight"));
    mMapFields.insert(FormProduct::F_PRICE, QStringLiteral("price"));
}

bool ImportProducts::postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const
{
    // toString() gives an empty text for a missing, null or numeric value, so only the exact text
    // "1" keeps a product online.
    record.setValue(TableProduct::F_PRODUCT_OFFLINE, row.value(QStringLiteral("active")).toString() != QLatin1String("1"));
    record.setValue(TableProduct::F_VAL_STOCK_ENABLED, importer->mShopManagesStock);
    // Without a category log no id can be translated: the product is kept and its category field
    // is left alone.
    const RecortImportedLog* categories = importer->importByTableSqlite(TableCategory::TABLE_NAME);
    if (!categories)
        return true;
    const qint64 remote = PrestaImporter::prestaNumber(row, QStringLiteral("id_category_default"));
    qint64 local = categories->idFromIdPresta(remote);
    // These two categories override whatever the log gave. With home 2 and local root 1, a product
    // whose default category is 2 gets fk_category_id 1.
    if (remote == importer->mIdCategoryTopPresta || remote == importer->mIdCategoryHomePresta)
        local = importer->mIdCategoryRootLocal;
    // A negative id leaves the field unset; 0 is still written.
    if (local >= 0)
        record.setValue(QStringLiteral("fk_category_id"), local);
    return true;
}

ImportProductsLang::ImportProductsLang()
{
    mTableSqlite = NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME);
    mTablePresta = QStringLiteral("product_lang");
    mMapFields.insert(TableAttributeLocalized::FIELD_LOCAL_NAME, QStringLiteral("name"));
    mMapFields.insert(QStringLiteral("meta_title"), QStringLiteral("meta_title"));
    mMapFields.insert(QStringLiteral("meta_description"), QStringLiteral("meta_description"));
    mMapFields.insert(TableProduct::F_URL_REWRITING, QStringLiteral("link_rewrite"));
    // Two columns identify a text, listed in the same order as their parent tables: id_product for
    // product, id_lang for lang.
    mFieldsIdPresta = QStringLiteral("id_product,id_lang");
    mTablesParentPresta = QStringLiteral("product,lang");
}

// Both texts stay out of mMapFields because they must pass through htmlToPlainText() first.
bool ImportProductsLang::postTraitment(PrestaImporter*, const QJsonObject& row, NetSqlRecord& record) const
{
    record.setValue(QStringLiteral("summary"),
                    PrestaImporter::htmlToPlainText(row.value(QStringLiteral("description_short")).toString()));
    record.setValue(QStringLiteral("description"), PrestaImporter::htmlToPlainText(row.value(QStringLiteral("description")).toString()));
    return true;
}

// Price, weight and the default flag are left to postTraitment(), which turns their text into
// numbers and a boolean.
ImportDeclinaisons::ImportDeclinaisons()
{
    mTableSqlite = TableDeclinaison::TABLE_NAME;
    mTablePresta = QStringLiteral("product_attribute");
    mMapFields.insert(TableProduct::F_REFERENCE, QStringLiteral("reference"));
    mMapForeignKeys.insert(QStringLiteral("fk_product_id"), QStringLiteral("product:id_product"));
}

// A table that can't be read ends this with false; the maps rebuilt before that point keep their
// new content.
bool ImportDeclinaisons::preTraitment(PrestaImporter* importer, const ServerSettings&, const PrestaInstallInfo&)
{
    QJsonArray rows;
    if (!importer->readWholeTable(QStringLiteral("product_attribute_combination"), rows))
        return false;
    // Cleared so that pairs of an earlier run don't mix with these. A combination has one row per
    // attribute and keeps them all: rows (12, 3) and (12, 7) make values(12) return 3 and 7.
    importer->mMapDeclinaisonAttributes.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        importer->mMapDeclinaisonAttributes.insert(PrestaImporter::prestaNumber(row, QStringLiteral("id_product_attribute")),
                                                   PrestaImporter::prestaNumber(row, QStringLiteral("id_attribute")));
    }
    if (!importer->readWholeTable(QStringLiteral("attribute"), rows))
        return false;
    importer->mMapAttributeGroup.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        importer->mMapAttributeGroup.insert(PrestaImporter::prestaNumber(row, QStringLiteral("id_attribute")),
                                            PrestaImporter::prestaNumber(row, QStringLiteral("id_attribute_group")));
    }
    if (!importer->readWholeTable(QStringLiteral("product_attribute_image"), rows))
        return false;
    importer->mMapDeclinaisonImages.clear();
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        importer->mMapDeclinaisonImages.insert(PrestaImporter::prestaNumber(row, QStringLiteral("id_product_attribute")),
                                               PrestaImporter::prestaNumber(row, QStringLiteral("id_image")));
    }
    // Only emptied here; postTraitment() fills it combination by combination.
    importer->mMapProductAttributeGroups.clear();
    return true;
}

bool ImportDeclinaisons::postTraitment(PrestaImporter* importer, const QJsonObject& row, NetSqlRecord& record) const
{
    // A missing or unreadable number becomes 0, which means no impact.
    record.setValue(FormDeclinaison::F_PRICE_IMPACT, row.value(QStringLiteral("price")).toString().toDouble());
    record.setValue(FormDeclinaison::F_WEIGHT_IMPACT, row.value(QStringLiteral("weight")).toString().toDouble());
    record.setValue(FormDeclinaison::F_IS_DEFAULT, row.value(QStringLiteral("default_on")).toString() == QLatin1String("1"));
    const qint64 combination = PrestaImporter::prestaNumber(row, QStringLiteral("id_product_attribute"));
    const qint64 product = PrestaImporter::prestaNumber(row, QStringLiteral("id_product"));
    // Goes from combination to attributes to groups. If combination 12 of product 5 has attributes
    // 3 and 7, in groups 1 and 2, the pairs (5, 1) and (5, 2) are added; the product's next
    // combinations find them present and add no duplicate. An attribute without a known group
    // gives -1 and is passed over.
    for (qint64 attribute : importer->mMapDeclinaisonAttributes.values(combination)) {
        const qint64 group = importer->mMapAttributeGroup.value(attribute, -1);
        if (group > 0 && !importer->mMapProductAttributeGroups.contains(product, group))
            importer->mMapProductAttributeGroups.insert(product, group);
    }
    return true;
}
