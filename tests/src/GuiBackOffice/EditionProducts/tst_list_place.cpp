// A large catalogue's products list sorted by a column that no index serves (the name, in the
// user's locale), scrolled to its middle: each change (a copy, a removal, an edit of the name,
// a change of many rows, a synchronisation's notice) keeps the merchant's place, and the list
// never holds the window.
#include "ShopDb.h"
#include "TestMain.h"

#include "Button.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DanglingRows.h"
#include "DocumentProduct.h"
#include "Errorable.h"
#include "FormProduct.h"
#include "FrameEditionProducts.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GuiStall.h"
#include "LocalSqlDatabase.h"
#include "MerchantClicks.h"
#include "ModalWidgets.h"
#include "QuestionReplies.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "TableOrder.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"

#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

namespace {

const bool gListPlaceTestPaths = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

const int PLACE_PRODUCTS = 100000;
const int PLACE_NAME_COLUMN = 1;
// The GUI thread's longest stall allowed during an action, in its own CPU time.
const double PLACE_STALL_MS = 200;
// The GUI thread's longest stall allowed while every row is selected or their ids taken, in its
// own CPU time: that work grows with the rows, and a tenth of a million rows gets a quarter of
// PLACE_STALL_MS.
const double PLACE_ALL_IDS_CPU_MS = PLACE_STALL_MS / 4;

// Answers the question Yes (a box without that button is said and closed).
void answerYes(QMessageBox* box)
{
    if (!box->button(QMessageBox::Yes))
        qWarning() << "unexpected box:" << box->text();
    clickQuestionButton(box, QMessageBox::Yes);
}

} // namespace

class TestListPlace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { verifyNoDanglingRows(); }

    void changesKeepThePlace();
    void selectAllKeepsTheWindow_data();
    void selectAllKeepsTheWindow();

private:
    // The place of the merchant: the document at the top of the list and those selected.
    struct Place
    {
        DocumentID top;
        QList<DocumentID> selected;
    };
    Place place() const;
    // Scrolls to the middle of the list and clicks the row `below` rows under its top.
    void selectInTheMiddle(int below);
    // Runs `action`, waits until the list has finished its request (`requests` of them), and
    // checks that the GUI thread never stalled for PLACE_STALL_MS meanwhile.
    template <typename Action>
    void whileWatched(const char* what, Action action, int requests = 1);
    bool inView(const DocumentID& id) const;
    void renameProducts(const QList<long long>& ids, const QString& prefix);
    // Clicks the header of `column` until the list is sorted by it, ascending.
    void sortBy(int column);
    // The toolbar's button saying `text`.
    Button* toolbarButton(const QString& text) const;

    QTemporaryDir mFolder;
    std::unique_ptr<FrameEditionProducts> mFrame;
    DBViewProducts* mView = nullptr;
    DBViewModel* mRows = nullptr;
    QTableView* mTable = nullptr;
};

void TestListPlace::initTestCase()
{
    QVERIFY(mFolder.isValid());
    ProjectShop* project = ProjectShop::instance();
    const QString folder = mFolder.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    QVERIFY(!project->langIds().isEmpty());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());

    const NetSqlTable* product = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVERIFY(product && localized);
    const auto column = [](const NetSqlTable* table, const QString& name) { return table->getField(name)->sqlName(); };
    QSqlQuery query(db()->database());
    QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // Each row with its unique id, as the change log needs it.
    const QString unid = NetSqlTable::FIELD_UNID_CREATION;
    QVERIFY2(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "INSERT INTO %2 (%3, %4, %5) SELECT 'REF-' || i, 10 + i % 100, 'place-' || i FROM n")
                            .arg(PLACE_PRODUCTS)
                            .arg(product->sqlName(), column(product, TableProduct::F_REFERENCE),
                                 column(product, FormProduct::F_PRICE), column(product, unid))),
             qPrintable(query.lastError().text()));
    // "Produit 1" to "Produit 100000": in the locale's order, the order of their numbers.
    for (long long lang : project->langIds()) {
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) SELECT %6, %7, 'Produit ' || %6, "
                                           "'place-%7-' || %6 FROM %8")
                                .arg(localized->sqlName(), localized->fieldMainId()->sqlName(),
                                     localized->fieldLang()->sqlName(), column(localized, FormProduct::F_LOC_NAME),
                                     column(localized, unid), product->syncId()->sqlName())
                                .arg(lang)
                                .arg(product->sqlName())),
                 qPrintable(query.lastError().text()));
    }
    QVERIFY(query.exec(QStringLiteral("COMMIT")));
    Errorable error;
    QVERIFY2(FullTextIndexerRequester::rebuildIndex(db(), &error), qPrintable(error.errorMessage()));

    mFrame.reset(new FrameEditionProducts(nullptr));
    mFrame->resize(1000, 700);
    QVERIFY(showOnScreen(mFrame.get()));
    mView = mFrame->viewProducts();
    mRows = mView->dbView()->model();
    mTable = mView->dbView()->tableView();
}

void TestListPlace::cleanupTestCase()
{
    mFrame.reset();
    Project::instance()->closeProject();
}

TestListPlace::Place TestListPlace::place() const
{
    return {mRows->documentId(mTable->rowAt(0)), mView->dbView()->selectedDocIds()};
}

bool TestListPlace::inView(const DocumentID& id) const
{
    const int row = mRows->rowOfDocument(id);
    return row >= 0 && mTable->viewport()->rect().intersects(mTable->visualRect(mRows->index(row, 0)));
}

void TestListPlace::selectInTheMiddle(int below)
{
    const int middle = mRows->totalRowCount() / 2;
    QVERIFY(mRows->ensureRowFetched(middle + 50));
    mTable->verticalScrollBar()->setValue(mTable->verticalHeader()->sectionPosition(middle));
    QCoreApplication::processEvents();
    const int row = mTable->rowAt(0) + below;
    QVERIFY(merchantClick(mTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          mTable->visualRect(mRows->index(row, PLACE_NAME_COLUMN)).center()));
    QCOMPARE(mView->dbView()->selectedDocIds(), QList<DocumentID> {mRows->documentId(row)});
}

template <typename Action>
void TestListPlace::whileWatched(const char* what, Action action, int requests)
{
    QSignalSpy finished(mView->dbView(), &DBView::threadFinished);
    GuiStall stall;
    stall.start();
    action();
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= requests && !mRows->isReading(), 60000);
    QTest::qWait(50);
    stall.stop();
    qInfo("%s: longest stall %.0f ms (CPU %.0f ms)", what, stall.longestWallMs(), stall.longestCpuMs());
    QVERIFY2(stall.longestCpuMs() < PLACE_STALL_MS, what);
}

void TestListPlace::renameProducts(const QList<long long>& ids, const QString& prefix)
{
    TransactionSqlToken token(db());
    for (long long id : ids) {
        DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
        QVERIFY(product.load(id));
        product.setValue(FormProduct::F_LOC_NAME, prefix + QString::number(id));
        QVERIFY(product.saveAndMarkAsUpdated());
    }
    QVERIFY(token.commit());
}

void TestListPlace::sortBy(int column)
{
    QHeaderView* header = mTable->horizontalHeader();
    const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    for (int click = 0;
         click < 2 && (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != Qt::AscendingOrder);
         ++click) {
        GuiStall stall;
        stall.start();
        QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section));
        QTRY_VERIFY_WITH_TIMEOUT(!mRows->isReading(), 60000);
        stall.stop();
        QVERIFY2(stall.longestCpuMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestCpuMs())));
    }
    QCOMPARE(header->sortIndicatorSection(), column);
}

Button* TestListPlace::toolbarButton(const QString& text) const
{
    for (Button* button : mFrame->toolbarSecondary()->findChildren<Button*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void TestListPlace::changesKeepThePlace()
{
    // Sorted by name: every id read on the reading thread, the window never held.
    sortBy(PLACE_NAME_COLUMN);
    QCOMPARE(mRows->index(0, PLACE_NAME_COLUMN).data().toString(), QStringLiteral("Produit 1"));
    QCOMPARE(mRows->totalRowCount(), PLACE_PRODUCTS);

    // A copy: shown and selected at its place in the sort.
    selectInTheMiddle(3);
    const DocumentID source = place().selected.first();
    Button* duplicate = toolbarButton(FrameEditionProducts::tr("Duplicate selected products"));
    Button* remove = toolbarButton(FrameEditionProducts::tr("Remove selected products"));
    QVERIFY(duplicate && remove);
    whileWatched("duplicate", [&] { merchantClick(duplicate); });
    const QList<DocumentID> copy = mView->dbView()->selectedDocIds();
    QCOMPARE(copy.size(), 1);
    QVERIFY(copy.first() != source);
    QVERIFY(mRows->index(mRows->rowOfDocument(copy.first()), PLACE_NAME_COLUMN).data().toString().startsWith("Copy"));
    QVERIFY(inView(copy.first()));
    QCOMPARE(mRows->totalRowCount(), PLACE_PRODUCTS + 1);

    // A removal: the same rows in view, the removed row's neighbour selected.
    selectInTheMiddle(4);
    Place before = place();
    const int removedRow = mRows->rowOfDocument(before.selected.first());
    const DocumentID neighbour = mRows->documentId(removedRow + 1);
    bool asked = false;
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        answerYes(box);
    });
    whileWatched("remove", [&] { merchantClick(remove); });
    QVERIFY(asked);
    QCOMPARE(mRows->totalRowCount(), PLACE_PRODUCTS);
    QCOMPARE(place().top, before.top);
    QCOMPARE(mView->dbView()->selectedDocIds(), QList<DocumentID> {neighbour});
    QCOMPARE(mRows->rowOfDocument(neighbour), removedRow);

    // The name of the selected row edited: the row moves to its place, selected and in view.
    selectInTheMiddle(2);
    const DocumentID edited = place().selected.first();
    renameProducts({edited.sqlId()}, QStringLiteral("Aaa edited "));
    whileWatched("edit", [&] { mView->dbView()->startRequest(1, {edited}, {}); });
    QCOMPARE(mRows->rowOfDocument(edited), 0);
    QCOMPARE(mView->dbView()->selectedDocIds(), QList<DocumentID> {edited});
    QVERIFY(inView(edited));

    // Many rows above the top renamed at once, then a synchronisation's notice of new rows
    // before them: the same rows stay in view and selected.
    selectInTheMiddle(5);
    before = place();
    const int topRow = mRows->rowOfDocument(before.top);
    QList<long long> above;
    for (int row = topRow - 200; row < topRow - 100; ++row)
        above << mRows->documentId(row).sqlId();
    renameProducts(above, QStringLiteral("Zzz moved "));
    whileWatched("bulk edit", [] {
        GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME);
    });
    QCOMPARE(place().top, before.top);
    QCOMPARE(place().selected, before.selected);
    QCOMPARE(mRows->rowOfDocument(before.top), topRow - above.size());

    {
        TransactionSqlToken token(db());
        for (int i = 0; i < 20; ++i) {
            DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
            product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Aab synchronised %1").arg(i));
            QVERIFY(product.saveAndMarkAsUpdated());
        }
        QVERIFY(token.commit());
    }
    whileWatched("synchronisation", [] {
        GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME);
    });
    QCOMPARE(place().top, before.top);
    QCOMPARE(place().selected, before.selected);
    QCOMPARE(mRows->rowOfDocument(before.top), topRow - above.size() + 20);

    // A notice of a table the list doesn't show reloads nothing.
    QSignalSpy reset(mRows, &QAbstractItemModel::modelReset);
    GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableOrder::TABLE_NAME);
    QTest::qWait(100);
    QCOMPARE(reset.count(), 0);
    QVERIFY(!mRows->isReading());
}

void TestListPlace::selectAllKeepsTheWindow_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("the flag's index") << 0;
    QTest::newRow("the name, no index") << PLACE_NAME_COLUMN;
}

void TestListPlace::selectAllKeepsTheWindow()
{
    // Select all, then the removal's question about every row, answered No: every id is read
    // on the reading thread and the question's ids are taken at once.
    QFETCH(int, column);
    sortBy(column);
    mTable->scrollToTop();
    QCoreApplication::processEvents();
    QVERIFY(mRows->canFetchMore(QModelIndex()));
    QVERIFY(merchantClick(mTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          mTable->visualRect(mRows->index(0, PLACE_NAME_COLUMN)).center()));

    QSignalSpy counted(mView->dbView(), &DBView::selectionCountChanged);
    GuiStall stall;
    stall.start();
    QTest::keyClick(mTable, Qt::Key_A, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(!counted.isEmpty() && counted.last().first().toInt() == mRows->totalRowCount(), 60000);
    stall.stop();
    qInfo("select all: longest stall %.0f ms (CPU %.0f ms)", stall.longestWallMs(), stall.longestCpuMs());
    QVERIFY2(stall.longestCpuMs() < PLACE_ALL_IDS_CPU_MS, qPrintable(QString::number(stall.longestCpuMs())));

    Button* remove = toolbarButton(FrameEditionProducts::tr("Remove selected products"));
    QVERIFY(remove);
    bool asked = false;
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        clickQuestionButton(box, QMessageBox::No);
    });
    stall.start();
    QVERIFY(merchantClick(remove));
    QTRY_VERIFY(asked);
    stall.stop();
    qInfo("the question: longest stall %.0f ms (CPU %.0f ms)", stall.longestWallMs(), stall.longestCpuMs());
    QVERIFY2(stall.longestCpuMs() < PLACE_ALL_IDS_CPU_MS, qPrintable(QString::number(stall.longestCpuMs())));
    mTable->clearSelection();
}

TM_REGISTER_TEST(TestListPlace);
#include "tst_list_place.moc"
