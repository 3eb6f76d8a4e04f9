// One Save of the product editor is one transaction: a failure at any of its steps leaves the
// database and the project's resources folder exactly as before, and the editor ready to save
// everything again; copies left pending by an interrupted save are settled at the next opening.
#include "ShopDb.h"
#include "FileSnapshot.h"
#include "MessageBoxAnswer.h"
#include "ProductEdits.h"
#include "ShopModuleRecords.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "CategoryManager.h"
#include "ClassicDelivery.h"
#include "DocumentCategory.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "Project.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "TableModificationProductStock.h"
#include "TableRelation.h"
#include "DanglingRows.h"

#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// Every row of every table of the database, as text.
QStringList databaseDump()
{
    // Tables come in name order and the rows of each are sorted, so two dumps are equal exactly
    // when the text of the contents is, whatever order the rows are read in.
    QStringList rows;
    QSqlQuery tables;
    SqliteQueryMultiThread::initQuery(tables, db());
    // Reads the main schema only, so the temporary triggers made by RefusedWrites are not part of
    // it.
    if (!tables.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' ORDER BY name")))
        return {QStringLiteral("unreadable")};
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        QSqlQuery query;
        SqliteQueryMultiThread::initQuery(query, db());
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
            // An unreadable table leaves a marker instead of ending the dump, so a table that
            // becomes unreadable shows up as a difference.
            rows << table + QStringLiteral(" unreadable");
            continue;
        }
        QStringList tableRows;
        while (query.next()) {
            // NULL is written as a word, because a null value read as text would look the same as
            // an empty string.
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
            tableRows << table + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
        tableRows.sort();
        rows << tableRows;
    }
    return rows;
}

// Makes the statements `operations` of a table fail while it lives.
class RefusedWrites
{
public:
    // Names count up from refuse_0 within one object, so two objects alive at once on the same
    // connection would clash. Only triggers that were really created are recorded.
    RefusedWrites(const QString& table, const QStringList& operations)
    {
        for (const QString& operation : operations) {
            const QString name = QStringLiteral("refuse_%1").arg(mTriggers.size());
            // A temporary trigger belongs to this connection and is not stored in the project's
            // database. ABORT undoes the failing statement alone and leaves the transaction open,
            // so undoing the earlier steps is up to the save being tested. It fires per row: an
            // UPDATE or DELETE that touches no row is not refused.
            if (sqlExec(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE %2 ON \"%3\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(name, operation, table)))
                mTriggers << name;
        }
    }
    ~RefusedWrites()
    {
        for (const QString& name : qAsConst(mTriggers))
            sqlExec(QStringLiteral("DROP TRIGGER %1").arg(name));
    }
    // Lets the test make sure that every requested operation is refused before it relies on the
    // failure.
    int count() const { return mTriggers.size(); }

private:
    QStringList mTriggers;
};

} // namespace

// The fixtures are made once and shared. Each data row then fills an editor, makes one table
// refuse writes during a save, compares the database and the files with their state before, and
// saves again from the same editor. The last test does not use an editor: it lays out by hand what
// an interrupted save leaves and reopens the project.
class TestEditorSaveRollback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt calls this after every data row as well as after every test function.
    void cleanup();

    void failedStepLeavesNothing_data();
    void failedStepLeavesNothing();
    // Last: reopens the project.
    void pendingCopiesSettledAtOpening();

private:
    QString resourcesDir() const { return mProjectDir + QStringLiteral("resources"); }
    QStringList pendingCopies() const;

    QTemporaryDir mDir;
    QString mProjectDir;
    long long mLang = -1;
    QList<long long> mCategories;
    long long mDeliveryWay = -1;
    // This file and the download lie beside the project folder, not in it, so what a save adds to
    // the resources can be told apart from its source.
    QString mImage;
    QString mDownload;
};

void TestEditorSaveRollback::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    mProjectDir = mDir.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(mProjectDir));
    ProjectShop* project = ProjectShop::instance();
    // True because the folder is still empty: the project is created here. The last test opens the
    // same folder with false.
    QVERIFY2(project->openProject(mProjectDir, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    mLang = project->langIds().first();
    // The current language is set before the categories are made, as in the editor tests that
    // follow.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang);
    long long root = -1;
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(root));
    // Two categories, so that an edit can change both the links and the default: the first save
    // uses Lamps alone, the next one both with Chairs as the default.
    for (const QString& name : {QStringLiteral("Lamps"), QStringLiteral("Chairs")}) {
        DocumentCategory category(db(), mLang);
        category.setLocalizedName(name);
        category.setParentCategoryId(root);
        QVERIFY(category.saveAndMarkAsUpdated());
        mCategories << category.sqlId();
    }
    // Without a stored delivery way the editor would have none to link, and the data rows that
    // refuse writes to the link table would have nothing to refuse.
    mDeliveryWay = storeModuleRecord(db(), ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                     QStringLiteral("Express"), QString());
    QVERIFY(mDeliveryWay > 0);

    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    mImage = mDir.filePath(QStringLiteral("lamp.png"));
    QVERIFY(image.save(mImage));
    mDownload = mDir.filePath(QStringLiteral("notice.pdf"));
    writeFile(mDownload, "%PDF-1.4 notice");
}

void TestEditorSaveRollback::cleanupTestCase()
{
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestEditorSaveRollback::cleanup()
{
    verifyNoDanglingRows();
}

QStringList TestEditorSaveRollback::pendingCopies() const
{
    // The names begin with a dot, which makes them hidden files on Unix; without the Hidden flag
    // the list would be empty there. A folder that does not exist also gives an empty list.
    return QDir(resourcesDir()).entryList(QStringList{QStringLiteral(".pending-*")}, QDir::Files | QDir::Hidden);
}

void TestEditorSaveRollback::failedStepLeavesNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("operations");

    // Never saved: it only gives access to the table names, so that the data rows do not spell
    // them out.
    const DocumentProduct product(db(), mLang);
    const QString products = product.mainTable()->sqlName();
    const QString files = TableResourceFile::tableAttachFile(product.mainTable())->sqlName();
    const QString categoryLinks =
        GenericDocumentManager::searchTableRelation(db(), product.typeDocument(), DocumentInfos::DOCUMENT_CATEGORY)->sqlName();
    const QString deliveryLinks =
        GenericDocumentManager::searchTableRelation(db(), product.typeDocument(), DocumentInfos::DOCUMENT_GENERATED_CODE)
            ->sqlName();
    const QString stock = db()->base_modele()->getNsTable(TableModificationProductStock::TABLE_NAME)->sqlName();
    // A step may insert, update or delete depending on what is stored already. Refusing all three
    // makes it fail without the data row having to know which one it uses.
    const QStringList all{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")};
    const int standard = FormProduct::TYPE_PRODUCT_STANDARD;
    const int downloadable = FormProduct::TYPE_PRODUCT_DEMATERIALIZED;

    // The earliest failure: the product itself gets no row. It exists for new products only, since
    // an edited one is already stored.
    QTest::newRow("new, first insert") << standard << false << products << QStringList{QStringLiteral("INSERT")};
    // Six cases for a new product and the same six for an edited one, 13 data rows with the one
    // above.
    for (const bool stored : {false, true}) {
        const QString which = stored ? QStringLiteral("edited, ") : QStringLiteral("new, ");
        QTest::newRow(qPrintable(which + QStringLiteral("images"))) << standard << stored << files << all;
        QTest::newRow(qPrintable(which + QStringLiteral("categories"))) << standard << stored << categoryLinks << all;
        QTest::newRow(qPrintable(which + QStringLiteral("stock"))) << standard << stored << stock << all;
        QTest::newRow(qPrintable(which + QStringLiteral("delivery ways"))) << standard << stored << deliveryLinks << all;
        // Same table as for the images, reached through the other product type, which is given a
        // download instead of a picture.
        QTest::newRow(qPrintable(which + QStringLiteral("downloadable files"))) << downloadable << stored << files << all;
        // INSERT stays allowed, so a new product gets its row first and the save fails later, when
        // there is something to undo.
        QTest::newRow(qPrintable(which + QStringLiteral("product values")))
            << standard << stored << products << QStringList{QStringLiteral("UPDATE")};
    }
}

void TestEditorSaveRollback::failedStepLeavesNothing()
{
    QFETCH(int, type);
    QFETCH(bool, stored);
    QFETCH(QString, table);
    QFETCH(QStringList, operations);
    const bool standard = type == FormProduct::TYPE_PRODUCT_STANDARD;

    // An edited product: first saved through the editor with other values and an image.
    ProductEdit first;
    first.name = QStringLiteral("Desk lamp");
    first.reference = QStringLiteral("LAMP-1");
    first.price = 30;
    // Stock is set for standard products only, here and in the second edit; the downloadable type
    // keeps 0.
    first.stock = standard ? 4 : 0;
    first.categories = {mCategories.at(0)};
    first.defaultCategory = mCategories.at(0);
    first.images = QStringList{mImage};
    DocumentProduct product(db(), mLang);
    // This editor is gone before the one under test is made, and the product is loaded anew, so
    // the second editor starts from the database and not from values left in memory.
    if (stored) {
        FrameEditOneProduct frame(nullptr, FormProduct::TypeProduct(type), &product);
        applyProductEdit(frame, first, mCategories);
        QVERIFY(frame.saveProperties());
        const long long id = product.sqlId();
        product = DocumentProduct(db(), mLang);
        QVERIFY(product.load(id));
    }
    // The failed save has to give this back, or a new product would keep the id of a row that was
    // rolled back.
    const long long idBefore = product.sqlId();

    // Name, reference, price, categories and default all differ from the first save, and a file is
    // added, so the steps have something to write when the product is edited.
    ProductEdit next;
    next.name = QStringLiteral("Floor lamp");
    next.reference = QStringLiteral("LAMP-2");
    next.price = 85.5;
    next.categories = mCategories;
    next.defaultCategory = mCategories.at(1);
    if (standard) {
        next.stock = 12;
        next.deliveryWays = {mDeliveryWay};
        next.images = QStringList{mImage};
    } else {
        next.downloads = QStringList{mDownload};
    }
    FrameEditOneProduct frame(nullptr, FormProduct::TypeProduct(type), &product);
    applyProductEdit(frame, next, mCategories);
    // The editor must count as modified before the failure, or finding it modified afterwards
    // would prove little.
    QVERIFY(frame.form()->isModified());

    // Taken after the editor is filled, so the comparison covers the save alone.
    const QStringList databaseBefore = databaseDump();
    const QStringList filesBefore = fileSnapshot(resourcesDir());
    // Answers the message box of the failing save, which would otherwise wait for a click, and
    // counts how many were shown.
    MessageBoxAnswer answer(QMessageBox::Ok);
    {
        // The triggers live in this block only: they are gone before the dump is compared and
        // before the second save.
        RefusedWrites refused(table, operations);
        QCOMPARE(refused.count(), operations.size());
        QVERIFY(!frame.saveProperties());
    }
    QCOMPARE(answer.count, 1);
    QCOMPARE(databaseDump(), databaseBefore);
    QCOMPARE(fileSnapshot(resourcesDir()), filesBefore);
    QCOMPARE(product.sqlId(), idBefore);
    // Modified and with its button enabled, the editor still offers the values that were not
    // stored.
    QVERIFY(frame.form()->isModified());
    QVERIFY(frame.buttonSave()->isEnabled());

    // The database accepts it again: the same editor writes everything, once.
    QVERIFY(frame.saveProperties());
    // Still one: the second save shows no message.
    QCOMPARE(answer.count, 1);
    QVERIFY(product.sqlId() >= 0);
    ProductEdit expected = next;
    std::sort(expected.categories.begin(), expected.categories.end());
    // The stored files by name: the first save's image, then this save's file.
    expected.images.clear();
    // An edited standard product ends with lamp.png twice, a new one with it once. An edited
    // downloadable product keeps its first picture and gains notice.pdf; a new one has the
    // download only.
    if (stored)
        expected.images << QStringLiteral("lamp.png");
    if (standard)
        expected.images << QStringLiteral("lamp.png");
    else
        expected.downloads = QStringList{QStringLiteral("notice.pdf")};
    QCOMPARE(storedProductEdit(db(), product.sqlId(), mLang), expected);
    // One file more than before both attempts: either the picture or the download. A copy left by
    // the failed save would make it two.
    QCOMPARE(fileSnapshot(resourcesDir()).size(), filesBefore.size() + 1);
    QVERIFY(pendingCopies().isEmpty());
}

// Copies a crash left under their pending name: the one a row refers to takes its name, the
// other is removed, when the project opens again.
void TestEditorSaveRollback::pendingCopiesSettledAtOpening()
{
    DocumentProduct product(db(), mLang);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shelf"));
    QVERIFY(product.saveAndMarkAsUpdated());
    NetSqlRecordFile row(TableResourceFile::tableAttachFile(product.mainTable()), db());
    row.linkTo(product.sqlId());
    // The row names the final file, which does not exist yet: this is the state after a commit
    // whose pending copy has not taken its name.
    row.setValue(TableResourceFile::F_PATH, QStringLiteral("resources/shelf_1.png"));
    QVERIFY(row.saveAndMarkAsUpdated());
    QVERIFY(QDir().mkpath(resourcesDir()));
    writeFile(resourcesDir() + QStringLiteral("/.pending-shelf_1.png"), "committed");
    writeFile(resourcesDir() + QStringLiteral("/.pending-orphan_2.png"), "rolled back");
    // A file with an ordinary name and no row. Settling must leave it alone, as only pending names
    // are its concern.
    writeFile(resourcesDir() + QStringLiteral("/kept_3.png"), "someone else's");
    // Confirms that both names match the filter, so the empty list after reopening means they were
    // dealt with.
    QCOMPARE(pendingCopies().size(), 2);

    ProjectShop* project = ProjectShop::instance();
    // Settling happens at opening, so the project has to be closed and opened again.
    QVERIFY(project->closeProject());
    QVERIFY2(project->openProject(mProjectDir, false, nullptr), qPrintable(project->errorMessage()));
    QVERIFY(pendingCopies().isEmpty());
    // The content shows that this is the pending copy under its final name.
    QCOMPARE(readFile(resourcesDir() + QStringLiteral("/shelf_1.png")), QByteArray("committed"));
    // The copy without a row must be removed, not given its final name.
    QVERIFY(!QFile::exists(resourcesDir() + QStringLiteral("/orphan_2.png")));
    QCOMPARE(readFile(resourcesDir() + QStringLiteral("/kept_3.png")), QByteArray("someone else's"));
}

TM_REGISTER_TEST(TestEditorSaveRollback);
#include "tst_editor_save_rollback.moc"
