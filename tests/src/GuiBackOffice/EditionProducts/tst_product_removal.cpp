// Removing products from the products frame on a real project takes everything that hangs on
// them (stock, pending stock changes, category links, characteristics, images and attached
// files, combinations with their own rows) and the stored files no row refers to any more.
#include "ShopDocumentTypes.h"
#include "ShopDb.h"
#include "TestMain.h"
#include "TestFiles.h"

#include "Button.h"
#include "DBView.h"
#include "DBViewProducts.h"
#include "DocumentCategory.h"
#include "DocumentDeclinaison.h"
#include "DocumentDuplicator.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditionProducts.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlRecordFile.h"
#include "ProjectShop.h"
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
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDir>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {


const NetSqlDatabase* shopModel()
{
    return db()->base_modele();
}

QList<long long> queryIds(const QString& sql)
{
    QList<long long> ids;
    QSqlQuery query(db()->database());
    if (query.exec(sql)) {
        while (query.next())
            ids << query.value(0).toLongLong();
    }
    return ids;
}

// The row ids of every synchronised table, by table name.
QMap<QString, QSet<long long>> rowIds()
{
    QMap<QString, QSet<long long>> ids;
    for (const Table* table : shopModel()->tables()) {
        if (!table->fieldId())
            continue;
        const QList<long long> list =
            queryIds("SELECT " + table->fieldId()->sqlName() + " FROM " + table->sqlName());
        ids.insert(table->name(), QSet<long long>(list.begin(), list.end()));
    }
    return ids;
}

QStringList joinedIds(const QSet<long long>& ids)
{
    QStringList texts;
    for (long long id : ids)
        texts << QString::number(id);
    return texts;
}

// "table.key -> n" for every key of the model still holding the id of a row that is gone.
QStringList keysToRemovedRows(const QMap<QString, QSet<long long>>& before)
{
    const QMap<QString, QSet<long long>> after = rowIds();
    QStringList found;
    for (const Table* table : shopModel()->tables()) {
        for (const Field* key : table->foreignKeys()) {
            const QSet<long long> gone = before.value(key->foreignTableName()) - after.value(key->foreignTableName());
            if (gone.isEmpty())
                continue;
            const QList<long long> holding = queryIds("SELECT " + key->sqlName() + " FROM " + table->sqlName() + " WHERE "
                                                      + key->sqlName() + " IN (" + joinedIds(gone).join(',') + ")");
            if (!holding.isEmpty())
                found << QString("%1.%2 -> %3").arg(table->name(), key->name()).arg(holding.size());
        }
    }
    return found;
}

// The stored paths every resource-file row refers to.
QSet<QString> referencedFiles()
{
    QSet<QString> paths;
    for (const Table* table : shopModel()->tables()) {
        if (!dynamic_cast<const TableResourceFile*>(table))
            continue;
        QSqlQuery query(db()->database());
        query.exec("SELECT " + table->getField(TableResourceFile::F_PATH)->sqlName() + " FROM " + table->sqlName());
        while (query.next())
            paths << query.value(0).toString();
    }
    return paths;
}

QSet<QString> filesOnDisk()
{
    QSet<QString> paths;
    const QDir resources(QDir(Project::instance()->currentProjectDir()).filePath("resources"));
    for (const QString& name : resources.entryList(QDir::Files))
        paths << "resources/" + name;
    return paths;
}

bool saveRecord(const QString& table, const QMap<QString, QVariant>& values)
{
    NetSqlRecord record(shopModel()->getNsTable(table), db());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        record.setValue(it.key(), it.value());
    return record.saveAndMarkAsUpdated();
}

// A past order of the shop, for cart rows to belong to; its SQL id, -1 when the save fails.
long long savePastOrder()
{
    NetSqlRecord order(shopModel()->getNsTable(TableOrder::TABLE_NAME), db());
    order.setValue(TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("past order"));
    return order.saveAndMarkAsUpdated() ? order.sqlId() : -1;
}

bool saveLink(const DocumentID& a, const DocumentID& b)
{
    RelationRecord link(db());
    return link.linkDocToDoc(a, b) && link.saveAndMarkAsUpdated();
}

long long saveDocument(Document& document)
{
    return document.saveAndMarkAsUpdated() ? document.sqlId() : -1;
}

} // namespace

class TestProductRemoval : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void listRemovalTakesWhatHangsOnProducts();

private:
    long long seedProduct(const QString& name);

    QTemporaryDir mFolder;
    long long mCategory = -1;
    long long mFeature = -1;
    long long mFeatureValue = -1;
    long long mAttributeGroup = -1;
    long long mAttribute = -1;
    int mSources = 0;
};

void TestProductRemoval::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mFolder.isValid());
    const QString folder = mFolder.filePath("shop");
    QVERIFY(QDir().mkpath(folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    QVERIFY(!project->langObjects().isEmpty());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langObjects().first().idlang());

    DocumentCategory category(db(), lang());
    category.setLocalizedName("Furniture");
    Document feature(db(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC, lang());
    feature.setValue("loc_name", "Material");
    Document group(db(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, lang());
    group.setValue("loc_name", "Colour");
    QVERIFY((mCategory = saveDocument(category)) >= 0);
    QVERIFY((mFeature = saveDocument(feature)) >= 0);
    QVERIFY((mAttributeGroup = saveDocument(group)) >= 0);
    Document value(db(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, lang());
    value.setValue("loc_name", "Oak");
    value.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, mFeature);
    Document attribute(db(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, lang());
    attribute.setValue("loc_name", "Red");
    attribute.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mAttributeGroup);
    QVERIFY((mFeatureValue = saveDocument(value)) >= 0);
    QVERIFY((mAttribute = saveDocument(attribute)) >= 0);
}

void TestProductRemoval::cleanupTestCase()
{
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductRemoval::cleanup()
{
    verifyNoDanglingRows();
}

// A product with a stock row, a pending stock change, a category link, a characteristic, an
// image and an attached file, a link to an attribute group, an
// order line, and two combinations with their stock, pending change, attribute and image.
long long TestProductRemoval::seedProduct(const QString& name)
{
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_LOC_NAME, name);
    product.setValue(TableProduct::F_REFERENCE, name.left(8));
    const long long id = saveDocument(product);
    if (id < 0)
        return -1;
    const QString productKey = QStringLiteral("fk_product_id");
    const QString combinationKey = QStringLiteral("fk_combination_id");
    const QString orderKey = QStringLiteral("fk_shop_order_id");
    const long long order = savePastOrder();
    if (order < 0)
        return -1;
    Document characteristic(db(), MarketDatabaseModel::DOCUMENT_PRODUCT_CARACTERISTIC, lang());
    characteristic.setIdToForeignKey(PRODUCT, id);
    characteristic.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, mFeature);
    characteristic.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, mFeatureValue);
    characteristic.setValue(TableCaracteristicValueLocalized::FIELD_LOCAL_VALUE, "Solid oak");
    if (!saveRecord(TableProductStock::TABLE_NAME, {{productKey, id}, {TableCommonStock::F_VAL_STOCK_PHYSICAL, 9}})
        || !saveRecord(TableModificationProductStock::TABLE_NAME,
                       {{productKey, id}, {TableModificationCommonStock::F_VAL_STOCK_PHYSICAL, -2}})
        || !saveRecord(TableOrderCartRow::TABLE_NAME, {{orderKey, order}, {productKey, id}, {TableOrderCartRow::F_QUANTITY, 1}})
        || saveDocument(characteristic) < 0
        || !saveLink(DocumentID(DocumentInfos::DOCUMENT_CATEGORY, mCategory), DocumentID(PRODUCT, id))
        || !saveLink(DocumentID(PRODUCT, id), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mAttributeGroup)))
        return -1;

    const NetSqlTable* fileTable = shopModel()->getNsTable(TableResourceFile::resourceTableName(TableProduct::TABLE_NAME));
    long long image = -1;
    for (const QString& key : {QString(""), TabDematResource::KEY_DEMAT_FILES}) {
        const QString source = mFolder.filePath(QString("source-%1.jpg").arg(++mSources));
        writeFile(source, name.toUtf8() + key.toUtf8());
        NetSqlRecordFile file(fileTable, db());
        file.linkTo(id);
        file.setKey(key);
        file.setAttachedFile(source);
        if (!file.save())
            return -1;
        image = image < 0 ? file.sqlId() : image;
    }

    const auto* combinationFiles = dynamic_cast<const TableRelation*>(
        shopModel()->getTable(TableRelation::relationTableName(TableDeclinaison::TABLE_NAME, fileTable->name())));
    for (int i = 0; i < 2; ++i) {
        DocumentDeclinaison combination(db(), lang());
        combination.setIdToForeignKey(PRODUCT, id);
        const long long combinationId = saveDocument(combination);
        RelationRecord fileLink(combinationFiles, db());
        fileLink.setValue(combinationFiles->fieldLinkTable1()->name(), combinationId);
        fileLink.setValue(combinationFiles->fieldLinkTable2()->name(), image);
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

void TestProductRemoval::listRemovalTakesWhatHangsOnProducts()
{
    QList<DocumentID> removed;
    for (const QString& name : {"Oak table", "Oak chair", "Oak bench"}) {
        const long long id = seedProduct(name);
        QVERIFY2(id >= 0, qPrintable(name));
        removed << DocumentID(PRODUCT, id);
    }
    // A copy of the first product shares its stored files.
    DocumentDuplicator duplicator(db());
    duplicator.setExcludeTableFromParcours({shopModel()->getNsTable(TableOrderCartRow::TABLE_NAME)});
    QVERIFY(duplicator.initDuplication());
    DocumentID copy;
    QVERIFY2(duplicator.duplicateDoc(removed.first(), copy), qPrintable(duplicator.lastError()));
    QCOMPARE(filesOnDisk().size(), 6);
    QCOMPARE(referencedFiles(), filesOnDisk());
    const QMap<QString, QSet<long long>> before = rowIds();
    const int cartRows = before.value(TableOrderCartRow::TABLE_NAME).size();

    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    view->dbView()->setSelectedDocIds(removed);
    QCOMPARE(view->dbView()->selectedDocIds().size(), 3);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            merchantClick(box->button(QMessageBox::Yes));
        }
    });
    Button* remove = nullptr;
    for (Button* button : frame.toolbarSecondary()->findChildren<Button*>()) {
        if (button->text() == FrameEditionProducts::tr("Remove selected products"))
            remove = button;
    }
    QVERIFY(remove && remove->isEnabled());
    merchantClick(remove);
    QVERIFY(asked);

    const QMap<QString, QSet<long long>> after = rowIds();
    QCOMPARE(after.value(TableProduct::TABLE_NAME), QSet<long long>{copy.sqlId()});
    // No row points at a removed row; order lines stay, their keys cleared.
    QCOMPARE(keysToRemovedRows(before), QStringList());
    QCOMPARE(after.value(TableOrderCartRow::TABLE_NAME).size(), cartRows);
    // Each dependant kind went: what is left belongs to the copy alone.
    for (const QString& table : {TableProductStock::TABLE_NAME, TableModificationProductStock::TABLE_NAME,
                                 TableDeclinaison::TABLE_NAME})
        QCOMPARE(queryIds("SELECT COUNT(*) FROM " + table + " WHERE sqlid_fk_product_id <> " + QString::number(copy.sqlId())),
                 QList<long long>{0});
    QCOMPARE(after.value(TableDeclinaisonStock::TABLE_NAME).size(), 2);
    QCOMPARE(after.value(TableModificationDeclinaisonStock::TABLE_NAME).size(), 2);
    // The copy's files (the first product's) stay; no stored file is left without a row.
    QCOMPARE(filesOnDisk().size(), 2);
    QCOMPARE(referencedFiles(), filesOnDisk());
    // No pending update would re-create a removed row at the next synchronisation.
    QSqlQuery log(db()->database());
    QVERIFY(log.exec("SELECT vc_128_table_name, int_row_id FROM system_change_log WHERE int_operation = 1"));
    while (log.next())
        QVERIFY2(after.value(log.value(0).toString()).contains(log.value(1).toLongLong()),
                 qPrintable(log.value(0).toString() + " " + log.value(1).toString()));
}

TM_REGISTER_TEST(TestProductRemoval);

#include "tst_product_removal.moc"
