// The orders and customers lists on a real project: their columns (totals in double
// precision, statuses in their colours, the customer's name, the address columns), the
// keyword search through the addresses with hostile texts, the advanced search by date,
// status and payment type (values bound, never pasted), and the removal question.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "FreshShop.h"
#include "ListPaging.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ShopOrders.h"
#include "TestMain.h"

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchDialogCustomers.h"
#include "AdvancedSearchDialogOrders.h"
#include "AdvancedSearchPropertiesCustomers.h"
#include "AdvancedSearchPropertiesOrders.h"
#include "CommonMessages.h"
#include "CurrencyUtils.h"
#include "DateEdit.h"
#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewModel.h"
#include "DBViewOrders.h"
#include "DocumentDef.h"
#include "DocumentOrdersRequester.h"
#include "EditionAddressDialog.h"
#include "FrameEditionClientsCommandes.h"
#include "ModelViewIndexDef.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "WidgetEditionCustomer.h"
#include "WidgetEditionOrder.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QCollator>
#include <QHeaderView>
#include <QComboBox>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The identifiers (or e-mails for customers) of the rows a view lists, sorted.
QStringList listedTexts(NexaDBView* view, const QString& field)
{
    // A read may still be running when a test asks for the texts, so it is awaited before the
    // total is used. The result is dropped here: a read that does not end shows up as wrong texts
    // in the caller's comparison.
    DBViewModel* rows = view->dbView()->model();
    listReadDone(rows);
    // Rows arrive a page at a time and the loop below sees just the fetched ones, so asking for
    // the last row brings in all those before it. An empty list would ask for row -1, hence the
    // test.
    if (rows->totalRowCount() > 0)
        rows->ensureRowFetched(rows->totalRowCount() - 1);
    QStringList texts;
    for (int row = 0; row < rows->fetchedRowCount(); ++row)
        texts << rows->rowValue(row, field).toString();
    // Sorted by QString's plain comparison, not in the list's own order: expected lists must be
    // written that way, capitals before small letters, as in "B-2", "dup-4". Duplicates are kept,
    // so a document listed twice fails the comparison.
    texts.sort();
    return texts;
}

// The row of a view whose field holds `value` (-1 when none).
int rowOf(NexaDBView* view, const QString& field, const QString& value)
{
    DBViewModel* rows = view->dbView()->model();
    listReadDone(rows);
    // The wanted row may lie beyond the first page, so all pages are fetched before the walk
    // below.
    if (rows->totalRowCount() > 0)
        rows->ensureRowFetched(rows->totalRowCount() - 1);
    // The first row that matches wins; the index returned is the model's row under the list's
    // present sort and is stale after a reload or another sort.
    for (int row = 0; row < rows->fetchedRowCount(); ++row) {
        if (rows->rowValue(row, field).toString() == value)
            return row;
    }
    return -1;
}

// The same texts, of the documents of `type` that the list's test of one row against its
// search finds (what walks the list's order for a search's first page), sorted.
QStringList foundRowByRow(NexaDBView* view, DocumentID::TypeDocument type, const QString& field)
{
    DocumentFilteringRequester* requester = view->dbView()->requester();
    const DocumentDef* def = requester ? requester->documentDef(type) : nullptr;
    // Failures come back as a list of one telling text. No expected list holds it, so the caller's
    // QCOMPARE fails and prints the reason.
    if (!def)
        return {QStringLiteral("no definition")};
    const NetSqlTable* main = def->mainTable();
    // The pair holds an SQL condition and the values for its placeholders, for the search the list
    // has at this moment. Call this before the search text is cleared.
    const QPair<QString, QVariantList> test = requester->matchTest(def, main->syncId()->sqlNameWithTable());
    if (test.first.isEmpty())
        return {QStringLiteral("no test")};
    QSqlQuery query(db()->database());
    // The main table is the sole one in FROM, so the condition has to reach the addresses and the
    // customer by itself, and it cannot multiply the rows.
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(main->getField(field)->sqlNameWithTable(), main->sqlName(), test.first));
    // The placeholders are filled by position, so the values are added in the order matchTest gave
    // them.
    for (const QVariant& value : test.second)
        query.addBindValue(value);
    if (!query.exec())
        return {query.lastError().text()};
    QStringList texts;
    while (query.next())
        texts << query.value(0).toString();
    texts.sort();
    return texts;
}

// Counts the whole table, whatever a list filters, so a test can tell "not listed" from "removed".
// Gives -1 when the query fails. A table name cannot be bound, so it is joined to the text: pass
// names written in the code.
int tableRows(const QString& table)
{
    QSqlQuery query(db()->database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// One project and one pair of lists serve all the tests. Qt Test runs the slots in the order
// declared here, and the order matters: customerColumns expects Ann without an address, then
// customersSortByAddress gives her three that stay. A new test should take away its own orders,
// searches and filters, because the data rows name the exact orders found.
class TestOrdersLists : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row of each test, so a failure here is reported under the
    // row just run.
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();

    void orderColumns_data();
    void orderColumns();
    void paymentSortsByItsWords_data();
    void paymentSortsByItsWords();
    void paymentSortReadsEachCodeByItsIndex();
    void creationDates_data();
    void creationDates();
    void customerColumns_data();
    void customerColumns();
    void customersSortByAddress();
    void keywordSearch_data();
    void keywordSearch();
    void customersKeywordSearch();
    void advancedSearch_data();
    void advancedSearch();
    void choiceValueIsBound();
    void searchDialogs();
    void removalQuestion_data();
    void removalQuestion();
    void removalTakesTheOrdersAsked();
    void quickSearchByCustomerName();
    void typedDatesTakeWholeDays();
    void refusedRemovalRemovesNothing();

private:
    // The folder is deleted with the test object, after cleanupTestCase has closed the project.
    QTemporaryDir mDir;
    // Kept as a member because an installed translator must stay alive as long as it is in use.
    QTranslator mEnglish;
    // The parent of both lists, which cleanupTestCase still deletes by hand to have them gone
    // before the project closes.
    QWidget mWindow;
    DBViewOrders* mOrders = nullptr;
    DBViewCustomers* mCustomers = nullptr;
    // Row ids by order identifier, as saved by initTestCase, plus the customer "ann". An unknown
    // key reads as 0.
    QMap<QString, long long> mIds;
};

// Saves the documents that the expected lists of nearly all tests are written from: changing an
// identifier, a time or an address here changes what the searches below must find.
void TestOrdersLists::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    // Installed before the lists are built and before the _data functions run, since both ask for
    // translated words. The tests then compare with English texts such as "Bank transfer".
    QCoreApplication::installTranslator(&mEnglish);
    const long long ann = saveCustomer(QStringLiteral("Ann Martin"), QStringLiteral("ann@example.com"));
    const long long bob = saveCustomer(QStringLiteral("Bob O'Hara"), QStringLiteral("bob@example.com"));
    const long long cy = saveCustomer(QStringLiteral("Cy"), QStringLiteral("cy@example.com"));
    QVERIFY(ann > 0 && bob > 0 && cy > 0);
    mIds.insert(QStringLiteral("ann"), ann);
    // Bob's two addresses share their city and differ by street and zip code, so a column showing
    // the wrong type is noticed, while a search for the city matches both and must still list him
    // once.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, bob, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_STREET1, "Impasse des Lilas"},
                         {TablePostalAddress::F_CITY, "Lyon"},
                         {TablePostalAddress::F_ZIPCODE, "69001"}}) > 0);
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, bob, TablePostalAddress::TYPE_ADRESS_BILLING,
                        {{TablePostalAddress::F_STREET1, "Rue du Bilan"},
                         {TablePostalAddress::F_CITY, "Lyon"},
                         {TablePostalAddress::F_ZIPCODE, "69002"}}) > 0);
    // No zip code, no billing address.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, cy, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_STREET1, "3 Lane"}, {TablePostalAddress::F_CITY, "Leeds"}}) > 0);

    // Saves an order under its identifier, records its id in mIds for the addresses and tests that
    // follow, then sets its creation time in a second step, which needs the id.
    const auto order = [&](const QString& identifier, long long customer, const QMap<QString, QVariant>& values,
                           const QDateTime& created) {
        QMap<QString, QVariant> all = values;
        all.insert(TableOrder::F_ORDER_IDENTIFIER, identifier);
        const long long id = saveOrder(customer, all);
        mIds.insert(identifier, id);
        return id > 0 && setCreationTime(TableOrder::TABLE_NAME, id, created);
    };
    // Four orders sit around this day: dup-4 one second before it, A-1 at its first moment, B-2 in
    // its last second and C-3 at the next midnight. A bound that is off by one second changes what
    // advancedSearch finds.
    const QDate day(2024, 3, 5);
    QVERIFY(order("A-1", ann,
                  {{TableOrder::F_TOTAL_PAID, 100000001.0}, {TableOrder::F_CURRENCY, "EUR"},
                   {TableOrder::F_STATUT_ORDER, TableOrder::PAYMENT_SUCCESS}, {TableOrder::F_TYPE_PAYMENT, "check"},
                   {TableOrder::F_EMAIL, "ann@example.com"}},
                  QDateTime(day, QTime(0, 0))));
    QVERIFY(order("B-2", bob,
                  {{TableOrder::F_TOTAL_PAID, 12.5}, {TableOrder::F_CURRENCY, "USD"},
                   {TableOrder::F_STATUT_ORDER, TableOrder::SHIPPED}, {TableOrder::F_TYPE_PAYMENT, "wire"},
                   {TableOrder::F_EMAIL, "bob@example.com"}},
                  QDateTime(day, QTime(23, 59, 59))));
    // Customer -1 makes an order that belongs to nobody, so its name cell has nothing to show.
    QVERIFY(order("C-3", -1,
                  {{TableOrder::F_TOTAL_PAID, 0.3}, {TableOrder::F_CURRENCY, "EUR"},
                   {TableOrder::F_STATUT_ORDER, TableOrder::PAYMENT_ERROR},
                   {TableOrder::F_TYPE_PAYMENT, "paymentwhendelivery"}},
                  QDateTime(day.addDays(1), QTime(0, 0))));
    // No total and no currency are given, which orderColumns expects as empty cells.
    QVERIFY(order("dup-4", cy, {{TableOrder::F_STATUT_ORDER, TableOrder::DELIVERED}, {TableOrder::F_TYPE_PAYMENT, "wire"}},
                  QDateTime(day.addDays(-1), QTime(23, 59, 59))));
    // The identifier is made of full-text search operators, a star and double quotes, so a search
    // can show whether such signs are read as text. The order has no payment type either, which
    // gives the payment sort an empty cell.
    QVERIFY(order("X OR Y* NEAR(\"z\")", -1, {{TableOrder::F_STATUT_ORDER, TableOrder::CANCELED}},
                  QDateTime(day.addDays(10), QTime(12, 0))));

    // The order must have been saved first, as its id is read from mIds.
    const auto orderAddress = [&](const QString& identifier, int type, const QMap<QString, QVariant>& values) {
        return saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, mIds.value(identifier), type, values) > 0;
    };
    // The apostrophe in this street is what makes the search for a lone quote find A-1.
    QVERIFY(orderAddress("A-1", TablePostalAddress::TYPE_ADRESS_DELIVERY,
                         {{TablePostalAddress::F_STREET1, "5 Quai d'Orsay"}, {TablePostalAddress::F_CITY, "Paris"}}));
    // The sharp s and the o with its umlaut serve the searches typed in other letters ("STRASSE
    // 1", "koln").
    QVERIFY(orderAddress("A-1", TablePostalAddress::TYPE_ADRESS_BILLING,
                         {{TablePostalAddress::F_STREET1, "Hohe Straße 1"}, {TablePostalAddress::F_CITY, "Köln"}}));
    QVERIFY(orderAddress("B-2", TablePostalAddress::TYPE_ADRESS_DELIVERY, {{TablePostalAddress::F_CITY, "Lyon"}}));
    // Holds the two LIKE wildcards, percent and underscore, and a quote in the name. The name
    // differs from the order's empty customer name, so orderColumns can tell which of the two the
    // list shows.
    QVERIFY(orderAddress("C-3", TablePostalAddress::TYPE_ADRESS_DELIVERY,
                         {{TablePostalAddress::F_FULLNAME, "Zoe O'Neil"},
                          {TablePostalAddress::F_STREET1, "100% cotton_lane"}}));
    // The order and both its addresses match "dup": listed once.
    QVERIFY(orderAddress("dup-4", TablePostalAddress::TYPE_ADRESS_DELIVERY, {{TablePostalAddress::F_STREET1, "dup street"}}));
    QVERIFY(orderAddress("dup-4", TablePostalAddress::TYPE_ADRESS_BILLING, {{TablePostalAddress::F_CITY, "dupville"}}));

    auto* layout = new QVBoxLayout(&mWindow);
    mOrders = new DBViewOrders(&mWindow);
    mCustomers = new DBViewCustomers(&mWindow);
    layout->addWidget(mOrders);
    layout->addWidget(mCustomers);
    mOrders->initializeDocView();
    mCustomers->initializeDocView();
    // The tester follows the model through the whole run and checks its signals and indexes at
    // each change. In the QtTest mode a broken model rule is reported as a failure of the test
    // then running.
    new QAbstractItemModelTester(mOrders->dbView()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 &mWindow);
    mWindow.show();
    // The tests click and type in this window, which needs it on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&mWindow));
}

void TestOrdersLists::cleanupTestCase()
{
    mWindow.hide();
    // The lists read from the project's database, so they go before closeProject.
    delete mOrders;
    delete mCustomers;
    QCoreApplication::removeTranslator(&mEnglish);
    ProjectShop::instance()->closeProject();
}

void TestOrdersLists::orderColumns_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("cells"); // payment, status, full name, total, currency
    QTest::addColumn<int>("status");
    // One hundred million and one: a single-precision read would show one hundred million.
    QTest::newRow("double-precision total") << "A-1"
                                            << QStringList{TableOrder::orderTypePaymentTranlation("check"),
                                                           TableOrder::orderStatusTranlation(TableOrder::PAYMENT_SUCCESS),
                                                           "Ann Martin", "100000001.00", "EUR"}
                                            << int(TableOrder::PAYMENT_SUCCESS);
    // The amount 12.5 must be written with two decimals.
    QTest::newRow("other currency, quote in name") << "B-2"
                                                   << QStringList{TableOrder::orderTypePaymentTranlation("wire"),
                                                                  TableOrder::orderStatusTranlation(TableOrder::SHIPPED),
                                                                  "Bob O'Hara", "12.50", "USD"}
                                                   << int(TableOrder::SHIPPED);
    // The delivery address of C-3 holds a full name, "Zoe O'Neil", and yet the cell must be empty:
    // the column shows the customer's name, not the one on the address.
    QTest::newRow("no customer") << "C-3"
                                 << QStringList{TableOrder::orderTypePaymentTranlation("paymentwhendelivery"),
                                                TableOrder::orderStatusTranlation(TableOrder::PAYMENT_ERROR), "",
                                                "0.30", "EUR"}
                                 << int(TableOrder::PAYMENT_ERROR);
    // A missing total shows as an empty cell, not as "0.00".
    QTest::newRow("no total") << "dup-4"
                              << QStringList{TableOrder::orderTypePaymentTranlation("wire"),
                                             TableOrder::orderStatusTranlation(TableOrder::DELIVERED), "Cy", "", ""}
                              << int(TableOrder::DELIVERED);
}

void TestOrdersLists::orderColumns()
{
    QFETCH(QString, identifier);
    QFETCH(QStringList, cells);
    QFETCH(int, status);
    // An earlier search would hide the order looked for, so the whole list is asked for first.
    mOrders->setSearchText(QString());
    DBViewModel* rows = mOrders->dbView()->model();
    QCOMPARE(rows->columnCount(), 8);
    const NetSqlTable* orders = db()->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    // In the order of the columns. The labels are taken from the edition forms and the table's
    // definition, so the list must use the same words as they do.
    const QStringList headers = {orders->labelField(NetSqlTable::RESERVED_TIME_CREATION),
                                 WidgetEditionOrder::label_OrderTypePayment(),
                                 WidgetEditionOrder::label_OrderStatut(),
                                 WidgetEditionOrder::label_OrderIdentifier(),
                                 EditionAddressDialog::label_Fullname(),
                                 WidgetEditionCustomer::label_EmailCustomer(),
                                 WidgetEditionOrder::label_OrderTotalAmount(),
                                 orders->labelField(TableOrder::F_CURRENCY)};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(rows->headerData(column, Qt::Horizontal).toString(), headers.at(column));

    const int row = rowOf(mOrders, TableOrder::F_ORDER_IDENTIFIER, identifier);
    QVERIFY(row >= 0);
    const auto cell = [&](int column, int role = Qt::DisplayRole) { return rows->data(rows->index(row, column), role); };
    // The cells are columns 1, 2, 4, 6 and 7; column 3 is compared below and the date of column 0
    // has its own test, creationDates. The outer parentheses keep the QCOMPARE macro from
    // splitting the list at its commas.
    QCOMPARE((QStringList{cell(1).toString(), cell(2).toString(), cell(4).toString(), cell(6).toString(),
                          cell(7).toString()}),
             cells);
    QCOMPARE(cell(2, Qt::ForegroundRole).value<QColor>(), TableOrder::orderStatusColor(TableOrder::OrderStatus(status)));
    QCOMPARE(cell(3).toString(), identifier);
}

void TestOrdersLists::paymentSortsByItsWords_data()
{
    QTest::addColumn<int>("column");
    // Tells the test how to order the expected cells: by amount when true, as words when false.
    QTest::addColumn<bool>("numbers");
    QTest::addRow("payment") << 1 << false;
    QTest::addRow("total amount") << 6 << true;
}

// The payment column sorts by the words it shows, in the user's locale, not by the payment's
// code ("check" < "paymentwhendelivery" < "wire" read Cheque, Payment on delivery, Bank transfer);
// the total amount by the amount each order shows.
void TestOrdersLists::paymentSortsByItsWords()
{
    // Clicks the header into each order in turn, reads the cells as shown, sorts a copy of them by
    // the rule expected and compares the two. The expected order thus comes from the cells
    // themselves, not from a fixed list.
    QFETCH(int, column);
    QFETCH(bool, numbers);
    mOrders->setSearchText(QString());
    QTableView* table = mOrders->dbView()->tableView();
    DBViewModel* rows = mOrders->dbView()->model();
    QHeaderView* header = table->horizontalHeader();
    // Scrolled to, as the merchant does with the list's bar.
    table->scrollTo(rows->index(0, column));
    // Worked out after the scroll, which moves the sections. The middle of the section is used
    // because near its edges a press would start a resize instead of a sort.
    const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Two clicks are enough from any state: the first brings the sort to this column if it was
        // elsewhere, the second turns it round. No click is made when the indicator already fits,
        // as one would undo it.
        for (int click = 0; click < 2 && (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != order);
             ++click)
            QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section));
        QCOMPARE(header->sortIndicatorOrder(), order);
        // The sort starts a read that may end later, so the cells are not looked at before it is
        // done.
        TM_TRY_VERIFY(!rows->isReading());
        QStringList shown;
        for (int row = 0; row < rows->rowCount(); ++row)
            shown << rows->data(rows->index(row, column)).toString();
        // Without this check a column that showed the raw codes, sorted by code, would pass the
        // comparison below.
        QVERIFY(numbers || (shown.contains(QStringLiteral("Bank transfer")) && shown.contains(QStringLiteral("Cheque"))));
        QStringList sorted = shown;
        QCollator collator;
        // Digits inside a text compare by value, so "9" comes before "10".
        collator.setNumericMode(true);
        // Two amounts compare as numbers: 12.50 comes before 100000001.00, which as plain text
        // would come first. When one of the two is empty the collator decides and puts the empty
        // one first.
        const auto before = [&](const QString& a, const QString& b) {
            if (numbers && !a.isEmpty() && !b.isEmpty())
                return a.toDouble() < b.toDouble();
            return collator.compare(a, b) < 0;
        };
        // Texts the collator finds equal keep the order shown, so nothing is asked of their order.
        // Descending swaps the arguments rather than reversing the result, which would turn the
        // equal ones round too.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
            return order == Qt::AscendingOrder ? before(a, b) : before(b, a);
        });
        QCOMPARE(shown, sorted);
    }
}

// Sorted by payment, the orders of each code are read by the codes' index, a page at a time
// (no read of every id), the codes in the order of their words (no code, an unknown code shown
// as it is): every order once, as one statement sorting them all orders them.
void TestOrdersLists::paymentSortReadsEachCodeByItsIndex()
{
    // Adds enough orders to need several pages, then checks both that a sort reads one page alone
    // and that the pages put end to end give the order of a single SQL statement.
    const NetSqlTable* orders = db()->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    const QString code = orders->getField(TableOrder::F_TYPE_PAYMENT)->sqlName();
    const QString identifier = orders->getField(TableOrder::F_ORDER_IDENTIFIER)->sqlName();
    QSqlQuery query(db()->database());
    // Numbers 1 to 340 modulo 5 give 68 orders for each of the three known codes, for no code and
    // for an unknown code: row 340 gets 'check', row 338 gets NULL. QString::arg has no escape for
    // a percent sign, so the doubled one is made single first; followed by a space, it is no
    // marker for arg.
    QVERIFY2(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 340) "
                                       "INSERT INTO %1 (%2, %3) SELECT CASE i %% 5 WHEN 0 THEN 'check' WHEN 1 THEN 'wire' "
                                       "WHEN 2 THEN 'paymentwhendelivery' WHEN 3 THEN NULL ELSE 'zz-own-code' END, "
                                       "'PAGED-' || i FROM n")
                             .replace(QStringLiteral("%%"), QStringLiteral("%"))
                             .arg(orders->sqlName(), code, identifier)),
             qPrintable(query.lastError().text()));
    // Runs on every way out, a failed check included, so the extra orders do not reach the tests
    // that follow. The reload makes the list drop them as well.
    const auto removeThem = qScopeGuard([&] {
        QSqlQuery(db()->database()).exec(QStringLiteral("DELETE FROM %1 WHERE %2 LIKE 'PAGED-%'").arg(orders->sqlName(), identifier));
        mOrders->reload();
    });
    mOrders->setSearchText(QString());
    // The rows were written straight into the table, so the list has to be told to read again.
    mOrders->reload();
    DBViewModel* rows = mOrders->dbView()->model();
    QVERIFY(listReadDone(rows));
    // The SQL expression that column 1 sorts by. Using it in the statement below makes SQLite
    // itself give the expected order.
    const QString key = rows->modelViewIndexDef()->columns().at(1)->fieldDefs().first()->fieldRefs().first().sortKey();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const QString direction = order == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        QList<long long> expected;
        // Scores of orders share a key, so the id settles the ties, in the same direction as the
        // key. Without it SQLite could return equal rows in any order and the comparison would
        // mean nothing.
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3%4, %1%4")
                               .arg(orders->syncId()->sqlNameWithTable(), orders->sqlName(), key, direction)));
        while (query.next())
            expected << query.value(0).toLongLong();
        rows->sort(1, order);
        // Called directly, sort() has read its first page by the time it returns, so there is no
        // wait here.
        QVERIFY(!rows->isReading());
        QCOMPARE(rows->fetchedRowCount(), DBViewModel::PAGE_SIZE);
        // This is the proof that the list did not read all the ids in order to sort them: one page
        // is there and the rest is still unknown.
        QVERIFY(!rows->isAllIdsRead());
        // Going to the last row makes the model read the pages left, across the limits between one
        // code and the next.
        QVERIFY(rows->ensureRowFetched(rows->totalRowCount() - 1));
        QList<long long> listed;
        for (int row = 0; row < rows->rowCount(); ++row)
            listed << rows->documentId(row).sqlId();
        // Comparing the whole sequence catches an order lost, repeated or misplaced where two
        // pages or two codes meet.
        QCOMPARE(listed, expected);
    }
}

void TestOrdersLists::creationDates_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("created"); // in UTC
    // In Paris: summer time begins at 01:00 UTC on 2024-03-31 and ends at 01:00 UTC on 2024-10-27.
    QTest::newRow("winter, milliseconds") << "en_US" << QDateTime(QDate(2024, 1, 15), QTime(8, 30, 0, 250), Qt::UTC);
    // 00:59:59.999 UTC is 01:59:59.999 in Paris, still one hour ahead.
    QTest::newRow("last moment of winter time") << "de_DE" << QDateTime(QDate(2024, 3, 31), QTime(0, 59, 59, 999), Qt::UTC);
    // One millisecond later the clock there reads 03:00, two hours ahead: the times from 02:00 to
    // 02:59 do not exist that day.
    QTest::newRow("first moment of summer time") << "de_DE" << QDateTime(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC);
    // 00:30 UTC is 02:30 in summer time. The next row, 01:30 UTC, is 02:30 again in winter time,
    // so both must show the same text.
    QTest::newRow("the repeated hour, first") << "fr_FR" << QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC);
    QTest::newRow("the repeated hour, again") << "fr_FR" << QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC);
    // 23:30 UTC is 00:30 on 1 January 2025 in Paris: day, month and year all change.
    QTest::newRow("the day changes in local time") << "en_GB" << QDateTime(QDate(2024, 12, 31), QTime(23, 30), Qt::UTC);
    // The time counted from 1970 is negative here.
    QTest::newRow("before 1970") << "en_US" << QDateTime(QDate(1969, 7, 20), QTime(20, 17), Qt::UTC);
    // Seconds since 1970 no longer fit a signed 32-bit number after January 2038.
    QTest::newRow("after 2037") << "en_US" << QDateTime(QDate(2040, 7, 1), QTime(12, 0), Qt::UTC);
}

void TestOrdersLists::creationDates()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, created);
    // The zone and the locale belong to the whole process. They are saved here and put back before
    // the first QVERIFY, because a failed check leaves the function at once and would pass them on
    // to the later tests.
    const QByteArray formerZone = qgetenv("TZ");
    const QLocale formerLocale;
    const long long id = mIds.value(QStringLiteral("C-3"));
    // The creation time initTestCase gave to C-3. The two must agree, as advancedSearch expects
    // the order at that midnight.
    const QDateTime formerTime(QDate(2024, 3, 6), QTime(0, 0));
    qputenv("TZ", "Europe/Paris");
    QLocale::setDefault(QLocale(locale));
    // The list shows the creation time as Qt writes the local time in the short format.
    const QString expected = QLocale().toString(created.toLocalTime(), QLocale::ShortFormat);
    // The result is kept and checked at the end, once the zone and the locale are back.
    const bool saved = setCreationTime(TableOrder::TABLE_NAME, id, created);
    mOrders->setSearchText(QString());
    mOrders->reload();
    DBViewModel* rows = mOrders->dbView()->model();
    const int row = rowOf(mOrders, TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("C-3"));
    // The cell has to be read while the test's zone and locale are in force, as the expected text
    // was. A row not found gives an empty text here and fails the check on the row below.
    const QString shown = row >= 0 ? rows->data(rows->index(row, 0)).toString() : QString();
    QLocale::setDefault(formerLocale);
    // A null array means that TZ was not set, which is not the same as set to an empty text, so
    // the variable is removed in that case.
    if (formerZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", formerZone);
    // The first check that may end the test: by now the global settings are restored.
    QVERIFY(setCreationTime(TableOrder::TABLE_NAME, id, formerTime));
    mOrders->reload();
    QVERIFY(saved);
    QVERIFY(row >= 0);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shown, expected);
}

void TestOrdersLists::customerColumns_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("delivery");
    QTest::addColumn<QString>("billing");
    // The address cell joins street, city and zip code in this order, with the delivery address in
    // column 3 and the billing one in column 4.
    QTest::newRow("both addresses") << "bob@example.com" << "Impasse des Lilas Lyon 69001" << "Rue du Bilan Lyon 69002";
    QTest::newRow("no billing, no zip code") << "cy@example.com" << "3 Lane Leeds" << "";
    // Holds as long as this test runs before customersSortByAddress, which gives Ann addresses.
    QTest::newRow("no address") << "ann@example.com" << "" << "";
}

void TestOrdersLists::customerColumns()
{
    QFETCH(QString, email);
    QFETCH(QString, delivery);
    QFETCH(QString, billing);
    DBViewModel* rows = mCustomers->dbView()->model();
    QCOMPARE(rows->columnCount(), 5);
    QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), WidgetEditionCustomer::label_EmailCustomer());
    QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), EditionAddressDialog::label_Fullname());
    QCOMPARE(rows->headerData(3, Qt::Horizontal).toString(), DBViewCustomers::tr("Address"));
    QCOMPARE(rows->headerData(4, Qt::Horizontal).toString(), DBViewCustomers::tr("Billing column label"));
    const int row = rowOf(mCustomers, TableCustomer::F_EMAIL, email);
    QVERIFY(row >= 0);
    // simplified() trims the text and makes one space of each run of white space, so the delivery
    // address is compared by its words. The billing address must match exactly.
    QCOMPARE(rows->data(rows->index(row, 3)).toString().simplified(), delivery);
    QCOMPARE(rows->data(rows->index(row, 4)).toString(), billing);
}

// A click on the address's header sorts the customers by it (no address first, then as the
// user's language orders texts, numbers by their value); a newer address moves its customer.
void TestOrdersLists::customersSortByAddress()
{
    QTableView* table = mCustomers->dbView()->tableView();
    DBViewModel* rows = mCustomers->dbView()->model();
    QHeaderView* header = table->horizontalHeader();
    const int column = 3;
    table->scrollTo(rows->index(0, column));
    const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    // Brings the column to ascending order in two clicks at most, waits for the read and returns
    // the e-mails in the order shown, not sorted as listedTexts would. A read that does not end
    // gives an empty list, which matches none of the expectations.
    const auto emails = [&]() {
        for (int click = 0; click < 2
             && (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != Qt::AscendingOrder);
             ++click)
            merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section);
        QStringList shown;
        if (!QTest::qWaitFor([rows]() { return !rows->isReading(); }, CONDITION_WAIT_MS))
            return shown;
        for (int row = 0; row < rows->rowCount(); ++row)
            shown << rows->rowValue(row, TableCustomer::F_EMAIL).toString();
        return shown;
    };
    // Ann has no address, Cy lives at "3 Lane" and Bob at "Impasse des Lilas": nothing, then
    // digits, then letters.
    QCOMPARE(emails(), QStringList({"ann@example.com", "cy@example.com", "bob@example.com"}));
    // Ann's first address, then Bob's newer one: the newest of each type is the one shown.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, mIds.value("ann"),
                        TablePostalAddress::TYPE_ADRESS_DELIVERY, {{TablePostalAddress::F_STREET1, "1 Zoo Lane"}})
            > 0);
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, mIds.value("ann"),
                        TablePostalAddress::TYPE_ADRESS_DELIVERY, {{TablePostalAddress::F_STREET1, "9 Abbey Road"}})
            > 0);
    // The column is already ascending, so emails() alone would not click and would return the rows
    // read before the change. This click turns the sort to descending, and emails() then turns it
    // back, which reads the list anew.
    merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section);
    // Ann now sorts as "9 Abbey Road", between "3 Lane" and "Impasse". Had her older "1 Zoo Lane"
    // still counted, she would come before Cy.
    QCOMPARE(emails(), QStringList({"cy@example.com", "ann@example.com", "bob@example.com"}));
    // Without a number this street sorts after "Impasse", so Ann moves from the middle to the end.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, mIds.value("ann"),
                        TablePostalAddress::TYPE_ADRESS_DELIVERY, {{TablePostalAddress::F_STREET1, "Zoo Lane"}})
            > 0);
    merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, section);
    QCOMPARE(emails(), QStringList({"cy@example.com", "bob@example.com", "ann@example.com"}));
}

void TestOrdersLists::keywordSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("identifier") << "A-1" << QStringList{"A-1"};
    QTest::newRow("delivery address") << "orsay" << QStringList{"A-1"};
    // SQLite's own LIKE ignores case for ASCII letters alone, so this needs the search to fold the
    // text itself.
    QTest::newRow("billing address, other case") << "KÖLN" << QStringList{"A-1"};
    QTest::newRow("billing address, typed without accents") << "koln" << QStringList{"A-1"};
    QTest::newRow("sharp s typed as ss") << "STRASSE 1" << QStringList{"A-1"};
    // The street is in Bob's customer account. B-2 is his order, but its own delivery address
    // holds just a city.
    QTest::newRow("a customer's own address is not the order's") << "Lilas" << QStringList{};
    QTest::newRow("order and two addresses match: once") << "dup" << QStringList{"dup-4"};
    QTest::newRow("percent") << "100%" << QStringList{"C-3"};
    // Read as a LIKE wildcard, the underscore would stand for any one character; as text it finds
    // "cotton_lane".
    QTest::newRow("underscore") << "_lane" << QStringList{"C-3"};
    QTest::newRow("quote") << "O'Neil" << QStringList{"C-3"};
    // A-1 matches by "Quai d'Orsay", B-2 by its customer's name, O'Hara, and C-3 by O'Neil: three
    // different places searched by one sign.
    QTest::newRow("quote alone") << "'" << QStringList{"A-1", "B-2", "C-3"};
    // Pasted into the SQL, this would make the condition true and list all the orders; as text it
    // is found nowhere.
    QTest::newRow("always true") << "' OR '1'='1" << QStringList{};
    QTest::newRow("injection") << "'); DELETE FROM shop_order; --" << QStringList{};
    // Paris is in A-1 and Lyon in B-2, so an OR taken as an operator would find both.
    QTest::newRow("full-text OR is text") << "Paris OR Lyon" << QStringList{};
    // Part of the fifth order's identifier, to be found letter for letter.
    QTest::newRow("full-text operators are text") << "OR Y* NEAR(\"z\")" << QStringList{"X OR Y* NEAR(\"z\")"};
    QTest::newRow("double quote") << "\"" << QStringList{"X OR Y* NEAR(\"z\")"};
}

void TestOrdersLists::keywordSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // Counted before the search, to show afterwards that a hostile text removed nothing.
    const int orders = tableRows(TableOrder::TABLE_NAME);
    QLineEdit* edit = mOrders->searchLineEdit();
    edit->clear();
    // Typed key by key and confirmed with Return, so the text goes through the field's own signals
    // as it does for a user.
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(listReadDone(mOrders->dbView()->model()));
    // The total and the rows are compared apart, as the list may count its matches in another way
    // than it reads them.
    QCOMPARE(mOrders->dbView()->model()->totalRowCount(), found.size());
    QCOMPARE(listedTexts(mOrders, TableOrder::F_ORDER_IDENTIFIER), found);
    // The test of one row must agree with the search on the very same text, so this comes before
    // the field is emptied.
    QCOMPARE(foundRowByRow(mOrders, MarketDatabaseModel::DOCUMENT_ORDER, TableOrder::F_ORDER_IDENTIFIER), found);
    QCOMPARE(tableRows(TableOrder::TABLE_NAME), orders);
    // An empty search has to bring back all the orders, which also gives the next data row a clean
    // start.
    mOrders->setSearchText(QString());
    QVERIFY(listReadDone(mOrders->dbView()->model()));
    QCOMPARE(mOrders->dbView()->model()->totalRowCount(), orders);
}

void TestOrdersLists::customersKeywordSearch()
{
    // Both of Bob's addresses are in Lyon, so this also checks that a customer is listed once.
    mCustomers->setSearchText(QStringLiteral("lyon"));
    QCOMPARE(listedTexts(mCustomers, TableCustomer::F_EMAIL), QStringList{"bob@example.com"});
    QCOMPARE(foundRowByRow(mCustomers, MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, TableCustomer::F_EMAIL),
             QStringList{"bob@example.com"});
    mCustomers->setSearchText(QStringLiteral("O'Hara"));
    QCOMPARE(listedTexts(mCustomers, TableCustomer::F_EMAIL), QStringList{"bob@example.com"});
    // The customers' search folds the typed words as the orders' does.
    mCustomers->setSearchText(QString::fromUtf8("LYÓN"));
    QCOMPARE(listedTexts(mCustomers, TableCustomer::F_EMAIL), QStringList{"bob@example.com"});
    // Matches the e-mail of all three customers, so the search must not stop at the first one.
    mCustomers->setSearchText(QStringLiteral("example.com"));
    QVERIFY(listReadDone(mCustomers->dbView()->model()));
    QCOMPARE(mCustomers->dbView()->model()->totalRowCount(), 3);
    mCustomers->setSearchText(QString());
}

void TestOrdersLists::advancedSearch_data()
{
    QTest::addColumn<QDateTime>("from"); // invalid: no bound
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("status"); // the shown choice, empty for any
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QStringList>("found");
    const QDate day(2024, 3, 5);
    // advancedSearch passes just the date part to the dialog; the times written here show the
    // bounds expected from it. dup-4, one second earlier, and C-3, at the next midnight, stay out.
    QTest::newRow("one day, its first and last second") << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(23, 59, 59))
                                                         << "" << "" << QStringList{"A-1", "B-2"};
    QTest::newRow("status") << QDateTime() << QDateTime()
                            << TableOrder::orderStatusTranlation(TableOrder::SHIPPED) << "" << QStringList{"B-2"};
    // Payments are given by their code and statuses by their shown words; advancedSearch turns the
    // code into the module's name.
    QTest::newRow("payment") << QDateTime() << QDateTime() << "" << "wire" << QStringList{"B-2", "dup-4"};
    // Both conditions must hold: B-2 is also paid by wire but has another status.
    QTest::newRow("payment and status") << QDateTime() << QDateTime()
                                        << TableOrder::orderStatusTranlation(TableOrder::DELIVERED) << "wire"
                                        << QStringList{"dup-4"};
    // A lower bound alone: C-3 was created exactly at that midnight and must be included.
    QTest::newRow("from a date") << QDateTime(day.addDays(1), QTime(0, 0)) << QDateTime() << "" << ""
                                 << QStringList{"C-3", "X OR Y* NEAR(\"z\")"};
}

void TestOrdersLists::advancedSearch()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, status);
    QFETCH(QString, payment);
    QFETCH(QStringList, found);
    // The dialog lists the payment modules by name, so the code of the data row is first looked up
    // among the modules.
    QString paymentName;
    for (ModuleShop* module : ModuleShopManager().listModules(ModuleShopManager::TYPE_MODULE_PAYMENT)) {
        if (module->idModule() == payment)
            paymentName = module->name();
    }
    // If no module has the code, findText would give -1 and select nothing, so the test stops here
    // with a clear failure.
    QVERIFY(payment.isEmpty() || !paymentName.isEmpty());
    bool missed = false;
    // Prepared before the click, because the dialog is modal: the click does not return until it
    // is closed, so the filling has to run from inside.
    onNextModal<AdvancedSearchDialogOrders>(
        [&](AdvancedSearchDialogOrders* dialog) {
            AdvancedSearchIntervalWidget* created = dialog->intervalWidget(NetSqlTable::RESERVED_TIME_CREATION);
            created->minimumCheck()->setChecked(from.isValid());
            created->maximumCheck()->setChecked(to.isValid());
            if (from.isValid())
                created->minimumDate()->setDate(from.date(), false);
            if (to.isValid())
                created->maximumDate()->setDate(to.date(), false);
            QComboBox* statuses = dialog->choiceWidget(TableOrder::F_STATUT_ORDER)->combo();
            // Index 0 is the "Any" choice, which sets no condition.
            statuses->setCurrentIndex(status.isEmpty() ? 0 : statuses->findText(status));
            QComboBox* payments = dialog->choiceWidget(TableOrder::F_TYPE_PAYMENT)->combo();
            payments->setCurrentIndex(payment.isEmpty() ? 0 : payments->findText(paymentName));
            dialog->accept();
        },
        &missed);
    // The button is recognised by its translated text, so the language must be the one in force
    // when the list was built.
    QToolButton* advanced = nullptr;
    for (QToolButton* button : mOrders->findChildren<QToolButton*>()) {
        if (button->text() == NexaDBView::tr("Advanced search"))
            advanced = button;
    }
    QVERIFY(advanced && advanced->isVisible());
    merchantClick(advanced, Qt::LeftButton);
    // Checked before the results, which would say nothing about the search if the dialog had not
    // been seen.
    QVERIFY(!missed);
    QCOMPARE(listedTexts(mOrders, TableOrder::F_ORDER_IDENTIFIER), found);
    QVERIFY(mOrders->filterIndicator()->isVisible());
    // Takes the filter off through the user's own button, so the total must return to that of the
    // table and the next data row starts unfiltered.
    merchantClick(mOrders->clearFilterButton(), Qt::LeftButton);
    QVERIFY(listReadDone(mOrders->dbView()->model()));
    QCOMPARE(mOrders->dbView()->model()->totalRowCount(), tableRows(TableOrder::TABLE_NAME));
}

// A choice reaches SQL as a bound value: a hostile one finds nothing and changes nothing.
void TestOrdersLists::choiceValueIsBound()
{
    // This is the filter of the list itself, so a criterion set on it applies at the next reload,
    // without the dialog.
    auto* filter = dynamic_cast<AdvancedSearchPropertiesOrders*>(mOrders->searchProperties());
    QVERIFY(filter);
    const int orders = tableRows(TableOrder::TABLE_NAME);
    // Pasted, the first would be true for all orders and the second would match "wire" and comment
    // out what follows; the third would match anything under LIKE. Bound and compared as plain
    // values, they equal no payment code.
    for (const QString& hostile : {QStringLiteral("' OR '1'='1"), QStringLiteral("wire' --"), QStringLiteral("%")}) {
        AdvancedSearchCriteria criteria(TableOrder::F_TYPE_PAYMENT, AdvancedSearchCriteria::KIND_CHOICE);
        criteria.setChoice(true, hostile);
        filter->setCriteria(criteria);
        mOrders->reload();
        QVERIFY(listReadDone(mOrders->dbView()->model()));
        QCOMPARE(mOrders->dbView()->model()->totalRowCount(), 0);
    }
    // The filter stays with the list, so it must be emptied or the later tests would see no
    // orders.
    filter->clear();
    mOrders->reload();
    QCOMPARE(tableRows(TableOrder::TABLE_NAME), orders);

    // The second half looks at the SQL itself, through a requester that has no list behind it.
    DocumentOrdersRequester requester(SynchroConstant::SQL_FORMAT_LOCAL);
    requester.initRequest(db(), nullptr, nullptr, {});
    AdvancedSearchCriteria criteria(TableOrder::F_TYPE_PAYMENT, AdvancedSearchCriteria::KIND_CHOICE);
    criteria.setChoice(true, QStringLiteral("wire'"));
    filter->setCriteria(criteria);
    QString where;
    requester.computeAdvancedSearchWhere(filter, requester.documentDef(MarketDatabaseModel::DOCUMENT_ORDER), {}, where);
    // The condition must hold a placeholder and no trace of the value. That matters more than an
    // empty result, which an SQL error could also give.
    QVERIFY2(!where.contains(QStringLiteral("wire")) && where.contains(QLatin1Char('?')), qPrintable(where));
    // The value travels apart from the text and as it was typed, its quote not doubled.
    QCOMPARE(requester.whereValues(), QVariantList{QStringLiteral("wire'")});
    filter->clear();
    // Only the keyword search has a join.
    const DocumentDef* orderDef = requester.documentDef(MarketDatabaseModel::DOCUMENT_ORDER);
    for (int mode : {0, 1, 2, 4})
        QVERIFY(requester.buildSubRequestSql2(orderDef, QStringLiteral("1"), mode).isEmpty());
}

void TestOrdersLists::searchDialogs()
{
    // A filter of the test's own, so nothing done in these dialogs reaches the lists.
    AdvancedSearchPropertiesOrders filter;
    AdvancedSearchCriteria status(TableOrder::F_STATUT_ORDER, AdvancedSearchCriteria::KIND_CHOICE);
    status.setChoice(true, QStringLiteral("6"));
    filter.setCriteria(status);
    // The filter written as text, to be compared after the dialog is accepted and to be read back
    // into a new object further down.
    const QString before = filter.toString();
    {
        AdvancedSearchDialogOrders dialog(nullptr, &filter);
        QComboBox* statuses = dialog.choiceWidget(TableOrder::F_STATUT_ORDER)->combo();
        QCOMPARE(statuses->count(), 10); // "Any", then statuses 1 to 9
        // With "Any" at index 0, index and status value are the same number, which is also why the
        // choice "6" must select index 6 below.
        for (int value = 1; value <= 9; ++value) {
            QCOMPARE(statuses->itemText(value), TableOrder::orderStatusTranlation(TableOrder::OrderStatus(value)));
            QCOMPARE(statuses->itemData(value).toInt(), value);
        }
        QCOMPARE(statuses->currentIndex(), 6);
        QCOMPARE(dialog.choiceWidget(TableOrder::F_STATUT_ORDER)->title(), WidgetEditionOrder::label_OrderStatut());
        QComboBox* payments = dialog.choiceWidget(TableOrder::F_TYPE_PAYMENT)->combo();
        QCOMPARE(dialog.choiceWidget(TableOrder::F_TYPE_PAYMENT)->title(), WidgetEditionOrder::label_OrderTypePayment());
        const QList<ModuleShop*> modules = ModuleShopManager().listModules(ModuleShopManager::TYPE_MODULE_PAYMENT);
        // One more than the modules, for "Any"; hence the i + 1 in the loop.
        QCOMPARE(payments->count(), modules.size() + 1);
        for (int i = 0; i < modules.size(); ++i) {
            QCOMPARE(payments->itemText(i + 1), modules.at(i)->name());
            QCOMPARE(payments->itemData(i + 1).toString(), modules.at(i)->idModule());
        }
        // Accepting a dialog in which nothing was touched must leave the filter as it was, which
        // the comparison after this block checks.
        dialog.accept();
    }
    QCOMPARE(filter.toString(), before);
    // A saved filter comes back by its class name.
    std::unique_ptr<Serializable> made(Serializable::newInstance(QStringLiteral("AdvancedSearchPropertiesOrders")));
    QVERIFY(dynamic_cast<AdvancedSearchPropertiesOrders*>(made.get()));
    QVERIFY(made->fromString(before));
    QCOMPARE(made->toString(), before);
    // The first object is deleted here; the second shows that the customers' class can be made by
    // name too.
    made.reset(Serializable::newInstance(QStringLiteral("AdvancedSearchPropertiesCustomers")));
    QVERIFY(dynamic_cast<AdvancedSearchPropertiesCustomers*>(made.get()));

    AdvancedSearchPropertiesCustomers customers;
    AdvancedSearchDialogCustomers dialog(nullptr, &customers);
    QVERIFY(dialog.intervalWidget(NetSqlTable::RESERVED_TIME_CREATION));
    // Customers are filtered by creation date alone: one interval and no choice.
    QCOMPARE(dialog.findChildren<AdvancedSearchIntervalWidget*>().size(), 1);
    QCOMPARE(dialog.findChildren<AdvancedSearchChoiceWidget*>().size(), 0);
}

void TestOrdersLists::removalQuestion_data()
{
    QTest::addColumn<bool>("orders");
    QTest::addColumn<int>("answer");
    QTest::newRow("orders, No") << true << int(QMessageBox::No);
    QTest::newRow("orders, Yes") << true << int(QMessageBox::Yes);
    QTest::newRow("customers, Yes") << false << int(QMessageBox::Yes);
}

void TestOrdersLists::removalQuestion()
{
    QFETCH(bool, orders);
    QFETCH(int, answer);
    // The data row's name starts the identifiers, so the documents of one row differ from those of
    // another. After the answer No they stay in the project.
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QList<DocumentID> ids;
    for (int i = 0; i < 3; ++i) {
        const long long id = orders ? saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, tag + QString::number(i)}})
                                    : saveCustomer(tag + QString::number(i), tag + QString::number(i) + "@x");
        QVERIFY(id > 0);
        ids << DocumentID(orders ? MarketDatabaseModel::DOCUMENT_ORDER : MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, id);
    }
    // The two branches have different pointer types; casting one to the common base lets the other
    // convert to it.
    NexaDBView* view = orders ? static_cast<NexaDBView*>(mOrders) : mCustomers;
    view->reload();
    const int before = view->rowCount();
    view->dbView()->setSelectedDocIds(ids);
    QCOMPARE(view->dbView()->selectedDocIds().size(), 3);
    // Must exist before the removal is asked for, as the box is modal and the call below waits for
    // its answer.
    MessageBoxAnswer answers{QMessageBox::StandardButton(answer)};
    view->removeSelectedDocuments();
    QCOMPARE(answers.count, 1);
    // The text names the number and the kind of documents and says what goes with them, so it is
    // compared in full.
    QCOMPARE(answers.texts.first(),
             orders ? QStringLiteral("Are you sure you want to remove these 3 orders?\n\nTheir carts and addresses are "
                                     "removed with them, here and on the shop at the next synchronisation.")
                    : QStringLiteral("Are you sure you want to remove these 3 customers?\n\nTheir accounts and addresses "
                                     "are removed, here and on the shop at the next synchronisation."));
    // The list must have been reloaded by the removal itself, since the test does not do it.
    QCOMPARE(view->rowCount(), answer == QMessageBox::Yes ? before - 3 : before);
    for (const DocumentID& id : ids) {
        Document document(db(), id.typeDocument(), -1);
        // load() succeeds as long as the document exists, so it must fail exactly when the answer
        // was Yes.
        QCOMPARE(document.load(id.sqlId()), answer != QMessageBox::Yes);
    }
}

// The orders asked about are those removed, whatever the list selects while the question is open
// (a list reloaded by a synchronisation's notice may pass its selection to a neighbour).
void TestOrdersLists::removalTakesTheOrdersAsked()
{
    const long long asked = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, "ASKED"}});
    const long long neighbour = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, "NEIGHBOUR"}});
    QVERIFY(asked > 0 && neighbour > 0);
    const DocumentID::TypeDocument type = MarketDatabaseModel::DOCUMENT_ORDER;
    mOrders->reload();
    mOrders->dbView()->setSelectedDocIds({DocumentID(type, asked)});
    QString question;
    onNextModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        // Moves the selection while the question is open, then answers Yes. A removal that read
        // the selection again after the answer would take the neighbour.
        mOrders->dbView()->setSelectedDocIds({DocumentID(type, neighbour)});
        merchantClick(box->button(QMessageBox::Yes));
    });
    mOrders->removeSelectedDocuments();
    // One document gets the singular text, without a number.
    QVERIFY(question.startsWith(QStringLiteral("Are you sure you want to remove this order?")));
    Document order(db(), type, -1);
    QVERIFY(!order.load(asked));
    // The neighbour must still be there; it is then removed to leave the project as it was.
    QVERIFY(order.load(neighbour) && order.removeAndMarkAsTrashed());
    mOrders->reload();
}

// The name the "Fullname" column shows finds the order, also one that has no order address;
// typed in the list's search field and confirmed with Return.
void TestOrdersLists::quickSearchByCustomerName()
{
    // Belongs to Ann and has no address of its own, so her name can be found through the customer
    // alone.
    const long long bare = saveOrder(mIds.value(QStringLiteral("ann")), {{TableOrder::F_ORDER_IDENTIFIER, "NO-ADDRESS"}});
    QVERIFY(bare > 0);
    mOrders->reload();
    QLineEdit* search = mOrders->searchLineEdit();
    const auto find = [&](const QString& text) {
        merchantTypeInto(search, text, true);
        merchantKey(Qt::Key_Return);
        return listedTexts(mOrders, TableOrder::F_ORDER_IDENTIFIER);
    };
    // A-1 is Ann's as well, so both of her orders are expected.
    QCOMPARE(find(QStringLiteral("Ann Martin")), (QStringList{"A-1", "NO-ADDRESS"}));
    QCOMPARE(find(QStringLiteral("o'hara")), QStringList{"B-2"});
    // A customer's own address still finds none of their orders.
    QCOMPARE(find(QStringLiteral("Impasse")), QStringList{});
    mOrders->setSearchText(QString());
    Document order(db(), MarketDatabaseModel::DOCUMENT_ORDER, -1);
    QVERIFY(order.load(bare) && order.removeAndMarkAsTrashed());
    mOrders->reload();
}

// Dates typed in the shown format bound the search to whole days: From the typed day's first
// millisecond, To its last. An erased date's calendar opens on today.
void TestOrdersLists::typedDatesTakeWholeDays()
{
    const QDate day(2025, 12, 15);
    QList<long long> made;
    // The four orders lie one millisecond on either side of the day's two limits: 23:59:59.999 on
    // the 14th, 00:00 and 23:59:59.999 on the 15th, and 00:00 on the 16th. A search precise to the
    // second would lose LAST-MS or take in a neighbour.
    for (const auto& order : {qMakePair(QStringLiteral("DAY-BEFORE"), QDateTime(day, QTime(0, 0)).addMSecs(-1)),
                              qMakePair(QStringLiteral("FIRST-MS"), QDateTime(day, QTime(0, 0))),
                              qMakePair(QStringLiteral("LAST-MS"), QDateTime(day, QTime(23, 59, 59, 999))),
                              qMakePair(QStringLiteral("NEXT-DAY"), QDateTime(day.addDays(1), QTime(0, 0)))}) {
        const long long id = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, order.first}});
        QVERIFY(id > 0 && setCreationTime(TableOrder::TABLE_NAME, id, order.second));
        made << id;
    }
    // Opens the dialog from the list's button, ticks both bounds and hands the two date fields to
    // the action. Returns whether the dialog was seen.
    const auto search = [&](const std::function<void(AdvancedSearchDialogOrders*, DateEdit*, DateEdit*)>& action) {
        bool missed = false;
        onNextModal<AdvancedSearchDialogOrders>(
            [&](AdvancedSearchDialogOrders* dialog) {
                AdvancedSearchIntervalWidget* created = dialog->intervalWidget(NetSqlTable::RESERVED_TIME_CREATION);
                // A click toggles the box, so both must start unticked: the first use ends with
                // Cancel and leaves no filter behind. The point near the corner falls on the box
                // rather than on empty space beside a short label.
                if (merchantClick(created->minimumCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5))
                    && merchantClick(created->maximumCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)))
                    action(dialog, created->minimumDate(), created->maximumDate());
                // A failed check inside the action returns from it with the dialog still open.
                // Closing it here lets the click that opened it return instead of hanging the run.
                if (dialog->isVisible())
                    dialog->reject();
            },
            &missed);
        for (QToolButton* button : mOrders->findChildren<QToolButton*>()) {
            if (button->text() == NexaDBView::tr("Advanced search"))
                merchantClick(button, Qt::LeftButton);
        }
        return !missed;
    };
    // Erased, then its calendar opened.
    QVERIFY(search([](AdvancedSearchDialogOrders* dialog, DateEdit* from, DateEdit*) {
        QVERIFY(merchantTypeInto(from->findChild<QLineEdit*>(), QString(), true));
        QVERIFY(merchantKey(Qt::Key_Backspace));
        // Six pixels from the right edge is where the field has its drop-down arrow.
        QVERIFY(merchantClick(from, Qt::LeftButton, Qt::NoModifier, QPoint(from->width() - 6, from->height() / 2)));
        TM_TRY_VERIFY(from->calendarWidget()->isVisible());
        // With no date left in the field, the calendar must open on the current month.
        QCOMPARE(from->calendarWidget()->yearShown(), QDate::currentDate().year());
        QCOMPARE(from->calendarWidget()->monthShown(), QDate::currentDate().month());
        QVERIFY(merchantKey(Qt::Key_Escape));
        // Waits until the calendar is gone, since an open popup would take the click meant for
        // Cancel.
        TM_TRY_VERIFY(!from->calendarWidget()->isVisible());
        QVERIFY(merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)));
    }));
    QVERIFY(search([&](AdvancedSearchDialogOrders* dialog, DateEdit* from, DateEdit* to) {
        // Written in the field's own format, so the typed text is understood whatever the
        // language.
        const QString typed = day.toString(from->displayFormat());
        QVERIFY(merchantTypeInto(from->findChild<QLineEdit*>(), typed, true));
        // Leaving the field with Tab ends the typing, as a user would do before going on to the
        // next one.
        QVERIFY(merchantKey(Qt::Key_Tab));
        QVERIFY(merchantTypeInto(to->findChild<QLineEdit*>(), typed, true));
        QVERIFY(merchantKey(Qt::Key_Tab));
        QVERIFY(merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)));
    }));
    // The same day in both fields gives the whole day: its first and last milliseconds are in, the
    // moments just outside are not.
    QCOMPARE(listedTexts(mOrders, TableOrder::F_ORDER_IDENTIFIER), (QStringList{"FIRST-MS", "LAST-MS"}));
    merchantClick(mOrders->clearFilterButton(), Qt::LeftButton);
    for (long long id : made) {
        Document order(db(), MarketDatabaseModel::DOCUMENT_ORDER, -1);
        QVERIFY(order.load(id) && order.removeAndMarkAsTrashed());
    }
    mOrders->reload();
}

// A removal the database refuses halfway (a cart row) removes nothing, not even the rows
// removed before it, and says so.
void TestOrdersLists::refusedRemovalRemovesNothing()
{
    const long long order = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, "REFUSED"}});
    QVERIFY(order > 0);
    // The address and the cart row below make the removal touch several tables, so there is
    // something to undo when the cart row is refused.
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, order, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_STREET1, "1 Refused Road"}}) > 0);
    QVERIFY(saveCartRow(order, {{TableOrderCartRow::F_DESCRIPTION, "Kept"}}) > 0);
    // The change log is counted too: a removal that was undone must not leave a trace for the
    // synchronisation.
    const QStringList tables = {TableOrder::TABLE_NAME, QStringLiteral("order_address"), TableOrderCartRow::TABLE_NAME,
                                QStringLiteral("system_change_log")};
    QStringList before;
    for (const QString& table : tables)
        before << QString::number(tableRows(table));
    // RAISE(ABORT) undoes the statement that failed but keeps the earlier ones of the same
    // transaction. Rows already deleted therefore come back only if the removal rolls the whole
    // transaction back, which is what this test is after.
    QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse_cart_removal BEFORE DELETE ON shop_order_cart_row "
                                   "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));
    {
        // A frame of its own, closed at the end of the block, because the removal is started from
        // the toolbar the user sees.
        FrameEditionClientsCommandes frame(nullptr);
        QVERIFY(showOnScreen(&frame));
        frame.viewOrders()->dbView()->setSelectedDocIds({DocumentID(MarketDatabaseModel::DOCUMENT_ORDER, order)});
        QAbstractButton* remove = nullptr;
        for (QWidget* item : frame.toolbarItems(FrameEditionClientsCommandes::VIEW_ORDERS)) {
            auto* button = qobject_cast<QAbstractButton*>(item);
            if (button && button->text() == CommonMessages::labelButtonRemove())
                remove = button;
        }
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(remove, Qt::LeftButton);
        // Two boxes: the question, answered Yes, then the message of the refusal.
        QCOMPARE(answers.count, 2);
        QCOMPARE(answers.texts.last(), QStringLiteral("Nothing was removed: a rule of the project's file refused it"));
    }
    // Dropped before the order is removed for good below, which the trigger would refuse as well.
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_cart_removal")));
    QStringList after;
    for (const QString& table : tables)
        after << QString::number(tableRows(table));
    QCOMPARE(after, before);
    Document kept(db(), MarketDatabaseModel::DOCUMENT_ORDER, -1);
    // The order still loads after the refusal; it is then removed so that nothing of this test
    // stays.
    QVERIFY(kept.load(order) && kept.removeAndMarkAsTrashed());
    mOrders->reload();
}

// The class uses Q_OBJECT inside a .cpp file, so the .moc include that follows brings in its
// meta-object code; without it the program does not link.
TM_REGISTER_TEST(TestOrdersLists);
#include "tst_orders_lists.moc"
