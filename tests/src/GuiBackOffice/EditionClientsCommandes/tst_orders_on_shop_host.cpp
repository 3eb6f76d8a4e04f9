// The orders and customers of a demo shop installed on the loopback shop host (FTP, Apache
// with mod_php, MariaDB on 127.0.0.1), as in life: the test writes customers, addresses,
// orders and cart rows into the shop's database as the storefront would, synchronises, and
// drives the orders frame. A status and an address changed on the desktop reach the shop at
// the next synchronisation; a change made on both sides goes the shop's way (it owns orders).
// One shop for the whole class; the tests run in order on it.
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "DemoShopOnHost.h"
#include "ListPaging.h"
#include "MessageBoxAnswer.h"
#include "MissingPart.h"
#include "ModalWidgets.h"
#include "ShopHostData.h"
#include "ShopOrders.h"
#include "TestMain.h"

#include "AdvancedSearchDialog.h"
#include "AdvancedSearchDialogOrders.h"
#include "Button.h"
#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewModel.h"
#include "DBViewOrders.h"
#include "DateEdit.h"
#include "EditionAddressDialog.h"
#include "EditionStatusDialog.h"
#include "FrameEditionClientsCommandes.h"
#include "FrameEditionCustomer.h"
#include "FrameEditionOrder.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "WidgetEditionOrder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>

namespace {

// The install sets the shop up with this password and the sign-in answers give the same one, so
// both uses must keep sharing this constant.
const QString HOST_ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-orders");

// A storefront row's creation time as the shop stores it.
QString shopTime(const QDate& day, const QTime& time)
{
    // The day and time are read as local time and written as milliseconds since the epoch, in
    // digits that can be spliced straight into an SQL statement.
    return QString::number(QDateTime(day, time).toMSecsSinceEpoch());
}

// Gives one "identifier=cell text" entry per order, so SH-B with a total of 49.90 becomes
// "SH-B=49.90". The column is the position in the view, and the text is what the model displays,
// not the stored value.
QStringList shownOrderCells(DBViewOrders* view, int column)
{
    DBViewModel* rows = view->dbView()->model();
    listReadDone(rows);
    // The model fetches rows in portions and the loop below stops at the fetched count, so the
    // last row is asked for first. An empty list skips this, as the index would be -1.
    if (rows->totalRowCount() > 0)
        rows->ensureRowFetched(rows->totalRowCount() - 1);
    QStringList cells;
    for (int row = 0; row < rows->fetchedRowCount(); ++row)
        cells << rows->rowValue(row, TableOrder::F_ORDER_IDENTIFIER).toString() + QLatin1Char('=')
                + rows->data(rows->index(row, column)).toString();
    // Sorting makes the result independent of the list's own order. With the three test orders,
    // at(0), at(1) and at(2) are SH-A, SH-B and SH-C.
    cells.sort();
    return cells;
}

// Finds a toolbar button by its exact text, which is why the callers' "Open" and "Remove" need the
// English translator. A hidden or disabled button does not count, so the view has to be on screen
// first; with no match the result is null.
Button* listButton(FrameEditionClientsCommandes& frame, FrameEditionClientsCommandes::TypeView type, const QString& text)
{
    for (QWidget* item : frame.toolbarItems(type)) {
        // Toolbar items of another widget type give null here and are passed over.
        auto* button = qobject_cast<Button*>(item);
        if (button && button->text() == text && button->isVisible() && button->isEnabled())
            return button;
    }
    return nullptr;
}

// Selects the row of a list whose field holds `value`; false when none.
bool selectRow(NexaDBView* view, const QString& field, const QString& value)
{
    DBViewModel* rows = view->dbView()->model();
    // As in shownOrderCells, the last row is fetched first so that the search covers the whole
    // list and not just its first portion.
    if (rows->totalRowCount() > 0)
        rows->ensureRowFetched(rows->totalRowCount() - 1);
    for (int row = 0; row < rows->fetchedRowCount(); ++row) {
        // Values are compared as text and the first match is taken. The result is then that of
        // setCurrentRow, so true needs both a match and a selection that worked.
        if (rows->rowValue(row, field).toString() == value)
            return view->dbView()->setCurrentRow(row);
    }
    return false;
}

// The rows of the keyword index that hold `text`.
int indexRowsHolding(const QString& text)
{
    // The text is bound, so "o'hara" needs no escaping. A failed query gives -1, which can pass
    // neither for an empty index (0) nor for a match (above 0).
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM system_fts_index WHERE instr(doc_text, ?) > 0"));
    query.addBindValue(text);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Counts the rows with this identifier in the desktop's own database. A table name cannot be bound
// and is joined into the statement, while the identifier is bound; -1 means the query failed.
int localRows(const QString& table, const QString& unid)
{
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE vc_64_reserved_unid = ?"));
    query.addBindValue(unid);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

// Each test starts from what the earlier ones left: the first one writes the orders and builds the
// frame, SH-B goes from shipped to delivered, SH-C ends cancelled, and the last test removes SH-A
// and Bob. Adding or moving a slot changes the data the later ones find.
class TestOrdersOnShopHost : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function, so dangling rows are reported against the test
    // that left them.
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();

    void shopOrdersListed();
    void searches();
    void statusChangeReachesShop();
    void addressChangeReachesShop();
    void changeOnBothSidesGoesTheShopsWay();
    void removalsTakeWhatBelongsToThem();

private:
    // Needs mSettings, which initTestCase fills once the shop is installed.
    bool synchronise() { return mShop.synchronise(db(), mSettings); }

    // Members are destroyed in reverse order, so the temporary directory is deleted only after the
    // server fixture declared below it is gone.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    // Built from mServers, which must therefore stay declared above it. The database name has to
    // match the one given to installDemoShopOnHost.
    ShopHostData mShop{mServers, QStringLiteral("ordersdb")};
    WebServiceSettings mSettings;
    QTranslator mEnglish;
    // Built by shopOrdersListed once the orders are there, then shared by the later tests, most of
    // which check it before use.
    std::unique_ptr<FrameEditionClientsCommandes> mFrame;
};

void TestOrdersOnShopHost::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, QStringLiteral("orders"), HOST_ADMIN_PASSWORD, nullptr,
                                            QStringLiteral("ordersdb")));
    // The settings are taken after the install and the sign-in answer is set up before the first
    // synchronisation, which uses both.
    mSettings = ProjectShop::instance()->webServiceSettings();
    answerSignInsWith(HOST_ADMIN_PASSWORD);
    QVERIFY(synchronise());
    // The tests look up buttons by English text and compare whole English messages, so the
    // translation is in place before the frame is created.
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&mEnglish);
}

void TestOrdersOnShopHost::cleanupTestCase()
{
    // The frame goes first, while its translator and its shop are still there. Removing the
    // translator sends a language change that the frame then no longer receives.
    mFrame.reset();
    QCoreApplication::removeTranslator(&mEnglish);
    leaveDemoShopOnHost(mServers);
}

// Two customers register, order and pay; the orders arrive with their totals and statuses.
void TestOrdersOnShopHost::shopOrdersListed()
{
    const QString v = ShopHostData::nextVersion();
    // The cart rows need an existing product, and the lowest id will do. value(0) gives an empty
    // string when no row comes back, and the check stops the test before that blank gets into the
    // SQL.
    const QString product = mShop.rows("SELECT MIN(sqlid_reserved_id) FROM shop_product").value(0);
    QVERIFY(!product.isEmpty());
    const QDate may(2024, 5, 10);
    // Order matters: Bob's address looks up his account id by identifier, so the account must be
    // inserted before it. The doubled quote stands for one apostrophe, and the escaped \\n reaches
    // the shop as \n, which MariaDB stores as a line break.
    QStringList statements = {
        "INSERT INTO shop_customer_account (vc_64_reserved_unid, int_reserved_version_server, dt_reserved_time_creation, "
        "vc_64_pwd, vc_128_email, vc_32_fullname) VALUES "
        "('cust-ann', " + v + ", " + shopTime(may, QTime(9, 0)) + ", '$2y$10$hash', 'ann@example.com', 'Ann Martin')",
        "INSERT INTO shop_customer_account (vc_64_reserved_unid, int_reserved_version_server, dt_reserved_time_creation, "
        "vc_64_pwd, vc_128_email, vc_32_fullname) VALUES "
        "('cust-bob', " + v + ", " + shopTime(may, QTime(9, 30)) + ", '$2y$10$hash', 'bob@example.com', 'Bob O''Hara')",
        "INSERT INTO shop_customer_address (vc_64_reserved_unid, int_reserved_version_server, int_type_address, "
        "vc_64_fullname, vc_128_street1, vc_64_city, vc_16_zipcode, vc_10_country, sqlid_fk_customer_account_id) "
        "SELECT 'caddr-bob', " + v + ", 1, 'Bob O''Hara', '12 Rue des Lilas\\nBat. B', 'Lyon', '69001', 'FR', sqlid_reserved_id "
        "FROM shop_customer_account WHERE vc_64_reserved_unid = 'cust-bob'"};
    // The values go into SQL as they are, so a street must carry doubled quotes. The total is text
    // to keep its digits: QString::number would turn the double 100000001 into "1e+08". The
    // initialisers below follow the field order.
    struct ShopOrder
    {
        QString unid, identifier, customer, payment, currency;
        int status;
        QString total;
        QDateTime created;
        QString street, city;
    };
    // The dates serve the search test: SH-B falls on the last second of 11 May, SH-A on the day
    // before, and SH-C at midnight on 15 May. The status numbers 3, 6 and 2 come back below as
    // payment received, shipped and waiting for payment.
    const QList<ShopOrder> orders = {
        {"order-a", "SH-A", "cust-ann", "check", "EUR", 3, "100000001", QDateTime(may, QTime(10, 0)), "5 Quai d''Orsay", "Paris"},
        {"order-b", "SH-B", "cust-bob", "wire", "EUR", 6, "49.9", QDateTime(may.addDays(1), QTime(23, 59, 59)),
         "12 Rue des Lilas", "Lyon"},
        {"order-c", "SH-C", "cust-bob", "check", "USD", 2, "12.5", QDateTime(may.addDays(5), QTime(0, 0)),
         "12 Rue des Lilas", "Lyon"},
    };
    for (const ShopOrder& order : orders) {
        // The order is inserted before its address and cart row, which find its id by identifier.
        // Their own identifiers derive from the order's, as "oaddr-order-a" and "row-order-a", and
        // the removal test relies on them. The cart holds 2 pieces at the full total, so a list
        // total of 49.90 for SH-B cannot be a cart sum, which would be 99.80.
        statements << "INSERT INTO shop_shop_order (vc_64_reserved_unid, int_reserved_version_server, "
                      "dt_reserved_time_creation, vc_32_order_identifier, int_statut, dbl_total_paid, vc_3_currency, "
                      "vc_25_type_payment, vc_128_email, sqlid_fk_customer_account_id) SELECT '"
                          + order.unid + "', " + v + ", " + QString::number(order.created.toMSecsSinceEpoch()) + ", '"
                          + order.identifier + "', " + QString::number(order.status) + ", " + order.total + ", '"
                          + order.currency + "', '" + order.payment + "', vc_128_email, sqlid_reserved_id "
                          "FROM shop_customer_account WHERE vc_64_reserved_unid = '" + order.customer + "'"
                   << "INSERT INTO shop_order_address (vc_64_reserved_unid, int_reserved_version_server, int_type_address, "
                      "vc_128_street1, vc_64_city, sqlid_fk_shop_order_id) SELECT 'oaddr-"
                          + order.unid + "', " + v + ", 1, '" + order.street + "', '" + order.city
                          + "', sqlid_reserved_id FROM shop_shop_order WHERE vc_64_reserved_unid = '" + order.unid + "'"
                   << "INSERT INTO shop_shop_order_cart_row (vc_64_reserved_unid, int_reserved_version_server, "
                      "int_quantity, dbl_price, vc_128_description, sqlid_fk_shop_order_id, sqlid_fk_product_id) SELECT 'row-"
                          + order.unid + "', " + v + ", 2, " + order.total + ", 'Scarf', sqlid_reserved_id, " + product
                          + " FROM shop_shop_order WHERE vc_64_reserved_unid = '" + order.unid + "'";
    }
    QVERIFY(mShop.run(statements));
    QVERIFY(synchronise());

    // Created after the synchronisation, so its lists find the orders already in the local
    // database. It has no parent and belongs to mFrame; it must be shown, since listButton accepts
    // visible buttons only.
    mFrame.reset(new FrameEditionClientsCommandes(nullptr));
    mFrame->show();
    QVERIFY(QTest::qWaitForWindowExposed(mFrame.get()));
    DBViewOrders* list = mFrame->viewOrders();
    // The large total checks that the amount keeps all its digits and two decimals, with no
    // exponent.
    QCOMPARE(shownOrderCells(list, 6), (QStringList{"SH-A=100000001.00", "SH-B=49.90", "SH-C=12.50"}));
    QCOMPARE(shownOrderCells(list, 2),
             (QStringList{"SH-A=" + TableOrder::orderStatusTranlation(TableOrder::PAYMENT_SUCCESS),
                          "SH-B=" + TableOrder::orderStatusTranlation(TableOrder::SHIPPED),
                          "SH-C=" + TableOrder::orderStatusTranlation(TableOrder::WAITING_PAYMENT)}));
    QCOMPARE(shownOrderCells(list, 4), (QStringList{"SH-A=Ann Martin", "SH-B=Bob O'Hara", "SH-C=Bob O'Hara"}));
    // The creation time makes a round trip: written as milliseconds from local 10 May 10:00, it
    // must be displayed as that same local time.
    QCOMPARE(shownOrderCells(list, 0).first(),
             "SH-A=" + QLocale().toString(QDateTime(may, QTime(10, 0)), QLocale::ShortFormat));
}

void TestOrdersOnShopHost::searches()
{
    // Stops here if shopOrdersListed failed before it built the frame, instead of using a null
    // pointer.
    QVERIFY(mFrame);
    DBViewOrders* list = mFrame->viewOrders();
    QLineEdit* search = list->searchLineEdit();
    // "Orsay" occurs only in the address of SH-A, so the search has to reach texts outside the
    // order row itself. The lower-case "rue des lilas" further down shows that case does not
    // matter.
    QTest::keyClicks(search, QStringLiteral("Orsay"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(shownOrderCells(list, 3), QStringList{"SH-A=SH-A"});
    search->clear();
    QTest::keyClicks(search, QStringLiteral("rue des lilas"));
    QTest::keyClick(search, Qt::Key_Return);
    QCOMPARE(shownOrderCells(list, 3), (QStringList{"SH-B=SH-B", "SH-C=SH-C"}));
    // An empty search brings the whole list back, so the advanced search below is not narrowed by
    // the last keywords.
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);

    // Shipped, paid by wire, on the 11th of May.
    const QDate may11(2024, 5, 11);
    // The order stores the module id "wire", but the dialog's combo is chosen by visible text, so
    // the id is first turned into the module's display name.
    QString wire;
    for (ModuleShop* module : ModuleShopManager().listModules(ModuleShopManager::TYPE_MODULE_PAYMENT)) {
        if (module->idModule() == QLatin1String("wire"))
            wire = module->name();
    }
    // The handler is registered before the click that opens the dialog, and `missed` tells
    // afterwards whether it had no dialog to act on. It is captured by reference and read only
    // after the click.
    const auto searchFor = [&](const QString& status, const QString& payment) {
        bool missed = false;
        onNextModal<AdvancedSearchDialogOrders>(
            [&](AdvancedSearchDialogOrders* dialog) {
                // Both bounds are 11 May. SH-B was created at 23:59:59 that day, so it is found
                // only if the upper bound covers the whole day and not just its midnight.
                AdvancedSearchIntervalWidget* created = dialog->intervalWidget(NetSqlTable::RESERVED_TIME_CREATION);
                created->minimumCheck()->setChecked(true);
                created->minimumDate()->setDate(may11, false);
                created->maximumCheck()->setChecked(true);
                created->maximumDate()->setDate(may11, false);
                QComboBox* statuses = dialog->choiceWidget(TableOrder::F_STATUT_ORDER)->combo();
                statuses->setCurrentIndex(statuses->findText(status));
                QComboBox* payments = dialog->choiceWidget(TableOrder::F_TYPE_PAYMENT)->combo();
                payments->setCurrentIndex(payments->findText(payment));
                merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            },
            &missed);
        for (QToolButton* button : list->findChildren<QToolButton*>()) {
            if (button->text() == NexaDBView::tr("Advanced search"))
                merchantClick(button, Qt::LeftButton);
        }
        return !missed;
    };
    QVERIFY(searchFor(TableOrder::orderStatusTranlation(TableOrder::SHIPPED), wire));
    QCOMPARE(shownOrderCells(list, 3), QStringList{"SH-B=SH-B"});
    // Only the status differs from the search before: SH-B matches the day and the payment but is
    // shipped, so the empty result shows that the criteria must all hold together.
    QVERIFY(searchFor(TableOrder::orderStatusTranlation(TableOrder::PAYMENT_SUCCESS), wire));
    QCOMPARE(shownOrderCells(list, 3), QStringList{});
    // Later tests select orders from this list, so it is left unfiltered with its three rows.
    merchantClick(list->clearFilterButton(), Qt::LeftButton);
    QVERIFY(listReadDone(list->dbView()->model()));
    QCOMPARE(list->rowCount(), 3);
}

// Open SH-B, which was shipped: delivered, with its invoice number; the shop has it after the
// next synchronisation. Opening the sheet, and cancelling the dialog, write nothing.
void TestOrdersOnShopHost::statusChangeReachesShop()
{
    QVERIFY(mFrame);
    QVERIFY(selectRow(mFrame->viewOrders(), TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("SH-B")));
    Button* open = listButton(*mFrame, FrameEditionClientsCommandes::VIEW_ORDERS, QStringLiteral("Open"));
    QVERIFY(open);
    // A snapshot to compare with those taken inside the handler, once the sheet is open and again
    // after the cancelled dialog.
    const QString before = databaseWrites();
    QString opened, afterCancel;
    MessageBoxAnswer answers{QMessageBox::Yes};
    bool missed = false;
    // The handlers are nested as the windows are, each registered just before the click that opens
    // its window. Results are kept in outer variables and checked after the click, because a
    // failing QCOMPARE inside a lambda would leave only the lambda.
    onNextModal<FrameEditionOrder>(
        [&](FrameEditionOrder* frame) {
            opened = databaseWrites();
            QPushButton* change = frame->findChild<QPushButton*>(QStringLiteral("bt_change_status"));
            onNextModal<EditionStatusDialog>([&](EditionStatusDialog* dialog) {
                merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
            });
            merchantClick(change, Qt::LeftButton);
            afterCancel = databaseWrites();
            onNextModal<EditionStatusDialog>([&](EditionStatusDialog* dialog) {
                QComboBox* combo = dialog->findChild<QComboBox*>(QStringLiteral("cb_status"));
                // The status is found by its number in the item data, so the choice does not
                // depend on the translated label.
                combo->setCurrentIndex(combo->findData(int(TableOrder::DELIVERED)));
                QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_num_invoice")), "2024_05_12_0002");
                merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            });
            merchantClick(change, Qt::LeftButton);
            merchantClick(frame->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    merchantClick(open, Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(opened, before);
    QCOMPARE(afterCancel, before);
    // One message box for the whole visit: neither opening the sheet nor cancelling the dialog may
    // raise another.
    QCOMPARE(answers.count, 1);
    QCOMPARE(shownOrderCells(mFrame->viewOrders(), 2).at(1), "SH-B=" + TableOrder::orderStatusTranlation(TableOrder::DELIVERED));

    QVERIFY(synchronise());
    // The shop had 6 for this order; 7 is the delivered status chosen in the dialog. Columns come
    // back separated by a tab.
    QCOMPARE(mShop.rows("SELECT int_statut, vc_64_invoice_identifier FROM shop_shop_order WHERE vc_64_reserved_unid = 'order-b'"),
             QStringList{"7\t2024_05_12_0002"});
}

// Bob's delivery address: a zip code too long is refused, a right one reaches the shop, and
// the street keeps the line break the shop wrote.
void TestOrdersOnShopHost::addressChangeReachesShop()
{
    QVERIFY(mFrame);
    // Toggle buttons are looked up by view number. The customers view must be showing before
    // listButton can find its "Open" button.
    merchantClick(qobject_cast<QAbstractButton*>(
                          mFrame->toggles()->button(FrameEditionClientsCommandes::VIEW_CUSTOMERS)),
                      Qt::LeftButton);
    QVERIFY(selectRow(mFrame->viewCustomers(), TableCustomer::F_EMAIL, QStringLiteral("bob@example.com")));
    Button* open = listButton(*mFrame, FrameEditionClientsCommandes::VIEW_CUSTOMERS, QStringLiteral("Open"));
    QVERIFY(open);
    MessageBoxAnswer answers{QMessageBox::Ok};
    QString shown;
    bool missed = false;
    onNextModal<FrameEditionCustomer>(
        [&](FrameEditionCustomer* frame) {
            auto* modify = frame->findChild<QToolButton*>(QStringLiteral("bt_edit_delivery_address"));
            onNextModal<EditionAddressDialog>([&](EditionAddressDialog* dialog) {
                QLineEdit* zip = dialog->lineEdit(TablePostalAddress::F_ZIPCODE);
                zip->clear();
                // This has 17 characters, one more than the 16 allowed. The dialog stays open
                // after the refusal, so the same handler can type the right code and confirm
                // again.
                QTest::keyClicks(zip, "69003-CEDEX-12345");
                merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
                zip->clear();
                QTest::keyClicks(zip, "69003");
                merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            });
            merchantClick(modify, Qt::LeftButton);
            // Read once the dialog is closed and before the sheet is left, to see that the sheet
            // itself shows the new address.
            shown = frame->findChild<QLabel*>(QStringLiteral("edit_delivery_address"))->text();
            merchantClick(frame->toolbar()->backButton(), Qt::LeftButton);
        },
        &missed);
    merchantClick(open, Qt::LeftButton);
    QVERIFY(!missed);
    // Exactly one message is expected, so the second confirmation went through without a refusal.
    QCOMPARE(answers.texts, QStringList{"\"Zip code\" is too long: 16 characters at most."});
    QVERIFY2(shown.contains(QStringLiteral("69003\nLyon")), qPrintable(shown));

    QVERIFY(synchronise());
    // The line break is replaced with "|" to make it visible in the compared text. Only the zip
    // code was edited, so the two street lines must come back unchanged.
    QCOMPARE(mShop.rows("SELECT vc_16_zipcode, vc_64_city, REPLACE(vc_128_street1, '\\n', '|') FROM shop_customer_address "
                        "WHERE vc_64_reserved_unid = 'caddr-bob'"),
             QStringList{"69003\tLyon\t12 Rue des Lilas|Bat. B"});
}

// Orders belong to the shop: changed on both sides, the shop's status wins, and the list shows it.
void TestOrdersOnShopHost::changeOnBothSidesGoesTheShopsWay()
{
    Document order(db(), MarketDatabaseModel::DOCUMENT_ORDER, -1);
    QSqlQuery query(db()->database());
    // The desktop calls this table shop_order, the shop shop_shop_order. The local id is looked up
    // by the identifier that both sides share.
    QVERIFY(query.exec("SELECT sqlid_reserved_id FROM shop_order WHERE vc_64_reserved_unid = 'order-c'") && query.next());
    QVERIFY(order.load(query.value(0).toLongLong()));
    // The dialog is opened directly on the loaded order, without the frame, with the status SH-C
    // still has on both sides.
    EditionStatusDialog dialog(nullptr, TableOrder::WAITING_PAYMENT, &order);
    QVERIFY(showOnScreen(&dialog));
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cb_status"));
    combo->setCurrentIndex(combo->findData(int(TableOrder::PAYMENT_SUCCESS)));
    {
        // The inner block limits the prepared answer to this one click.
        MessageBoxAnswer answers{QMessageBox::Yes};
        merchantClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    }
    QCOMPARE(int(dialog.statusOrder()), int(TableOrder::PAYMENT_SUCCESS));
    // No synchronisation has run since the desktop's change, so the two sides now disagree: 3 on
    // the desktop, 1 in the shop, from a common 2. The shop's row gets a new version along with
    // its status.
    QVERIFY(mShop.run({"UPDATE shop_shop_order SET int_statut = 1, int_reserved_version_server = " + ShopHostData::nextVersion()
                       + " WHERE vc_64_reserved_unid = 'order-c'"}));
    QVERIFY(synchronise());
    // Both databases are checked: the shop must keep its 1 and the desktop's 3 must be replaced by
    // it.
    QCOMPARE(mShop.rows("SELECT int_statut FROM shop_shop_order WHERE vc_64_reserved_unid = 'order-c'"), QStringList{"1"});
    QVERIFY(query.exec("SELECT int_statut FROM shop_order WHERE vc_64_reserved_unid = 'order-c'") && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    // The previous test left the customers view showing, and the synchronisation was run outside
    // the frame, so the orders are brought forward and reloaded before the list is read.
    mFrame->showOrders();
    mFrame->viewOrders()->reload();
    QCOMPARE(shownOrderCells(mFrame->viewOrders(), 2).at(2), "SH-C=" + TableOrder::orderStatusTranlation(TableOrder::CANCELED));
}

// Order SH-A goes with its cart row and address; Bob goes with his address and leaves his two
// orders without a customer; the index forgets their texts and the shop loses the same rows.
void TestOrdersOnShopHost::removalsTakeWhatBelongsToThem()
{
    QVERIFY(mFrame);
    // Without this check, the zero counts after the removals would prove nothing. The words are in
    // lower case because that is how the index holds them, although the shop wrote "Orsay" and
    // "O'Hara".
    QVERIFY(indexRowsHolding(QStringLiteral("orsay")) > 0 && indexRowsHolding(QStringLiteral("o'hara")) > 0);
    merchantClick(qobject_cast<QAbstractButton*>(mFrame->toggles()->button(FrameEditionClientsCommandes::VIEW_ORDERS)),
                  Qt::LeftButton);
    mFrame->viewOrders()->reload();
    QVERIFY(selectRow(mFrame->viewOrders(), TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("SH-A")));
    // One prepared answer serves both removals, and its texts list the two questions in the order
    // they were asked.
    MessageBoxAnswer answers{QMessageBox::Yes};
    merchantClick(listButton(*mFrame, FrameEditionClientsCommandes::VIEW_ORDERS, QStringLiteral("Remove")), Qt::LeftButton);
    merchantClick(qobject_cast<QAbstractButton*>(mFrame->toggles()->button(FrameEditionClientsCommandes::VIEW_CUSTOMERS)),
                  Qt::LeftButton);
    QVERIFY(selectRow(mFrame->viewCustomers(), TableCustomer::F_EMAIL, QStringLiteral("bob@example.com")));
    merchantClick(listButton(*mFrame, FrameEditionClientsCommandes::VIEW_CUSTOMERS, QStringLiteral("Remove")),
                  Qt::LeftButton);
    // The 2 orders in the second question are SH-B and SH-C, both Bob's; the count has to follow
    // the data set up in shopOrdersListed.
    QCOMPARE(answers.texts,
             (QStringList{"Are you sure you want to remove this order?\n\nIts cart and addresses are removed with it, here "
                          "and on the shop at the next synchronisation.",
                          "Are you sure you want to remove this customer?\n\nTheir account and addresses are removed, "
                          "here and on the shop at the next synchronisation. Their 2 orders stay, no longer linked to a "
                          "customer account."}));

    // The first three rows belong to SH-A, the last two to Bob. A failed count gives -1 and so
    // fails too, with the row's identifier as the message.
    for (const auto& row : {qMakePair(QStringLiteral("shop_order"), QStringLiteral("order-a")),
                            qMakePair(QStringLiteral("order_address"), QStringLiteral("oaddr-order-a")),
                            qMakePair(QStringLiteral("shop_order_cart_row"), QStringLiteral("row-order-a")),
                            qMakePair(QStringLiteral("customer_account"), QStringLiteral("cust-bob")),
                            qMakePair(QStringLiteral("customer_address"), QStringLiteral("caddr-bob"))})
        QVERIFY2(localRows(row.first, row.second) == 0, qPrintable(row.second));
    QCOMPARE(localRows(QStringLiteral("shop_order"), QStringLiteral("order-b")), 1);
    QCOMPARE(indexRowsHolding(QStringLiteral("orsay")), 0);
    // The count covers the whole index, so the entries of Bob's two remaining orders may not hold
    // his name either.
    QCOMPARE(indexRowsHolding(QStringLiteral("o'hara")), 0);
    // Checked here as well as in cleanup, so that the removals are judged on their own before the
    // synchronisation touches the database.
    verifyNoDanglingRows();

    QVERIFY(synchronise());
    // The five lookups are joined into one result that must be empty; a row left on the shop would
    // show up by its identifier.
    QCOMPARE(mShop.rows("SELECT vc_64_reserved_unid FROM shop_shop_order WHERE vc_64_reserved_unid = 'order-a' "
                        "UNION ALL SELECT vc_64_reserved_unid FROM shop_order_address WHERE vc_64_reserved_unid = 'oaddr-order-a' "
                        "UNION ALL SELECT vc_64_reserved_unid FROM shop_shop_order_cart_row WHERE vc_64_reserved_unid = 'row-order-a' "
                        "UNION ALL SELECT vc_64_reserved_unid FROM shop_customer_account WHERE vc_64_reserved_unid = 'cust-bob' "
                        "UNION ALL SELECT vc_64_reserved_unid FROM shop_customer_address WHERE vc_64_reserved_unid = 'caddr-bob'"),
             QStringList{});
    // IFNULL turns a missing customer link into the word "none", so the test sees that both orders
    // survive on the shop and that their link is really cleared. The ORDER BY fixes the order of
    // the two rows.
    QCOMPARE(mShop.rows("SELECT vc_64_reserved_unid, IFNULL(sqlid_fk_customer_account_id, 'none') FROM shop_shop_order "
                        "WHERE vc_64_reserved_unid IN ('order-b', 'order-c') ORDER BY 1"),
             (QStringList{"order-b\tnone", "order-c\tnone"}));
}

TM_REGISTER_TEST(TestOrdersOnShopHost);
#include "tst_orders_on_shop_host.moc"
