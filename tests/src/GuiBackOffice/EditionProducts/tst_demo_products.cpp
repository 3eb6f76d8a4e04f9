// The demo shops the build makes, in the products frame: their products are in their
// categories (the advanced search finds them) and show the stock they were given.
#include "MissingPart.h"
#include "ListPaging.h"
#include "ShopDocumentTypes.h"
#include "TestMain.h"

#include "AdvancedSearchDialogProducts.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DocumentDef.h"
#include "DocumentProductRequester.h"
#include "FileUtils.h"
#include "FrameEditionProducts.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "TableRelation.h"
#include "TreeCategoriesWidget.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

namespace {


// Searches the whole widget tree below parent, as findChildren is recursive, and takes the first
// exact match. The text must already be in the language the buttons show, which is why the caller
// passes a translated string. No match gives null.
QToolButton* toolButton(QWidget* parent, const QString& text)
{
    for (QToolButton* button : parent->findChildren<QToolButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Products whose default category is also linked to them, and all products.
QPair<int, int> productsLinkedToDefaultCategory(const LocalSqlDatabase* db)
{
    // The relation names the table that links categories to products. It can be null, so it is
    // tested before the query text is built from it.
    const TableRelation* relation = GenericDocumentManager::searchTableRelation(db, CATEGORY, PRODUCT);
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_LOCAL);
    requester.initRequest(db, nullptr, nullptr, {});
    const NetSqlTable* products = requester.documentDef(PRODUCT)->mainTable();
    const NetSqlTable* categories = requester.documentDef(CATEGORY)->mainTable();
    if (!relation)
        return {-1, -1};
    // EXISTS yields 0 or 1 per product, so several link rows for one product still count once.
    // With 12 products of which 11 are linked to their default category the result is {11, 12}.
    // The product columns carry their table name because the inner SELECT refers to the row of the
    // outer one.
    const QString sql = QStringLiteral("SELECT SUM(EXISTS (SELECT 1 FROM %1 WHERE %2 = %3 AND %4 = %5)), COUNT(*) FROM %6")
                            .arg(relation->sqlName(), relation->fieldLinkTable(products)->sqlNameWithTable(),
                                 products->syncId()->sqlNameWithTable(),
                                 relation->fieldLinkTable(categories)->sqlNameWithTable(),
                                 products->foreignKeyOnTable(categories->name())->sqlNameWithTable(), products->sqlName());
    QSqlQuery query(db->database());
    if (!query.exec(sql) || !query.next())
        return {-1, -1};
    // On an empty table SUM is NULL and reads as 0, giving {0, 0}: the two numbers then agree, so
    // the caller also needs a minimum for the second.
    return {query.value(0).toInt(), query.value(1).toInt()};
}

} // namespace

// Each data row works on its own copy of a demo project: it opens the copy, checks the category
// links in SQL, filters the products frame through the real dialog, then clears the filter. The
// count read in SQL at the start is what the unfiltered list is compared with at the end.
class TestDemoProducts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void categoryFilterFindsDemoProducts_data();
    void categoryFilterFindsDemoProducts();

private:
    QTemporaryDir mFolder;
    // A member, because installing a translator does not hand over its ownership: it has to live
    // as long as it is installed.
    QTranslator mEnglish;
};

void TestDemoProducts::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mFolder.isValid());
    // The test finds a button by its text and compares the text of the filter label, so the
    // English translation must be in place before the frame is built.
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&mEnglish);
}

void TestDemoProducts::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&mEnglish);
}

void TestDemoProducts::categoryFilterFindsDemoProducts_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("stocks");
    // Names are in ascending order, since they are compared with the sorted keys of a map; stocks
    // follow the same order, so Checked Shirt has 45 and Oxford Shirt 60.
    QTest::newRow("fashion: shirts") << "DEMO_SHOP_FASHION" << "Shirts" << QStringList {"Checked Shirt", "Oxford Shirt"}
                                     << QStringList {"45", "60"};
    QTest::newRow("digital: music") << "demo_numeric_products" << "Music"
                                    << QStringList {"Album \"City Lights\"", "Album \"Tides\"", "Sound Pack for Videos"}
                                    << QStringList {"1000", "1000", "800"};
}

void TestDemoProducts::categoryFilterFindsDemoProducts()
{
    QFETCH(QString, demo);
    QFETCH(QString, category);
    QFETCH(QStringList, names);
    QFETCH(QStringList, stocks);
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    // Opening works on this copy, so the build's own demo stays as it was. The folder is named
    // after the demo, which differs between the data rows.
    const QString folder = mFolder.filePath(demo);
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
    const QPair<int, int> linked = productsLinkedToDefaultCategory(project->activeLocalDB());
    // Rules out the cases where the next comparison would hold for no good reason: {0, 0} from an
    // empty table and {-1, -1} from a failed query.
    QVERIFY(linked.second >= 12);
    QCOMPARE(linked.first, linked.second);

    project->loadLangObjects();
    // Kept so that the language can be put back once the frame is gone.
    const long long previousLang = GlobalNexaDBEventDispatcher::currentIdLang();
    // The expected names are English, so the language is switched before the frame exists. If no
    // language has this code, the current one stays.
    for (const LangRecord& lang : project->langObjects()) {
        if (lang.langCode() == QStringLiteral("en-gb"))
            GlobalNexaDBEventDispatcher::setCurrentIdLang(lang.idlang());
    }
    {
        // The frame lives in its own block so that it is destroyed before the project closes.
        FrameEditionProducts frame(nullptr);
        frame.show();
        DBViewProducts* view = frame.viewProducts();
        QVERIFY(!view->filterIndicator()->isVisible());

        bool checked = false;
        // The click below opens a modal dialog and returns only when that closes, so the work
        // inside the dialog is queued first and runs in the dialog's event loop. The captured
        // locals are still alive then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<AdvancedSearchDialogProducts*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* tree = dialog->findChild<TreeCategoriesWidget*>();
            const QList<QTreeWidgetItem*> items = tree->findItems(category, Qt::MatchExactly | Qt::MatchRecursive);
            // Only a single match is ticked. Ok is clicked in either case, because the outer click
            // would otherwise never return; checked then tells the test whether the category was
            // found.
            if (items.size() == 1) {
                items.first()->setCheckState(0, Qt::Checked);
                checked = true;
            }
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        merchantClick(toolButton(view, NexaDBView::tr("Advanced search")), Qt::LeftButton);
        QVERIFY(checked);

        DBViewModel* rows = view->dbView()->model();
        QVERIFY(listReadDone(rows));
        QCOMPARE(rows->totalRowCount(), names.size());
        // Fetching the last row first makes rowCount cover the full result, so the loop below sees
        // every match.
        QVERIFY(rows->ensureRowFetched(rows->totalRowCount() - 1));
        // Maps the name in column 1 to the stock in column 4. Two rows of the same name would
        // collapse into one key, and the comparison of the keys would fail.
        QMap<QString, QString> listed;
        for (int row = 0; row < rows->rowCount(); ++row)
            listed.insert(rows->data(rows->index(row, 1)).toString(), rows->data(rows->index(row, 4)).toString());
        QCOMPARE(listed.keys(), names);
        QCOMPARE(listed.values(), stocks);
        QVERIFY(view->filterIndicator()->isVisible());
        QCOMPARE(view->filterIndicator()->text(), QStringLiteral("Advanced search filter on"));

        merchantClick(view->clearFilterButton(), Qt::LeftButton);
        QVERIFY(!view->filterIndicator()->isVisible());
        QVERIFY(listReadDone(rows));
        // Without the filter the list must show as many products as the SQL count found.
        QCOMPARE(rows->totalRowCount(), linked.second);
        frame.reject();
    }
    GlobalNexaDBEventDispatcher::setCurrentIdLang(previousLang);
    verifyNoDanglingRows();
    QVERIFY(project->closeProject());
#endif
}

TM_REGISTER_TEST(TestDemoProducts);
#include "tst_demo_products.moc"
