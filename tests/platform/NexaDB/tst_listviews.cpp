#include "ConditionWait.h"
#include "TestMain.h"

#include "ColdFile.h"
#include "ColumnDef.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "ListIdReader.h"
#include "Document.h"
#include "DocumentFilteringRequester.h"
#include "Errorable.h"
#include "FullTextIndexerRequester.h"
#include "GuiStall.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ListPaging.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWorkBox.h"
#include "ModelDatabase.h"
#include "ModalWidgets.h"
#include "ModelViewIndexDef.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "NexaDBView.h"
#include "SqlDialect.h"
#include "SqlHelper.h"
#include "SqlSession.h"
#include "SortKeyGaps.h"
#include "SortKeys.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QtTest>

#include <iostream>
#include <memory>
#include <thread>

#include <sqlite3.h>

namespace {

const int DOC_LISTED_ITEM = 101;
const int SEEDED_ITEMS = 250;

// A text computed from another table's row (a kept key of it sorts the items).
const QString STOCK_TEXT =
    "select 'Stock ' || item_stock.int_stock_physical from item_stock where item_stock.sqlid_fk_item_id = %id%";

const QString COUNT_PARTS = "select COUNT(part.sqlid_reserved_id) from part where part.sqlid_fk_item_id = %id%";
const QString TOTAL_STOCK =
    "SELECT ifnull((select SUM(part.int_stock_physical) from part where part.sqlid_fk_item_id = %id% ),"
    "(select item_stock.int_stock_physical from item_stock where item_stock.sqlid_fk_item_id = %id% ))";
// The stock column's and the parts column's numbers, kept on the item (kept sorts).
const QString STOCK_KEY = "total_stock_sortkey";
const QString PARTS_KEY = "parts_sortkey";
// The stock as the list sorts it: NULL while not managed.
const QString STOCK_SORTED = "CASE WHEN item.bool_stock_enabled THEN (" + TOTAL_STOCK + ") END";

// Items with a per-language name, a reference, an own stock and sub-items ("part").
class ListModel : public NetSqlDatabase
{
public:
    // Without `sortKeys`, as a project made before its texts had sort keys.
    explicit ListModel(bool sortKeys = true)
    {
        auto* item = new NetSqlTable("item", this);
        (new Field(item, "reference", FieldTypeDef::TypeVarchar, 32))->setSortKey(sortKeys);
        new Field(item, "stock_enabled", FieldTypeDef::TypeBool);
        new Field(item, "note", FieldTypeDef::TypeText);
        auto* localized = new NetSqlTableLocalized("item", this);
        (new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128))->setSortKey(sortKeys);
        auto* part = new NetSqlTable("part", this);
        part->addFieldForeignKeyOnTable("item", 0);
        new Field(part, "stock_physical", FieldTypeDef::TypeInt);
        auto* stock = new NetSqlTable("item_stock", this);
        stock->addFieldForeignKeyOnTable("item", 0);
        new Field(stock, "stock_physical", FieldTypeDef::TypeInt);
        if (!sortKeys)
            return;
        item->addComputedSortKey({"stock_text_sortkey", STOCK_TEXT, {qMakePair(stock, stock->foreignKeyOnTable("item"))}});
        Table::ComputedSortKey total {STOCK_KEY, STOCK_SORTED,
                                      {qMakePair(stock, stock->foreignKeyOnTable("item")),
                                       qMakePair(part, part->foreignKeyOnTable("item"))}};
        total.ownColumns = QStringList(item->getField("stock_enabled")->sqlName());
        total.numeric = true;
        item->addComputedSortKey(total);
        Table::ComputedSortKey count {PARTS_KEY, COUNT_PARTS, {qMakePair(part, part->foreignKeyOnTable("item"))}};
        count.numeric = true;
        item->addComputedSortKey(count);
    }

    bool initializeDocuments() override
    {
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << (DocumentDef(DOC_LISTED_ITEM, getNsTable("item"))
                            << DocumentField("loc_name", getNsTableLocalized("item"))
                            << DocumentField("reference", getNsTable("item")));
        return true;
    }
};


// Name, reference, stock (gated by stock_enabled), part count, and "%result%" probes.
class ItemsView : public NexaDBView
{
public:
    // The stock and parts columns sorted by the item's kept numbers.
    static bool keptSorts;

    explicit ItemsView(const LocalSqlDatabase* db) : NexaDBView(nullptr, DOC_LISTED_ITEM, nullptr)
    {
        setDatabase(db);
        enabledCentralAddButton(true);
    }

    void initViewColumns() override
    {
        auto* def = new ModelViewIndexDef(false);
        auto* name = new ColumnDef;
        name->addField(DOC_LISTED_ITEM, "Name", "loc_name", FormatingValueProperty::DISPLAY_TEXT);
        auto* reference = new ColumnDef;
        reference->addField(DOC_LISTED_ITEM, "Reference", "reference", FormatingValueProperty::DISPLAY_TEXT);

        auto* stock = new ColumnDef;
        auto* stockValue = new ColumnDefForField("Stock");
        stockValue->appendFieldRef(FieldRef(
            DOC_LISTED_ITEM, "stock_enabled", TOTAL_STOCK, FormatingValueProperty::DISPLAY_INTEGER,
            [](const QVariant& v) { return QVariant(v.toInt() == 1); },
            [](const QVariant& v) { return v.toBool() ? QVariant(QString::number(v.toLongLong())) : QVariant("-"); }));
        if (keptSorts)
            stockValue->fieldRefs().first().setSortKey("item." + STOCK_KEY);
        stock->appendFieldDef(stockValue);

        auto* parts = new ColumnDef;
        auto* partsValue = new ColumnDefForField("Parts");
        partsValue->appendFieldRef(FieldRef(DOC_LISTED_ITEM, QString(), COUNT_PARTS, FormatingValueProperty::DISPLAY_INTEGER,
                                            nullptr, [this](const QVariant& v) {
                                                ++partsShown;
                                                return v.toInt() >= 1 ? QVariant(QString::number(v.toInt())) : QVariant(QString());
                                            }));
        if (keptSorts)
            partsValue->fieldRefs().first().setSortKey("item." + PARTS_KEY);
        parts->appendFieldDef(partsValue);

        // "%result%" takes the field's value only as an integer.
        auto* probes = new ColumnDef;
        auto* idProbe = new ColumnDefForField("Probe");
        idProbe->appendFieldRef(FieldRef(DOC_LISTED_ITEM, NetSqlTable::ID_MAIN_NAME, "select %result% * 10 + 0 * %id%"));
        idProbe->appendFieldRef(FieldRef(DOC_LISTED_ITEM, "reference", "select coalesce(%result%, 'null')"));
        probes->appendFieldDef(idProbe);

        // Requests run for a page at once: one naming the main table itself gives each row its
        // own value; one of two columns (not a single value) still gives its first.
        auto* self = new ColumnDef;
        auto* selfValue = new ColumnDefForField("Self");
        selfValue->appendFieldRef(FieldRef(DOC_LISTED_ITEM, QString(),
                                           "select item.vc_32_reference || '!' from item where item.sqlid_reserved_id = %id%"));
        selfValue->appendFieldRef(FieldRef(DOC_LISTED_ITEM, QString(), "select 'two', %id%"));
        self->appendFieldDef(selfValue);

        *def << name << reference << stock << parts << probes << self;
        dbView()->setModelViewIndexDef(def);
    }

    bool editSelectedDocuments(Document& doc) override
    {
        editedRows << virtualRowIndexForPreviousNextButton();
        editedIds << doc.id();
        if (!doc.id().isValid()) {
            doc.setValue("loc_name", newName);
            doc.setValue("reference", QString("NEW-1"));
            if (!doc.saveAndMarkAsUpdated())
                return false;
        }
        if (!moves.isEmpty())
            setRelativeRowForPreviousNext(moves.takeFirst());
        return doc.id().isValid();
    }
    using NexaDBView::editSelectedDocuments;

    QList<int> editedRows;
    QList<DocumentID> editedIds;
    QList<int> moves;
    QString newName = "Brand new";
    // Times the parts column's text was made.
    int partsShown = 0;
};

bool ItemsView::keptSorts = false;

// A keyword search's join that also joins the items' parts: an item of two parts is listed twice.
class ByPartRequester : public DocumentFilteringRequester
{
public:
    explicit ByPartRequester(const QString& join)
        : DocumentFilteringRequester(nullptr, SynchroConstant::SQL_FORMAT_LOCAL, nullptr), mJoin(join)
    {
    }
    QString buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode) override
    {
        return DocumentFilteringRequester::buildSubRequestSql2(definition, clause, mode) + mJoin;
    }

private:
    const QString mJoin;
};

enum Column { COL_NAME, COL_REFERENCE, COL_STOCK, COL_PARTS, COL_PROBE, COL_SELF };

} // namespace

// The list framework on a real SQLite file: lazy pages, sub-requests per fetched row, sorting
// by SQL, selection order, removal, keyword search with hostile texts, previous / next.
// Runs this program again as the child entry `name`, offscreen, with `environment`'s variables
// set (an empty value: removed); whether it ended within two minutes.
bool runChild(QProcess& child, const char* name, const QList<QPair<QString, QString>>& environment,
              QProcess::ProcessChannelMode channels)
{
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove("TM_TEST_CLASS");
    variables.insert("TM_TEST_CHILD", name);
    variables.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QPair<QString, QString>& variable : environment) {
        if (variable.second.isEmpty())
            variables.remove(variable.first);
        else
            variables.insert(variable.first, variable.second);
    }
    child.setProcessEnvironment(variables);
    child.setProcessChannelMode(channels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    return child.waitForFinished(120000);
}

class TestListViews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadsOnePageAndSubRequestsOnlyFetchedRows();
    void countedOnceFirstScreenPainted();
    void uncountedListActsOnEveryRow_data();
    void uncountedListActsOnEveryRow();
    void columnValuesFromSubRequests();
    void cellsMadeForRowsShown();
    void readRowsGivesWhatTheDriverGives();
    void sortingRequeriesStably();
    void everyPageFollowsTheSort_data();
    void everyPageFollowsTheSort();
    void searchResultFollowsTheSort_data();
    void searchResultFollowsTheSort();
    void searchShowsItsFirstPageBeforeEveryMatch_data();
    void searchShowsItsFirstPageBeforeEveryMatch();
    void selectionKeepsOrderAndCount();
    void restrictionListsOnlyItsDocuments();
    void keywordSearchIsLiteral_data();
    void keywordSearchIsLiteral();
    void listsSearchingAtOnceKeepTheirOwnMatches();
    void keywordSearchWaitsForNoWriter();
    void removeSelectedInOneTransaction();
    void longRemovalShowsProgressAndStops();
    void editWalksToNeighbours();
    void addDocumentSavesAndSelects();
    void sqlLiterals_data();
    void sqlLiterals();
    void textSortsInItsLanguage_data();
    void textSortsInItsLanguage();
    void pagesAreReadOnceUnderModelTester();
    void nextListTakesTheTableMadeAhead();
    void headerSortPagesDownByIndex_data();
    void headerSortPagesDownByIndex();
    void nameSortKeepsItemsWithoutAName_data();
    void nameSortKeepsItemsWithoutAName();
    void unnamedItemsAreCountedThroughEveryWrite();
    void indexNewToAFilledTableIsBuiltAtTheOpening();
    void nameSortReadsTheKeysIndexWhenEveryItemIsNamed_data();
    void nameSortReadsTheKeysIndexWhenEveryItemIsNamed();
    void computedTextSortsInUserLocale();
    void sortKeyOrderIsTheCollation_data();
    void sortKeyOrderIsTheCollation();
    void sortKeysFollowEveryWrite();
    void keysStayUnderAnotherDesktopLocale();
    void rowsOfItemsListedTwice_data();
    void rowsOfItemsListedTwice();
    void nextPagesComeFromTheCache_data();
    void nextPagesComeFromTheCache();
    void closedDatabaseIsNoFailure();
    void closeLetsListsGoWhateverThreadMadeTheEvents();
    void cancelInTheKeyWorkEndsTheRead();
    void keptConnectionRunsItsSetupOnceUntilTheFileChanges();
    void commitDuringTheSetupMakesItAgain();

private:
    std::unique_ptr<ItemsView> makeView(bool show = true);
    long long addItem(const QString& name1, const QString& name2, const QString& reference, bool stockEnabled,
                      int ownStock, QList<int> partStocks);
    QStringList references(DBViewModel* model) const;
    // Whether the list's read has ended (a read may go on aside on a loaded machine).
    static bool readDone(DBViewModel* model)
    {
        return QTest::qWaitFor([model] { return !model->isReading(); }, CONDITION_WAIT_MS);
    }
    int scalar(const QString& sql) const;
    // Every item's id in the order of one statement sorting them all by `column` (-1: the id).
    QList<long long> idsSortedBy(int column, Qt::SortOrder order) const;

    QTemporaryDir mDir;
    ListModel mModel;
    std::unique_ptr<LocalSqlDatabase> mDb;
    // Many items on a file of their own, larger than the connection's page cache.
    std::unique_ptr<LocalSqlDatabase> mManyDb;
    long long mLang1 = -1;
    long long mLang2 = -1;
    QMap<QString, long long> mIds; // by reference
};

void TestListViews::initTestCase()
{
    QVERIFY(mDir.isValid());
    mModel.initializeDocuments();
    mDb.reset(new LocalSqlDatabase(mDir.filePath("list.db"), &mModel));
    Errorable error;
    QVERIFY2(mDb->open(true, &error) && mDb->updateSchema(&error), qPrintable(error.errorMessage()));
    for (const QString& code : {QString("fr-fr"), QString("en-gb")}) {
        NetSqlRecord lang(mModel.getNsTable(TableLang::TABLE_NAME), mDb.get());
        lang.setValue(TableLang::F_LANG_CODE, code);
        QVERIFY(lang.saveAndMarkAsUpdated());
        (mLang1 < 0 ? mLang1 : mLang2) = lang.sqlId();
    }
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang1);

    TransactionSqlToken token(mDb.get());
    for (int i = 0; i < SEEDED_ITEMS; ++i) {
        QVERIFY(addItem(QString("Item %1").arg(i, 3, 10, QChar('0')), QString("Article %1").arg(i, 3, 10, QChar('0')),
                        QString("REF-%1").arg(i, 3, 10, QChar('0')), true, i % 7, {}) >= 0);
    }
    // Texts that are SQL or LIKE syntax, and near misses that only a non-literal match finds.
    QVERIFY(addItem("O'Brien chair", "Chaise O'Brien", "H-QUOTE", true, 5, {2, 3}) >= 0);
    QVERIFY(addItem("OBrien stool", "Tabouret", "H-NOQUOTE", true, 0, {}) >= 0);
    QVERIFY(addItem("Shirt 100% cotton", "Chemise", "H-PERCENT", false, 9, {}) >= 0);
    QVERIFY(addItem("Shirt 1000 cotton", "Chemise bis", "H-NOPERCENT", true, 4, {0, 0}) >= 0);
    QVERIFY(addItem("Box a_b", "Boite", "H-UNDERSCORE", true, 1, {}) >= 0);
    QVERIFY(addItem("Box aXb", "Boite bis", "H-NOUNDERSCORE", true, 1, {}) >= 0);
    QVERIFY(addItem("Mug '; DROP TABLE x; --", "Tasse", "H-DROP", true, 1, {}) >= 0);
    QVERIFY(addItem("Path back\\slash", "Chemin", "H-BACKSLASH", true, 1, {}) >= 0);
    QVERIFY(addItem("Path back/slash", "Chemin bis", "H-SLASH", true, 1, {}) >= 0);
    QVERIFY(token.commit());
    QSqlQuery query(mDb->database());
    QVERIFY(query.exec("CREATE TABLE x (a INTEGER)"));
}

void TestListViews::cleanupTestCase()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(-1);
    if (mManyDb)
        mManyDb->close();
    mDb->close();
}

long long TestListViews::addItem(const QString& name1, const QString& name2, const QString& reference,
                                 bool stockEnabled, int ownStock, QList<int> partStocks)
{
    Document doc(mDb.get(), DOC_LISTED_ITEM, mLang1);
    doc.setValue("loc_name", name1);
    doc.setValue("reference", reference);
    doc.setValue("stock_enabled", stockEnabled);
    doc.setIdLang(mLang2);
    doc.setValue("loc_name", name2);
    if (!doc.saveAndMarkAsUpdated())
        return -1;
    NetSqlRecord stock(mModel.getNsTable("item_stock"), mDb.get());
    stock.setValue("fk_item_id", doc.sqlId());
    stock.setValue("stock_physical", ownStock);
    if (!stock.saveAndMarkAsUpdated())
        return -1;
    for (int partStock : partStocks) {
        NetSqlRecord part(mModel.getNsTable("part"), mDb.get());
        part.setValue("fk_item_id", doc.sqlId());
        part.setValue("stock_physical", partStock);
        if (!part.saveAndMarkAsUpdated())
            return -1;
    }
    mIds.insert(reference, doc.sqlId());
    return doc.sqlId();
}

std::unique_ptr<ItemsView> TestListViews::makeView(bool show)
{
    std::unique_ptr<ItemsView> view(new ItemsView(mDb.get()));
    view->resize(800, 400);
    view->initializeDocView();
    if (show) {
        view->show();
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    if (!readDone(view->dbView()->model()))
        qWarning("the list's first read did not end");
    return view;
}

QStringList TestListViews::references(DBViewModel* model) const
{
    QStringList refs;
    for (int row = 0; row < model->rowCount(); ++row)
        refs << model->index(row, COL_REFERENCE).data().toString();
    return refs;
}

int TestListViews::scalar(const QString& sql) const
{
    QSqlQuery query(mDb->database());
    if (!query.exec(sql) || !query.next()) {
        qWarning() << sql << query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

QList<long long> TestListViews::idsSortedBy(int column, Qt::SortOrder order) const
{
    const QString direction = order == Qt::AscendingOrder ? " ASC" : " DESC";
    const NetSqlTable* item = mModel.getNsTable("item");
    const NetSqlTable* localized = mModel.getNsTableLocalized("item");
    const QString id = item->syncId()->sqlNameWithTable();
    QString key;
    if (column == COL_NAME) {
        const QString lang = localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlNameWithTable();
        key = "(SELECT " + localized->getField("loc_name")->sqlNameWithTable() + " FROM " + localized->sqlName() + " WHERE "
              + localized->foreignKeyOnTable("item")->sqlNameWithTable() + " = " + id + " AND " + lang + " = "
              + QString::number(mLang1) + ") COLLATE " + SqliteQueryMultiThread::LOCALE_COLLATION;
    } else if (column == COL_STOCK) {
        key = "(CASE WHEN " + item->getField("stock_enabled")->sqlNameWithTable() + " THEN ("
              + QString(TOTAL_STOCK).replace("%id%", id) + ") END)";
    } else if (column == COL_PARTS) {
        key = "(" + QString(COUNT_PARTS).replace("%id%", id) + ")";
    } else if (column == COL_REFERENCE) {
        key = item->getField("reference")->sqlNameWithTable() + " COLLATE " + SqliteQueryMultiThread::LOCALE_COLLATION;
    }
    QSqlQuery query(mDb->database());
    if (!query.exec("SELECT " + id + " FROM " + item->sqlName() + " ORDER BY "
                    + (key.isEmpty() ? QString() : key + direction + ", ") + id + direction)) {
        qWarning() << query.lastError().text();
        return {};
    }
    QList<long long> expected;
    while (query.next())
        expected << query.value(0).toLongLong();
    return expected;
}

void TestListViews::loadsOnePageAndSubRequestsOnlyFetchedRows()
{
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    const int total = scalar("SELECT COUNT(*) FROM item");
    QCOMPARE(model->totalRowCount(), total);
    QCOMPARE(view->rowCount(), total);
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    // Stock (its gate passes for enabled items), parts, the two probes and the two requests of
    // the last column: per fetched row only.
    const int perRow = 6;
    QVERIFY(model->subRequestCount() <= DBViewModel::PAGE_SIZE * perRow);
    QVERIFY(model->subRequestCount() >= DBViewModel::PAGE_SIZE * (perRow - 1));

    // Scrolling to the end of the fetched rows reads the next page, not the rest.
    QTableView* table = view->dbView()->tableView();
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    TM_TRY_COMPARE(model->fetchedRowCount(), 2 * DBViewModel::PAGE_SIZE);
    QVERIFY(model->ensureRowFetched(total - 1));
    QCOMPARE(model->fetchedRowCount(), total);
    QVERIFY(!model->canFetchMore(QModelIndex()));
}

void TestListViews::countedOnceFirstScreenPainted()
{
    // The first screen is painted before the rows are counted; the count follows in the next
    // pass of the event loop.
    struct FirstPaint : QObject
    {
        const DBViewModel* model = nullptr;
        int paints = 0;
        bool countedWhenPainted = true;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && paints++ == 0)
                countedWhenPainted = model->isCounted();
            return false;
        }
    } painted;
    auto view = makeView(false);
    DBViewModel* model = view->dbView()->model();
    painted.model = model;
    view->dbView()->tableView()->viewport()->installEventFilter(&painted);
    QVERIFY(!model->isCounted());
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    view->show();
    TM_TRY_VERIFY(painted.paints > 0);
    QVERIFY(!painted.countedWhenPainted);
    TM_TRY_VERIFY(model->isCounted());
    const int total = scalar("SELECT COUNT(*) FROM item");
    QCOMPARE(model->totalRowCount(), total);
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    QVERIFY(model->canFetchMore(QModelIndex()));

    // A first page shorter than a page is the whole list, counted without a count.
    view->setSearchText("Brien");
    QVERIFY(readDone(view->dbView()->model()));
    QVERIFY(model->isCounted());
    QCOMPARE(model->totalRowCount(), 2);
}

void TestListViews::uncountedListActsOnEveryRow_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("select all") << "select all";
    QTest::newRow("current row at the end") << "current row";
    QTest::newRow("fetch to the end") << "fetch";
    QTest::newRow("row count") << "count";
}

void TestListViews::uncountedListActsOnEveryRow()
{
    // A list not shown yet is not counted: what needs every row reads or counts them.
    QFETCH(QString, action);
    const int total = scalar("SELECT COUNT(*) FROM item");
    auto view = makeView(false);
    DBViewModel* model = view->dbView()->model();
    QVERIFY(!model->isCounted());
    if (action == "select all") {
        view->dbView()->tableView()->selectAll();
        QCOMPARE(view->dbView()->selectedDocIds().size(), total);
    } else if (action == "current row") {
        QVERIFY(view->dbView()->setCurrentRow(total - 1));
        QCOMPARE(view->dbView()->currentRow(), total - 1);
        QVERIFY(view->dbView()->currentDocId().isValid());
        QVERIFY(!view->dbView()->setCurrentRow(total));
    } else if (action == "fetch") {
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        QCOMPARE(model->fetchedRowCount(), total);
    } else {
        QCOMPARE(view->rowCount(), total);
    }
    QVERIFY(model->isCounted());
    QCOMPARE(model->totalRowCount(), total);
}

void TestListViews::columnValuesFromSubRequests()
{
    // A page reads the fields its columns show, not a text no column shows.
    const Field* note = mModel.getNsTable("item")->getField("note");
    QVERIFY(note);
    QSqlQuery write(mDb->database());
    QVERIFY(write.exec(QString("UPDATE item SET %1 = 'a long text' WHERE sqlid_reserved_id = %2")
                           .arg(note->sqlName())
                           .arg(mIds.value("H-QUOTE"))));
    auto view = makeView(false);
    view->setSearchText("H-");
    QVERIFY(readDone(view->dbView()->model()));
    DBViewModel* model = view->dbView()->model();
    QCOMPARE(model->totalRowCount(), 9);
    const int quote = model->rowOfDocument(DocumentID(DOC_LISTED_ITEM, mIds.value("H-QUOTE")));
    QCOMPARE(model->rowValue(quote, "reference").toString(), QString("H-QUOTE"));
    QVERIFY(!model->rowValue(quote, "note").isValid());
    auto cell = [&](const QString& reference, int column) {
        const int row = model->rowOfDocument(DocumentID(DOC_LISTED_ITEM, mIds.value(reference)));
        return row < 0 ? QString("<missing>") : model->index(row, column).data().toString();
    };
    // Parts' sum, own stock without parts, "-" for a zero total and for stock not managed.
    QCOMPARE(cell("H-QUOTE", COL_STOCK), QString("5"));
    QCOMPARE(cell("H-QUOTE", COL_PARTS), QString("2"));
    QCOMPARE(cell("H-UNDERSCORE", COL_STOCK), QString("1"));
    QCOMPARE(cell("H-UNDERSCORE", COL_PARTS), QString());
    QCOMPARE(cell("H-NOPERCENT", COL_STOCK), QString("-"));
    QCOMPARE(cell("H-PERCENT", COL_STOCK), QString("-"));
    // "%result%": an integer field's value is bound, a text value becomes NULL.
    const long long id = mIds.value("H-DROP");
    QCOMPARE(cell("H-DROP", COL_PROBE), QString("%1 null").arg(id * 10));
    QCOMPARE(cell("H-DROP", COL_NAME), QString("Mug '; DROP TABLE x; --"));
    for (const QString& reference : {QString("H-QUOTE"), QString("H-DROP"), QString("H-SLASH")})
        QCOMPARE(cell(reference, COL_SELF), reference + QString("! two"));

    // Another language shows its own names.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang2);
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
    QCOMPARE(cell("H-QUOTE", COL_NAME), QString("Chaise O'Brien"));
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang1);
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
    QCOMPARE(cell("H-QUOTE", COL_NAME), QString("O'Brien chair"));
}

void TestListViews::cellsMadeForRowsShown()
{
    // A page's rows are read at once, their texts made when a row is first shown.
    auto hidden = makeView(false);
    DBViewModel* model = hidden->dbView()->model();
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    QCOMPARE(hidden->partsShown, 0);
    const int quote = model->rowOfDocument(DocumentID(DOC_LISTED_ITEM, mIds.value("H-QUOTE")));
    QVERIFY(quote >= 0);
    QCOMPARE(model->index(quote, COL_PARTS).data().toString(), QString("2"));
    QCOMPARE(model->index(quote, COL_STOCK).data().toString(), QString("5"));
    QCOMPARE(hidden->partsShown, 1);

    // A row read again shows its new values.
    NetSqlRecord part(mModel.getNsTable("part"), mDb.get());
    part.setValue("fk_item_id", mIds.value("H-QUOTE"));
    part.setValue("stock_physical", 4);
    QVERIFY(part.saveAndMarkAsUpdated());
    model->refreshDocuments({DocumentID(DOC_LISTED_ITEM, mIds.value("H-QUOTE"))});
    QCOMPARE(model->index(quote, COL_PARTS).data().toString(), QString("3"));
    QCOMPARE(model->index(quote, COL_STOCK).data().toString(), QString("9"));
    QCOMPARE(hidden->partsShown, 2);
    QVERIFY(part.removeAndMarkAsTrashed());

    // A shown list makes the rows on screen (and the few it measures), not the whole page.
    auto shown = makeView();
    QTableView* table = shown->dbView()->tableView();
    const int onScreen = table->rowAt(table->viewport()->height() - 1) + 1;
    QVERIFY(onScreen > 0);
    QVERIFY2(shown->partsShown >= onScreen && shown->partsShown < DBViewModel::PAGE_SIZE / 2,
             qPrintable(QString::number(shown->partsShown)));
}

void TestListViews::readRowsGivesWhatTheDriverGives()
{
    SqlSession* session = SqlSession::get(mDb.get());
    QVERIFY(session);
    const QString sql = "SELECT ? AS \"quoted\", ? * 1.5, ?, x'00ff', NULL, ? UNION ALL SELECT 2, 3.25, 'b', NULL, 7, ?";
    QSqlQuery* query = session->preparedRecent(sql);
    QVERIFY(query);
    const QVariantList values {qlonglong(1), 3, QString("d\u00e9j\u00e0 \U0001F600")};

    // What Qt's driver reads from the same statement, the parameters past the values NULL.
    for (int i = 0; i < 5; ++i)
        query->bindValue(i, i < values.size() ? values.at(i) : QVariant(QVariant::LongLong));
    QVERIFY(query->exec());
    QList<QVector<QVariant>> expected;
    while (query->next()) {
        QVector<QVariant> row;
        for (int i = 0; i < 6; ++i)
            row << query->value(i);
        expected << row;
    }
    query->finish();

    QList<QVector<QVariant>> rows;
    QStringList names;
    Errorable error;
    QVERIFY2(SqlSession::readRows(query, values, [&rows](const QVector<QVariant>& row) { rows << row; }, &error, &names),
             qPrintable(error.errorMessage()));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(names.first(), QString("quoted"));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(rows.at(r).at(c).userType(), expected.at(r).at(c).userType());
            QCOMPARE(rows.at(r).at(c).isNull(), expected.at(r).at(c).isNull());
            QCOMPARE(rows.at(r).at(c), expected.at(r).at(c));
        }
    }
    QCOMPARE(rows.at(0).at(2).toString(), values.at(2).toString());

    // Done, the statement keeps no lock: another connection writes at once.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "readRowsWriter");
        other.setDatabaseName(mDb->filePath());
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(other.open());
        QSqlQuery write(other);
        QVERIFY2(write.exec("INSERT INTO x (a) VALUES (1)"), qPrintable(write.lastError().text()));
        QVERIFY(write.exec("DELETE FROM x"));
        other.close();
    }
    QSqlDatabase::removeDatabase("readRowsWriter");

    // A failure while stepping is reported, and the statement runs again after it.
    QSqlQuery* overflow = session->preparedRecent("SELECT abs(?)");
    QVERIFY(overflow);
    QVERIFY(!SqlSession::readRows(overflow, {std::numeric_limits<qlonglong>::min()}, [](const QVector<QVariant>&) {}, &error));
    QVERIFY(error.errorMessage().contains("overflow"));
    QVariant value;
    QVERIFY(SqlSession::readRows(overflow, {qlonglong(-4)}, [&value](const QVector<QVariant>& row) { value = row.at(0); }, &error));
    QCOMPARE(value, QVariant(qlonglong(4)));
    // Text that is not valid UTF-16 is refused before the statement runs.
    QVERIFY(!SqlSession::readRows(overflow, {QString(QChar(0xD800))}, [](const QVector<QVariant>&) {}, &error));

    // The thread's connection closed under the session: the next one opens it again, with
    // statements of its own.
    SqliteQueryMultiThread::connection(mDb.get()).close();
    session = SqlSession::get(mDb.get(), &error);
    QVERIFY2(session, qPrintable(error.errorMessage()));
    QSqlQuery* again = session->preparedRecent("SELECT abs(?)");
    QVERIFY(again);
    QVERIFY(SqlSession::readRows(again, {qlonglong(-5)}, [&value](const QVector<QVariant>& row) { value = row.at(0); }, &error));
    QCOMPARE(value, QVariant(qlonglong(5)));
    QCOMPARE(scalar("SELECT COUNT(*) FROM item"), SEEDED_ITEMS + 9);
}

void TestListViews::sortingRequeriesStably()
{
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    QTableView* table = view->dbView()->tableView();
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 0);

    table->sortByColumn(COL_REFERENCE, Qt::AscendingOrder);
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    QStringList refs = references(model);
    QCOMPARE(refs.first(), QString("H-BACKSLASH"));
    QStringList sorted = refs;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(refs, sorted);

    table->sortByColumn(COL_REFERENCE, Qt::DescendingOrder);
    QCOMPARE(references(model).first(), QString("REF-249"));

    // The SQL column sorts by its SQL; equal values (two items have 2 parts, the others none)
    // follow the id in the same direction.
    table->sortByColumn(COL_PARTS, Qt::DescendingOrder);
    QCOMPARE(model->documentId(0).sqlId(), mIds.value("H-NOPERCENT"));
    QCOMPARE(model->documentId(1).sqlId(), mIds.value("H-QUOTE"));
    QVERIFY(model->documentId(2).sqlId() > model->documentId(3).sqlId());
    table->sortByColumn(COL_PARTS, Qt::AscendingOrder);
    for (int row = 1; row < model->rowCount(); ++row)
        QVERIFY(model->documentId(row - 1).sqlId() < model->documentId(row).sqlId());
}

void TestListViews::everyPageFollowsTheSort_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    // Texts in the user's locale; stocks with many ties and one NULL (not managed); part counts
    // nearly all equal, so pages end inside a run of equal keys.
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const char* direction = order == Qt::AscendingOrder ? "ascending" : "descending";
        QTest::addRow("name %s", direction) << int(COL_NAME) << order;
        QTest::addRow("stock %s", direction) << int(COL_STOCK) << order;
        QTest::addRow("parts %s", direction) << int(COL_PARTS) << order;
        QTest::addRow("id %s", direction) << -1 << order;
    }
}

// Page after page, the list holds every document once, in the order of one statement reading
// them all.
void TestListViews::everyPageFollowsTheSort()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    model->sort(column, order);
    QVERIFY(readDone(model));
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QCOMPARE(model->rowCount(), scalar("SELECT COUNT(*) FROM item"));

    const QList<long long> expected = idsSortedBy(column, order);
    QVERIFY(!expected.isEmpty());
    QList<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->documentId(row).sqlId();
    QCOMPARE(listed, expected);
}

void TestListViews::searchResultFollowsTheSort_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("walked");
    // Most items found: read in order by the name's key index; two found: their keys sorted.
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const char* direction = order == Qt::AscendingOrder ? "ascending" : "descending";
        QTest::addRow("most items %s", direction) << QString("Item") << order << true;
        QTest::addRow("two items %s", direction) << QString("Brien") << order << false;
    }
}

// A keyword search's result sorted by name holds the items the search finds unsorted, in the
// order of one statement sorting every item by name.
void TestListViews::searchResultFollowsTheSort()
{
    QFETCH(QString, keyword);
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, walked);
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    view->setSearchText(keyword);
    QVERIFY(readDone(model));
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QSet<long long> found;
    for (int row = 0; row < model->rowCount(); ++row)
        found.insert(model->documentId(row).sqlId());
    QVERIFY(found.size() >= 2);

    model->sort(COL_NAME, order);
    QVERIFY(readDone(model));
    QCOMPARE(ListIdReader::lastStarted()->walked, walked);
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QList<long long> expected;
    for (long long id : idsSortedBy(COL_NAME, order)) {
        if (found.contains(id))
            expected << id;
    }
    QList<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->documentId(row).sqlId();
    QCOMPARE(listed, expected);
}

void TestListViews::searchShowsItsFirstPageBeforeEveryMatch_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("early");
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const char* direction = order == Qt::AscendingOrder ? "ascending" : "descending";
        QTest::addRow("by name %s, most items", direction) << int(COL_NAME) << order << QString("Item") << true;
        QTest::addRow("by reference %s, most items", direction) << int(COL_REFERENCE) << order << QString("ref-") << true;
    }
    // Too few found in the rows walked: the former rows stay until every match is in.
    QTest::addRow("by name, two items") << int(COL_NAME) << Qt::AscendingOrder << QString("Brien") << false;
    // No index gives the order: nothing walked.
    QTest::addRow("by stock text, most items") << int(COL_PROBE) << Qt::AscendingOrder << QString("Item") << false;
}

// A search finding many items shows the first page of its result, in the list's order, while
// every match is still being read; the rest and the count come after.
void TestListViews::searchShowsItsFirstPageBeforeEveryMatch()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QString, keyword);
    QFETCH(bool, early);
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    model->sort(column, order);
    QVERIFY(readDone(model));
    const DocumentID formerFirst = model->documentId(0);
    view->setSearchText(keyword);
    QVERIFY(readDone(model));
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QList<long long> expected;
    for (int row = 0; row < model->rowCount(); ++row)
        expected << model->documentId(row).sqlId();
    view->setSearchText(QString());
    QVERIFY(readDone(model));

    // The read of every match held until the test lets it go.
    DBViewModel::setReadWait(0);
    std::atomic<bool> release {false};
    ListIdReader::setConnectionHook([&release](sqlite3*, bool taken) {
        const ListIdReader::Request* request = ListIdReader::runningRequest();
        QDeadlineTimer deadline(CONDITION_WAIT_MS);
        while (taken && request && !request->setup.isEmpty() && !release && !deadline.hasExpired())
            QThread::msleep(2);
    });
    const auto restore = qScopeGuard([&release] {
        release = true;
        ListIdReader::setConnectionHook(nullptr);
        DBViewModel::setReadWait(DBViewModel::READ_WAIT_MS);
    });
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    view->setSearchText(keyword);
    QVERIFY(model->isReading());
    if (early) {
        TM_TRY_VERIFY(resets.count() > 0);
        QVERIFY(model->isReading());
        QCOMPARE(model->rowCount(), DBViewModel::PAGE_SIZE);
        QVERIFY(!model->canFetchMore(QModelIndex()));
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(model->documentId(row).sqlId(), expected.at(row));
        // Sorted the other way before every match is in: the whole result, counted again.
        release = true;
        DBViewModel::setReadWait(DBViewModel::READ_WAIT_MS);
        const Qt::SortOrder other = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        model->sort(column, other);
        QVERIFY(readDone(model));
        QCOMPARE(model->totalRowCount(), expected.size());
        model->sort(column, order);
    } else {
        QTest::qWait(200);
        QVERIFY(model->isReading());
        QCOMPARE(model->documentId(0), formerFirst);
    }
    release = true;
    QVERIFY(readDone(model));
    QCOMPARE(model->totalRowCount(), expected.size());
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QList<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->documentId(row).sqlId();
    QCOMPARE(listed, expected);
    view->setSearchText(QString());
    QVERIFY(readDone(model));
}

void TestListViews::selectionKeepsOrderAndCount()
{
    auto view = makeView();
    QSignalSpy counts(view.get(), SIGNAL(selectionCountChanged(int)));
    DBViewModel* model = view->dbView()->model();
    const QList<DocumentID> wanted = {model->documentId(7), model->documentId(2), model->documentId(40)};
    view->dbView()->setSelectedDocIds(wanted);
    QCOMPARE(view->dbView()->selectedDocIds(), wanted);
    QVERIFY(!counts.isEmpty());
    QCOMPARE(counts.last().first().toInt(), 3);

    // A reload keeps the selection and reports it again.
    counts.clear();
    view->reload();
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(view->dbView()->selectedDocIds(), wanted);
    QCOMPARE(counts.last().first().toInt(), 3);

    // Rows selected without the view seeing it (no selection signal) follow, by row, once each.
    QItemSelectionModel* selection = view->dbView()->tableView()->selectionModel();
    {
        const QSignalBlocker blocked(selection);
        selection->select(QItemSelection(model->index(1, 0), model->index(7, 0)),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QList<DocumentID> more = wanted;
    for (int row : {1, 3, 4, 5, 6})
        more.insert(more.size(), model->documentId(row));
    QCOMPARE(view->dbView()->selectedDocIds(), more);

    view->dbView()->setSelectedDocIds({});
    QCOMPARE(counts.last().first().toInt(), 0);
}

void TestListViews::restrictionListsOnlyItsDocuments()
{
    auto view = makeView();
    const int total = scalar("SELECT COUNT(*) FROM item");
    QCOMPARE(view->rowCount(), total);
    QVERIFY(!view->hasRestrictedIdDocs());
    // Ids of another type or below 0 name nothing; the list is kept as given.
    const QList<DocumentID> restriction = {DocumentID(DOC_LISTED_ITEM, mIds.value("H-DROP")),
                                           DocumentID(DOC_LISTED_ITEM, -1), DocumentID(DOC_LISTED_ITEM + 1, 1),
                                           DocumentID(DOC_LISTED_ITEM, mIds.value("H-QUOTE"))};
    view->setRestritedIdDocs(restriction);
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(view->restritedIdDocs(), restriction);
    QStringList listed = references(view->dbView()->model());
    listed.sort();
    QCOMPARE(listed, (QStringList{"H-DROP", "H-QUOTE"}));
    // A keyword search stays within the restriction.
    view->setSearchText("Brien");
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(references(view->dbView()->model()), QStringList{"H-QUOTE"});
    view->setSearchText(QString());
    QVERIFY(readDone(view->dbView()->model()));
    // Restricted to nothing, the list shows nothing (not everything).
    view->setRestritedIdDocs({});
    QVERIFY(readDone(view->dbView()->model()));
    QVERIFY(view->hasRestrictedIdDocs());
    QCOMPARE(view->rowCount(), 0);
    view->setRestritedIdDocs({DocumentID(DOC_LISTED_ITEM, -1)});
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(view->rowCount(), 0);
}

void TestListViews::keywordSearchIsLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quote") << "O'Brien" << QStringList{"H-QUOTE"};
    QTest::newRow("quote, other case") << "o'brien" << QStringList{"H-QUOTE"};
    QTest::newRow("percent") << "100%" << QStringList{"H-PERCENT"};
    QTest::newRow("underscore") << "a_b" << QStringList{"H-UNDERSCORE"};
    QTest::newRow("sql injection") << "'; DROP TABLE x; --" << QStringList{"H-DROP"};
    QTest::newRow("backslash") << "\\" << QStringList{"H-BACKSLASH"};
    QTest::newRow("second language") << "Article 042" << QStringList{"REF-042"};
    QTest::newRow("reference") << "ref-24" << QStringList{"REF-240", "REF-241", "REF-242", "REF-243", "REF-244",
                                                          "REF-245", "REF-246", "REF-247", "REF-248", "REF-249"};
    QTest::newRow("lone percent") << "%" << QStringList{"H-PERCENT"};
    QTest::newRow("nothing") << "zzz" << QStringList();
}

void TestListViews::keywordSearchIsLiteral()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    auto view = makeView(false);
    view->setSearchText(text);
    QVERIFY(readDone(view->dbView()->model()));
    DBViewModel* model = view->dbView()->model();
    QVERIFY2(model->lastError().isEmpty(), qPrintable(model->lastError()));
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1) || model->totalRowCount() == 0);
    QStringList found = references(model);
    found.sort();
    QCOMPARE(found, expected);
    QCOMPARE(scalar("SELECT COUNT(*) FROM x"), 0); // still there
    QCOMPARE(scalar("SELECT COUNT(*) FROM item"), mIds.size());

    // Clearing the search lists everything again.
    view->setSearchText(QString());
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(model->totalRowCount(), mIds.size());
}

// Two lists on one connection, each searching again and again: each lists its own last
// search; their matches are made where their ids are read, none on the lists' connection.
void TestListViews::listsSearchingAtOnceKeepTheirOwnMatches()
{
    auto first = makeView(false);
    auto second = makeView(false);
    DBViewModel* firstRows = first->dbView()->model();
    DBViewModel* secondRows = second->dbView()->model();
    const int earlierMatches = scalar("SELECT COUNT(*) FROM system_fts_match"); // of lists gone before
    first->setSearchText("O'Brien");
    second->setSearchText("ref-24");
    QVERIFY(readDone(firstRows) && readDone(secondRows));
    QCOMPARE(references(firstRows), QStringList{"H-QUOTE"});
    QCOMPARE(secondRows->totalRowCount(), 10);
    first->setSearchText("100%");
    first->setSearchText("a_b");
    QVERIFY(readDone(firstRows));
    QCOMPARE(references(firstRows), QStringList{"H-UNDERSCORE"});
    second->reload();
    QVERIFY(readDone(secondRows));
    QCOMPARE(secondRows->totalRowCount(), 10);
    QCOMPARE(scalar("SELECT COUNT(*) FROM system_fts_match"), earlierMatches);
    second->setSearchText(QString());
    QVERIFY(readDone(secondRows));
    first->setSearchText("zzz");
    QVERIFY(readDone(firstRows));
    QCOMPARE(firstRows->totalRowCount(), 0);
    QCOMPARE(secondRows->totalRowCount(), mIds.size());
}

// A search takes no transaction once its index is known on the list's connection: a writer
// holding the file's lock (a save or a synchronisation on a worker) neither delays nor fails it.
void TestListViews::keywordSearchWaitsForNoWriter()
{
    auto view = makeView(false);
    DBViewModel* model = view->dbView()->model();
    view->setSearchText("O'Brien");
    QVERIFY(readDone(model));
    QCOMPARE(references(model), QStringList{"H-QUOTE"});
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "keywordSearchWriter");
        writer.setDatabaseName(mDir.filePath("list.db"));
        writer.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(writer.open());
        QSqlQuery lock(writer);
        QVERIFY2(lock.exec("BEGIN IMMEDIATE"), qPrintable(lock.lastError().text()));
        GuiStall stall;
        stall.start();
        view->setSearchText("ref-24");
        const bool read = readDone(model);
        stall.stop();
        const QString error = model->lastError();
        const int rows = model->totalRowCount();
        QVERIFY(lock.exec("ROLLBACK"));
        lock.finish();
        writer.close();
        QVERIFY(read);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows, 10);
        // Far below the wait for a busy file, which the window took at each search.
        QVERIFY2(stall.longestMs() < SqliteQueryMultiThread::BUSY_TIMEOUT_MS / 2,
                 qPrintable(QString::number(stall.longestMs())));
    }
    QSqlDatabase::removeDatabase("keywordSearchWriter");
    view->setSearchText(QString());
    QVERIFY(readDone(model));
}

void TestListViews::removeSelectedInOneTransaction()
{
    const long long a = addItem("Removable A", "Amovible A", "RM-A", true, 1, {});
    const long long b = addItem("Removable B", "Amovible B", "RM-B", true, 1, {});
    const long long c = addItem("Removable C", "Amovible C", "RM-C", true, 1, {});
    QVERIFY(a >= 0 && b >= 0 && c >= 0);
    auto view = makeView(false);
    view->setSearchText("Removable");
    QVERIFY(readDone(view->dbView()->model()));
    DBViewModel* model = view->dbView()->model();
    QCOMPARE(model->totalRowCount(), 3);
    view->dbView()->setSelectedDocIds({DocumentID(DOC_LISTED_ITEM, a), DocumentID(DOC_LISTED_ITEM, c)});
    QSignalSpy finished(view->dbView(), SIGNAL(threadFinished()));
    QMetaObject::invokeMethod(view.get(), "removeSelectedDocuments");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(model->totalRowCount(), 1);
    QCOMPARE(model->documentId(0).sqlId(), b);
    QCOMPARE(scalar(QString("SELECT COUNT(*) FROM item WHERE sqlid_reserved_id IN (%1,%2)").arg(a).arg(c)), 0);
    QCOMPARE(scalar(QString("SELECT COUNT(*) FROM item_loc WHERE sqlid_fk_item_id IN (%1,%2)").arg(a).arg(c)), 0);

    // A selection holding a document removed meanwhile (by another list, a synchronisation):
    // the others go, and the merchant is told.
    const long long e = addItem("Removable E", "Amovible E", "RM-E", true, 1, {});
    view->reload();
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(model->totalRowCount(), 2);
    view->dbView()->setSelectedDocIds({DocumentID(DOC_LISTED_ITEM, b), DocumentID(DOC_LISTED_ITEM, e)});
    Document removed(mDb.get(), DOC_LISTED_ITEM, mLang1);
    QVERIFY(removed.load(e) && removed.removeAndMarkAsTrashed());
    QString told;
    onNextModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->text();
        box->accept();
    });
    view->removeSelectedDocuments();
    QCOMPARE(told, NexaDBView::tr("%n of the selected items had already been removed meanwhile; the others are removed.",
                                  nullptr, 1));
    QCOMPARE(scalar(QString("SELECT COUNT(*) FROM item WHERE sqlid_reserved_id = %1").arg(b)), 0);
    QCOMPARE(scalar(QString("SELECT COUNT(*) FROM item_loc WHERE sqlid_fk_item_id = %1").arg(b)), 0);
    for (const QString& reference : {"RM-A", "RM-B", "RM-C", "RM-E"})
        mIds.remove(reference);
}

void TestListViews::longRemovalShowsProgressAndStops()
{
    // More than the index rows written between two documents' saves (1,000): the last of them are
    // written after the documents, where the work is held until the test lets it go.
    const int count = 3500;
    long long first = -1;
    long long last = -1;
    {
        TransactionSqlToken token(mDb.get());
        for (int i = 0; i < count; ++i) {
            Document doc(mDb.get(), DOC_LISTED_ITEM, mLang1);
            doc.setValue("loc_name", QString("Bulk %1").arg(i));
            doc.setValue("reference", QString("BULK-%1").arg(i));
            doc.setIdLang(mLang2);
            doc.setValue("loc_name", QString("Lot %1").arg(i));
            QVERIFY(doc.saveAndMarkAsUpdated());
            last = doc.sqlId();
            if (first < 0)
                first = last;
        }
        QVERIFY(token.commit());
    }
    const QString bulk = QString(" BETWEEN %1 AND %2").arg(first).arg(last);
    const auto remaining = [&]() {
        return QList<int>{scalar("SELECT COUNT(*) FROM item WHERE sqlid_reserved_id" + bulk),
                          scalar("SELECT COUNT(*) FROM item_loc WHERE sqlid_fk_item_id" + bulk)};
    };
    QCOMPARE(remaining(), (QList<int>{count, 2 * count}));
    const auto indexed = [&]() {
        return scalar(QString("SELECT COUNT(*) FROM system_fts_index WHERE rowid BETWEEN %1 AND %2")
                          .arg(FullTextIndexerRequester::rowIdOf(DOC_LISTED_ITEM, first))
                          .arg(FullTextIndexerRequester::rowIdOf(DOC_LISTED_ITEM, last)));
    };
    QCOMPARE(indexed(), count);
    auto view = makeView();
    view->setSearchText("Bulk");
    QVERIFY(readDone(view->dbView()->model()));
    DBViewModel* model = view->dbView()->model();
    QCOMPARE(model->totalRowCount(), count);
    QTableView* table = view->dbView()->tableView();
    QApplication::setActiveWindow(view.get());
    table->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view->dbView()->selectedDocIds().size(), count);
    const int logged = scalar("SELECT COUNT(*) FROM system_change_log");
    // Rows pointing at a missing item (an earlier case removes one behind the model's back).
    const auto orphans = [this]() {
        QList<int> counts;
        for (const QString& table : {"item_loc", "item_stock", "part"})
            counts << scalar("SELECT COUNT(*) FROM " + table + " WHERE sqlid_fk_item_id NOT IN (SELECT sqlid_reserved_id FROM item)");
        return counts;
    };
    const QList<int> orphansBefore = orphans();

    // Stopped from its box while it writes the keyword index, after every document: nothing
    // removed, nothing logged, every row still listed and found.
    LOG_STREAM(1) << "before the removal's stop";
    const QString logFile = LogUtils::logFile();
    QVERIFY(!logFile.isEmpty());
    const qint64 logStart = QFileInfo(logFile).size();
    HeldLongWork held([count](long long done, long long total) { return total > count && done >= count; });
    QString text;
    bool stopShown = false;
    held.whenHeldAndShown([&](QWidget* box) {
        auto* label = box->findChild<QLabel*>(QStringLiteral("longWorkText"));
        text = label ? label->text() : QString();
        auto* stop = box->findChild<QPushButton*>(QStringLiteral("longWorkStop"));
        stopShown = stop && stop->isVisible() && stop->isEnabled();
        if (stopShown)
            merchantClick(stop);
        held.release();
    });
    QMetaObject::invokeMethod(view.get(), "removeSelectedDocuments");
    QVERIFY(stopShown);
    QCOMPARE(text, QString("Removing 3500 selected item(s)..."));
    QCOMPARE(remaining(), (QList<int>{count, 2 * count}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM system_change_log"), logged);
    QCOMPARE(model->totalRowCount(), count);
    QCOMPARE(indexed(), count);
    QVERIFY(!shownLongWorkBox());
    QVERIFY(!shownModal<QMessageBox>());
    // The stop is logged as information, in words; the statement it cut short is no failure.
    QFile log(logFile);
    QVERIFY(log.open(QIODevice::ReadOnly) && log.seek(logStart));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.filter(" [2] ").isEmpty(), qPrintable(lines.join('\n')));
    QCOMPARE(lines.filter(QRegularExpression(" \\[1\\] .*: removal of 3500 stopped after \\d+ ms, nothing removed$")).size(), 1);

    // Let run: all removed, the box gone with it, the index in step.
    bool shown = false;
    held.whenHeldAndShown([&](QWidget*) {
        shown = true;
        held.release();
    });
    QMetaObject::invokeMethod(view.get(), "removeSelectedDocuments");
    QVERIFY(shown);
    QVERIFY(!shownLongWorkBox());
    QCOMPARE(remaining(), (QList<int>{0, 0}));
    QCOMPARE(model->totalRowCount(), 0);
    view->setSearchText(QString());
    TM_TRY_VERIFY(!model->isReading());
    view->setSearchText("Bulk");
    TM_TRY_VERIFY(!model->isReading());
    QCOMPARE(model->totalRowCount(), 0);
    QCOMPARE(indexed(), 0);
    // No row left pointing at a removed one.
    QCOMPARE(orphans(), orphansBefore);
}

void TestListViews::editWalksToNeighbours()
{
    auto view = makeView();
    DBView* dbView = view->dbView();
    dbView->tableView()->sortByColumn(COL_REFERENCE, Qt::AscendingOrder);
    QVERIFY(dbView->setCurrentRow(98));
    view->moves = {+1, +1, -1, 0};
    QMetaObject::invokeMethod(view.get(), "editSelectedDocuments");
    // Rows 98, 99, 100 (on the next page, fetched on the way), back to 99.
    QCOMPARE(view->editedRows, (QList<int>{98, 99, 100, 99}));
    DBViewModel* model = dbView->model();
    QCOMPARE(view->editedIds.at(2), model->documentId(100));
    QCOMPARE(dbView->currentRow(), 99);
    QCOMPARE(view->virtualRowIndexForPreviousNextButton(), 99);

    // A move past the end stops on the last row.
    view->editedRows.clear();
    QVERIFY(dbView->setCurrentRow(view->rowCount() - 1));
    view->moves = {+1};
    view->editSelectedDocuments();
    QCOMPARE(view->editedRows, (QList<int>{view->rowCount() - 1}));
}

void TestListViews::addDocumentSavesAndSelects()
{
    auto view = makeView();
    const int before = view->rowCount();
    view->newName = "Brand new item";
    QMetaObject::invokeMethod(view.get(), "addDocument");
    QCOMPARE(view->editedIds.size(), 1);
    QCOMPARE(view->rowCount(), before + 1);
    const long long id = scalar("SELECT MAX(sqlid_reserved_id) FROM item");
    QCOMPARE(scalar(QString("SELECT COUNT(*) FROM item_loc WHERE sqlid_fk_item_id = %1 AND sqlid_fk_system_lang_id = %2")
                        .arg(id).arg(mLang1)),
             1);
    mIds.insert("NEW-1", id);
}

void TestListViews::sqlLiterals_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("literal");
    QTest::newRow("null") << QVariant() << "NULL";
    QTest::newRow("null text") << QVariant(QString()) << "NULL";
    QTest::newRow("quote doubled") << QVariant("O'Brien'; --") << "'O''Brien''; --'";
    QTest::newRow("integer") << QVariant(qlonglong(-42)) << "-42";
    QTest::newRow("bool") << QVariant(true) << "1";
    QTest::newRow("real") << QVariant(12.50) << "12.5";
    QTest::newRow("real whole") << QVariant(100.0) << "100";
    QTest::newRow("not a number") << QVariant(qQNaN()) << "NULL";
}

// Literals the program writes into SQL text read back as the same value.
void TestListViews::sqlLiterals()
{
    QFETCH(QVariant, value);
    QFETCH(QString, literal);
    QCOMPARE(SqlHelper::formatValue(value), literal);
    QSqlQuery query(mDb->database());
    QVERIFY2(query.exec("SELECT " + literal) && query.next(), qPrintable(query.lastError().text()));
    if (literal != "NULL")
        QCOMPARE(query.value(0).toString(), value.userType() == QMetaType::Bool ? QString("1") : value.toString());
}

void TestListViews::textSortsInItsLanguage_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("ascending");
    const QStringList common {"abricot", "Abricot", "echarpe", "Écharpe", "Eclair", "éclat", "Item 2", "Item 10"};
    // é with e, œ as oe.
    const QStringList french = common + QStringList {"oeil", "œuf", "Œuvre", "Öl", "Ost", "zèbre", "Zoo"};
    QTest::newRow("French on a French desktop") << "fr_FR" << "fr-fr" << french;
    QTest::newRow("French on a Swedish desktop") << "sv_SE" << "fr-fr" << french;
    QTest::newRow("French on a C desktop") << "C" << "fr-fr" << french;
    QTest::newRow("Swedish on a French desktop: Ö after Z") << "fr_FR" << "sv-se"
                                                            << common + QStringList {"Ost", "zèbre", "Zoo", "Öl"};
}

// Names sort as their language orders them, whatever their accents, case and numbers, and
// whatever the desktop's language.
void TestListViews::textSortsInItsLanguage()
{
    QFETCH(QString, desktop);
    QFETCH(QString, language);
    QFETCH(QStringList, ascending);
    const QLocale previous;
    QLocale::setDefault(QLocale(desktop));
    const auto restore = qScopeGuard([previous] { QLocale::setDefault(previous); });
    QTemporaryDir dir;
    ListModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    QVERIFY(openModelDatabase(model, dir.filePath("names.db"), db));
    const long long lang = addModelLang(model, db.get(), language);
    QVERIFY(lang >= 0);
    GlobalNexaDBEventDispatcher::setCurrentIdLang(lang);
    // Stored in code point order, which is not the expected one.
    QStringList stored = ascending;
    std::sort(stored.begin(), stored.end());
    for (const QString& name : stored) {
        Document doc(db.get(), DOC_LISTED_ITEM, lang);
        doc.setValue("loc_name", name);
        QVERIFY(doc.saveAndMarkAsUpdated());
    }

    {
        ItemsView view(db.get());
        view.initializeDocView();
        DBViewModel* rows = view.dbView()->model();
        auto names = [rows] {
            QStringList shown;
            for (int row = 0; row < rows->rowCount(); ++row)
                shown << rows->index(row, COL_NAME).data().toString();
            return shown;
        };
        view.dbView()->tableView()->sortByColumn(COL_NAME, Qt::AscendingOrder);
        QCOMPARE(names(), ascending);
        view.dbView()->tableView()->sortByColumn(COL_NAME, Qt::DescendingOrder);
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(names(), ascending);
    }
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mLang1);
    db->close();
}

// Qt's model tester asks for more rows while an insert is announced: each page still comes
// once, while scrolling, sorting, searching and removing over many pages.
void TestListViews::pagesAreReadOnceUnderModelTester()
{
    {
        TransactionSqlToken token(mDb.get());
        for (int i = 0; i < 4 * DBViewModel::PAGE_SIZE; ++i)
            QVERIFY(addItem(QString("Paged %1").arg(i, 3, 10, QChar('0')), QString("Page %1").arg(i),
                            QString("PG-%1").arg(i, 3, 10, QChar('0')), i % 2 == 0, i % 5, {}) >= 0);
        QVERIFY(token.commit());
    }
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView* table = view->dbView()->tableView();
    scrollToEnd(table);
    QCOMPARE(model->totalRowCount(), scalar("SELECT COUNT(*) FROM item"));
    QVERIFY(model->totalRowCount() > 6 * DBViewModel::PAGE_SIZE);
    checkRowsUnique(model);

    for (int column : {COL_NAME, COL_STOCK, COL_PARTS}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            table->sortByColumn(column, order);
            checkRowsUnique(model);
        }
    }
    view->setSearchText("Paged");
    QVERIFY(readDone(view->dbView()->model()));
    QCOMPARE(model->totalRowCount(), 4 * DBViewModel::PAGE_SIZE);
    checkRowsUnique(model);

    const QStringList removed {model->rowValue(5, "reference").toString(), model->rowValue(250, "reference").toString()};
    view->dbView()->setSelectedDocIds({model->documentId(5), model->documentId(250)});
    view->removeSelectedDocuments();
    for (const QString& reference : removed)
        mIds.remove(reference);
    QCOMPARE(model->totalRowCount(), 4 * DBViewModel::PAGE_SIZE - 2);
    checkRowsUnique(model);
    view->setSearchText(QString());
    QVERIFY(readDone(view->dbView()->model()));
    checkRowsUnique(model);
}

void TestListViews::nextListTakesTheTableMadeAhead()
{
    const auto hiddenTables = []() {
        QList<DBView*> tables;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* table = qobject_cast<DBView*>(widget))
                tables << table;
        }
        return tables;
    };
    // A list's first paint makes the table the next list takes, hidden and empty.
    auto first = makeView();
    TM_TRY_VERIFY(first->dbView()->model()->isCounted());
    const QList<DBView*> ahead = hiddenTables();
    QCOMPARE(ahead.size(), 1);
    QVERIFY(!ahead.first()->isVisible());
    QCOMPARE(ahead.first()->model()->rowCount(), 0);

    // The next list, in a window of another font and palette, takes it as its own child and
    // draws with that window's look.
    QWidget window;
    QFont font = window.font();
    font.setPointSize(font.pointSize() + 6);
    window.setFont(font);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Base, QColor(0x20, 0x40, 0x60));
    window.setPalette(palette);
    new QVBoxLayout(&window);
    auto* second = new ItemsView(mDb.get());
    window.layout()->addWidget(second);
    QCOMPARE(second->dbView(), ahead.first());
    QVERIFY(!second->dbView()->isWindow());
    second->initializeDocView();
    window.resize(800, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* table = second->dbView()->tableView();
    QCOMPARE(table->font().pointSize(), font.pointSize());
    QCOMPARE(table->viewport()->palette().color(QPalette::Base), palette.color(QPalette::Base));
    QVERIFY(table->isVisible());
    TM_TRY_VERIFY(second->dbView()->model()->isCounted());
    QCOMPARE(second->dbView()->model()->totalRowCount(), scalar("SELECT COUNT(*) FROM item"));
    QCOMPARE(second->dbView()->model()->index(0, COL_REFERENCE).data(),
             first->dbView()->model()->index(0, COL_REFERENCE).data());
    // Its rows are painted in the window's base colour (an even row, away from the text).
    const QImage shown = table->viewport()->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() - 3, 2)), palette.color(QPalette::Base));

    // The first list going leaves the second whole; the next list gets a table of its own.
    first.reset();
    QCOMPARE(hiddenTables().size(), 1);
    QVERIFY(hiddenTables().first() != second->dbView());
    QVERIFY(second->dbView()->model()->rowCount() > 0);
}

void TestListViews::headerSortPagesDownByIndex_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("byParts");
    QTest::addColumn<bool>("kept");
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const char* direction = order == Qt::AscendingOrder ? "ascending" : "descending";
        QTest::addRow("name %s", direction) << int(COL_NAME) << order << false << false;
        QTest::addRow("reference %s", direction) << int(COL_REFERENCE) << order << false << false;
        QTest::addRow("stock %s", direction) << int(COL_STOCK) << order << false << false;
        QTest::addRow("parts %s", direction) << int(COL_PARTS) << order << false << false;
        // The sort's keys read by parts of the ids, on threads of their own, as at a million rows.
        QTest::addRow("name %s, read by parts", direction) << int(COL_NAME) << order << true << false;
        QTest::addRow("stock %s, read by parts", direction) << int(COL_STOCK) << order << true << false;
        // The numbers kept on the item, read by their index.
        QTest::addRow("stock %s, kept", direction) << int(COL_STOCK) << order << false << true;
        QTest::addRow("parts %s, kept", direction) << int(COL_PARTS) << order << false << true;
        QTest::addRow("stock %s, kept, read by parts", direction) << int(COL_STOCK) << order << true << true;
    }
}

// The merchant sorts by a column's header and pages down to the end: every item once, in the
// order of one statement sorting them all (equal names and references, an empty and a missing
// reference, stocks not managed among them); the statements that read the next pages find
// their rows by an index, never sorting or scanning the whole table again.
void TestListViews::headerSortPagesDownByIndex()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, byParts);
    QFETCH(bool, kept);
    if (byParts)
        ListIdReader::setRowsPerPart(DBViewModel::PAGE_SIZE / 3);
    ItemsView::keptSorts = kept;
    const auto onePart = qScopeGuard([] {
        ListIdReader::setRowsPerPart(ListIdReader::ROWS_PER_PART);
        ItemsView::keptSorts = false;
    });
    const QStringList danglingBefore = danglingRowsOf(mDb.get());
    if (!mIds.contains("TIE-B")) {
        TransactionSqlToken token(mDb.get());
        QVERIFY(addItem("Tie", "Tie", "TIE-A", true, 3, {}) >= 0);
        QVERIFY(addItem("Tie", "Tie", "TIE-A", false, 3, {}) >= 0);
        const long long empty = addItem("Tie", "Tie", "TIE-EMPTY", true, 3, {1});
        const long long missing = addItem("", "", "TIE-B", true, 3, {1});
        QVERIFY(empty >= 0 && missing >= 0);
        QVERIFY(token.commit());
        QSqlQuery query(mDb->database());
        const QString reference = mModel.getNsTable("item")->getField("reference")->sqlName();
        const QString id = mModel.getNsTable("item")->syncId()->sqlName();
        QVERIFY(query.exec("UPDATE item SET " + reference + " = '' WHERE " + id + " = " + QString::number(empty)));
        QVERIFY(query.exec("UPDATE item SET " + reference + " = NULL WHERE " + id + " = " + QString::number(missing)));
        QCOMPARE(scalar("SELECT COUNT(*) FROM item WHERE " + reference + " = ''"), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM item WHERE " + reference + " IS NULL"), 1);
    }
    const QList<long long> expected = idsSortedBy(column, order);
    QVERIFY(expected.size() > 3 * DBViewModel::PAGE_SIZE / 2);

    auto view = makeView();
    QVERIFY(showOnScreen(view.get()));
    QTableView* table = view->dbView()->tableView();
    DBViewModel* model = view->dbView()->model();
    QHeaderView* header = table->horizontalHeader();
    const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    for (int click = 0; click < 2 && (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != order);
         ++click)
        QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section));
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), order);
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);

    // The statements run from here on, by their text.
    sqlite3* handle = *static_cast<sqlite3* const*>(mDb->database().driver()->handle().data());
    QSet<QByteArray> statements;
    const auto traced = [](unsigned, void* context, void* statement, void*) {
        static_cast<QSet<QByteArray>*>(context)->insert(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    };
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &statements);
    const auto untrace = qScopeGuard([handle] { sqlite3_trace_v2(handle, 0, nullptr, nullptr); });

    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(model->index(0, column)).center()));
    TM_TRY_VERIFY(table->hasFocus());
    for (int press = 0; press < 200 && table->currentIndex().row() < expected.size() - 1; ++press)
        QVERIFY(merchantKey(Qt::Key_PageDown));
    QCOMPARE(table->currentIndex().row(), expected.size() - 1);
    QVERIFY(!model->canFetchMore(QModelIndex()));
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);

    QList<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->documentId(row).sqlId();
    QCOMPARE(listed, expected);

    QVERIFY(!statements.isEmpty());
    Errorable error;
    SqlSession* session = SqlSession::get(mDb.get(), &error);
    QVERIFY(session);
    const QRegularExpression wholeTable("^SCAN (TABLE )?item( |$)");
    for (const QByteArray& sql : qAsConst(statements)) {
        // The count runs once per list, not per page.
        if (!sql.toUpper().startsWith("SELECT") || sql.startsWith("SELECT COUNT("))
            continue;
        QSqlQuery* explain = session->preparedRecent("EXPLAIN QUERY PLAN " + QString::fromUtf8(sql), &error);
        QVERIFY2(explain, qPrintable(error.errorMessage()));
        QStringList plan;
        QVERIFY(SqlSession::readRows(explain, {}, [&plan](const QVector<QVariant>& row) { plan << row.last().toString(); },
                                     &error));
        for (const QString& step : qAsConst(plan)) {
            QVERIFY2(!step.contains("TEMP B-TREE") && !wholeTable.match(step).hasMatch(),
                     qPrintable(step + " in " + sql));
        }
    }
    // Rows the removal tests above leave behind (the test model's stocks are not its items'
    // children) are theirs: none more.
    QCOMPARE(danglingRowsOf(mDb.get()), danglingBefore);
}

void TestListViews::nameSortKeepsItemsWithoutAName_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<bool>("farId");
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const char* direction = order == Qt::AscendingOrder ? "ascending" : "descending";
        QTest::addRow("%s", direction) << order << false << false;
        QTest::addRow("%s, restricted", direction) << order << true << false;
        // Ids far apart, as an import may give them.
        QTest::addRow("%s, an id far from the others", direction) << order << false << true;
    }
}

// Sorted by name, the items read by the index of their names' keys: those without a name in the
// list's language (none written in it, as an import leaves them) come first ascending and last
// descending, by id; a restricted list keeps its own items, each once.
void TestListViews::nameSortKeepsItemsWithoutAName()
{
    QFETCH(Qt::SortOrder, order);
    QFETCH(bool, restricted);
    QFETCH(bool, farId);
    const NetSqlTable* item = mModel.getNsTable("item");
    const QString far = "DELETE FROM item WHERE " + item->syncId()->sqlName() + " = 1000000000";
    const auto removeFar = qScopeGuard([this, far] { QSqlQuery(mDb->database()).exec(far); });
    if (farId) {
        QSqlQuery query(mDb->database());
        QVERIFY2(query.exec("INSERT INTO item (" + item->syncId()->sqlName() + ", " + item->getField("reference")->sqlName()
                            + ") VALUES (1000000000, 'FAR')"),
                 qPrintable(query.lastError().text()));
    }
    if (!mIds.contains("NO-NAME-2")) {
        const NetSqlTableLocalized* localized = mModel.getNsTableLocalized("item");
        for (const QString& reference : {QString("NO-NAME-1"), QString("NO-NAME-2")}) {
            const long long id = addItem("Gone", "Sans nom", reference, true, 1, {});
            QVERIFY(id >= 0);
            QSqlQuery query(mDb->database());
            QVERIFY(query.exec("DELETE FROM " + localized->sqlName() + " WHERE "
                               + localized->foreignKeyOnTable("item")->sqlName() + " = " + QString::number(id) + " AND "
                               + localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlName() + " = "
                               + QString::number(mLang1)));
        }
    }
    QList<long long> expected = idsSortedBy(COL_NAME, order);
    auto view = makeView();
    if (restricted) {
        // Every third item, the two without a name among them.
        QList<DocumentID> restriction;
        QList<long long> kept;
        for (long long id : qAsConst(expected)) {
            if (id % 3 == 0 || id == mIds.value("NO-NAME-1") || id == mIds.value("NO-NAME-2")) {
                restriction << DocumentID(DOC_LISTED_ITEM, id);
                kept << id;
            }
        }
        expected = kept;
        view->setRestritedIdDocs(restriction);
        QVERIFY(readDone(view->dbView()->model()));
    }
    QSet<long long> unnamedIds {mIds.value("NO-NAME-1"), mIds.value("NO-NAME-2")};
    if (farId)
        unnamedIds << 1000000000;
    const int unnamed = order == Qt::AscendingOrder ? 0 : expected.size() - unnamedIds.size();
    QCOMPARE(QSet<long long>(expected.cbegin() + unnamed, expected.cbegin() + unnamed + unnamedIds.size()), unnamedIds);
    DBViewModel* model = view->dbView()->model();
    model->sort(COL_NAME, order);
    QVERIFY(readDone(model));
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QList<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->documentId(row).sqlId();
    QCOMPARE(listed, expected);
}

// The kept count of items without a name's key in a language follows every write that changes
// it: an item added, its name's row removed, its key not made yet (NULL), its row written again,
// the item removed, a language added; each step checked against a statement counting them.
void TestListViews::unnamedItemsAreCountedThroughEveryWrite()
{
    const NetSqlTable* item = mModel.getNsTable("item");
    const NetSqlTableLocalized* localized = mModel.getNsTableLocalized("item");
    const QString keyColumn = SortKeys::keyColumnWithTable(localized->getField("loc_name"));
    const QString key = SortKeys::keyColumn(localized->getField("loc_name"));
    const QString mainRow = localized->foreignKeyOnTable("item")->sqlName();
    const QString lang = localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlName();
    const auto unnamed = [&](long long language) {
        return scalar("SELECT COUNT(*) FROM " + item->sqlName() + " WHERE NOT EXISTS (SELECT 1 FROM " + localized->sqlName()
                      + " WHERE " + mainRow + " = " + item->syncId()->sqlNameWithTable() + " AND " + lang + " = "
                      + QString::number(language) + " AND " + key + " IS NOT NULL)");
    };
    const auto counted = [&](long long language) { return SortKeyGaps::count(mDb->database(), keyColumn, language); };
    const auto run = [this](const QString& sql) {
        QSqlQuery query(mDb->database());
        return query.exec(sql);
    };
    QCOMPARE(counted(mLang1), (long long)unnamed(mLang1));
    QCOMPARE(counted(mLang2), (long long)unnamed(mLang2));
    const long long id = addItem("Counted", "Compte", "COUNTED", true, 1, {});
    QVERIFY(id >= 0);
    const QString ofItem = " WHERE " + mainRow + " = " + QString::number(id) + " AND " + lang + " = " + QString::number(mLang1);
    const QList<QPair<QString, QString>> steps = {
        {"its name's row removed", "DELETE FROM " + localized->sqlName() + ofItem},
        {"its row written again", "INSERT INTO " + localized->sqlName() + " (" + mainRow + ", " + lang + ", " + localized->getField("loc_name")->sqlName() + ") VALUES ("
                                      + QString::number(id) + ", " + QString::number(mLang1) + ", 'Counted')"},
        {"its key not made yet", "UPDATE " + localized->sqlName() + " SET " + key + " = NULL" + ofItem},
        {"its key made", "UPDATE " + localized->sqlName() + " SET " + key + " = x'01'" + ofItem},
        {"its name's row removed again", "DELETE FROM " + localized->sqlName() + ofItem},
        {"the item removed", "DELETE FROM " + item->sqlName() + " WHERE " + item->syncId()->sqlName() + " = " + QString::number(id)},
        {"its other row removed after", "DELETE FROM " + localized->sqlName() + " WHERE " + mainRow + " = " + QString::number(id)},
    };
    for (const auto& step : steps) {
        QVERIFY2(run(step.second), qPrintable(step.first));
        QVERIFY2(counted(mLang1) == unnamed(mLang1), qPrintable(step.first));
        QVERIFY2(counted(mLang2) == unnamed(mLang2), qPrintable(step.first));
    }
    // A language added: every item unnamed in it.
    NetSqlRecord added(mModel.getNsTable(TableLang::TABLE_NAME), mDb.get());
    added.setValue(TableLang::F_LANG_CODE, QString("de-de"));
    QVERIFY(added.saveAndMarkAsUpdated());
    QCOMPARE(counted(added.sqlId()), (long long)scalar("SELECT COUNT(*) FROM " + item->sqlName()));
    QVERIFY(run("DELETE FROM " + TableLang::TABLE_NAME + " WHERE rowid = " + QString::number(added.sqlId())));
}

// An index the file lacks on a table holding rows (a project from before it) is built by the
// opening's check, as long work of its own, after the schema's transaction.
void TestListViews::indexNewToAFilledTableIsBuiltAtTheOpening()
{
    const NetSqlTable* stock = mModel.getNsTable("item_stock");
    QVERIFY(scalar("SELECT COUNT(*) FROM " + stock->sqlName()) > 0);
    QString name;
    for (const Table::Index& index : SqlDialect::indexesOf(stock)) {
        if (!SqlDialect::isUnidIndex(index))
            name = SqlDialect::fullIndexName(stock, index);
    }
    QVERIFY(!name.isEmpty());
    const QString exists = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = '" + name + "'";
    QSqlQuery query(mDb->database());
    QVERIFY(query.exec("DROP INDEX \"" + name + "\""));
    QCOMPARE(scalar(exists), 0);
    const QString mark = QStringLiteral("opening again without the index");
    LOG_STREAM(1) << mark;
    Errorable error;
    QVERIFY2(mDb->updateSchema(&error), qPrintable(error.errorMessage()));
    QCOMPARE(scalar(exists), 1);
    const QStringList lines = LogUtils::recentLines();
    const int marked = lines.indexOf(QRegularExpression(".*" + QRegularExpression::escape(mark)));
    QVERIFY(marked >= 0);
    QVERIFY(!lines.mid(marked).filter("1 new indexes built").isEmpty());
}

void TestListViews::nameSortReadsTheKeysIndexWhenEveryItemIsNamed_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addRow("ascending") << Qt::AscendingOrder;
    QTest::addRow("descending") << Qt::DescendingOrder;
}

// Every item named in the list's language: sorted by name, the list reads its pages in the order
// of the name's key index (no read of every id), in the order of one statement sorting them all.
void TestListViews::nameSortReadsTheKeysIndexWhenEveryItemIsNamed()
{
    QFETCH(Qt::SortOrder, order);
    const NetSqlTableLocalized* localized = mModel.getNsTableLocalized("item");
    const QString keyColumn = SortKeys::keyColumnWithTable(localized->getField("loc_name"));
    const QString mainRow = localized->foreignKeyOnTable("item")->sqlName();
    const QString lang = localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlName();
    // The items left without a name by other cases are named for this one.
    QSqlQuery query(mDb->database());
    QVERIFY(query.exec("INSERT INTO " + localized->sqlName() + " (" + mainRow + ", " + lang + ", " + localized->getField("loc_name")->sqlName() + ") SELECT "
                       + mModel.getNsTable("item")->syncId()->sqlName() + ", " + QString::number(mLang1)
                       + ", 'Named late' FROM item WHERE NOT EXISTS (SELECT 1 FROM " + localized->sqlName() + " WHERE "
                       + mainRow + " = item." + mModel.getNsTable("item")->syncId()->sqlName() + " AND " + lang + " = "
                       + QString::number(mLang1) + ")"));
    QCOMPARE(SortKeyGaps::count(mDb->database(), keyColumn, mLang1), 0LL);
    const QList<long long> expected = idsSortedBy(COL_NAME, order);
    auto view = makeView();
    DBViewModel* model = view->dbView()->model();
    model->sort(COL_NAME, order);
    QVERIFY(!model->isReading());
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    QVERIFY(!model->isAllIdsRead());
    QVERIFY(model->ensureRowFetched(model->totalRowCount() - 1));
    QList<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->documentId(row).sqlId();
    QCOMPARE(listed, expected);
}

// A column computed by a request that gives texts sorts them in the user's locale too: digits
// by their number.
void TestListViews::computedTextSortsInUserLocale()
{
    {
        TransactionSqlToken token(mDb.get());
        for (const int stock : {10, 2, 100})
            QVERIFY(addItem("Numbered", "Numbered", QString("NUMBERED-%1").arg(stock), true, stock, {}) >= 0);
        QVERIFY(token.commit());
    }
    // The item's own stock as a text ("Stock 12").
    class StockTextView : public NexaDBView
    {
    public:
        explicit StockTextView(const LocalSqlDatabase* db) : NexaDBView(nullptr, DOC_LISTED_ITEM, nullptr)
        {
            setDatabase(db);
        }
        void initViewColumns() override
        {
            auto* def = new ModelViewIndexDef(false);
            auto* column = new ColumnDef;
            auto* value = new ColumnDefForField("Stock text");
            value->appendFieldRef(FieldRef(DOC_LISTED_ITEM, QString(),
                                           "select 'Stock ' || item_stock.int_stock_physical from item_stock "
                                           "where item_stock.sqlid_fk_item_id = %id%",
                                           FormatingValueProperty::DISPLAY_TEXT, nullptr, nullptr));
            column->appendFieldDef(value);
            *def << column;
            dbView()->setModelViewIndexDef(def);
        }
    } view(mDb.get());
    view.initializeDocView();
    view.setSearchText("Numbered");
    DBViewModel* model = view.dbView()->model();
    TM_TRY_COMPARE(model->rowCount(), 3);
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        view.dbView()->tableView()->sortByColumn(0, order);
        TM_TRY_VERIFY(!model->isReading());
        QStringList expected {"Stock 2", "Stock 10", "Stock 100"};
        if (order == Qt::DescendingOrder)
            std::reverse(expected.begin(), expected.end());
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 0).data().toString();
        QCOMPARE(shown, expected);
    }
}

void TestListViews::rowsOfItemsListedTwice_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("each asked once") << QStringList {"H-QUOTE", "H-NOPERCENT"};
    QTest::newRow("one asked twice") << QStringList {"H-NOPERCENT", "H-QUOTE", "H-NOPERCENT"};
}

// A list holding an item twice (its search joins the item's parts): each item asked for is found,
// at its first row.
void TestListViews::rowsOfItemsListedTwice()
{
    QFETCH(QStringList, asked);
    const NetSqlTable* part = mModel.getNsTable("part");
    std::unique_ptr<ItemsView> view(new ItemsView(mDb.get()));
    view->setDocumentRequester(new ByPartRequester(" INNER JOIN " + part->sqlName() + " ON ("
                                                   + part->foreignKeyOnTable("item")->sqlNameWithTable() + " = "
                                                   + mModel.getNsTable("item")->syncId()->sqlNameWithTable() + ") "));
    view->initializeDocView();
    view->setSearchText("ir");
    DBViewModel* model = view->dbView()->model();
    QVERIFY(readDone(model));
    QVERIFY2(model->lastError().isEmpty(), qPrintable(model->lastError()));
    // The two items of two parts whose names hold the text ("O'Brien chair", "Shirt 1000 cotton"), each twice.
    QCOMPARE(model->rowCount(), 4);
    QList<DocumentID> ids;
    for (const QString& reference : asked)
        ids << DocumentID(DOC_LISTED_ITEM, mIds.value(reference));
    const QHash<DocumentID, int> rows = model->rowsOfDocuments(ids);
    QCOMPARE(rows.size(), 2);
    for (auto found = rows.cbegin(); found != rows.cend(); ++found) {
        QCOMPARE(model->documentId(found.value()), found.key());
        QVERIFY(found.value() == 0 || model->documentId(found.value() - 1) != found.key());
    }
}

void TestListViews::nextPagesComeFromTheCache_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("warming");
    QTest::newRow("sorted by reference, every id read") << int(COL_REFERENCE) << true;
    // The same page read without: from the disk.
    QTest::newRow("sorted by reference, nothing warmed") << int(COL_REFERENCE) << false;
}

// The merchant pages down a list of a file gone cold: the page read then waits for the disk, but
// the pages after it are brought into the system's cache meanwhile, and reading them on the GUI
// thread reads nothing from the disk.
void TestListViews::nextPagesComeFromTheCache()
{
    QFETCH(int, column);
    QFETCH(bool, warming);
    DBViewModel::setWarming(warming);
    const auto warmingOn = qScopeGuard([] { DBViewModel::setWarming(true); });
    if (!mManyDb) {
        mManyDb.reset(new LocalSqlDatabase(mDir.filePath("many.db"), &mModel));
        Errorable error;
        QVERIFY2(mManyDb->open(true, &error) && mManyDb->updateSchema(&error), qPrintable(error.errorMessage()));
        NetSqlRecord lang(mModel.getNsTable(TableLang::TABLE_NAME), mManyDb.get());
        lang.setValue(TableLang::F_LANG_CODE, QString("fr-fr"));
        QVERIFY(lang.saveAndMarkAsUpdated());
        QCOMPARE(lang.sqlId(), mLang1);
        // Items in random order of reference, each with a note no column shows that spreads them
        // over the file.
        const NetSqlTable* item = mModel.getNsTable("item");
        const NetSqlTableLocalized* localized = mModel.getNsTableLocalized("item");
        QSqlQuery query(mManyDb->database());
        QVERIFY(query.exec("BEGIN"));
        QVERIFY2(query.exec(QString("INSERT INTO %1 (%2, %3, %4) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < 20000) SELECT hex(randomblob(6)), 1, hex(randomblob(200)) FROM n")
                                .arg(item->sqlName(), item->getField("reference")->sqlName(),
                                     item->getField("stock_enabled")->sqlName(), item->getField("note")->sqlName())),
                 qPrintable(query.lastError().text()));
        QVERIFY2(query.exec(QString("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, 'Item ' || %5 FROM %7")
                                .arg(localized->sqlName(), localized->foreignKeyOnTable("item")->sqlName(),
                                     localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlName(),
                                     localized->getField("loc_name")->sqlName(), item->syncId()->sqlName())
                                .arg(mLang1)
                                .arg(item->sqlName())),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.exec("COMMIT"));
    } else if (!mManyDb->isOpen()) {
        // An earlier row failed between its close and its opening again: one fault counts once.
        Errorable error;
        QVERIFY2(mManyDb->open(false, &error), qPrintable(error.errorMessage()));
    }
    std::unique_ptr<ItemsView> view(new ItemsView(mManyDb.get()));
    view->resize(800, 400);
    view->initializeDocView();
    QVERIFY(showOnScreen(view.get()));
    QTableView* table = view->dbView()->tableView();
    DBViewModel* model = view->dbView()->model();
    QHeaderView* header = table->horizontalHeader();
    const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section));
    QCOMPARE(header->sortIndicatorSection(), column);
    TM_TRY_VERIFY(!model->isReading());
    QCOMPARE(model->fetchedRowCount(), DBViewModel::PAGE_SIZE);
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(model->index(0, COL_REFERENCE)).center()));
    TM_TRY_VERIFY(table->hasFocus());
    const auto pageDownTo = [&](int rows) {
        for (int press = 0; press < 100 && model->fetchedRowCount() < rows; ++press) {
            if (!merchantKey(Qt::Key_PageDown))
                return false;
        }
        QCoreApplication::processEvents();
        return model->fetchedRowCount() >= rows;
    };

    // The file gone cold, from the system's cache and from the list's connection's.
    TM_TRY_VERIFY(!model->isWarming());
    dropFromCache(mManyDb->filePath());
    QSqlQuery shrink(mManyDb->database());
    QVERIFY(shrink.exec("PRAGMA shrink_memory"));
    QVERIFY(pageDownTo(2 * DBViewModel::PAGE_SIZE));
    TM_TRY_VERIFY(!model->isWarming());
    const qint64 before = threadReadBytes();
    QVERIFY2(before >= 0, "the system tells no thread's reads from the disk");
    QVERIFY(pageDownTo(3 * DBViewModel::PAGE_SIZE));
    const qint64 read = threadReadBytes() - before;
    if (warming)
        QCOMPARE(read, 0);
    else
        QVERIFY2(read > 0, "the page was read from the system's cache: the file stayed there");
    QCOMPARE(danglingRowsOf(mManyDb.get()), QStringList());

    // The project closed while the pages after are brought in (a quit, a SIGTERM): the warming
    // stops, every connection closes, and the file opens again whole.
    dropFromCache(mManyDb->filePath());
    QVERIFY(pageDownTo(4 * DBViewModel::PAGE_SIZE));
    mManyDb->close();
    QVERIFY(!mManyDb->isOpen());
    QVERIFY(!model->isWarming());
    QCOMPARE(model->rowCount(), 0);
    Errorable error;
    QVERIFY2(mManyDb->open(false, &error), qPrintable(error.errorMessage()));
    QSqlQuery check(mManyDb->database());
    QVERIFY(check.exec("PRAGMA integrity_check") && check.next());
    QCOMPARE(check.value(0).toString(), QString("ok"));
}

// A program whose framework events a worker asked for first closes its database while a list
// reads on its threads, and opens it again: the list lets it go each time, nothing reads a closed
// database (a sanitizer build reports any such read).
void TestListViews::closeLetsListsGoWhateverThreadMadeTheEvents()
{
    QProcess child;
    QVERIFY(runChild(child, "closeWhileAListReads", {}, QProcess::ForwardedChannels));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

// A list whose database closes (its project closing, as Ctrl+Q closes it) and that is then asked
// to read again (a late notice) has nothing to list: no failure is logged.
void TestListViews::closedDatabaseIsNoFailure()
{
    LocalSqlDatabase closing(mDir.filePath("closing.db"), &mModel);
    Errorable error;
    QVERIFY2(closing.open(true, &error) && closing.updateSchema(&error), qPrintable(error.errorMessage()));
    ItemsView view(&closing);
    view.resize(800, 400);
    view.initializeDocView();
    view.show();
    TM_TRY_VERIFY(!view.dbView()->model()->isReading());
    const QString mark = QStringLiteral("closing the list's database");
    LOG_STREAM(1) << mark;
    closing.close();
    // Its database taken from the list, as closing the project takes it.
    view.setDatabase(nullptr);
    QVERIFY(!view.database());
    view.reload();
    QCoreApplication::processEvents();
    QCOMPARE(view.dbView()->model()->rowCount(), 0);
    QStringList lines = LogUtils::recentLines();
    const int marked = lines.indexOf(QRegularExpression(QStringLiteral(".*") + QRegularExpression::escape(mark)));
    QVERIFY(marked >= 0);
    const QStringList failures = lines.mid(marked).filter(QStringLiteral(" [2] "));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A sort cancelled once its rows are read, while the collation keys of its texts are made,
// sorted and merged, ends at once, not after that work.
void TestListViews::cancelInTheKeyWorkEndsTheRead()
{
    ListIdReader::Request request;
    request.database = mDb.get();
    request.byKey = true;
    request.locale = QLocale(QLocale::French, QLocale::France);
    // Many distinct texts made by SQLite: read in a fraction of the time their keys take.
    request.sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250000) "
                  "SELECT i, 'Article ' || ((i * 7919) % 250007) || ' bleu' FROM n";
    QElapsedTimer whole;
    whole.start();
    ListIdReader::Handle job = ListIdReader::start(request, nullptr, nullptr);
    QVERIFY(ListIdReader::wait(job, 120000));
    const qint64 wholeMs = whole.elapsed();
    QVERIFY2(job->ok, qPrintable(job->error));
    QCOMPARE(job->ids.size(), 250000);

    job = ListIdReader::start(request, nullptr, nullptr);
    while (!ListIdReader::wait(job, 0) && !job->moments.rows)
        std::this_thread::yield();
    QVERIFY2(!ListIdReader::wait(job, 0), "the key work ended before it could be cancelled");
    QElapsedTimer stopping;
    stopping.start();
    ListIdReader::cancel(job);
    QVERIFY(ListIdReader::wait(job, 120000));
    const qint64 stopMs = stopping.elapsed();
    qInfo("the whole read %lld ms; cancelled in its key work, ended in %lld ms", wholeMs, stopMs);
    QVERIFY(!job->ok);
    QVERIFY2(stopMs < wholeMs / 4, qPrintable(QString::number(stopMs)));
}

// A reading thread keeps its connection: a read whose setup is the one it ran last (a sort of a
// search's result) finds its effect there and does not run it again, until another connection
// commits a change (the search's matches would be out of date).
void TestListViews::keptConnectionRunsItsSetupOnceUntilTheFileChanges()
{
    ListIdReader::Request request;
    request.database = mDb.get();
    request.setup = {{"CREATE TEMP TABLE IF NOT EXISTS setup_runs (n INTEGER)", {}},
                     {"INSERT INTO setup_runs VALUES (1)", {}}};
    request.sql = "SELECT COUNT(*) FROM setup_runs";
    const auto runs = [&request]() {
        const ListIdReader::Handle job = ListIdReader::start(request, nullptr, nullptr);
        return ListIdReader::wait(job, 60000) && job->ok && job->ids.size() == 1 ? job->ids.first() : -1LL;
    };
    const long long first = runs();
    QVERIFY(first >= 1);
    QCOMPARE(runs(), first);
    QVERIFY(addItem("Changed meanwhile", "Change", "SETUP-AGAIN", true, 1, {}) >= 0);
    QCOMPARE(runs(), first + 1);
    QCOMPARE(runs(), first + 1);
}

// Another connection commits just after a read's setup has run on the reading connection,
// before the read goes on: that setup saw the file before the commit, so the next read of the
// same setup makes it again instead of taking the kept one.
void TestListViews::commitDuringTheSetupMakesItAgain()
{
    ListIdReader::Request request;
    request.database = mDb.get();
    request.setup = {{"CREATE TEMP TABLE IF NOT EXISTS seen_rows (n INTEGER)", {}},
                     {"DELETE FROM seen_rows", {}},
                     {"INSERT INTO seen_rows SELECT COUNT(*) FROM x", {}}};
    request.sql = "SELECT n FROM seen_rows";
    const auto seen = [&request]() {
        const ListIdReader::Handle job = ListIdReader::start(request, nullptr, nullptr);
        return ListIdReader::wait(job, 60000) && job->ok && job->ids.size() == 1 ? job->ids.first() : -1LL;
    };
    // The commit, once, at the first statement the reading connection starts after the setup's
    // last one (on the reading thread, through a connection of its own).
    struct Commit
    {
        QByteArray file;
        QByteArray last;
        bool armed = false;
        bool done = false;
    } commit {mDb->filePath().toUtf8(), request.setup.last().sql.toUtf8()};
    const auto traced = [](unsigned, void* context, void* statement, void*) -> int {
        auto* at = static_cast<Commit*>(context);
        const QByteArray sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql == at->last) {
            at->armed = true;
        } else if (at->armed && !at->done) {
            at->done = true;
            sqlite3* other = nullptr;
            if (sqlite3_open(at->file.constData(), &other) == SQLITE_OK) {
                sqlite3_busy_timeout(other, 10000);
                sqlite3_exec(other, "INSERT INTO x VALUES (1)", nullptr, nullptr, nullptr);
            }
            sqlite3_close(other);
        }
        return 0;
    };
    const long long before = seen();
    QVERIFY(before >= 0);
    ListIdReader::setConnectionHook([&commit, traced](sqlite3* handle, bool taken) {
        sqlite3_trace_v2(handle, taken ? SQLITE_TRACE_STMT : 0, taken ? +traced : nullptr, &commit);
    });
    const auto unhook = qScopeGuard([] { ListIdReader::setConnectionHook(nullptr); });
    // The file changed since the kept setup: made again, the commit right after it.
    QSqlQuery query(mDb->database());
    QVERIFY(query.exec("INSERT INTO x VALUES (1)"));
    QCOMPARE(seen(), before + 1);
    QVERIFY(commit.done);
    ListIdReader::setConnectionHook(nullptr);
    QCOMPARE(seen(), before + 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM x"), int(before + 2));
}

// A program of its own opening the project file TM_SORT_FILE under the locale of its environment
// (LANG): prints the desktop's locale, whether the opening had keys to make, and the names of the
// items as the list sorted by name shows them, one a line.
int listNamesUnderTheDesktopLocale(int, char**)
{
    ListModel model;
    model.initializeDocuments();
    LocalSqlDatabase db(qEnvironmentVariable("TM_SORT_FILE"), &model);
    Errorable error;
    if (!db.open(false, &error))
        return 3;
    QList<const Table*> tables;
    for (const Table* table : model.tables())
        tables << table;
    bool needed = true;
    if (!SortKeys::needsUpdate(db.database(), tables, needed, nullptr) || !db.updateSchema(&error))
        return 4;
    GlobalNexaDBEventDispatcher::setCurrentIdLang(
        modelScalar(&db, "SELECT MIN(sqlid_reserved_id) FROM " + TableLang::TABLE_NAME).toLongLong());
    std::cout << "locale " << qPrintable(QLocale().name()) << "\nkeys to make " << needed << "\n";
    {
        ItemsView view(&db);
        view.initializeDocView();
        DBViewModel* rows = view.dbView()->model();
        view.dbView()->tableView()->sortByColumn(COL_NAME, Qt::AscendingOrder);
        if (!QTest::qWaitFor([rows] { return !rows->isReading(); }, 60000))
            return 5;
        for (int row = 0; row < rows->rowCount(); ++row)
            std::cout << rows->index(row, COL_NAME).data().toString().toUtf8().constData() << "\n";
    }
    db.close();
    return 0;
}
TM_REGISTER_CHILD(listNamesUnderTheDesktopLocale, listNamesUnderTheDesktopLocale);

// A program of its own whose framework events are first asked for by a worker (as the watcher of
// other programs' writes does), closing its database while a list reads and warms its pages, and
// opening it again, a few times: 0 when each close let the list go at once; else the step failed.
int closeWhileAListReads(int, char**)
{
    std::thread([] { GlobalNexaDBEventDispatcher::instance(); }).join();
    if (GlobalNexaDBEventDispatcher::instance()->thread() != QCoreApplication::instance()->thread())
        return 3;
    QTemporaryDir dir;
    ListModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    if (!dir.isValid() || !openModelDatabase(model, dir.filePath("shop.db"), db))
        return 4;
    const long long lang = addModelLang(model, db.get(), "fr-fr");
    GlobalNexaDBEventDispatcher::setCurrentIdLang(lang);
    const NetSqlTable* item = model.getNsTable("item");
    const NetSqlTableLocalized* localized = model.getNsTableLocalized("item");
    if (lang < 0
        || !modelExec(db.get(), QString("INSERT INTO %1 (%2, %3) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                        "FROM n WHERE i < 20000) SELECT hex(randomblob(6)), 1 FROM n")
                                    .arg(item->sqlName(), item->getField("reference")->sqlName(),
                                         item->getField("stock_enabled")->sqlName()))
        || !modelExec(db.get(), QString("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, 'Item ' || %5 FROM %7")
                                    .arg(localized->sqlName(), localized->foreignKeyOnTable("item")->sqlName(),
                                         localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlName(),
                                         localized->getField("loc_name")->sqlName(), item->syncId()->sqlName())
                                    .arg(lang)
                                    .arg(item->sqlName())))
        return 5;
    for (int round = 0; round < 6; ++round) {
        ItemsView view(db.get());
        view.resize(800, 400);
        view.initializeDocView();
        if (!showOnScreen(&view))
            return 6;
        DBViewModel* rows = view.dbView()->model();
        QTableView* table = view.dbView()->tableView();
        if (!QTest::qWaitFor([rows] { return !rows->isReading(); }, 60000))
            return 7;
        // A sort read on its thread, and pages warmed, as the close comes (sooner each round).
        table->sortByColumn(round % 2 ? COL_NAME : COL_REFERENCE, round % 3 ? Qt::AscendingOrder : Qt::DescendingOrder);
        QTest::qWait(round * 3);
        db->close();
        if (rows->rowCount() != 0 || rows->isReading() || rows->isWarming())
            return 8;
        Errorable error;
        if (!db->open(false, &error))
            return 9;
        view.dbView()->tableView()->sortByColumn(COL_NAME, Qt::AscendingOrder);
    }
    db->close();
    return 0;
}
TM_REGISTER_CHILD(closeWhileAListReads, closeWhileAListReads);

TM_REGISTER_TEST(TestListViews);
#include "tst_listviews.moc"

void TestListViews::sortKeyOrderIsTheCollation_data()
{
    QTest::addColumn<QString>("locale");
    const QStringList locales {"fr_FR", "sv_SE", "de_DE", "en_US"};
    for (const QString& locale : locales)
        QTest::newRow(qPrintable(locale)) << locale;
}

// Keys compared byte by byte order texts as the collation LOCALE does, equal texts equal:
// accents, case, numbers inside texts, punctuation, composed and decomposed letters, long texts.
void TestListViews::sortKeyOrderIsTheCollation()
{
    QFETCH(QString, locale);
    QCollator collator {QLocale(locale)};
    collator.setNumericMode(true);
    QStringList texts {"",        " ",       "a",         "A",        "á",          "a\u0301",    "Ä",
                       "ae",      "æ",       "Öl",        "Ost",      "zèbre",      "Zoo",        "Item 2",
                       "Item 10", "Item 02", "item 10",   "10",       "9",          "-1",         "1.5",
                       "1,5",     "O'Brien", "OBrien",    "a_b",      "a-b",        "ß",          "ss",
                       "Straße",  "Strasse", "日本",      "中文",     "😀",         "x\u0000y",   "ǅ",
                       "ﬁ",       "fi",      "İstanbul",  "istanbul", "\u00A0nbsp", "tab\there", "ÉCLAIR",
                       "éclair",  "Eclair"};
    texts << QString(300, QChar(0x00E9)) << QString(300, QChar(0x00E9)) + "a" << QString(299, QChar(0x00E9)) + "z";
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = 0; j < texts.size(); ++j) {
            const int byCollator = collator.compare(texts.at(i), texts.at(j));
            const QByteArray a = SortKeys::key(texts.at(i), QLocale(locale));
            const QByteArray b = SortKeys::key(texts.at(j), QLocale(locale));
            const int byKey = a < b ? -1 : (b < a ? 1 : 0);
            if ((byCollator > 0) - (byCollator < 0) != byKey)
                QFAIL(qPrintable(QString("'%1' against '%2': %3 by the collator, %4 by the keys")
                                     .arg(texts.at(i), texts.at(j))
                                     .arg(byCollator)
                                     .arg(byKey)));
        }
    }
}

// Every write keeps a text's key in step (a new row, a changed text, a text emptied); a project
// made before the keys gets them at its opening, its texts untouched; keys made in another
// collation are made again; a connection without the program's functions reads, checks and
// writes the file, and the rows it wrote, and only those, are keyed at the next opening.
void TestListViews::sortKeysFollowEveryWrite()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("older.db");
    ListModel model;
    const NetSqlTable* item = model.getNsTable("item");
    const NetSqlTable* localized = model.getNsTableLocalized("item");
    const QString itemTable = item->sqlName();
    const QString langTable = localized->sqlName();
    const QString id = item->syncId()->sqlNameWithTable();
    const QString reference = item->getField("reference")->sqlName();
    const QString referenceKey = SortKeys::keyColumn(item->getField("reference"));
    const QString name = localized->getField("loc_name")->sqlName();
    const QString nameKey = SortKeys::keyColumn(localized->getField("loc_name"));
    const QString note = item->getField("note")->sqlName();
    const QStringList names {"Item 10", "item 2", "Écharpe", "echarpe", "Zoo", "Öl"};
    QString textsBefore;
    const auto texts = [&](const QSqlDatabase& db) {
        QSqlQuery query(db);
        QString all;
        query.exec("SELECT " + id + ", " + reference + ", " + name + " FROM " + itemTable + " LEFT JOIN " + langTable
                   + " ON " + localized->foreignKeyOnTable("item")->sqlNameWithTable() + " = " + id + " ORDER BY 1");
        while (query.next())
            all += query.value(0).toString() + "|" + query.value(1).toString() + "|" + query.value(2).toString() + "\n";
        return all;
    };
    long long lang = -1;
    {
        // Made before the keys.
        ListModel older(false);
        std::unique_ptr<LocalSqlDatabase> db;
        QVERIFY(openModelDatabase(older, file, db));
        lang = addModelLang(older, db.get(), "fr-fr");
        QVERIFY(lang >= 0);
        int stock = 0;
        for (const QString& name : names) {
            Document doc(db.get(), DOC_LISTED_ITEM, lang);
            doc.setValue("loc_name", name);
            doc.setValue("reference", "R-" + name);
            doc.setValue("stock_enabled", stock % 2 == 0);
            QVERIFY(doc.saveAndMarkAsUpdated());
            NetSqlRecord stockRow(older.getNsTable("item_stock"), db.get());
            stockRow.setValue("fk_item_id", doc.sqlId());
            stockRow.setValue("stock_physical", stock += 7);
            QVERIFY(stockRow.saveAndMarkAsUpdated());
            for (int part = 0; part < stock % 3; ++part) {
                NetSqlRecord partRow(older.getNsTable("part"), db.get());
                partRow.setValue("fk_item_id", doc.sqlId());
                partRow.setValue("stock_physical", part + 1);
                QVERIFY(partRow.saveAndMarkAsUpdated());
            }
        }
        textsBefore = texts(db->database());
        db->close();
    }
    std::unique_ptr<LocalSqlDatabase> db;
    QVERIFY(openModelDatabase(model, file, db));
    QCOMPARE(texts(db->database()), textsBefore);
    // The project's one language: the names' and, as the default one, the other texts'.
    const QLocale locale = SortKeys::localeOfLanguage("fr-fr");
    // Every key is its text's, NULL for a NULL text.
    const auto keysInStep = [&]() {
        QSqlQuery query(db->database());
        if (!query.exec("SELECT " + name + ", " + nameKey + " FROM " + langTable + " UNION ALL SELECT " + reference
                        + ", " + referenceKey + " FROM " + itemTable + " UNION ALL SELECT ("
                        + QString(STOCK_TEXT).replace("%id%", id) + "), stock_text_sortkey FROM " + itemTable))
            return QString("read: ") + query.lastError().text();
        int rows = 0;
        while (query.next()) {
            ++rows;
            const QVariant text = query.value(0);
            const QVariant key = query.value(1);
            if (text.isNull() ? !key.isNull() : key.toByteArray() != SortKeys::key(text.toString(), locale))
                return QString("the key of '%1' is out of step").arg(text.toString());
        }
        // The kept numbers are those the list computes.
        if (!query.exec("SELECT " + id + " FROM " + itemTable + " WHERE " + STOCK_KEY + " IS NOT ("
                        + QString(STOCK_SORTED).replace("%id%", id) + ") OR " + PARTS_KEY + " IS NOT ("
                        + QString(COUNT_PARTS).replace("%id%", id) + ")"))
            return QString("read: ") + query.lastError().text();
        if (query.next())
            return QString("the numbers of item %1 are out of step").arg(query.value(0).toLongLong());
        return rows > 0 ? QString() : QString("no rows");
    };
    QCOMPARE(keysInStep(), QString());
    // A new row, a renamed one, a reference emptied, one removed: each action's own transaction.
    Document added(db.get(), DOC_LISTED_ITEM, lang);
    added.setValue("loc_name", "Abricot 3");
    added.setValue("reference", "NEW");
    QVERIFY(added.saveAndMarkAsUpdated());
    Document renamed(db.get(), DOC_LISTED_ITEM, lang);
    QVERIFY(renamed.load(added.sqlId()));
    renamed.setValue("loc_name", "Zèbre");
    renamed.setValue("reference", QVariant());
    QVERIFY(renamed.saveAndMarkAsUpdated());
    QCOMPARE(keysInStep(), QString());
    // The rows its computed text comes from: added, changed, moved to another item, removed.
    NetSqlRecord stockRow(model.getNsTable("item_stock"), db.get());
    stockRow.setValue("fk_item_id", added.sqlId());
    stockRow.setValue("stock_physical", 100);
    QVERIFY(stockRow.saveAndMarkAsUpdated());
    QCOMPARE(keysInStep(), QString());
    {
        QSqlQuery query(db->database());
        const QString stockTable = model.getNsTable("item_stock")->sqlName();
        QVERIFY(query.exec("UPDATE " + stockTable + " SET int_stock_physical = 9 WHERE sqlid_fk_item_id = "
                           + QString::number(added.sqlId())));
        QCOMPARE(keysInStep(), QString());
        QVERIFY(query.exec("UPDATE " + stockTable + " SET sqlid_fk_item_id = (SELECT MIN(" + id + ") FROM " + itemTable
                           + ") WHERE sqlid_fk_item_id = " + QString::number(added.sqlId())));
        QCOMPARE(keysInStep(), QString());
        QVERIFY(query.exec("DELETE FROM " + stockTable + " WHERE rowid = (SELECT MIN(rowid) FROM " + stockTable + ")"));
        QCOMPARE(keysInStep(), QString());
        // The parts the stock and the count come from: added, changed, moved, removed; the stock
        // managed or not.
        NetSqlRecord partRow(model.getNsTable("part"), db.get());
        partRow.setValue("fk_item_id", added.sqlId());
        partRow.setValue("stock_physical", 4);
        QVERIFY(partRow.saveAndMarkAsUpdated());
        QCOMPARE(keysInStep(), QString());
        const QString partTable = model.getNsTable("part")->sqlName();
        const QString partRowId = " WHERE rowid = " + QString::number(partRow.sqlId());
        QVERIFY(query.exec("UPDATE " + partTable + " SET int_stock_physical = 11" + partRowId));
        QCOMPARE(keysInStep(), QString());
        QVERIFY(query.exec("UPDATE " + itemTable + " SET bool_stock_enabled = NOT ifnull(bool_stock_enabled, 0)"));
        QCOMPARE(keysInStep(), QString());
        QVERIFY(query.exec("UPDATE " + partTable + " SET sqlid_fk_item_id = (SELECT MIN(" + id + ") FROM " + itemTable
                           + ")" + partRowId));
        QCOMPARE(keysInStep(), QString());
        QVERIFY(query.exec("DELETE FROM " + partTable + " WHERE rowid = (SELECT MIN(rowid) FROM " + partTable + ")"));
        QCOMPARE(keysInStep(), QString());
        QVERIFY(query.exec("SELECT COUNT(*) FROM " + itemTable + " WHERE " + PARTS_KEY + " > 0 AND " + STOCK_KEY
                           + " IS NOT NULL")
                && query.next());
        QVERIFY(query.value(0).toInt() > 0);
    }

    // Keys made in another collation (another locale, another ICU) are made again at the opening.
    {
        QSqlQuery query(db->database());
        QVERIFY(query.exec("UPDATE " + itemTable + " SET " + referenceKey + " = x'00', " + STOCK_KEY + " = -1"));
        QVERIFY(query.exec("UPDATE sort_keys SET collation = 'another'"));
    }
    const QString textsNow = texts(db->database());
    db->close();
    db.reset();
    QVERIFY(openModelDatabase(model, file, db));
    QCOMPARE(keysInStep(), QString());
    QCOMPARE(texts(db->database()), textsNow);

    // The list sorted by name reads its ids in the keys' order, which is the language's collation's.
    const auto sortedByKey = [&]() {
        QSqlQuery query(db->database());
        QStringList byKey, byCollation;
        query.exec("SELECT " + name + " FROM " + langTable + " ORDER BY " + nameKey + ", rowid");
        while (query.next())
            byKey << query.value(0).toString();
        byCollation = byKey;
        QCollator collator(locale);
        collator.setNumericMode(true);
        std::stable_sort(byCollation.begin(), byCollation.end(),
                         [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        return byKey == byCollation ? QString() : byKey.join(", ");
    };
    QCOMPARE(sortedByKey(), QString());
    db->close();

    // Another tool, without this program's functions: reads, checks, and writes the keyed texts
    // (a reference changed, an item added with its name, a stock behind a computed text); the
    // program keys the rows it wrote at the next opening, and only them.
    QByteArray untouchedKey;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherTool");
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec("PRAGMA integrity_check") && query.next());
        QCOMPARE(query.value(0).toString(), QString("ok"));
        QVERIFY(query.exec("UPDATE " + itemTable + " SET " + note + " = 'seen'"));
        QVERIFY2(query.exec("UPDATE " + itemTable + " SET " + reference + " = 'R-0' WHERE " + id + " = (SELECT MIN(" + id
                            + ") FROM " + itemTable + ")"),
                 qPrintable(query.lastError().text()));
        QVERIFY2(query.exec("INSERT INTO " + itemTable + " (" + reference + ") VALUES ('R-œuf')"),
                 qPrintable(query.lastError().text()));
        QVERIFY2(query.exec("INSERT INTO " + langTable + " (" + localized->foreignKeyOnTable("item")->sqlName() + ", "
                            + localized->foreignKeyOnTable(TableLang::TABLE_NAME)->sqlName() + ", " + name
                            + ") VALUES (last_insert_rowid(), " + QString::number(lang) + ", 'œuf')"),
                 qPrintable(query.lastError().text()));
        QVERIFY2(query.exec("UPDATE item_stock SET int_stock_physical = 55 WHERE rowid = (SELECT MAX(rowid) FROM item_stock)"),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.exec("SELECT COUNT(*) FROM " + QLatin1String(SortKeys::TO_MAKE_TABLE)) && query.next());
        // Its own text's key for the new item too (its stock's text, NULL).
        QCOMPARE(query.value(0).toInt(), 5);
        // A key no write touched, made wrong here: a key made again would mend it.
        QVERIFY(query.exec("UPDATE " + itemTable + " SET " + referenceKey + " = x'01' WHERE " + id + " = (SELECT MAX(" + id
                           + ") FROM " + itemTable + " WHERE " + reference + " <> 'R-œuf')"));
        query = QSqlQuery();
        other.close();
    }
    QSqlDatabase::removeDatabase("otherTool");
    QVERIFY(openModelDatabase(model, file, db));
    QCOMPARE(modelScalar(db.get(), "SELECT COUNT(*) FROM " + QLatin1String(SortKeys::TO_MAKE_TABLE)).toInt(), 0);
    QCOMPARE(modelScalar(db.get(), "SELECT COUNT(*) FROM " + itemTable + " WHERE " + referenceKey + " = x'01'").toInt(), 1);
    {
        const QString wrong = modelScalar(db.get(), "SELECT " + reference + " FROM " + itemTable + " WHERE " + referenceKey
                                                        + " = x'01'")
                                  .toString();
        QSqlQuery query(db->database());
        query.prepare("UPDATE " + itemTable + " SET " + referenceKey + " = ? WHERE " + referenceKey + " = x'01'");
        query.addBindValue(SortKeys::key(wrong, locale));
        QVERIFY(query.exec());
    }
    QCOMPARE(keysInStep(), QString());
    QCOMPARE(sortedByKey(), QString());
    db->close();

    // A file whose triggers call the function of an earlier version (as that version left it):
    // another tool can't add an item; the opening makes the triggers and every key of their
    // column again, and then it can.
    const QString insertTrigger = itemTable + "_" + referenceKey + "_insert";
    const auto otherTool = [&](const QStringList& statements) {
        QString failed;
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "otherTool");
            other.setDatabaseName(file);
            QSqlQuery query(other.open() ? other : QSqlDatabase());
            for (const QString& sql : statements) {
                if (failed.isEmpty() && !query.exec(sql))
                    failed = query.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase("otherTool");
        return failed;
    };
    QCOMPARE(otherTool({"DROP TRIGGER \"" + insertTrigger + "\"",
                        "CREATE TRIGGER \"" + insertTrigger + "\" AFTER INSERT ON \"" + itemTable + "\" BEGIN UPDATE \""
                            + itemTable + "\" SET \"" + referenceKey + "\" = LOCALE_KEY(NEW.\"" + reference
                            + "\") WHERE rowid = NEW.rowid; END",
                        "UPDATE " + itemTable + " SET " + referenceKey + " = x'01'"}),
             QString());
    QVERIFY(otherTool({"INSERT INTO " + itemTable + " (" + reference + ") VALUES ('R-old')"}).contains("LOCALE_KEY"));
    QVERIFY(openModelDatabase(model, file, db));
    QVERIFY(!modelScalar(db.get(), "SELECT sql FROM sqlite_master WHERE name = '" + insertTrigger + "'").toString().contains("LOCALE_KEY"));
    QCOMPARE(keysInStep(), QString());
    db->close();
    QCOMPARE(otherTool({"INSERT INTO " + itemTable + " (" + reference + ") VALUES ('R-new')"}), QString());
    QVERIFY(openModelDatabase(model, file, db));
    QCOMPARE(keysInStep(), QString());

    // Written by another program while the project is open: keyed meanwhile, without an opening.
    QCOMPARE(otherTool({"UPDATE " + langTable + " SET " + name + " = 'Œillet' WHERE rowid = (SELECT MIN(rowid) FROM "
                            + langTable + ")",
                        "INSERT INTO " + itemTable + " (" + reference + ") VALUES ('R-meanwhile')"}),
             QString());
    QTRY_COMPARE_WITH_TIMEOUT(modelScalar(db.get(), "SELECT COUNT(*) FROM " + QLatin1String(SortKeys::TO_MAKE_TABLE)).toInt(),
                              0, 60000);
    QCOMPARE(keysInStep(), QString());
    QCOMPARE(sortedByKey(), QString());
    db->close();
}

// The same project opened on desktops of other languages (LANG=C, fr_FR, and back): no key is made
// again, and the list sorts the French names as French does in each (é with e, œ as oe).
void TestListViews::keysStayUnderAnotherDesktopLocale()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("desktops.db");
    const QStringList french {"abricot", "echarpe", "Écharpe", "Eclair", "éclat", "Oeil", "œuf", "Ours", "Zoo"};
    {
        ListModel model;
        std::unique_ptr<LocalSqlDatabase> db;
        QVERIFY(openModelDatabase(model, file, db));
        const long long lang = addModelLang(model, db.get(), "fr-fr");
        QVERIFY(lang >= 0);
        QStringList stored = french;
        std::sort(stored.begin(), stored.end());
        for (const QString& name : stored) {
            Document doc(db.get(), DOC_LISTED_ITEM, lang);
            doc.setValue("loc_name", name);
            doc.setValue("reference", "R-" + name);
            QVERIFY(doc.saveAndMarkAsUpdated());
        }
        // A key made wrong here: made again, it would be mended.
        QVERIFY(modelExec(db.get(), "UPDATE item SET vc_32_reference_sortkey = x'01' WHERE vc_32_reference = 'R-Zoo'"));
        db->close();
    }
    for (const QString& lang : {QString("C"), QString("fr_FR.UTF-8"), QString("C")}) {
        QProcess child;
        QVERIFY(runChild(child, "listNamesUnderTheDesktopLocale",
                         {{"LC_ALL", ""}, {"LC_COLLATE", ""}, {"LANGUAGE", ""}, {"LANG", lang}, {"TM_SORT_FILE", file}},
                         QProcess::ForwardedErrorChannel));
        QCOMPARE(child.exitCode(), 0);
        QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.takeFirst(), "locale " + QString(lang == "C" ? "C" : "fr_FR"));
        QCOMPARE(lines.takeFirst(), QString("keys to make 0"));
        QCOMPARE(lines, french);
    }
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "desktops");
    other.setDatabaseName(file);
    QVERIFY(other.open());
    {
        QSqlQuery query(other);
        QVERIFY(query.exec("SELECT hex(vc_32_reference_sortkey) FROM item WHERE vc_32_reference = 'R-Zoo'") && query.next());
        QCOMPARE(query.value(0).toString(), QString("01"));
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("desktops");
}
