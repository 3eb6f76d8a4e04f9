// Removing products from the products frame on a real project takes everything that hangs on
// them (stock, pending stock changes, category links, characteristics, images and attached
// files, combinations with their own rows) and the stored files no row refers to any more.
#include "RichProducts.h"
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
    QTemporaryDir mFolder;
    RichProducts mSeeder;
};

void TestProductRemoval::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mFolder.isValid());
    QString why;
    QVERIFY2(mSeeder.openShop(mFolder.path(), &why), qPrintable(why));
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

void TestProductRemoval::listRemovalTakesWhatHangsOnProducts()
{
    QList<DocumentID> removed;
    for (const QString& name : {"Oak table", "Oak chair", "Oak bench"}) {
        const long long id = mSeeder.seed(name);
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
