/*
 * Builds products with a full set of dependent rows in a newly created shop. openShop must succeed
 * first: it creates the project and stores the shared category, characteristic and attribute
 * documents, whose ids stay in the object. seed can then be called repeatedly, each call storing
 * one product and hanging the other rows on its id. The free functions do the individual writes
 * and report failure through their result, which seed and openShop pass on as -1 or false.
 */
#pragma once
// Products with everything that can hang on them, written as the program's own saves write them:
// stock and a pending stock change, a category link, a characteristic, an image and an attached
// file, a link to an attribute group, an order line, and two combinations with their stock,
// pending change, attribute, order line and image.
#include "ShopDb.h"
#include "ShopDocumentTypes.h"
#include "TestFiles.h"

#include "DocumentCategory.h"
#include "DocumentDeclinaison.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "NetSqlRecordFile.h"
#include "RelationRecord.h"
#include "TabDematResource.h"
#include "TableCaracteristicValueLocalized.h"
#include "TableCommonStock.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableModificationCommonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableOrder.h"
#include "TableOrderCartRow.h"
#include "TableProduct.h"
#include "TableProductStock.h"
#include "TableRelation.h"
#include "TableResourceFile.h"

#include <QDir>
#include <QMap>
#include <QString>
#include <QVariant>

inline bool saveRecord(const QString& table, const QMap<QString, QVariant>& values)
{
    // The table is looked up in the model of the open project's database, so a project has to be
    // open before this is called.
    NetSqlRecord record(db()->base_modele()->getNsTable(table), db());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        record.setValue(it.key(), it.value());
    // Only success is reported, not the new id, so this suits rows that nothing else has to refer
    // to.
    return record.saveAndMarkAsUpdated();
}

// A past order of the shop, for cart rows to belong to; its SQL id, -1 when the save fails.
inline long long savePastOrder()
{
    // The id is needed by the caller because each cart row stores it as a foreign key.
    NetSqlRecord order(db()->base_modele()->getNsTable(TableOrder::TABLE_NAME), db());
    order.setValue(TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("past order"));
    return order.saveAndMarkAsUpdated() ? order.sqlId() : -1;
}

inline bool saveLink(const DocumentID& a, const DocumentID& b)
{
    // The link row is saved only when linkDocToDoc accepts the pair; a refused pair gives false
    // and writes nothing.
    RelationRecord link(db());
    return link.linkDocToDoc(a, b) && link.saveAndMarkAsUpdated();
}

inline long long saveDocument(Document& document)
{
    // Gives -1 on failure, so callers test for a negative value before using the id as a foreign
    // key.
    return document.saveAndMarkAsUpdated() ? document.sqlId() : -1;
}

// Holds the ids shared by all seeded products. The products differ by name and files but link to
// the same category, characteristic and attribute, so changing one of those shared documents
// touches every seeded product.
class RichProducts
{
public:
    // A new project opened in `folder`/shop, with the category, characteristic and attribute
    // the products use; their source files go to `folder`. False (why) when that fails.
    bool openShop(const QString& folder, QString* why)
    {
        mFolder = folder;
        const QString projectFolder = QDir(folder).filePath(QStringLiteral("shop"));
        ProjectShop* project = ProjectShop::instance();
        // The folder must exist before the project is created in it, and the || keeps openProject
        // from running when mkpath fails.
        if (!QDir().mkpath(projectFolder) || !project->openProject(projectFolder, true, nullptr)) {
            *why = project->errorMessage();
            return false;
        }
        project->loadLangObjects();
        // first() below needs a non-empty list, hence this check.
        if (project->langObjects().isEmpty()) {
            *why = QStringLiteral("the new project has no language");
            return false;
        }
        // The first language of the project becomes the current one.
        GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langObjects().first().idlang());
        *why = QStringLiteral("the shared documents were not saved");
        // From here the message is already set for any of the saves that may fail, and it stays
        // set on success too: the caller must go by the returned value, not by the text.
        DocumentCategory category(db(), lang());
        category.setLocalizedName("Furniture");
        Document feature(db(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC, lang());
        feature.setValue("loc_name", "Material");
        Document group(db(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, lang());
        group.setValue("loc_name", "Colour");
        // These three have no parent here and are saved first, since the value and the attribute
        // below store the ids of two of them.
        if ((mCategory = saveDocument(category)) < 0)
            return false;
        if ((mFeature = saveDocument(feature)) < 0)
            return false;
        if ((mAttributeGroup = saveDocument(group)) < 0)
            return false;
        // "Oak" is a value of the "Material" characteristic, and below "Red" is an attribute of
        // the "Colour" group; each needs its parent's stored id.
        Document value(db(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, lang());
        value.setValue("loc_name", "Oak");
        value.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, mFeature);
        Document attribute(db(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, lang());
        attribute.setValue("loc_name", "Red");
        attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mAttributeGroup);
        if ((mFeatureValue = saveDocument(value)) < 0)
            return false;
        if ((mAttribute = saveDocument(attribute)) < 0)
            return false;
        return true;
    }

    // A product with a stock row, a pending stock change, a category link, a characteristic, an
    // image and an attached file, a link to an attribute group, an
    // order line, and two combinations with their stock, pending change, attribute and image.
    long long seed(const QString& name)
    {
        // The product is saved before everything else because all other rows point at its id. A
        // later failure returns -1 but leaves the rows stored so far.
        DocumentProduct product(db(), lang());
        product.setValue(FormProduct::F_LOC_NAME, name);
        // The reference is the first eight characters of the name: "Oak cupboard" gives "Oak
        // cupb". Names that start alike therefore share a reference.
        product.setValue(TableProduct::F_REFERENCE, name.left(8));
        const long long id = saveDocument(product);
        if (id < 0)
            return -1;
        const QString productKey = QStringLiteral("fk_product_id");
        const QString combinationKey = QStringLiteral("fk_combination_id");
        const QString orderKey = QStringLiteral("fk_shop_order_id");
        // One order is made per product and takes three cart rows: one unit of the product itself
        // and two units of each combination, five in all.
        const long long order = savePastOrder();
        if (order < 0)
            return -1;
        Document characteristic(db(), MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, lang());
        characteristic.setIdToForeignKey(PRODUCT, id);
        characteristic.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, mFeature);
        characteristic.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, mFeatureValue);
        characteristic.setValue(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, "Solid oak");
        // The || chain stops at the first failed write. The product gets 9 in physical stock with
        // a pending change of -2, kept in a separate table.
        if (!saveRecord(TableProductStock::TABLE_NAME, {{productKey, id}, {TableCommonStock::F_VAL_STOCK_PHYSICAL, 9}})
            || !saveRecord(TableModificationProductStock::TABLE_NAME,
                           {{productKey, id}, {TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, -2}})
            || !saveRecord(TableOrderCartRow::TABLE_NAME, {{orderKey, order}, {productKey, id}, {TableOrderCartRow::F_QUANTITY, 1}})
            || saveDocument(characteristic) < 0
            || !saveLink(DocumentID(DocumentInfos::DOCUMENT_CATEGORY, mCategory), DocumentID(PRODUCT, id))
            || !saveLink(DocumentID(PRODUCT, id), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mAttributeGroup)))
            return -1;

        // Product files live in their own table, whose name is derived from the product table's
        // name.
        const NetSqlTable* fileTable = db()->base_modele()->getNsTable(TableResourceFile::resourceTableName(TableProduct::TABLE_NAME));
        long long image = -1;
        // Two files are stored for the product, told apart by their key.
        for (const QString& key : {QString(""), TabDematResource::KEY_DEMAT_FILES}) {
            // The counter is never reset, so the first product takes source-1.jpg and
            // source-2.jpg, the second source-3.jpg and source-4.jpg, and no source is
            // overwritten.
            const QString source = QDir(mFolder).filePath(QString("source-%1.jpg").arg(++mSources));
            // The content is plain text made from the name and the key, not picture data; code
            // that decodes the image can't use it.
            writeFile(source, name.toUtf8() + key.toUtf8());
            NetSqlRecordFile file(fileTable, db());
            file.linkTo(id);
            file.setKey(key);
            file.setAttachedFile(source);
            if (!file.save())
                return -1;
            // Keeps the id of the first file only; the combinations below are linked to that one.
            image = image < 0 ? file.sqlId() : image;
        }

        // The relation table between combinations and product files is found by a name built from
        // both tables, and its two link fields are then filled by hand.
        const auto* combinationFiles = dynamic_cast<const TableRelation*>(
            db()->base_modele()->getTable(TableRelation::relationTableName(TableDeclinaison::TABLE_NAME, fileTable->name())));
        for (int i = 0; i < 2; ++i) {
            DocumentDeclinaison combination(db(), lang());
            combination.setIdToForeignKey(PRODUCT, id);
            const long long combinationId = saveDocument(combination);
            // The link is filled in before combinationId is checked, but it is saved last in the
            // chain, so a failed combination writes no link.
            RelationRecord fileLink(combinationFiles, db());
            fileLink.setValue(combinationFiles->fieldLinkTable1()->name(), combinationId);
            fileLink.setValue(combinationFiles->fieldLinkTable2()->name(), image);
            // Each combination gets 3 in stock and a pending change of +1. Its cart row carries
            // the combination key and no product key, unlike the product's own row.
            if (combinationId < 0
                || !saveRecord(TableDeclinaisonStock::TABLE_NAME,
                               {{combinationKey, combinationId}, {TableCommonStock::F_VAL_STOCK_PHYSICAL, 3}})
                || !saveRecord(TableModificationDeclinaisonStock::TABLE_NAME,
                               {{combinationKey, combinationId}, {TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, 1}})
                || !saveRecord(TableOrderCartRow::TABLE_NAME,
                               {{orderKey, order}, {combinationKey, combinationId}, {TableOrderCartRow::F_QUANTITY, 2}})
                || !saveLink(DocumentID(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, combinationId),
                             DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, mAttribute))
                || !fileLink.saveAndMarkAsUpdated())
                return -1;
        }
        return id;
    }

private:
    // Folder of the source files, beside the project folder and not inside it.
    QString mFolder;
    // The ids stay -1 until openShop has stored the documents.
    long long mCategory = -1;
    long long mFeature = -1;
    long long mFeatureValue = -1;
    long long mAttributeGroup = -1;
    long long mAttribute = -1;
    // Number of source files written so far, across all products.
    int mSources = 0;
};
