// A large catalogue's products list sorted by a column read whole on a reading thread (the name,
// in the user's locale), scrolled to its middle: each change (a copy, a removal, an edit of the name,
// a change of many rows, a synchronisation's notice) keeps the merchant's place, and the list
// never holds the window; what the merchant clicks or types while the list reads after a copy, a
// removal or a sort wins over the place the read restores. Filtered (a keyword search, a price
// criterion), the list reads nothing again for a change of rows that are not and do not become
// its rows.
#include "ConditionWait.h"
#include "ShopDb.h"
#include "TestMain.h"

#include "AdvancedSearchPropertiesProducts.h"
#include "Button.h"
#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DanglingRows.h"
#include "Document.h"
#include "DocumentProduct.h"
#include "Errorable.h"
#include "FormProduct.h"
#include "FrameEditionProducts.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GuiStall.h"
#include "ListIdReader.h"
#include "LogUtils.h"
#include "LongWorkBox.h"
#include "LocalSqlDatabase.h"
#include "ManyProducts.h"
#include "MarketDatabaseModel.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "ModalWidgets.h"
#include "QuestionReplies.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SortKeys.h"
#include "TableCustomer.h"
#include "TableOrder.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"

#include <QDir>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const bool gListPlaceTestPaths = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();

const int PLACE_PRODUCTS = 100000;
const int PLACE_NAME_COLUMN = 1;
// The GUI thread's longest stall allowed during an action: the longest wall-clock gap between
// two turns of its event loop (a wait for the reading thread included). A window held, not the
// merchant's figure, which bench_product_list prints.
const double PLACE_STALL_MS = GUI_FREEZE_MS;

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
    void merchantWinsOverTheRead_data();
    void merchantWinsOverTheRead();
    void selectAllKeepsTheWindow_data();
    void selectAllKeepsTheWindow();
    void filteredListReadsOnlyItsChanges_data();
    void filteredListReadsOnlyItsChanges();
    void smallListReadsBesideALargeSort_data();
    void smallListReadsBesideALargeSort();
    void searchAndSortKeepTheWindow();
    void largeRemovalKeepsTheWindow();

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
    // Where the merchant clicks the header of `column`.
    QPoint headerCentre(int column) const;
    // The toolbar's button of `frame` (the list's by default) saying `text`.
    Button* toolbarButton(const QString& text, FrameEditionProducts* frame = nullptr) const;
    // The ids of the names (localized rows) of products in the edition language.
    QVector<long long> nameRowsOf(const QList<long long>& products) const;
    void setPrice(long long product, double price);
    // Whether the product is in the file.
    bool productStored(const DocumentID& product) const;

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

    QString why;
    QVERIFY2(insertManyProducts(db(), project->langIds(), PLACE_PRODUCTS, &why), qPrintable(why));
    // A few customers: a small list beside the large one.
    for (int i = 1; i <= 3; ++i) {
        Document customer(db(), MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, -1);
        customer.setValue(TableCustomer::F_FULLNAME, QStringLiteral("Client %1").arg(i));
        customer.setValue(TableCustomer::F_EMAIL, QStringLiteral("client%1@example.com").arg(i));
        QVERIFY(customer.saveAndMarkAsUpdated());
    }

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
    TM_TRY_VERIFY(finished.count() >= requests && !mRows->isReading());
    // The count, made once the first screen is painted, is the action's too.
    TM_TRY_VERIFY(mRows->isCounted());
    stall.stop();
    qInfo("%s: longest stall %.0f ms", what, stall.longestMs());
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QStringLiteral("%1: %2 ms").arg(what).arg(stall.longestMs())));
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

QVector<long long> TestListPlace::nameRowsOf(const QList<long long>& products) const
{
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVector<long long> rows;
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(localized->fieldId()->sqlName(), localized->sqlName(), localized->fieldMainId()->sqlName(),
                           localized->fieldLang()->sqlName()));
    for (long long product : products) {
        query.addBindValue(product);
        query.addBindValue(GlobalNexaDBEventDispatcher::currentIdLang());
        if (query.exec() && query.next())
            rows << query.value(0).toLongLong();
    }
    return rows;
}

void TestListPlace::setPrice(long long product, double price)
{
    DocumentProduct document(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(document.load(product));
    document.setValue(FormProduct::F_PRICE, price);
    QVERIFY(document.saveAndMarkAsUpdated());
}

bool TestListPlace::productStored(const DocumentID& product) const
{
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table->sqlName(), table->syncId()->sqlName()));
    query.addBindValue(product.sqlId());
    return query.exec() && query.next() && query.value(0).toInt() == 1;
}

QPoint TestListPlace::headerCentre(int column) const
{
    const QHeaderView* header = mTable->horizontalHeader();
    return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2};
}

void TestListPlace::sortBy(int column)
{
    QHeaderView* header = mTable->horizontalHeader();
    const QPoint section = headerCentre(column);
    for (int click = 0;
         click < 2 && (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != Qt::AscendingOrder);
         ++click) {
        GuiStall stall;
        stall.start();
        QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section));
        TM_TRY_VERIFY(!mRows->isReading());
        stall.stop();
        qInfo("sorted: longest stall %.0f ms", stall.longestMs());
        QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    }
    QCOMPARE(header->sortIndicatorSection(), column);
}

Button* TestListPlace::toolbarButton(const QString& text, FrameEditionProducts* frame) const
{
    for (Button* button : (frame ? frame : mFrame.get())->toolbarSecondary()->findChildren<Button*>()) {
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

    // A notice of a table the list doesn't show reloads nothing (the list hears it at once).
    QSignalSpy reset(mRows, &QAbstractItemModel::modelReset);
    GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableOrder::TABLE_NAME);
    QCoreApplication::processEvents();
    QCOMPARE(reset.count(), 0);
    QVERIFY(!mRows->isReading());
}

namespace {

enum ListChange { COPY, REMOVAL, SORT, SELECT_ALL, CTRL_END };

} // namespace

void TestListPlace::merchantWinsOverTheRead_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("key");
    QTest::newRow("a copy, then Down") << int(COPY) << int(Qt::Key_Down);
    QTest::newRow("a copy, then Delete") << int(COPY) << int(Qt::Key_Delete);
    QTest::newRow("a removal, then Down") << int(REMOVAL) << int(Qt::Key_Down);
    QTest::newRow("a removal, then Delete") << int(REMOVAL) << int(Qt::Key_Delete);
    QTest::newRow("a sort, then Down") << int(SORT) << int(Qt::Key_Down);
    QTest::newRow("select all, then Down") << int(SELECT_ALL) << int(Qt::Key_Down);
    QTest::newRow("Ctrl+End, then Down") << int(CTRL_END) << int(Qt::Key_Down);
}

void TestListPlace::merchantWinsOverTheRead()
{
    // Sorted by name, a copy or a removal reads every id again on the reading thread, the rows
    // read before on screen meanwhile (at a million rows, for seconds), as a sort by name does.
    // The merchant clicks another row and types a key before the ids are in: their row stays
    // selected and the key acts on it.
    QFETCH(int, change);
    QFETCH(int, key);
    // Select all and Ctrl+End read the ids of the rows not fetched yet: sorted by the flag, by its index.
    const bool readsTheRest = change == SELECT_ALL || change == CTRL_END;
    sortBy(readsTheRest ? 0 : PLACE_NAME_COLUMN);
    if (readsTheRest) {
        mTable->scrollToTop();
        QCoreApplication::processEvents();
        QVERIFY(merchantClick(mTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                              mTable->visualRect(mRows->index(3, PLACE_NAME_COLUMN)).center()));
    } else {
        selectInTheMiddle(3);
    }
    // A box gone, the window manager gives the list's window the focus again (the offscreen
    // platform leaves none): here without waiting, so that the rows are not handed in meanwhile.
    const auto focusTheList = [this] {
        mFrame->activateWindow();
        for (int pass = 0; pass < 10000 && QGuiApplication::focusWindow() != mFrame->windowHandle(); ++pass)
            QCoreApplication::processEvents();
        return QGuiApplication::focusWindow() == mFrame->windowHandle();
    };
    QVERIFY(focusTheList());
    // The ids are never waited for: the list reads them while the merchant acts, however fast.
    DBViewModel::setReadWait(0);
    const auto waitAgain = qScopeGuard([] { DBViewModel::setReadWait(DBViewModel::READ_WAIT_MS); });
    // Each read on a reading thread starts a moment late, so that the merchant's click and key
    // come while the ids are read however fast this machine reads them.
    ListIdReader::setConnectionHook([](sqlite3*, bool taken) {
        if (taken)
            QThread::msleep(500);
    });
    const auto hookOff = qScopeGuard([] { ListIdReader::setConnectionHook(nullptr); });
    const DocumentID changed = place().selected.first();
    const int changedRow = mRows->rowOfDocument(changed);
    const DocumentID neighbour = mRows->documentId(changedRow + 1);
    const int listed = mRows->totalRowCount();
    QSignalSpy finished(mView->dbView(), &DBView::threadFinished);
    // A product whose name's key is not made yet: the sort by name reads every id (every one
    // keyed, it reads its pages by the key's index at once).
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    const QString keyColumn = SortKeys::keyColumn(localized->getField(FormProduct::F_LOC_NAME));
    const long long unkeyed = nameRowsOf({neighbour.sqlId()}).value(0, -1);
    QVariant keptKey;
    const auto keyBack = qScopeGuard([&] {
        QSqlQuery back(db()->database());
        back.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(localized->sqlName(), keyColumn, localized->fieldId()->sqlName()));
        back.addBindValue(keptKey);
        back.addBindValue(unkeyed);
        if (change == SORT)
            back.exec();
    });
    if (change == SORT) {
        QSqlQuery unkey(db()->database());
        QVERIFY(unkey.exec(QStringLiteral("SELECT %2 FROM %1 WHERE %3 = %4").arg(localized->sqlName(), keyColumn, localized->fieldId()->sqlName()).arg(unkeyed))
                && unkey.next());
        keptKey = unkey.value(0);
        QVERIFY(unkey.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = %4").arg(localized->sqlName(), keyColumn, localized->fieldId()->sqlName()).arg(unkeyed)));
    }
    if (change == SORT) {
        QVERIFY(merchantClick(mTable->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              headerCentre(PLACE_NAME_COLUMN)));
        QCOMPARE(mTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    } else if (change == SELECT_ALL) {
        QVERIFY(merchantSelectAll());
    } else if (change == CTRL_END) {
        QVERIFY(merchantKey(Qt::Key_End, Qt::ControlModifier));
    } else {
        Button* button = toolbarButton(change == COPY ? FrameEditionProducts::tr("Duplicate selected products")
                                                      : FrameEditionProducts::tr("Remove selected products"));
        QVERIFY(button);
        if (change == REMOVAL)
            onNextModal<QMessageBox>(answerYes);
        QVERIFY(merchantClick(button));
    }
    QVERIFY(focusTheList());
    QVERIFY2(mRows->isReading(), "the list was read before the merchant could click");
    if (change == REMOVAL) {
        // The removed row has left at once, the row taking its place selected.
        QVERIFY(!productStored(changed));
        QCOMPARE(mRows->rowOfDocument(changed), -1);
        QCOMPARE(mRows->rowOfDocument(neighbour), changedRow);
        QCOMPARE(mView->dbView()->selectedDocIds(), QList<DocumentID> {neighbour});
    }

    const int clickedRow = mTable->rowAt(0) + 6;
    const DocumentID clicked = mRows->documentId(clickedRow);
    const DocumentID below = mRows->documentId(clickedRow + 1);
    QVERIFY(clicked != neighbour && below != neighbour);
    QVERIFY(merchantClick(mTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          mTable->visualRect(mRows->index(clickedRow, PLACE_NAME_COLUMN)).center()));
    QVERIFY(mRows->isReading());
    QCOMPARE(mView->dbView()->selectedDocIds(), QList<DocumentID> {clicked});
    int asked = 0;
    if (key == Qt::Key_Delete)
        onNextModal<QMessageBox>([&asked](QMessageBox* box) {
            ++asked;
            replyToQuestion(box, QuestionReply::Yes);
        });
    QVERIFY(merchantKey(Qt::Key(key)));
    if (key == Qt::Key_Delete) {
        // Asked about the clicked row, which is removed and leaves at once.
        TM_TRY_COMPARE(asked, 1);
        QVERIFY(!productStored(clicked));
        QCOMPARE(mRows->rowOfDocument(clicked), -1);
    }
    // A copy or a removal is a request of the list's, finished once its place is restored.
    const bool request = change == COPY || change == REMOVAL || key == Qt::Key_Delete;
    TM_TRY_VERIFY(!mRows->isReading() && (!request || !finished.isEmpty()));

    // Down moved from the clicked row; Delete removed it and selected the row taking its place.
    TM_TRY_COMPARE(mView->dbView()->selectedDocIds(), QList<DocumentID> {below});
    QCOMPARE(mView->dbView()->currentDocId(), below);
    QVERIFY(inView(below));
    QCOMPARE(productStored(clicked), key != Qt::Key_Delete);
    QCOMPARE(mRows->rowOfDocument(clicked) >= 0, key != Qt::Key_Delete);
    QVERIFY(productStored(neighbour));
    const int changedRows = change == COPY ? 1 : change == REMOVAL ? -1 : 0;
    QCOMPARE(mRows->totalRowCount(), listed + changedRows - (key == Qt::Key_Delete ? 1 : 0));
    if (change == COPY)
        QVERIFY(productStored(changed));
    // Sorted by name again, as the other tests begin (select all or Ctrl+End read every id).
    if (readsTheRest)
        sortBy(PLACE_NAME_COLUMN);
}

void TestListPlace::selectAllKeepsTheWindow_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("the flag's index") << 0;
    QTest::newRow("the name, read whole") << PLACE_NAME_COLUMN;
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
    TM_TRY_VERIFY(!counted.isEmpty() && counted.last().first().toInt() == mRows->totalRowCount());
    stall.stop();
    qInfo("select all: longest stall %.0f ms", stall.longestMs());
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));

    Button* remove = toolbarButton(FrameEditionProducts::tr("Remove selected products"));
    QVERIFY(remove);
    bool asked = false;
    onNextModal<QMessageBox>([&asked](QMessageBox* box) {
        asked = true;
        clickQuestionButton(box, QMessageBox::No);
    });
    stall.start();
    QVERIFY(merchantClick(remove));
    TM_TRY_VERIFY(asked);
    stall.stop();
    qInfo("the question: longest stall %.0f ms", stall.longestMs());
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    mTable->clearSelection();
}

namespace {

enum ListFilter { KEYWORD_SEARCH, PRICE_CRITERION };

} // namespace

void TestListPlace::filteredListReadsOnlyItsChanges_data()
{
    QTest::addColumn<int>("filter");
    QTest::newRow("keyword search") << int(KEYWORD_SEARCH);
    QTest::newRow("price criterion") << int(PRICE_CRITERION);
}

void TestListPlace::filteredListReadsOnlyItsChanges()
{
    // "Produit 77", "Produit 770" to "Produit 779"...: 1,111 products; or the 1,000 at 57.
    QFETCH(int, filter);
    sortBy(PLACE_NAME_COLUMN);
    const int all = mRows->totalRowCount();
    auto* criteria = dynamic_cast<AdvancedSearchPropertiesProducts*>(mView->searchProperties());
    QVERIFY(criteria);
    const auto clearFilter = [this] {
        mView->setSearchText(QString());
        mView->clearAdvancedSearch();
    };
    auto unfiltered = qScopeGuard(clearFilter);
    if (filter == KEYWORD_SEARCH) {
        QVERIFY(merchantTypeInto(mView->searchLineEdit(), QStringLiteral("Produit 77\n")));
    } else {
        AdvancedSearchCriteria price(FormProduct::F_PRICE, AdvancedSearchCriteria::KIND_NUMBER);
        price.setMinimum(true, 57);
        price.setMaximum(true, 57);
        criteria->setCriteria(price);
        mView->reload(); // as the filter's dialog does, accepted
    }
    TM_TRY_VERIFY(!mRows->isReading() && mRows->fetchedRowCount() > 0);
    const int listed = mRows->totalRowCount();
    QCOMPARE(listed, filter == KEYWORD_SEARCH ? 1111 : 1000);
    selectInTheMiddle(3);
    const Place before = place();
    const auto samePlace = [&before, this] {
        return place().top == before.top && place().selected == before.selected;
    };
    // A product whose name or price the change gives or takes, as the filter reads it.
    const auto bringIn = [&](long long product) {
        if (filter == KEYWORD_SEARCH)
            renameProducts({product}, QStringLiteral("Produit 77 arrivé "));
        else
            setPrice(product, 57);
    };
    const auto takeOut = [&](long long product) {
        if (filter == KEYWORD_SEARCH)
            renameProducts({product}, QStringLiteral("Parti "));
        else
            setPrice(product, 58);
    };
    // What a synchronisation's receive tells of the rows it wrote: their names or the products.
    const auto receiveNotice = [&](long long product) {
        if (filter == KEYWORD_SEARCH)
            GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(
                db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME)->name(), nameRowsOf({product}));
        else
            GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME, {product});
    };
    QSignalSpy resets(mRows, &QAbstractItemModel::modelReset);
    QSignalSpy reads(mRows, &DBViewModel::readingChanged);

    // Products outside the filter removed from another list of products, then others renamed
    // (still outside) by a synchronisation: the list reads nothing.
    {
        FrameEditionProducts other(nullptr);
        other.resize(1000, 700);
        QVERIFY(showOnScreen(&other));
        DBView* otherList = other.viewProducts()->dbView();
        TM_TRY_VERIFY(otherList->model()->fetchedRowCount() > 3);
        QTableView* otherTable = otherList->tableView();
        otherTable->scrollToTop();
        QVERIFY(merchantClick(otherTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                              otherTable->visualRect(otherList->model()->index(0, PLACE_NAME_COLUMN)).center()));
        QVERIFY(merchantClick(otherTable->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              otherTable->visualRect(otherList->model()->index(2, PLACE_NAME_COLUMN)).center()));
        const QList<DocumentID> removed = otherList->selectedDocIds();
        QCOMPARE(removed.size(), 3);
        const int otherRows = otherList->model()->totalRowCount();
        for (const DocumentID& id : removed)
            QCOMPARE(mRows->fetchDocuments({id}).size(), 0);
        Button* remove = toolbarButton(FrameEditionProducts::tr("Remove selected products"), &other);
        QVERIFY(remove);
        onNextModal<QMessageBox>(answerYes);
        QVERIFY(merchantClick(remove));
        TM_TRY_COMPARE(otherList->model()->totalRowCount(), otherRows - 3);
    }
    const long long outside = 500;
    QCOMPARE(mRows->fetchDocuments({DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, outside)}).size(), 0);
    renameProducts({outside}, QStringLiteral("Produit renommé "));
    GuiStall stall;
    stall.start();
    receiveNotice(outside);
    QCoreApplication::processEvents();
    stall.stop();
    qInfo("a product outside the filter: longest stall %.0f ms", stall.longestMs());
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QCOMPARE(resets.count(), 0);
    QVERIFY(reads.isEmpty());
    QVERIFY(samePlace());

    // A product that comes into the filter is listed; one of the rows in view that leaves it
    // goes; the merchant's place stays.
    const DocumentID arrived(MarketDatabaseModel::DOCUMENT_PRODUCT, 600);
    bringIn(arrived.sqlId());
    whileWatched("a product coming into the filter", [&] { receiveNotice(arrived.sqlId()); });
    QCOMPARE(resets.count(), 1);
    QCOMPARE(mRows->totalRowCount(), listed + 1);
    QCOMPARE(mRows->fetchDocuments({arrived}).size(), 1);
    QVERIFY(samePlace());
    const DocumentID left = mRows->documentId(mTable->rowAt(0) + 1);
    QVERIFY(!before.selected.contains(left));
    takeOut(left.sqlId());
    whileWatched("a listed product leaving the filter", [&] { receiveNotice(left.sqlId()); });
    QCOMPARE(resets.count(), 2);
    QCOMPARE(mRows->totalRowCount(), listed);
    QCOMPARE(mRows->fetchDocuments({left}).size(), 0);
    QVERIFY(samePlace());

    // A change of rows not named: read again.
    whileWatched("rows not named", [] {
        GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME);
    });
    QCOMPARE(resets.count(), 3);
    QVERIFY(samePlace());

    unfiltered.dismiss();
    clearFilter();
    TM_TRY_VERIFY(!mRows->isReading() && mRows->totalRowCount() == all - 3);
}

namespace {

// What happens while the large list's sort reads its ids.
enum BesideTheSort { SMALL_LIST_SORTED, DATABASE_CLOSING, GUI_HELD_ON_A_LOCK };

const int CUSTOMERS_ADDRESS_COLUMN = 3;

// Holds the GUI thread `ms` on a lock that another thread holds that long.
void holdOnALock(int ms)
{
    std::mutex lock;
    std::mutex started;
    std::condition_variable taken;
    bool held = false;
    std::thread holder([&] {
        std::lock_guard<std::mutex> holding(lock);
        {
            std::lock_guard<std::mutex> tell(started);
            held = true;
        }
        taken.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    {
        std::unique_lock<std::mutex> wait(started);
        taken.wait(wait, [&held] { return held; });
    }
    lock.lock();
    lock.unlock();
    holder.join();
}

} // namespace

void TestListPlace::smallListReadsBesideALargeSort_data()
{
    QTest::addColumn<int>("beside");
    QTest::newRow("a small list sorted") << int(SMALL_LIST_SORTED);
    QTest::newRow("the database's close stops the sort") << int(DATABASE_CLOSING);
    // What the stall checks must see: a window held, though its thread uses no time.
    QTest::newRow("the GUI thread held on a lock past the bound") << int(GUI_HELD_ON_A_LOCK);
}

void TestListPlace::smallListReadsBesideALargeSort()
{
    // Two large search results sorted by name, each reading every id on a reading thread (the
    // whole list reads its names' keys in their index's order); meanwhile a small list (the
    // customers, by an address: every id read too) is sorted and shows its rows at once, or the
    // reads of the database are stopped as its close stops them (the key work of a sort
    // included): the window never waits.
    QFETCH(int, beside);
    sortBy(PLACE_NAME_COLUMN);
    const int listed = mRows->totalRowCount();
    FrameEditionProducts other(nullptr);
    other.resize(1000, 700);
    QVERIFY(showOnScreen(&other));
    DBViewModel* otherRows = other.viewProducts()->dbView()->model();
    auto unfiltered = qScopeGuard([this] { mView->setSearchText(QString()); });
    for (NexaDBView* view : {static_cast<NexaDBView*>(mView), static_cast<NexaDBView*>(other.viewProducts())}) {
        QVERIFY(merchantTypeInto(view->searchLineEdit(), QStringLiteral("Produit\n"), true));
        DBViewModel* rows = view->dbView()->model();
        TM_TRY_VERIFY(!rows->isReading() && rows->isCounted());
    }
    const int all = mRows->totalRowCount();
    QVERIFY(all > listed * 9 / 10);
    QCOMPARE(otherRows->totalRowCount(), all);
    DBViewCustomers customers(nullptr);
    customers.initializeDocView();
    customers.resize(800, 400);
    QVERIFY(showOnScreen(&customers));
    DBViewModel* small = customers.dbView()->model();
    TM_TRY_VERIFY(!small->isReading() && !otherRows->isReading());
    const auto clickHeader = [](QTableView* table, int column) {
        QHeaderView* header = table->horizontalHeader();
        return merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                             QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                    header->height() / 2));
    };

    GuiStall stall;
    stall.start();
    QVERIFY(clickHeader(mTable, PLACE_NAME_COLUMN));
    QCOMPARE(mTable->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCoreApplication::processEvents();
    QVERIFY(clickHeader(other.viewProducts()->dbView()->tableView(), PLACE_NAME_COLUMN));
    // Still reading once the lists stop waiting for their ids: what follows runs beside the reads.
    QVERIFY(mRows->isReading());
    QCoreApplication::processEvents();
    switch (beside) {
    case SMALL_LIST_SORTED:
        QVERIFY(clickHeader(customers.dbView()->tableView(), CUSTOMERS_ADDRESS_COLUMN));
        QCOMPARE(customers.dbView()->tableView()->horizontalHeader()->sortIndicatorSection(), CUSTOMERS_ADDRESS_COLUMN);
        QVERIFY(!small->isReading());
        QCOMPARE(small->totalRowCount(), 3);
        break;
    case DATABASE_CLOSING:
        ListIdReader::stopReading(db());
        QCoreApplication::processEvents();
        // Read again, as the lists would after the database opens again.
        mView->reload();
        QCoreApplication::processEvents();
        other.viewProducts()->reload();
        break;
    case GUI_HELD_ON_A_LOCK:
        holdOnALock(int(PLACE_STALL_MS) + 200);
        break;
    }
    TM_TRY_VERIFY(!mRows->isReading() && !otherRows->isReading());
    stall.stop();
    qInfo("longest stall %.0f ms", stall.longestMs());
    if (beside == GUI_HELD_ON_A_LOCK)
        QVERIFY2(stall.longestMs() >= PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    else
        QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QCOMPARE(mRows->totalRowCount(), all);
    QCOMPARE(otherRows->totalRowCount(), all);
    unfiltered.dismiss();
    mView->setSearchText(QString());
    TM_TRY_VERIFY(!mRows->isReading() && mRows->totalRowCount() == listed);
    sortBy(PLACE_NAME_COLUMN);
}

void TestListPlace::searchAndSortKeepTheWindow()
{
    // A keyword search that finds nearly every product, in the list sorted by name, then its
    // result sorted the other way: each reads every id on a reading thread, where the search's
    // matches are made too; the window never waits.
    sortBy(PLACE_NAME_COLUMN);
    const int all = mRows->totalRowCount();
    auto unfiltered = qScopeGuard([this] { mView->setSearchText(QString()); });
    QSqlQuery named(db()->database());
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVERIFY(named.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 LIKE '%produit%'")
                           .arg(localized->sqlName(), localized->fieldLang()->sqlName())
                           .arg(GlobalNexaDBEventDispatcher::currentIdLang())
                           .arg(localized->getField(FormProduct::F_LOC_NAME)->sqlName()))
            && named.next());
    const int found = named.value(0).toInt();
    QVERIFY(found > all * 9 / 10);
    // What the list says while it reads.
    QStringList said;
    QObject listening;
    connect(mRows, &DBViewModel::readingChanged, &listening, [&](bool reading) {
        for (QLabel* label : mTable->viewport()->findChildren<QLabel*>()) {
            if (reading && label->isVisible())
                said << label->text();
        }
    });
    GuiStall stall;
    stall.start();
    QVERIFY(merchantTypeInto(mView->searchLineEdit(), QStringLiteral("Produit\n")));
    TM_TRY_VERIFY(!mRows->isReading() && mRows->isCounted() && mRows->totalRowCount() == found);
    stall.stop();
    qInfo("the search: longest stall %.0f ms; the list said \"%s\"", stall.longestMs(), qPrintable(said.join(", ")));
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QVERIFY2(said.isEmpty() || said == QStringList {DBView::tr("Searching...")}, qPrintable(said.join(", ")));
    QVERIFY(mRows->ensureRowFetched(found - 1));
    const QString first = mRows->index(0, PLACE_NAME_COLUMN).data().toString();
    const QString last = mRows->index(found - 1, PLACE_NAME_COLUMN).data().toString();
    QVERIFY(!first.isEmpty() && !last.isEmpty() && first != last);

    QHeaderView* header = mTable->horizontalHeader();
    stall.start();
    QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(PLACE_NAME_COLUMN) + header->sectionSize(PLACE_NAME_COLUMN) / 2,
                                 header->height() / 2)));
    TM_TRY_VERIFY(!mRows->isReading());
    stall.stop();
    qInfo("its result sorted: longest stall %.0f ms", stall.longestMs());
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(mRows->totalRowCount(), found);
    QCOMPARE(mRows->index(0, PLACE_NAME_COLUMN).data().toString(), last);
    QVERIFY(mRows->ensureRowFetched(found - 1));
    QCOMPARE(mRows->index(found - 1, PLACE_NAME_COLUMN).data().toString(), first);

    unfiltered.dismiss();
    mView->setSearchText(QString());
    TM_TRY_VERIFY(!mRows->isReading() && mRows->totalRowCount() == all);
    sortBy(PLACE_NAME_COLUMN);
}

void TestListPlace::largeRemovalKeepsTheWindow()
{
    // "Produit 9", "Produit 90" to "Produit 99"...: about 11,111 products found (the cases before
    // renamed, copied and removed a few), all selected and removed; the window is never held
    // from Yes until the list shows what is left.
    QVERIFY(merchantTypeInto(mView->searchLineEdit(), QStringLiteral("Produit 9\n"), true));
    TM_TRY_VERIFY(!mRows->isReading() && mRows->fetchedRowCount() > 0);
    const int found = mRows->totalRowCount();
    QVERIFY2(found > 11000 && found < 11200, qPrintable(QString::number(found)));
    mTable->scrollToTop();
    QCoreApplication::processEvents();
    QVERIFY(merchantClick(mTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          mTable->visualRect(mRows->index(0, PLACE_NAME_COLUMN)).center()));
    QSignalSpy counted(mView->dbView(), &DBView::selectionCountChanged);
    QVERIFY(merchantSelectAll());
    TM_TRY_VERIFY(!counted.isEmpty() && counted.last().first().toInt() == found);
    const QList<DocumentID> removed = mView->dbView()->selectedDocIds();
    QCOMPARE(removed.size(), found);
    QStringList ids;
    for (const DocumentID& id : removed)
        ids << QString::number(FullTextIndexerRequester::rowIdOf(id.type(), id.sqlId()));
    const auto scalar = [](const QString& sql) {
        QSqlQuery query(db()->database());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    };
    const QString indexed = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid IN (%2)")
                                .arg(FullTextIndexerRequester::TABLE_NAME, ids.join(QLatin1Char(',')));
    const QString products = QStringLiteral("SELECT COUNT(*) FROM ") + TableProduct::TABLE_NAME;
    QCOMPARE(scalar(indexed), found);
    const int before = scalar(products);

    // Held once every document is removed, while the index rows left are written: the file
    // still holds every product (one transaction, not yet committed).
    HeldLongWork held([found](long long done, long long total) { return total > found && done >= found; });
    int whileHeld = -1;
    held.whenHeldAndShown([&](QWidget*) {
        whileHeld = scalar(products);
        held.release();
    });
    Button* remove = toolbarButton(FrameEditionProducts::tr("Remove selected products"));
    QVERIFY(remove);
    onNextModal<QMessageBox>(answerYes);
    QSignalSpy finished(mView->dbView(), &DBView::threadFinished);
    GuiStall stall;
    stall.start();
    QVERIFY(merchantClick(remove));
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() >= 1 && !mRows->isReading(), 120000);
    QTest::qWait(50);
    stall.stop();
    qInfo("removal of %d: longest stall %.0f ms", found, stall.longestMs());
    QVERIFY2(stall.longestMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestMs())));
    QCOMPARE(whileHeld, before);
    QCOMPARE(scalar(products), before - found);
    QCOMPARE(mRows->totalRowCount(), 0);
    QVERIFY(LogUtils::recentLines().join('\n').contains(
        QStringLiteral(": %1 removed from table %2").arg(found).arg(TableProduct::TABLE_NAME)));

    // The keyword index in step: none of them found again.
    QCOMPARE(scalar(indexed), 0);
    QVERIFY(merchantTypeInto(mView->searchLineEdit(), QStringLiteral("Produit 99\n"), true));
    TM_TRY_VERIFY(!mRows->isReading());
    QCOMPARE(mRows->totalRowCount(), 0);
    mView->setSearchText(QString());
    TM_TRY_VERIFY(!mRows->isReading() && mRows->totalRowCount() == before - found);
}

TM_REGISTER_TEST(TestListPlace);
#include "tst_list_place.moc"
