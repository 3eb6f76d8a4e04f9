// A large catalogue's products list sorted by a column that no index serves (the name, in the
// user's locale), scrolled to its middle: each change (a copy, a removal, an edit of the name,
// a change of many rows, a synchronisation's notice) keeps the merchant's place, and the list
// never holds the window. Filtered (a keyword search, a price criterion), the list reads nothing
// again for a change of rows that are not and do not become its rows.
#include "ShopDb.h"
#include "TestMain.h"

#include "AdvancedSearchPropertiesProducts.h"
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
#include "TableOrder.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"

#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QScopeGuard>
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
    void filteredListReadsOnlyItsChanges_data();
    void filteredListReadsOnlyItsChanges();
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
    // The toolbar's button of `frame` (the list's by default) saying `text`.
    Button* toolbarButton(const QString& text, FrameEditionProducts* frame = nullptr) const;
    // The ids of the names (localized rows) of products in the edition language.
    QVector<long long> nameRowsOf(const QList<long long>& products) const;
    void setPrice(long long product, double price);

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
    QTRY_VERIFY_WITH_TIMEOUT(!mRows->isReading() && mRows->fetchedRowCount() > 0, 60000);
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
        QTRY_VERIFY(otherList->model()->fetchedRowCount() > 3);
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
        QTRY_COMPARE(otherList->model()->totalRowCount(), otherRows - 3);
    }
    const long long outside = 500;
    QCOMPARE(mRows->fetchDocuments({DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, outside)}).size(), 0);
    renameProducts({outside}, QStringLiteral("Produit renommé "));
    GuiStall stall;
    stall.start();
    receiveNotice(outside);
    QTest::qWait(100);
    stall.stop();
    qInfo("a product outside the filter: longest stall %.0f ms (CPU %.0f ms)", stall.longestWallMs(), stall.longestCpuMs());
    QVERIFY(stall.longestCpuMs() < PLACE_STALL_MS);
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
    QTRY_VERIFY_WITH_TIMEOUT(!mRows->isReading() && mRows->totalRowCount() == all - 3, 60000);
}

void TestListPlace::largeRemovalKeepsTheWindow()
{
    // "Produit 9", "Produit 90" to "Produit 99"...: about 11,111 products found (the cases before
    // renamed, copied and removed a few), all selected and removed; the window is never held
    // from Yes until the list shows what is left.
    QVERIFY(merchantTypeInto(mView->searchLineEdit(), QStringLiteral("Produit 9\n"), true));
    QTRY_VERIFY_WITH_TIMEOUT(!mRows->isReading() && mRows->fetchedRowCount() > 0, 60000);
    const int found = mRows->totalRowCount();
    QVERIFY2(found > 11000 && found < 11200, qPrintable(QString::number(found)));
    mTable->scrollToTop();
    QCoreApplication::processEvents();
    QVERIFY(merchantClick(mTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                          mTable->visualRect(mRows->index(0, PLACE_NAME_COLUMN)).center()));
    QSignalSpy counted(mView->dbView(), &DBView::selectionCountChanged);
    QVERIFY(merchantSelectAll());
    QTRY_VERIFY_WITH_TIMEOUT(!counted.isEmpty() && counted.last().first().toInt() == found, 60000);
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
    qInfo("removal of %d: longest stall %.0f ms (CPU %.0f ms)", found, stall.longestWallMs(), stall.longestCpuMs());
    QVERIFY2(stall.longestWallMs() < PLACE_STALL_MS, qPrintable(QString::number(stall.longestWallMs())));
    QCOMPARE(whileHeld, before);
    QCOMPARE(scalar(products), before - found);
    QCOMPARE(mRows->totalRowCount(), 0);
    QVERIFY(LogUtils::recentLines().join('\n').contains(
        QStringLiteral(": %1 removed from table %2").arg(found).arg(TableProduct::TABLE_NAME)));

    // The keyword index in step: none of them found again.
    QCOMPARE(scalar(indexed), 0);
    QVERIFY(merchantTypeInto(mView->searchLineEdit(), QStringLiteral("Produit 99\n"), true));
    QTRY_VERIFY_WITH_TIMEOUT(!mRows->isReading(), 60000);
    QCOMPARE(mRows->totalRowCount(), 0);
    mView->setSearchText(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!mRows->isReading() && mRows->totalRowCount() == before - found, 60000);
}

TM_REGISTER_TEST(TestListPlace);
#include "tst_list_place.moc"
