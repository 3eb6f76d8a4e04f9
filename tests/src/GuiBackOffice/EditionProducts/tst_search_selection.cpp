// A keyword search's result in a large catalogue, all selected and offered for removal: the
// list reads the rows of the result that it has not read yet (select all) by looking each
// document's match up, never by searching the match table for a range of ids for each product.
// The whole result selected, the search cleared, typed again, its result sorted and the list
// walked to its end: the window is never held, in a frame of its own or opened from the
// dashboard of the main window.
#include "ConditionWait.h"
#include "ShopDb.h"
#include "TestMain.h"

#include "Button.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DashboardWidget.h"
#include "Errorable.h"
#include "FormProduct.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "FrameEditionProducts.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableFTS_Match.h"
#include "TableProduct.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "DanglingRows.h"
#include "GuiStall.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "ModalWidgets.h"
#include "QueryPlans.h"

#include <QDir>
#include <QHeaderView>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>

#include <algorithm>

namespace {

const bool gSearchSelectionTestPaths = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

const int PRODUCTS = 100000;
// One product in ten has the word in its name: 10,000 of them.
const int WORD_EVERY = 10;
// The GUI thread's longest stall allowed during an action: a window held (a quadratic selection
// shows in seconds, in either build), not the merchant's figure, which bench_product_list prints.
const double STALL_MS = GUI_FREEZE_MS;
const QString WORD = QStringLiteral("portefeuille");

} // namespace

class TestSearchSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void searchResultSelectedAndOfferedForRemoval();
    void selectedResultClearedAndSearchedAgain();
    void selectedResultClearedInTheMainWindow();
    void wholeCatalogueSelectedThroughASearch();
    void listCountedOnAReadingThread();
    void ctrlEndReachesTheLastRow_data();
    void ctrlEndReachesTheLastRow();

private:
    // The word searched in `view`, its whole result selected (a click on the first row, Ctrl+A),
    // the search cleared, typed again, the result sorted by a click on a column's header, then
    // Ctrl+End: each within STALL_MS of the GUI thread, the selection kept as the merchant made it.
    void selectClearSearchSortAndEnd(DBViewProducts* view);
    // The ids of the documents selected in `view`, sorted.
    static QVector<long long> selectedIn(DBViewProducts* view);

    QTemporaryDir mFolder;
    QTranslator mEnglish;
    // The products whose name holds the word, by id.
    QVector<long long> mMatching;
};

// PRODUCTS products (a name in each language) written with SQL, then the keyword index built.
void TestSearchSelection::initTestCase()
{
    QVERIFY(mFolder.isValid());
    ProjectShop* project = ProjectShop::instance();
    const QString folder = mFolder.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    QVERIFY(!project->langIds().isEmpty());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&mEnglish);

    const LocalSqlDatabase* database = db();
    const NetSqlTable* product = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* localized = database->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVERIFY(product && localized);
    const auto column = [](const NetSqlTable* table, const QString& name) { return table->getField(name)->sqlName(); };
    QSqlQuery query(database->database());
    QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY2(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO %2 (%3, %4, %5) SELECT 'REF-' || i, 10 + i % 100, "
                                       "1577836800000 + i * 60000 FROM n")
                            .arg(PRODUCTS)
                            .arg(product->sqlName(), column(product, TableProduct::F_REFERENCE),
                                 column(product, FormProduct::F_PRICE),
                                 column(product, NetSqlTable::RESERVED_TIME_CREATION))),
             qPrintable(query.lastError().text()));
    const QString id = product->syncId()->sqlName();
    for (long long lang : project->langIds()) {
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, CASE WHEN %5 % %7 = 0 "
                                           "THEN 'Sac %8 ' || %5 ELSE 'Produit ' || %5 END FROM %9")
                                .arg(localized->sqlName(), localized->fieldMainId()->sqlName(),
                                     localized->fieldLang()->sqlName(), column(localized, FormProduct::F_LOC_NAME), id)
                                .arg(lang)
                                .arg(WORD_EVERY)
                                .arg(WORD, product->sqlName())),
                 qPrintable(query.lastError().text()));
    }
    QVERIFY(query.exec(QStringLiteral("COMMIT")));
    QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %1 % %3 = 0").arg(id, product->sqlName()).arg(WORD_EVERY)));
    while (query.next())
        mMatching << query.value(0).toLongLong();
    query.finish();
    QCOMPARE(mMatching.size(), PRODUCTS / WORD_EVERY);
    Errorable error;
    QVERIFY2(FullTextIndexerRequester::rebuildIndex(database, &error), qPrintable(error.errorMessage()));
}

void TestSearchSelection::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&mEnglish);
    Project::instance()->closeProject();
}

void TestSearchSelection::cleanup()
{
    verifyNoDanglingRows();
}

// The word typed in the search field, a click on a row, Ctrl+A, then the removal's question
// answered No: every found product is selected, the question counts them, nothing is removed,
// and every statement the list ran on the match table (on its connection or a reading thread's)
// looks its rows up by equality.
void TestSearchSelection::searchResultSelectedAndOfferedForRemoval()
{
    FrameEditionProducts frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    DBViewProducts* view = frame.viewProducts();
    DBViewModel* rows = view->dbView()->model();
    QTableView* table = view->dbView()->tableView();

    sqlite3* handle = sqliteHandleOf(SqliteQueryMultiThread::connection(db()));
    QVERIFY(handle);
    StatementTexts ran(handle);
    ran.start();
    QVERIFY(ran.tracing());
    // The reads of every id run on the reading threads' connections.
    NewConnectionTexts ranElsewhere;
    QVERIFY(merchantTypeInto(view->searchLineEdit(), WORD + QLatin1Char('\n')));
    TM_TRY_VERIFY(!rows->isReading() && rows->isCounted() && rows->totalRowCount() == mMatching.size());
    QVERIFY(rows->fetchedRowCount() < mMatching.size());
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(rows->index(0, 1)).center()));
    QVERIFY(merchantSelectAll());
    // The rest of the ids are read on a reading thread when they take longer than the list waits.
    TM_TRY_COMPARE(view->dbView()->selectedCount(), mMatching.size());
    QCOMPARE(rows->fetchedRowCount(), mMatching.size());

    QString question;
    onNextModal<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        merchantClick(box->button(QMessageBox::No));
    });
    Button* remove = nullptr;
    for (Button* button : frame.toolbarSecondary()->findChildren<Button*>()) {
        if (button->text() == FrameEditionProducts::tr("Remove selected products"))
            remove = button;
    }
    QVERIFY(merchantClick(remove));
    TM_TRY_VERIFY(!question.isEmpty());
    ran.stop();
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove these %1 products?").arg(mMatching.size()));

    QVector<long long> selected;
    for (const DocumentID& id : view->dbView()->selectedDocIds())
        selected << id.sqlId();
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, mMatching);
    QSqlQuery count(db()->database());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + TableProduct::TABLE_NAME) && count.next());
    QCOMPARE(count.value(0).toInt(), PRODUCTS);

    // Every statement that read the list's rows joined with the match table looks each match up
    // by equality: by key after a bound on the id, or every id at once where the sort has no index.
    const QString match = TableFTS_Match::TABLE_NAME;
    const QRegularExpression rangeOnMatch(QStringLiteral("\\b%1\\b.*\\(.*[<>]").arg(match));
    int joinedReads = 0;
    for (const QString& sql : ran.texts() + ranElsewhere.texts()) {
        if (!sql.startsWith(QLatin1String("SELECT")) || !sql.contains(match))
            continue;
        ++joinedReads;
        const QStringList plan = queryPlan(handle, sql);
        const QString shown = plan.join(QStringLiteral("\n  "));
        QVERIFY2(!plan.isEmpty() && !plan.first().startsWith(QLatin1String("error: ")), qPrintable(shown));
        for (const QString& step : plan)
            QVERIFY2(!step.contains(rangeOnMatch), qPrintable(sql + QStringLiteral("\n  ") + shown));
    }
    QVERIFY(joinedReads > 0);
}

QVector<long long> TestSearchSelection::selectedIn(DBViewProducts* view)
{
    QVector<long long> selected;
    for (const DocumentID& id : view->dbView()->selectedDocIds())
        selected << id.sqlId();
    std::sort(selected.begin(), selected.end());
    return selected;
}

void TestSearchSelection::selectClearSearchSortAndEnd(DBViewProducts* view)
{
    DBView* list = view->dbView();
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    QLineEdit* search = view->searchLineEdit();
    GuiStall stall;
    // Runs `action` watched, until `done`.
    const auto watched = [&stall](const char* what, const std::function<bool()>& action,
                                  const std::function<bool()>& done) {
        stall.start();
        const bool acted = action();
        const bool finished = QTest::qWaitFor(done, 120000);
        stall.stop();
        qInfo("%s: longest stall %.0f ms", what, stall.longestMs());
        return acted && finished && stall.longestMs() < STALL_MS;
    };
    const auto listed = [rows](int count) {
        return !rows->isReading() && rows->isCounted() && rows->totalRowCount() == count;
    };

    QVERIFY(watched("the search", [&] { return merchantTypeInto(search, WORD + QLatin1Char('\n')); },
                    [&] { return listed(mMatching.size()); }));
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(rows->index(0, 1)).center()));
    QVERIFY(watched("select all", [] { return merchantSelectAll(); },
                    [&] { return list->selectedCount() == mMatching.size(); }));
    QCOMPARE(selectedIn(view), mMatching);

    // Cleared: every product listed, the found ones still selected.
    QVERIFY(watched("the search cleared",
                    [&] {
                        return merchantClick(search) && merchantSelectAll() && merchantKey(Qt::Key_Backspace)
                            && merchantKey(Qt::Key_Return);
                    },
                    [&] { return listed(PRODUCTS) && list->selectedCount() == mMatching.size(); }));
    QCOMPARE(selectedIn(view), mMatching);
    const DocumentID current = list->currentDocId();
    QVERIFY(current.isValid());
    QVERIFY(std::binary_search(mMatching.cbegin(), mMatching.cend(), current.sqlId()));
    // The rows further down, fetched as the merchant scrolls there, show selected.
    const int last = PRODUCTS - 1;
    QVERIFY(rows->ensureRowFetched(last));
    const auto shownSelected = [&](int row) { return table->selectionModel()->isRowSelected(row, QModelIndex()); };
    QCOMPARE(shownSelected(last), std::binary_search(mMatching.cbegin(), mMatching.cend(), rows->documentId(last).sqlId()));
    int shown = 0;
    for (int row = 0; row <= last; ++row)
        shown += std::binary_search(mMatching.cbegin(), mMatching.cend(), rows->documentId(row).sqlId()) ? 1 : 0;
    QCOMPARE(shown, mMatching.size());
    for (int row = last - 50; row <= last; ++row)
        QCOMPARE(shownSelected(row), std::binary_search(mMatching.cbegin(), mMatching.cend(), rows->documentId(row).sqlId()));
    QCOMPARE(list->selectedCount(), mMatching.size());
    QCOMPARE(selectedIn(view), mMatching);

    // Typed again: the result, whole and selected.
    QVERIFY(watched("the search typed again", [&] { return merchantTypeInto(search, WORD + QLatin1Char('\n')); },
                    [&] { return listed(mMatching.size()) && list->selectedCount() == mMatching.size(); }));
    QCOMPARE(selectedIn(view), mMatching);
    QCOMPARE(list->currentDocId(), current);

    QHeaderView* header = table->horizontalHeader();
    const int column = 1;
    const Qt::SortOrder before = header->sortIndicatorOrder();
    const int sortedBefore = header->sortIndicatorSection();
    QVERIFY(watched("its result sorted",
                    [&] {
                        return merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                                             QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                                    header->height() / 2));
                    },
                    [&] {
                        return (header->sortIndicatorSection() != sortedBefore || header->sortIndicatorOrder() != before)
                            && listed(mMatching.size());
                    }));

    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(rows->index(0, 1)).center()));
    QVERIFY(watched("select all of the sorted result", [] { return merchantSelectAll(); },
                    [&] { return list->selectedCount() == mMatching.size(); }));
    QVERIFY(watched("Ctrl+End", [] { return merchantKey(Qt::Key_End, Qt::ControlModifier); },
                    [&] { return list->currentRow() == mMatching.size() - 1; }));
    // Ctrl+End moves the current row alone.
    QCOMPARE(list->selectedCount(), mMatching.size());
    QVERIFY(table->viewport()->rect().intersects(table->visualRect(rows->index(mMatching.size() - 1, 0))));

    // The search cleared once more, the list left as it was found.
    QVERIFY(watched("the search cleared again",
                    [&] {
                        return merchantClick(search) && merchantSelectAll() && merchantKey(Qt::Key_Backspace)
                            && merchantKey(Qt::Key_Return);
                    },
                    [&] { return listed(PRODUCTS); }));
}

void TestSearchSelection::selectedResultClearedAndSearchedAgain()
{
    FrameEditionProducts frame(nullptr);
    frame.resize(1000, 700);
    QVERIFY(showOnScreen(&frame));
    selectClearSearchSortAndEnd(frame.viewProducts());
}

// The same in the products frame opened from the dashboard's tile, in the main window's stack of
// frames, then left by its back button.
void TestSearchSelection::selectedResultClearedInTheMainWindow()
{
    QMainWindow window;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* dashboard = new FrameDashboard(&window);
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TuileItemWidget* tile = nullptr;
    for (TuileItemWidget* each : dashboard->dashboardWidget()->tuileBoard()->tuiles()) {
        if (each->label() == QStringLiteral("Products"))
            tile = each;
    }
    QStringList labels;
    for (TuileItemWidget* each : dashboard->dashboardWidget()->tuileBoard()->tuiles())
        labels << each->label();
    QVERIFY2(tile, qPrintable(labels.join(QStringLiteral(", "))));
    bool ran = false;
    QTimer::singleShot(0, [&]() {
        auto* frame = qobject_cast<FrameEditionProducts*>(FrameDialogMgr::instance()->topFrame());
        if (frame) {
            ran = true;
            selectClearSearchSortAndEnd(frame->viewProducts());
        }
        if (auto* top = qobject_cast<FrameMarketBaseDialog*>(FrameDialogMgr::instance()->topFrame()))
            merchantClick(top->toolbar()->backButton(), Qt::LeftButton);
    });
    QVERIFY(merchantClick(tile, Qt::LeftButton));
    QVERIFY(ran);
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), dashboard);
}

// Every product selected (Ctrl+A, most rows not fetched), then a search: its whole result stays
// selected; cleared: the found products stay selected among every product, the rows further down
// selected as they are fetched. The selection is kept as its rows' ids, whatever its size, with
// the GUI thread's longest stall measured at each step.
void TestSearchSelection::wholeCatalogueSelectedThroughASearch()
{
    FrameEditionProducts frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    DBViewProducts* view = frame.viewProducts();
    DBView* list = view->dbView();
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    TM_TRY_VERIFY(!rows->isReading() && rows->rowCount() > 0);
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(rows->index(0, 1)).center()));
    QVERIFY(merchantSelectAll());
    TM_TRY_COMPARE(list->selectedCount(), PRODUCTS);
    QLineEdit* search = view->searchLineEdit();
    GuiStall stall;
    const auto step = [&](const char* what, const QString& typed, int listed) {
        stall.start();
        const bool typedIn = merchantClick(search) && merchantSelectAll()
            && (typed.isEmpty() ? merchantKey(Qt::Key_Backspace) : merchantTypeInto(search, typed))
            && merchantKey(Qt::Key_Return);
        const bool done = QTest::qWaitFor([&] {
            return !rows->isReading() && rows->isCounted() && rows->totalRowCount() == listed
                && list->selectedCount() == mMatching.size();
        }, 120000);
        stall.stop();
        qInfo("%s: longest stall %.0f ms", what, stall.longestMs());
        return typedIn && done && stall.longestMs() < STALL_MS;
    };
    QVERIFY(step("every product selected, then searched", WORD, mMatching.size()));
    QCOMPARE(selectedIn(view), mMatching);
    QVERIFY(step("the search cleared", QString(), PRODUCTS));
    QCOMPARE(selectedIn(view), mMatching);
    QVERIFY(rows->fetchedRowCount() < PRODUCTS);
    const int last = PRODUCTS - 1;
    QVERIFY(rows->ensureRowFetched(last));
    for (int row = last - 50; row <= last; ++row) {
        QCOMPARE(table->selectionModel()->isRowSelected(row, QModelIndex()),
                 std::binary_search(mMatching.cbegin(), mMatching.cend(), rows->documentId(row).sqlId()));
    }

    // Select all over those thousands of ranges (a row Ctrl+clicked first): every row selected,
    // the row clicked current.
    table->scrollToTop();
    const QModelIndex clicked = rows->index(1, 1);
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, table->visualRect(clicked).center()));
    QVERIFY(table->selectionModel()->selection().size() > 1000);
    stall.start();
    QVERIFY(merchantSelectAll());
    const bool all = QTest::qWaitFor([&] { return list->selectedCount() == PRODUCTS; }, 120000);
    stall.stop();
    qInfo("select all over many ranges: longest stall %.0f ms", stall.longestMs());
    QVERIFY(all);
    QVERIFY(stall.longestMs() < STALL_MS);
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(table->selectionModel()->isRowSelected(last, QModelIndex()));
}

// A list opened is counted on a reading thread (a count reads a whole index, from the disk when
// the file is cold): never on the list's connection, the window never held meanwhile.
void TestSearchSelection::listCountedOnAReadingThread()
{
    sqlite3* handle = sqliteHandleOf(SqliteQueryMultiThread::connection(db()));
    QVERIFY(handle);
    StatementTexts ran(handle);
    ran.start();
    QVERIFY(ran.tracing());
    GuiStall stall;
    stall.start();
    FrameEditionProducts frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    DBViewModel* rows = frame.viewProducts()->dbView()->model();
    QTRY_VERIFY_WITH_TIMEOUT(rows->isCounted(), 60000);
    stall.stop();
    ran.stop();
    qInfo("the list opened and counted: longest stall %.0f ms", stall.longestMs());
    QVERIFY2(stall.longestMs() < STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QCOMPARE(rows->totalRowCount(), PRODUCTS);
    QVERIFY(rows->fetchedRowCount() < PRODUCTS);
    for (const QString& sql : ran.texts())
        QVERIFY2(!sql.startsWith(QLatin1String("SELECT COUNT(")), qPrintable(sql));
}

void TestSearchSelection::ctrlEndReachesTheLastRow_data()
{
    QTest::addColumn<bool>("searched");
    QTest::newRow("whole list") << false;
    QTest::newRow("keyword search") << true;
}

// Ctrl+End in a list whose rows are not all fetched (no Ctrl+A before): the current row is the
// list's last, the document last in the list's order (by the offline flag then the id, both
// descending), the window never held meanwhile.
void TestSearchSelection::ctrlEndReachesTheLastRow()
{
    QFETCH(bool, searched);
    FrameEditionProducts frame(nullptr);
    frame.resize(1000, 700);
    QVERIFY(showOnScreen(&frame));
    DBViewProducts* view = frame.viewProducts();
    DBView* list = view->dbView();
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    const int total = searched ? mMatching.size() : PRODUCTS;
    if (searched)
        QVERIFY(merchantTypeInto(view->searchLineEdit(), WORD + QLatin1Char('\n')));
    TM_TRY_VERIFY(!rows->isReading() && rows->isCounted() && rows->totalRowCount() == total);
    QVERIFY(rows->fetchedRowCount() < total);
    QHeaderView* header = table->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(rows->index(0, 1)).center()));
    GuiStall stall;
    stall.start();
    QVERIFY(merchantKey(Qt::Key_End, Qt::ControlModifier));
    const bool reached = QTest::qWaitFor([&] { return list->currentRow() == total - 1; }, 120000);
    stall.stop();
    qInfo("Ctrl+End: longest stall %.0f ms", stall.longestMs());
    QVERIFY2(reached, qPrintable(QString::number(list->currentRow())));
    QVERIFY2(stall.longestMs() < STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QCOMPARE(rows->fetchedRowCount(), total);
    QVERIFY(table->viewport()->rect().intersects(table->visualRect(rows->index(total - 1, 0))));

    const NetSqlTable* product = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const QString id = product->syncId()->sqlName();
    QSqlQuery last(db()->database());
    QVERIFY2(last.exec(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4 ASC, %1 ASC LIMIT 1")
                           .arg(id, product->sqlName(),
                                searched ? QStringLiteral("WHERE %1 % %2 = 0").arg(id).arg(WORD_EVERY) : QString(),
                                product->getField(TableProduct::F_PRODUCT_OFFLINE)->sqlName()))
                 && last.next(),
             qPrintable(last.lastError().text()));
    QCOMPARE(list->currentDocId().sqlId(), last.value(0).toLongLong());
}

TM_REGISTER_TEST(TestSearchSelection);
#include "tst_search_selection.moc"
