// The order and customer sheets driven as a merchant drives them: what they show (amounts in
// the order's currency, addresses, the cart with its reference rule), the status dialog along
// the workflow of each status (its save checked, never a status outside the workflow), the
// address editor (lengths checked, blanks simplified, its save checked), and that opening a
// sheet, or cancelling any dialog, writes nothing.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "MerchantTyping.h"
#include "ModalWidgets.h"
#include "ShopOrders.h"
#include "ShownText.h"
#include "TestMain.h"

#include "CountryChooserDialog.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewOrders.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "EditionAddressDialog.h"
#include "EditionStatusDialog.h"
#include "FrameEditionCustomer.h"
#include "FrameEditionOrder.h"
#include "TableProduct.h"
#include "WidgetDisplayAddress.h"
#include "WidgetEditionCustomer.h"
#include "WidgetEditionOrder.h"
#include "WidgetOrderCart.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// The stored columns of a row, NULL shown as "NULL", for comparing before and after.
QStringList storedColumns(const QString& table, long long id, const QStringList& columns)
{
    // Reads with plain SQL and not through a Document, so a NULL column stays distinct from an
    // empty text. The table and column names are pasted into the statement because SQL cannot bind
    // identifiers; only the id is a value, and it is numeric.
    QSqlQuery query(db()->database());
    QStringList values;
    // A failed statement and a missing row both give the single entry "no row". A comparison with
    // an expected list of several columns then fails with a readable text.
    if (!query.exec(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
                    + QStringLiteral(" WHERE sqlid_reserved_id = ") + QString::number(id))
        || !query.next())
        return {QStringLiteral("no row")};
    // The values come back in the order of `columns`. Callers count on it:
    // addressEditWritesOnlyWhatChanged replaces entry 5 of the result because the zip code is the
    // sixth column it asked for.
    for (int i = 0; i < columns.size(); ++i)
        values << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
    return values;
}

// Reads the row into a new Document on each call. Tests call it again after a save to see what the
// database holds, independently of the Document object the sheet has been working on.
Document loadedDocument(DocumentID::TypeDocument type, long long id)
{
    Document document(db(), type, -1);
    document.load(id);
    return document;
}

// Refuses every write of `table` while it lives: a save that the database refuses.
class RefusedWrites
{
public:
    // Creates two triggers, for shop_order refuse_shop_order_INSERT and refuse_shop_order_UPDATE;
    // deletes still pass. TEMP keeps them in the connection's temporary schema, out of the project
    // file. RAISE(ABORT) undoes the statement and reports a constraint error, which is the failure
    // the dialogs must put into words. Create the object after the test has saved its own rows of
    // that table, or those saves are refused too. Two objects alive for one table would clash on
    // the trigger names.
    explicit RefusedWrites(const QString& table) : mTable(table)
    {
        for (const char* action : {"INSERT", "UPDATE"})
            sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                   "'refused by the test'); END")
                        .arg(table, QLatin1String(action)));
    }
    // Rebuilds the names the constructor gave and drops both triggers. The project stays open for
    // the following tests, which must be able to write the table again. As a destructor it also
    // runs when a failed check returns early from the test.
    ~RefusedWrites()
    {
        for (const char* action : {"INSERT", "UPDATE"})
            sqlExec(QStringLiteral("DROP TRIGGER refuse_%1_%2").arg(mTable, QLatin1String(action)));
    }

private:
    QString mTable;
};

// The child of a sheet's form by its object name.
template <typename T>
T* formChild(QObject* parent, const char* name)
{
    // Searches all descendants, not only direct children, and needs both the type and the object
    // name to match; the result is null when nothing does. Renaming a widget in a form therefore
    // breaks the tests that look it up here.
    return parent->findChild<T*>(QLatin1String(name));
}

// Clicks OK in a dialog's button box.
void clickOk(QDialog* dialog)
{
    // The button box is found by its type alone, so the dialog needs no particular object name for
    // it. Tests read the dialog's visibility right after this call to tell an accepted save from a
    // refused one.
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

} // namespace

// Drives the sheets and dialogs against one project that stays open for the whole run, so rows
// pile up from test to test. Most tests save their own order and find it by id; the customer, its
// delivery address and the cart order are shared. Qt Test runs the slots in declaration order, and
// that order matters: customerSheet changes the shared street to "2 Rue Neuve", while
// sheetShowsOrder, declared earlier, expects "1 Rue Neuve".
class TestOrderSheets : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, and after each row of a data-driven one, so a
    // failure here points at the test that has just run.
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    // Runs once after the last test, while the members below are still alive.
    void cleanupTestCase();

    void stringAddress_data();
    void stringAddress();
    void cartText();
    void workflowOfEachStatus_data();
    void workflowOfEachStatus();
    void statusChange_data();
    void statusChange();
    void refusedStatusSave();
    void tabLeavesTheInformationForTheCustomer();
    void statusDialogWritesOnlyWhatChanged_data();
    void statusDialogWritesOnlyWhatChanged();
    void sheetShowsOrder();
    void orderAddressBoxes();
    void addressEditor_data();
    void addressEditor();
    void refusedAddressSave();
    void addressEditWritesOnlyWhatChanged();
    void customerSheet();
    void labelsAgree();
    void orderWithoutAddressesNorKnownStatus();
    void customerAddressTabsShownWhole();
    void statusNamesShownWhole();
    void customersTextsShownAsTyped();
    void amountsInCurrencyDecimals_data();
    void amountsInCurrencyDecimals();

private:
    long long newOrder(const QString& identifier, int status);

    // Holds the directory of the test project. QTemporaryDir deletes it when this object is
    // destroyed, which is why the project is closed before that, in cleanupTestCase.
    QTemporaryDir mDir;
    // The application keeps only a pointer to an installed translator, so it is a member that
    // lives through all the tests and not a local of initTestCase.
    QTranslator mEnglish;
    // Shared ids, -1 until initTestCase has saved the rows. The save helpers also return -1 on
    // failure, so one test for a positive id covers both cases.
    long long mCustomer = -1;
    // The customer's only address. Having no billing address is part of the setup: customerSheet
    // expects the billing tab to hide its edit button.
    long long mCustomerDelivery = -1;
    // The order whose four cart rows cover the reference rule, read by cartText.
    long long mCartOrder = -1;
};

void TestOrderSheets::initTestCase()
{
    // A check that fails in initTestCase makes Qt Test skip all the test functions, so none of
    // them runs on a half-built project.
    QVERIFY(openFreshShop(mDir));
    // The expected texts in the tests are English, so the translation has to be installed before
    // the first sheet or dialog is built.
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&mEnglish);
    mCustomer = saveCustomer(QStringLiteral("Ann Martin"), QStringLiteral("ann@example.com"));
    mCustomerDelivery = saveAddress(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, mCustomer,
                                    TablePostalAddress::TYPE_ADRESS_DELIVERY,
                                    {{TablePostalAddress::F_FULLNAME, "Ann Martin"},
                                     {TablePostalAddress::F_STREET1, "1 Rue Neuve"},
                                     {TablePostalAddress::F_ZIPCODE, "75001"},
                                     {TablePostalAddress::F_CITY, "Paris"}});
    QVERIFY(mCustomer > 0 && mCustomerDelivery > 0);

    // A cart whose rows show each case of the reference rule.
    const auto product = [](const QString& reference) {
        // Both lambdas answer -1 for a refused save, and the single check after the calls catches
        // whichever failed. They build DocumentProduct and DocumentDeclinaison, which take a
        // language, and not the plain Document used for orders.
        DocumentProduct document(db(), lang());
        document.setValue(TableProduct::F_REFERENCE, reference);
        return document.saveAndMarkAsUpdated() ? document.sqlId() : -1;
    };
    const auto combination = [](long long productId, const QString& reference) {
        DocumentDeclinaison document(db(), lang());
        document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, productId);
        document.setDeclinaisonReference(reference);
        return document.saveAndMarkAsUpdated() ? document.sqlId() : -1;
    };
    const long long withRef = product(QStringLiteral("P-1"));
    // A product with an empty reference, needed for the case where its combination has one ("C-2")
    // that must still not be shown.
    const long long noRef = product(QString());
    const long long combined = combination(withRef, QStringLiteral("C-1"));
    const long long combinedOfNoRef = combination(noRef, QStringLiteral("C-2"));
    // Saved in USD and without any status. The currency appears in each price line that cartText
    // expects.
    mCartOrder = saveOrder(mCustomer, {{TableOrder::F_ORDER_IDENTIFIER, "CART-1"}, {TableOrder::F_CURRENCY, "USD"}});
    QVERIFY(withRef > 0 && noRef > 0 && combined > 0 && combinedOfNoRef > 0 && mCartOrder > 0);
    // saveCartRow links a row to its order only. These rows also need the product, and the
    // combination where there is one, since the cart looks up current references through those
    // keys; -1 stands for no combination.
    const auto row = [&](const QMap<QString, QVariant>& values, long long productId, long long combinationId) {
        Document document(db(), MarketDatabaseModel::DOCUMENT_ORDER_CART_ROW, -1);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            document.setValue(it.key(), it.value());
        document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_ORDER, mCartOrder);
        document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, productId);
        document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, combinationId);
        return document.saveAndMarkAsUpdated();
    };
    // The stored reference wins although the linked product has "P-1". This is the only row with a
    // shipping label, and the only one in the table with a stored reference, which cartText
    // counts.
    QVERIFY(row({{TableOrderCartRow::F_DESCRIPTION, "Stored reference"}, {TableOrderCartRow::F_QUANTITY, 2},
                 {TableOrderCartRow::F_PRICE, 10.5}, {TableOrderCartRow::F_REFERENCE, "STORED"},
                 {TableOrderCartRow::F_SHIPPING_LABEL, "Colissimo"}},
                withRef, -1));
    // No stored reference and no combination, so "P-1" is shown. The quantity is left out too, and
    // the cart must read that as 1.
    QVERIFY(row({{TableOrderCartRow::F_DESCRIPTION, "Product's reference"}, {TableOrderCartRow::F_PRICE, 3.0}}, withRef, -1));
    // The product has "P-1" and the combination "C-1": the combination's replaces the product's in
    // the text.
    QVERIFY(row({{TableOrderCartRow::F_DESCRIPTION, "Combination's reference"}, {TableOrderCartRow::F_QUANTITY, 1},
                 {TableOrderCartRow::F_PRICE, 0.5}},
                withRef, combined));
    // The product has no reference, so the combination's "C-2" is not used either and the row gets
    // no reference line at all.
    QVERIFY(row({{TableOrderCartRow::F_DESCRIPTION, "Combination of a product without reference"},
                 {TableOrderCartRow::F_QUANTITY, 3}, {TableOrderCartRow::F_PRICE, 1.0}},
                noRef, combinedOfNoRef));
}

void TestOrderSheets::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&mEnglish);
    // Must come before mDir is destroyed together with this object, as that deletes the directory
    // under the project.
    ProjectShop::instance()->closeProject();
}

// Saves an order of the shared customer with no currency, address, invoice or cart; tests that
// need those add them or call saveOrder themselves. Data-driven tests reuse an identifier such as
// "WF" for each row, so an order has to be found again by the returned id. The result is -1 when
// the save fails.
long long TestOrderSheets::newOrder(const QString& identifier, int status)
{
    return saveOrder(mCustomer, {{TableOrder::F_ORDER_IDENTIFIER, identifier}, {TableOrder::F_STATUT_ORDER, status},
                                 {TableOrder::F_EMAIL, "ann@example.com"}});
}

// The rows fix the order of the lines (name, street 1, street 2, zip code, city, then state and
// phone), that an unset field leaves no blank line, and that no line break ends the text.
void TestOrderSheets::stringAddress_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("text");
    // The address stores the country as the code "FR" and the text shows its name. The expected
    // name is asked from CountryChooserDialog, so the row does not depend on the language in use.
    QTest::newRow("no street 2, state or phone: five lines")
        << QVariantMap{{TablePostalAddress::F_FULLNAME, "Ann"}, {TablePostalAddress::F_STREET1, "1 Rue Neuve"},
                       {TablePostalAddress::F_ZIPCODE, "75001"}, {TablePostalAddress::F_CITY, "Paris"},
                       {TablePostalAddress::F_COUNTRY, "FR"}}
        << "Ann\n1 Rue Neuve\n75001\nParis\n" + CountryChooserDialog::countryName("FR");
    QTest::newRow("every line")
        << QVariantMap{{TablePostalAddress::F_FULLNAME, "Bob"}, {TablePostalAddress::F_STREET1, "s1"},
                       {TablePostalAddress::F_STREET2, "s2"}, {TablePostalAddress::F_ZIPCODE, "z"},
                       {TablePostalAddress::F_CITY, "c"}, {TablePostalAddress::F_STATE, "st"},
                       {TablePostalAddress::F_PHONE, "+1 555"}}
        << "Bob\ns1\ns2\nz\nc\nst\n+1 555";
    QTest::newRow("name and city") << QVariantMap{{TablePostalAddress::F_FULLNAME, "Cy"}, {TablePostalAddress::F_CITY, "Leeds"}}
                                   << "Cy\nLeeds";
    // An address without any value must give an empty text, with no separators left over.
    QTest::newRow("nothing") << QVariantMap{} << "";
}

void TestOrderSheets::stringAddress()
{
    QFETCH(QVariantMap, values);
    QFETCH(QString, text);
    // Built in memory and never saved, with only the row's fields set, so the formatting is tested
    // without a database row behind it.
    Document address(db(), MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, -1);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        address.setValue(it.key(), it.value());
    QCOMPARE(EditionAddressDialog::stringAddress(&address), text);
}

// The text of each row, and the reference rule: a stored reference, else the current one of
// the product (replaced by its combination's when the product has one), marked as such;
// reading the cart stores nothing.
void TestOrderSheets::cartText()
{
    // Taken before the order is loaded, so the comparison below covers the load, the building of
    // the sheet and its showing.
    const QString before = databaseWrites();
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, mCartOrder);
    FrameEditionOrder frame(nullptr, &order);
    frame.show();
    // The shipping label stands once at the top. Each row then gives its description, quantity x
    // price with currency, a reference line if there is one, and a line of dashes. The second row
    // has no stored quantity and reads "1 x 3.00 USD". "Ref:" marks a stored reference, the longer
    // wording one looked up now, and the fourth row has neither.
    QCOMPARE(frame.sheet()->cart()->label()->text(),
             QStringLiteral("Shipping: Colissimo\nStored reference\n2 x 10.50 USD\nRef: STORED\n-----------\n"
                            "Product's reference\n1 x 3.00 USD\nCurrent ref (not stored with the order): P-1\n-----------\n"
                            "Combination's reference\n1 x 0.50 USD\nCurrent ref (not stored with the order): C-1\n-----------\n"
                            "Combination of a product without reference\n3 x 1.00 USD\n-----------\n"));
    QCOMPARE(databaseWrites(), before);
    // Counts over the whole table: only the row saved with "STORED" may have a reference. Had the
    // display written "P-1" or "C-1" back into its row, the count would be higher than 1.
    QSqlQuery query(db()->database());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM shop_order_cart_row WHERE vc_32_reference IS NOT NULL "
                                      "AND vc_32_reference <> ''")) && query.next());
    QCOMPARE(query.value(0).toInt(), 1);

    Document empty = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, newOrder(QStringLiteral("EMPTY"), 2));
    // Starts with a text that is not empty, to prove that an order without rows clears it. An
    // empty cart also counts as success, not as a failed read.
    QString text = QStringLiteral("unchanged");
    QVERIFY(WidgetOrderCart::cartText(&empty, text));
    QCOMPARE(text, QString());
}

// The steps run 2, 3, 5, 9, 6, 7, with 9 between 5 and 6 in spite of its number. A status on that
// path is offered itself and what follows it, then 1 and 8. From 5, for instance, the list is 5,
// 9, 6, 7, 1, 8. The statuses off the path (-2, 1, 4 and 8) are offered 1 and 8 alone.
void TestOrderSheets::workflowOfEachStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("offered");
    QTest::newRow("undefined") << -2 << QList<int>{1, 8};
    QTest::newRow("canceled") << 1 << QList<int>{1, 8};
    QTest::newRow("waiting payment") << 2 << QList<int>{2, 3, 5, 9, 6, 7, 1, 8};
    QTest::newRow("payment success") << 3 << QList<int>{3, 5, 9, 6, 7, 1, 8};
    QTest::newRow("payment error") << 4 << QList<int>{1, 8};
    QTest::newRow("preparing") << 5 << QList<int>{5, 9, 6, 7, 1, 8};
    QTest::newRow("shipped") << 6 << QList<int>{6, 7, 1, 8};
    QTest::newRow("delivered") << 7 << QList<int>{7, 1, 8};
    QTest::newRow("refunded") << 8 << QList<int>{1, 8};
    QTest::newRow("ready in pickup point") << 9 << QList<int>{9, 6, 7, 1, 8};
}

void TestOrderSheets::workflowOfEachStatus()
{
    QFETCH(int, status);
    QFETCH(QList<int>, offered);
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, newOrder(QStringLiteral("WF"), status));
    EditionStatusDialog dialog(nullptr, TableOrder::OrderStatus(status), &order);
    QComboBox* combo = dialog.findChild<QComboBox*>(QStringLiteral("cb_status"));
    QList<int> shown;
    for (int i = 0; i < combo->count(); ++i) {
        // The entry's data carries the status number, and the tests choose entries by it. The text
        // is for display only, and the order's present status has a "*" in front of its name.
        shown << combo->itemData(i).toInt();
        const QString name = TableOrder::orderStatusTranlation(TableOrder::OrderStatus(shown.last()));
        QCOMPARE(combo->itemText(i), shown.last() == status ? QStringLiteral("*") + name : name);
    }
    QCOMPARE(shown, offered);
    // indexOf gives -1 for a status that is not offered, which is also the combo box's index for
    // no selection. An order in status 4 or -2 therefore opens with nothing chosen, while 8 opens
    // on entry 1 of {1, 8}.
    QCOMPARE(combo->currentIndex(), offered.indexOf(status));
}

void TestOrderSheets::statusChange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("chosen"); // -1: no entry chosen
    QTest::addColumn<int>("answer"); // to the confirmation, 0 when none is asked
    QTest::addColumn<int>("stored");
    QTest::newRow("shipped to delivered, confirmed") << 6 << 7 << int(QMessageBox::Yes) << 7;
    // Answering No drops only the change of status: 6 stays stored, and the invoice number, VAT
    // number and note typed in the same dialog are still saved.
    QTest::newRow("confirmation refused: the rest is saved") << 6 << 7 << int(QMessageBox::No) << 6;
    QTest::newRow("same status: no question") << 3 << 3 << 0 << 3;
    // Nothing offered matches: accepting proposes no status, and keeps the one stored.
    QTest::newRow("payment error, no choice") << 4 << -1 << 0 << 4;
    QTest::newRow("undefined, no choice") << -2 << -1 << 0 << -2;
    // Status 4 is not in its own list, but an offered one can be chosen from it, after the same
    // confirmation as any other change.
    QTest::newRow("payment error to canceled") << 4 << 1 << int(QMessageBox::Yes) << 1;
}

// Through the sheet's button: the dialog saves, the sheet shows the change at once, and the
// order is recorded for the next synchronisation.
void TestOrderSheets::statusChange()
{
    QFETCH(int, from);
    QFETCH(int, chosen);
    QFETCH(int, answer);
    QFETCH(int, stored);
    const long long id = newOrder(QStringLiteral("ST"), from);
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    frame.show();
    WidgetEditionOrder* sheet = frame.sheet();
    // A value the order does not have is shown as "-". Checking it first proves that the text seen
    // later comes from the dialog.
    QCOMPARE(sheet->valueLabel(TableOrder::F_ORDER_INVOICE_REF)->text(), QStringLiteral("-"));

    // Rows with answer 0 expect no question. Yes is still prepared for them, and the count checked
    // afterwards shows that nothing asked for it.
    MessageBoxAnswer answers{answer ? QMessageBox::StandardButton(answer) : QMessageBox::Yes};
    bool missed = false;
    // The handler has to be registered before the click that opens the dialog, since the checks
    // after the click rely on the dialog having been filled in and closed by then. `missed` tells
    // whether the handler failed to meet its dialog; without that check a dialog that never opened
    // could go unnoticed.
    onNextModal<EditionStatusDialog>(
        [&](EditionStatusDialog* dialog) {
            QComboBox* combo = dialog->findChild<QComboBox*>(QStringLiteral("cb_status"));
            // findData turns the status number into its position in this order's list, which
            // differs from status to status. Index -1 clears the selection.
            combo->setCurrentIndex(chosen < 0 ? -1 : combo->findData(chosen));
            // Three fields, three rules. The invoice number is simplified: outer blanks go and the
            // inner three become one, giving "2024_03_05 0002". The VAT number has 19 characters
            // and only the first 16 are kept, "FR40123456824ABC". The note keeps its double blank
            // and its line break.
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_num_invoice")), "  2024_03_05   0002 ");
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_tva_number")), "FR40123456824ABCDEF");
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_extra_infos"))->setPlainText("Parcel  left\nat door");
            clickOk(dialog);
        },
        &missed);
    merchantClick(sheet->findChild<QPushButton*>(QStringLiteral("bt_change_status")), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(answers.count, answer ? 1 : 0);
    // The question has to name the chosen status, so that the merchant sees what is being
    // confirmed.
    if (answer)
        QVERIFY(answers.texts.first().contains(TableOrder::orderStatusTranlation(TableOrder::OrderStatus(chosen))));

    // Read again from the database, while the sheet is checked separately below: the first shows
    // that the save arrived, the second that the open sheet was refreshed without being reopened.
    Document saved = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    // The fallback -99 is a value no row expects, so a missing status cannot pass for a stored
    // one, not even for -2.
    QCOMPARE(int(saved.intValue(TableOrder::F_STATUT_ORDER, -99)), stored);
    QCOMPARE(saved.valueString(TableOrder::F_ORDER_INVOICE_REF), QStringLiteral("2024_03_05 0002"));
    QCOMPARE(saved.valueString(TableOrder::F_ORDER_INVOICE_TVA_NUMBER), QStringLiteral("FR40123456824ABC"));
    QCOMPARE(saved.valueString(TableOrder::F_ORDER_EXTRA_INFOS_VENDOR), QStringLiteral("Parcel  left\nat door"));
    QCOMPARE(int(sheet->currentStatus()), stored);
    QCOMPARE(sheet->statusLabel()->text(), TableOrder::orderStatusTranlation(TableOrder::OrderStatus(stored)));
    QCOMPARE(sheet->valueLabel(TableOrder::F_ORDER_INVOICE_REF)->text(), QStringLiteral("2024_03_05 0002"));
    QCOMPARE(sheet->valueLabel(TableOrder::F_ORDER_INVOICE_TVA_NUMBER)->text(), QStringLiteral("FR40123456824ABC"));
    QCOMPARE(formChild<QLabel>(sheet, "label_extra_infos")->text(), QStringLiteral("Parcel  left\nat door"));
    QSqlQuery query(db()->database());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM system_change_log WHERE vc_128_table_name = 'shop_order' "
                                      "AND int_row_id = %1")
                           .arg(id)));
    QVERIFY(query.next());
    QVERIFY2(query.value(0).toInt() >= 1, "the change is not recorded for the synchronisation");

    // Cancel writes nothing.
    const QString before = databaseWrites();
    onNextModal<EditionStatusDialog>(
        [&](EditionStatusDialog* dialog) {
            QComboBox* combo = dialog->findChild<QComboBox*>(QStringLiteral("cb_status"));
            // The last entry is 8 in each workflow list and no row ends with 8 stored, so this
            // choice is a real change that Cancel has to drop.
            combo->setCurrentIndex(combo->count() - 1);
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
        },
        &missed);
    merchantClick(sheet->findChild<QPushButton*>(QStringLiteral("bt_change_status")), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(databaseWrites(), before);
    QCOMPARE(int(sheet->currentStatus()), stored);
}

// A save the database refuses is shown; the dialog stays open, the sheet and the order keep
// their status.
void TestOrderSheets::refusedStatusSave()
{
    // The order is saved and loaded before the triggers exist, as its own insert would be refused
    // otherwise.
    const long long id = newOrder(QStringLiteral("REFUSED"), TableOrder::SHIPPED);
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    frame.show();
    WidgetEditionOrder* sheet = frame.sheet();
    RefusedWrites refused(QStringLiteral("shop_order"));
    MessageBoxAnswer answers{QMessageBox::Yes};
    bool stillOpen = false;
    bool missed = false;
    onNextModal<EditionStatusDialog>(
        [&](EditionStatusDialog* dialog) {
            QComboBox* combo = dialog->findChild<QComboBox*>(QStringLiteral("cb_status"));
            combo->setCurrentIndex(combo->findData(int(TableOrder::DELIVERED)));
            clickOk(dialog);
            // Read before reject(), which hides the dialog and would make the answer false in any
            // case. The reject is needed because a refused save leaves the dialog open, and the
            // test must not go on behind an open modal dialog.
            stillOpen = dialog->isVisible();
            dialog->reject();
        },
        &missed);
    merchantClick(sheet->findChild<QPushButton*>(QStringLiteral("bt_change_status")), Qt::LeftButton);
    QVERIFY(!missed);
    QVERIFY(stillOpen);
    QCOMPARE(answers.count, 2); // the confirmation, then the failure
    // Why in words: no driver's text, no table name.
    QCOMPARE(answers.texts.last(), QStringLiteral("The order could not be saved: a rule of the project's file refused it"));
    QCOMPARE(int(sheet->currentStatus()), int(TableOrder::SHIPPED));
    QCOMPARE(sheet->statusLabel()->text(), TableOrder::orderStatusTranlation(TableOrder::SHIPPED));
    // `order` is the Document the sheet works on, so this checks that the refused status did not
    // stay behind in memory. The next check reads the row itself.
    QCOMPARE(int(order.intValue(TableOrder::F_STATUT_ORDER)), int(TableOrder::SHIPPED));
    QCOMPARE(int(loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id).intValue(TableOrder::F_STATUT_ORDER)),
             int(TableOrder::SHIPPED));
}

// Tab in the order's information for the customer moves on to the next field: no tab character
// is typed, and what is stored is what was typed.
void TestOrderSheets::tabLeavesTheInformationForTheCustomer()
{
    const long long id = newOrder(QStringLiteral("TB"), 6);
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    EditionStatusDialog dialog(nullptr, TableOrder::OrderStatus(6), &order);
    // The dialog is used on its own, without the sheet, and must really be on screen, because
    // keyboard focus is what this test is about.
    QVERIFY(showOnScreen(&dialog));
    auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("edit_extra_infos"));
    // QPlainTextEdit is a scroll area: mouse events go to its viewport, while the focus is held by
    // the edit itself.
    QVERIFY(merchantClick(edit->viewport()));
    QVERIFY(edit->hasFocus());
    merchantType(QStringLiteral("Left at the door"));
    // By default a QPlainTextEdit inserts a tab character for this key. Both effects are checked,
    // that the focus leaves and that the text has gained nothing.
    QVERIFY(merchantKey(Qt::Key_Tab));
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->toPlainText(), QStringLiteral("Left at the door"));
    // The status is unchanged, so no confirmation appears and no answer is prepared for one.
    clickOk(&dialog);
    QCOMPARE(loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id).valueString(TableOrder::F_ORDER_EXTRA_INFOS_VENDOR),
             QStringLiteral("Left at the door"));
}

void TestOrderSheets::statusDialogWritesOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("invoice"); // typed into the invoice number, empty for none
    QTest::addColumn<QStringList>("stored"); // status, invoice, VAT number, extra information
    QTest::newRow("OK alone writes nothing") << "" << QStringList{"NULL", "NULL", "NULL", "NULL"};
    QTest::newRow("an invoice number alone") << "INV-7" << QStringList{"NULL", "INV-7", "NULL", "NULL"};
}

// An order the shop sent without status or texts: OK with no status chosen leaves the NULLs,
// and writes (and sends) only what was typed.
void TestOrderSheets::statusDialogWritesOnlyWhatChanged()
{
    QFETCH(QString, invoice);
    QFETCH(QStringList, stored);
    const QStringList columns = {"int_statut", "vc_64_invoice_identifier", "vc_16_tva_number", "txt_extra_infos_vendor"};
    // Only the identifier is given, so the four columns are NULL. The comparison below makes sure
    // of that first, or the test could not tell a NULL left alone from an empty text written over
    // it.
    const long long id = saveOrder(mCustomer, {{TableOrder::F_ORDER_IDENTIFIER, "NULLS"}});
    QCOMPARE(storedColumns(QStringLiteral("shop_order"), id, columns), (QStringList{"NULL", "NULL", "NULL", "NULL"}));
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    QVERIFY(showOnScreen(&frame));
    // Taken once the sheet is on screen, so that whatever differs afterwards comes from the
    // dialog.
    const QString before = databaseWrites();
    MessageBoxAnswer answers{QMessageBox::Yes};
    bool missed = false;
    onNextModal<EditionStatusDialog>(
        [&](EditionStatusDialog* dialog) {
            QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("cb_status"))->currentIndex(), -1);
            if (!invoice.isEmpty())
                merchantTypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("edit_num_invoice")), invoice);
            clickOk(dialog);
        },
        &missed);
    merchantClick(frame.sheet()->findChild<QPushButton*>(QStringLiteral("bt_change_status")), Qt::LeftButton);
    QVERIFY(!missed);
    // With no status chosen there is no change to confirm, so no message box may appear.
    QCOMPARE(answers.count, 0);
    QCOMPARE(storedColumns(QStringLiteral("shop_order"), id, columns), stored);
    // Comparing the columns cannot show an UPDATE that writes the same values again. The
    // database's change counter moves for such an update as well, so OK alone must run no write at
    // all.
    if (invoice.isEmpty())
        QCOMPARE(databaseWrites(), before);
}

void TestOrderSheets::sheetShowsOrder()
{
    const long long id = saveOrder(mCustomer, {{TableOrder::F_ORDER_IDENTIFIER, ""}, {TableOrder::F_EMAIL, "ann@example.com"},
                                               {TableOrder::F_CURRENCY, "GBP"}, {TableOrder::F_TOTAL_PAID, 100000001.0},
                                               {TableOrder::F_TOTAL_TAX, 20.0}, {TableOrder::F_TOTAL_SHIPPING, 4.9},
                                               {TableOrder::F_TYPE_PAYMENT, "wire"}, {TableOrder::F_STATUT_ORDER, 3}});
    const QString before = databaseWrites();
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    frame.show();
    QCOMPARE(frame.windowTitle(), QStringLiteral("Order  / ann@example.com"));
    QStringList shown;
    // The texts are collected from all labels under the form's "widget" and looked up by content,
    // so the test does not depend on the name or place of each amount's label.
    for (QLabel* label : formChild<QWidget>(frame.sheet(), "widget")->findChildren<QLabel*>())
        shown << label->text();
    for (const QString& text : {QStringLiteral("100000001.00 GBP"), QStringLiteral("20.00 GBP"), QStringLiteral("4.90 GBP"),
                                TableOrder::orderTypePaymentTranlation("wire"),
                                TableOrder::orderStatusTranlation(TableOrder::PAYMENT_SUCCESS)})
        QVERIFY2(shown.contains(text), qPrintable(text + " not in " + shown.join(" | ")));
    QCOMPARE(frame.sheet()->valueLabel(TableOrder::F_ORDER_INVOICE_TVA_NUMBER)->text(), QStringLiteral("-"));
    QCOMPARE(formChild<QLabel>(frame.sheet(), "label_extra_infos")->text(), QStringLiteral("-"));
    QVERIFY(frame.sheet()->customerSheet());
    // The customer's sheet is embedded in the order's and shows the customer's own address; this
    // order has none. The text relies on customerSheet not having run yet, since that test changes
    // the street.
    QCOMPARE(formChild<QLabel>(frame.sheet()->customerSheet(), "edit_delivery_address")->text(),
             QStringLiteral("Ann Martin\n1 Rue Neuve\n75001\nParis"));
    QCOMPARE(databaseWrites(), before);

    // An order without customer must still open: there is no embedded sheet, a text says so in its
    // place, and the missing email leaves the title ending in "/ ".
    const long long orphan = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, "ORPHAN"}});
    Document noCustomer = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, orphan);
    FrameEditionOrder other(nullptr, &noCustomer);
    QVERIFY(!other.sheet()->customerSheet());
    QVERIFY(formChild<QWidget>(other.sheet(), "groupBox_customer")->findChild<QLabel*>()->text() == QStringLiteral("No customer account"));
    QCOMPARE(other.windowTitle(), QStringLiteral("Order ORPHAN / "));
}

void TestOrderSheets::orderAddressBoxes()
{
    // Only a delivery address is saved, to show that the billing box falls back on it.
    const long long deliveryOnly = newOrder(QStringLiteral("DELIVERY ONLY"), 2);
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, deliveryOnly, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_FULLNAME, "Ann"}, {TablePostalAddress::F_CITY, "Lyon"}}) > 0);
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, deliveryOnly);
    WidgetEditionOrder sheet(nullptr, &order);
    // isVisible() is true only when all the parents are shown too, so the checks on the Modify
    // buttons need the sheet to be shown first.
    sheet.show();
    QCOMPARE(sheet.deliveryBox()->addressLabel()->text(), QStringLiteral("Ann\nLyon"));
    QVERIFY(sheet.deliveryBox()->modifyButton()->isVisible());
    // Billed to the delivery address: shown greyed, edited through the delivery box.
    QCOMPARE(sheet.billingBox()->addressLabel()->text(), QStringLiteral("Ann\nLyon"));
    QVERIFY(!sheet.billingBox()->addressLabel()->isEnabled());
    QVERIFY(!sheet.billingBox()->modifyButton()->isVisible());

    // The reverse case: a billing address alone does not fill the delivery box, which says "No
    // address".
    const long long billingOnly = newOrder(QStringLiteral("BILLING ONLY"), 2);
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, billingOnly, TablePostalAddress::TYPE_ADRESS_BILLING,
                        {{TablePostalAddress::F_CITY, "Nice"}}) > 0);
    Document other = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, billingOnly);
    WidgetEditionOrder billed(nullptr, &other);
    billed.show();
    QCOMPARE(billed.deliveryBox()->addressLabel()->text(), QStringLiteral("No address"));
    QCOMPARE(billed.billingBox()->addressLabel()->text(), QStringLiteral("Nice"));
    // A box without address offers no Modify.
    QVERIFY(!billed.deliveryBox()->modifyButton()->isEnabled());
}

void TestOrderSheets::addressEditor_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused"); // the warning's start, empty when accepted
    QTest::addColumn<QString>("stored");
    // The first row shows the clean-up: outer blanks go and inner runs become one blank. The
    // accented letter is kept.
    QTest::newRow("blanks simplified") << TablePostalAddress::F_CITY << "  Saint   Étienne  " << "" << "Saint Étienne";
    // This row and the next sit on either side of the limit: 16 characters are stored and 17
    // refused. A refused row's last column stays empty because the test then compares with the
    // value from before.
    QTest::newRow("zip code of 16") << TablePostalAddress::F_ZIPCODE << "1234567890123456" << "" << "1234567890123456";
    QTest::newRow("zip code of 17") << TablePostalAddress::F_ZIPCODE << "12345678901234567"
                                    << "\"Zip code\" is too long: 16 characters at most." << "";
    QTest::newRow("street of 129") << TablePostalAddress::F_STREET1 << QString(129, QLatin1Char('s'))
                                   << "\"Street\" is too long: 128 characters at most." << "";
    // 67 characters are typed, 1 + 64 + 2, and 64 remain once the blanks are removed, which is
    // what the city column holds. The length therefore has to be checked after the simplification,
    // not before.
    QTest::newRow("blanks do not count") << TablePostalAddress::F_CITY << " " + QString(64, QLatin1Char('c')) + "  " << ""
                                         << QString(64, QLatin1Char('c'));
}

// In an order's delivery box: OK saves at once and the box shows the new text; a text too
// long for its column is refused, naming the field, and the dialog stays open.
void TestOrderSheets::addressEditor()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    QFETCH(QString, stored);
    const long long id = newOrder(QStringLiteral("ADDRESS"), 2);
    // Each data row gets its own order and address, with a value in the three fields the rows
    // edit, so a refused edit has something to preserve.
    const long long address = saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, id, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                                          {{TablePostalAddress::F_FULLNAME, "Ann"}, {TablePostalAddress::F_CITY, "Lyon"},
                                           {TablePostalAddress::F_ZIPCODE, "69001"}, {TablePostalAddress::F_STREET1, "Rue"}});
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    WidgetEditionOrder sheet(nullptr, &order);
    sheet.show();
    // Taken after the address is saved and the sheet shown; for the refused rows the database must
    // still be in this state at the end.
    const QString before = databaseWrites();
    const QString original = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, address).valueString(field);
    MessageBoxAnswer answers{QMessageBox::Ok};
    bool stillOpen = false;
    bool missed = false;
    onNextModal<EditionAddressDialog>(
        [&](EditionAddressDialog* dialog) {
            QLineEdit* edit = dialog->lineEdit(field);
            edit->clear();
            QTest::keyClicks(edit, typed);
            clickOk(dialog);
            // An accepted OK has closed the dialog already. A refused one leaves it open, and it
            // is closed here so that the test can go on.
            stillOpen = dialog->isVisible();
            if (stillOpen)
                dialog->reject();
        },
        &missed);
    merchantClick(sheet.deliveryBox()->modifyButton(), Qt::LeftButton);
    QVERIFY(!missed);
    const Document saved = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, address);
    if (refused.isEmpty()) {
        QVERIFY(!stillOpen);
        QCOMPARE(answers.count, 0);
        QCOMPARE(saved.valueString(field), stored);
        QVERIFY(sheet.deliveryBox()->addressLabel()->text().contains(stored));
    } else {
        QVERIFY(stillOpen);
        // Comparing the whole list checks the wording and also that exactly one warning was shown.
        QCOMPARE(answers.texts, QStringList{refused});
        // For the zip code of 17 characters, "69001" has to be there still: a refused text is
        // neither stored nor cut to fit.
        QCOMPARE(saved.valueString(field), original);
        QCOMPARE(databaseWrites(), before);
    }
}

void TestOrderSheets::refusedAddressSave()
{
    Document customer = loadedDocument(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, mCustomer);
    WidgetEditionCustomer sheet(nullptr, &customer);
    sheet.show();
    // Noted from the screen instead of written out, so the check below is simply that the label
    // has not moved from what it showed before.
    const QString shown = formChild<QLabel>(&sheet, "edit_delivery_address")->text();
    // A customer's addresses are in customer_address and an order's in order_address, so the
    // trigger has to be on the table this sheet saves to.
    RefusedWrites refused(QStringLiteral("customer_address"));
    MessageBoxAnswer answers{QMessageBox::Ok};
    bool missed = false;
    onNextModal<EditionAddressDialog>(
        [&](EditionAddressDialog* dialog) {
            // Typing in the city gives the dialog a change to save; the refusal can only be seen
            // when a write is attempted.
            QTest::keyClicks(dialog->lineEdit(TablePostalAddress::F_CITY), " Nord");
            clickOk(dialog);
        },
        &missed);
    merchantClick(formChild<QToolButton>(&sheet, "bt_edit_delivery_address"), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(answers.count, 1);
    QCOMPARE(answers.texts.first(), QStringLiteral("The address could not be saved: a rule of the project's file refused it"));
    QCOMPARE(formChild<QLabel>(&sheet, "edit_delivery_address")->text(), shown);
    QCOMPARE(loadedDocument(MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, mCustomerDelivery)
                 .valueString(TablePostalAddress::F_CITY),
             QStringLiteral("Paris"));
}

// The customer's own addresses (type 110), from the customers list's frame or inside an order.
// Only the zip code is typed: the street's line break, as the shop wrote it, stays, and the
// other lines are not rewritten.
void TestOrderSheets::addressEditWritesOnlyWhatChanged()
{
    // The name has a double blank and the street a line break. Simplifying and rewriting the
    // untouched fields would alter both, so they show whether the dialog leaves alone what was not
    // edited.
    const long long id = newOrder(QStringLiteral("ZIP ONLY"), 2);
    const long long address = saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, id, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                                          {{TablePostalAddress::F_FULLNAME, "Ann  Martin"},
                                           {TablePostalAddress::F_STREET1, "12 Rue des Lilas\nBat. B"},
                                           {TablePostalAddress::F_CITY, "Lyon"},
                                           {TablePostalAddress::F_ZIPCODE, "69001"}});
    const QStringList columns = {"vc_64_fullname", "vc_128_street1", "vc_128_street2", "vc_64_city", "vc_32_state",
                                 "vc_16_zipcode", "vc_20_phone"};
    QStringList expected = storedColumns(QStringLiteral("order_address"), address, columns);
    // Confirms the starting state, above all that street 2, state and phone are NULL: they must
    // not turn into empty texts when OK is pressed.
    QCOMPARE(expected, (QStringList{"Ann  Martin", "12 Rue des Lilas\nBat. B", "NULL", "Lyon", "NULL", "69001", "NULL"}));
    // Entry 5 is the zip code in the order of `columns`. It is the only difference allowed between
    // the row before and after.
    expected[5] = QStringLiteral("69003");
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    WidgetEditionOrder sheet(nullptr, &order);
    QVERIFY(showOnScreen(&sheet));
    bool missed = false;
    onNextModal<EditionAddressDialog>(
        [&](EditionAddressDialog* dialog) {
            merchantTypeInto(dialog->lineEdit(TablePostalAddress::F_ZIPCODE), QStringLiteral("69003"), true);
            // Return inside a field has to work like OK; the check for a dialog still on screen
            // afterwards shows that it closed.
            merchantKey(Qt::Key_Return);
        },
        &missed);
    merchantClick(sheet.deliveryBox()->modifyButton(), Qt::LeftButton);
    QVERIFY(!missed);
    QVERIFY(!shownModal<EditionAddressDialog>());
    QCOMPARE(storedColumns(QStringLiteral("order_address"), address, columns), expected);
}

void TestOrderSheets::customerSheet()
{
    Document customer = loadedDocument(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, mCustomer);
    // Taken before the frame is built, so opening the customer's sheet is covered by the
    // comparison further down.
    const QString before = databaseWrites();
    FrameEditionCustomer frame(nullptr, &customer);
    frame.show();
    QCOMPARE(frame.windowTitle(), QStringLiteral("Customer Ann Martin / ann@example.com"));
    WidgetEditionCustomer* form = frame.sheet();
    auto* tabs = formChild<QTabWidget>(form, "tabWidgetAddress");
    QCOMPARE(tabs->tabText(0), WidgetEditionOrder::label_OrderDeliveryAddress());
    QCOMPARE(tabs->tabText(1), WidgetEditionOrder::label_OrderBillingAddress());
    QCOMPARE(databaseWrites(), before);
    // A button on a tab that is not current is invisible anyway. The billing tab is brought to the
    // front so that the check means what it says: without a billing address the edit button is
    // hidden.
    tabs->setCurrentIndex(1);
    QVERIFY(!formChild<QToolButton>(form, "bt_edit_billing_address")->isVisible());
    tabs->setCurrentIndex(0);

    bool missed = false;
    onNextModal<EditionAddressDialog>(
        [&](EditionAddressDialog* dialog) {
            // Changes the shared address for good. Tests that run later find "2 Rue Neuve", and a
            // new test that expects the first street has to be declared before this one.
            QLineEdit* street = dialog->lineEdit(TablePostalAddress::F_STREET1);
            street->clear();
            QTest::keyClicks(street, "2 Rue Neuve");
            clickOk(dialog);
        },
        &missed);
    merchantClick(formChild<QToolButton>(form, "bt_edit_delivery_address"), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(formChild<QLabel>(form, "edit_delivery_address")->text(), QStringLiteral("Ann Martin\n2 Rue Neuve\n75001\nParis"));
    QCOMPARE(loadedDocument(MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, mCustomerDelivery)
                 .valueString(TablePostalAddress::F_STREET1),
             QStringLiteral("2 Rue Neuve"));

    // Cancel writes nothing.
    const QString saved = databaseWrites();
    onNextModal<EditionAddressDialog>(
        [&](EditionAddressDialog* dialog) {
            // Something is typed before Cancel, so the dialog holds a change that would be written
            // if Cancel behaved like OK.
            QTest::keyClicks(dialog->lineEdit(TablePostalAddress::F_STREET1), " bis");
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
        },
        &missed);
    merchantClick(formChild<QToolButton>(form, "bt_edit_delivery_address"), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(databaseWrites(), saved);
    QCOMPARE(formChild<QLabel>(form, "edit_delivery_address")->text(), QStringLiteral("Ann Martin\n2 Rue Neuve\n75001\nParis"));
}

// One field, one name: list header, search criterion, sheet line and CSV header read the same.
void TestOrderSheets::labelsAgree()
{
    // The model's field labels are what is compared with the labels the sheets and the address
    // dialog give. Renaming one of them on one side only makes this test fail.
    const NetSqlTable* orders = db()->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    const NetSqlTable* customers = db()->base_modele()->getNsTable(TableCustomer::TABLE_NAME);
    QCOMPARE(orders->labelField(TableOrder::F_STATUT_ORDER), WidgetEditionOrder::label_OrderStatut());
    QCOMPARE(orders->labelField(TableOrder::F_TOTAL_PAID), WidgetEditionOrder::label_OrderTotalAmount());
    QCOMPARE(orders->labelField(TableOrder::F_TYPE_PAYMENT), WidgetEditionOrder::label_OrderTypePayment());
    QCOMPARE(orders->labelField(TableOrder::F_ORDER_IDENTIFIER), WidgetEditionOrder::label_OrderIdentifier());
    QCOMPARE(orders->labelField(TableOrder::F_EMAIL), WidgetEditionCustomer::label_EmailCustomer());
    QCOMPARE(customers->labelField(TableCustomer::F_EMAIL), WidgetEditionCustomer::label_EmailCustomer());
    QCOMPARE(customers->labelField(TableCustomer::F_FULLNAME), EditionAddressDialog::label_Fullname());
    QCOMPARE(WidgetEditionOrder::tr("Order status"), WidgetEditionOrder::label_OrderStatut());
    QCOMPARE(WidgetEditionOrder::tr("Delivery address"), WidgetEditionOrder::label_OrderDeliveryAddress());
    QCOMPARE(WidgetEditionOrder::tr("Billing address"), WidgetEditionOrder::label_OrderBillingAddress());
    // The English of the translation file, as a merchant reads it.
    QCOMPARE(WidgetEditionOrder::label_OrderIdentifier(), QStringLiteral("Order number"));
    QCOMPARE(EditionAddressDialog::label_Fullname(), QStringLiteral("Full name"));
}

// An order as a shop may write it: a status the program does not know, no address. The sheet
// names the status for the merchant and offers no Modify that does nothing.
void TestOrderSheets::orderWithoutAddressesNorKnownStatus()
{
    // No customer, no address, and -2 as the status. The status is saved and loaded like any
    // other; only its display differs.
    const long long id = saveOrder(-1, {{TableOrder::F_ORDER_IDENTIFIER, "BARE"}, {TableOrder::F_STATUT_ORDER, -2}});
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    frame.resize(1366, 768 - 40 - 30);
    QVERIFY(showOnScreen(&frame));
    // The number is part of the text, so the merchant can report which value the shop sent.
    QCOMPARE(frame.sheet()->statusLabel()->text(), QStringLiteral("Unknown status (-2)"));
    for (WidgetDisplayAddress* box : {frame.sheet()->deliveryBox(), frame.sheet()->billingBox()}) {
        QCOMPARE(box->addressLabel()->text(), QStringLiteral("No address"));
        // The button may be hidden or disabled; either way it cannot be clicked without effect.
        QVERIFY(!box->modifyButton()->isVisible() || !box->modifyButton()->isEnabled());
    }
}

// On a 1366 × 768 screen the customer's two address tabs show whole, side by side.
void TestOrderSheets::customerAddressTabsShownWhole()
{
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, newOrder(QStringLiteral("TABS"), 2));
    FrameEditionOrder frame(nullptr, &order);
    // Gives the sheet 1366 × 698 pixels, the space counted as left on a 768-pixel-high screen.
    frame.resize(1366, 768 - 40 - 30);
    QVERIFY(showOnScreen(&frame));
    QVERIFY(frame.sheet()->customerSheet());
    QTabBar* tabs = formChild<QTabWidget>(frame.sheet()->customerSheet(), "tabWidgetAddress")->tabBar();
    // The tab rectangles are only worth measuring once the layout has settled.
    settleScreen(tabs);
    // When there is too little room a tab reaches past the edge of its bar; requiring its whole
    // rectangle inside the bar catches that.
    for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(tabs->rect().contains(tabs->tabRect(i)), qPrintable(tabs->tabText(i)));
}

// Every status name shows whole in the status chooser's list and, chosen, in its box, as the
// style draws them in a fixed font.
void TestOrderSheets::statusNamesShownWhole()
{
    const QFont font = QApplication::font();
    // Text widths depend on the font, so one font and size are set before the sheet and its dialog
    // are built. The application's own font is kept aside and put back at the end.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // Status 2 offers the longest list, eight entries, and its own name is the wider for the "*"
    // in front of it.
    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, newOrder(QStringLiteral("NAMES"), 2));
    FrameEditionOrder frame(nullptr, &order);
    frame.resize(1366, 768 - 40 - 30);
    bool missed = false;
    onNextModal<EditionStatusDialog>(
        [&](EditionStatusDialog* dialog) {
            // A failed check inside a lambda returns from that lambda only. With the checks in an
            // inner one, the dialog is rejected after them whether they pass or fail, and the
            // modal dialog cannot hold up the run.
            const auto check = [&] {
                auto* statuses = dialog->findChild<QComboBox*>(QStringLiteral("cb_status"));
                QVERIFY(merchantClick(statuses));
                QAbstractItemView* list = statuses->view();
                TM_TRY_VERIFY(list->isVisible());
                settleScreen(list);
                // The delegate is asked for each entry's width with the list's own font and the
                // combo's icon size, then compared with the viewport, the part of the list that
                // entries can use.
                QStyleOptionViewItem option;
                option.initFrom(list);
                option.font = list->font();
                option.decorationSize = statuses->iconSize();
                for (int row = 0; row < statuses->count(); ++row) {
                    const QModelIndex index = statuses->model()->index(row, 0);
                    const int needed = list->itemDelegate()->sizeHint(option, index).width();
                    QVERIFY2(needed <= list->viewport()->width(),
                             qPrintable(QStringLiteral("%1: %2 > %3").arg(statuses->itemText(row)).arg(needed).arg(list->viewport()->width())));
                }
                // The list is closed before the combo box itself is measured and the dialog
                // rejected.
                statuses->hidePopup();
                QStyleOptionComboBox box;
                box.initFrom(statuses);
                box.editable = false;
                // The style's rectangle for the text, without frame and arrow, is the room a
                // chosen name has. Against it stand the text's width, the icon's width and 4
                // pixels. All entries are measured, as any of them can be the chosen one.
                const QRect shown = statuses->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, statuses);
                for (int row = 0; row < statuses->count(); ++row) {
                    const int needed = statuses->fontMetrics().horizontalAdvance(statuses->itemText(row)) + statuses->iconSize().width() + 4;
                    QVERIFY2(needed <= shown.width(), qPrintable(statuses->itemText(row)));
                }
            };
            check();
            dialog->reject();
        },
        &missed);
    QVERIFY(showOnScreen(&frame));
    merchantClick(frame.sheet()->findChild<QPushButton*>(QStringLiteral("bt_change_status")), Qt::LeftButton);
    // Put back before the last check, since a failing check returns from the function at once.
    QApplication::setFont(font);
    QVERIFY(!missed);
}

// What customers and the merchant typed is shown as typed, never as markup: the note typed in
// the status dialog (stored whole), the customer's name, the order's address and the cart.
void TestOrderSheets::customersTextsShownAsTyped()
{
    // Each of these texts holds tags. A label that took them for rich text would drop the tags
    // from what it displays, and the comparison with the typed text would fail. The name also
    // starts with Arabic letters, so right-to-left text is covered.
    const QString name = QStringLiteral("\u0645\u0631\u064a\u0645 <script>x</script>");
    const QString street = QStringLiteral("<b>12</b> Rue & Co");
    const QString description = QStringLiteral("Tee <i>slim</i> <img src=x>");
    const QString note = QStringLiteral("Merci <script>alert(1)</script>");
    // A customer of its own keeps the markup out of the shared customer that other tests read.
    const long long customer = saveCustomer(name, QStringLiteral("m@example.com"));
    const long long id = saveOrder(customer, {{TableOrder::F_ORDER_IDENTIFIER, "<b>HTML-1</b>"},
                                              {TableOrder::F_STATUT_ORDER, int(TableOrder::SHIPPED)},
                                              {TableOrder::F_CURRENCY, "EUR"}});
    QVERIFY(customer > 0 && id > 0);
    QVERIFY(saveAddress(MarketDatabaseModel::DOCUMENT_ORDER, id, TablePostalAddress::TYPE_ADRESS_DELIVERY,
                        {{TablePostalAddress::F_FULLNAME, name}, {TablePostalAddress::F_STREET1, street}}) > 0);
    QVERIFY(saveCartRow(id, {{TableOrderCartRow::F_DESCRIPTION, description}, {TableOrderCartRow::F_PRICE, 5.0}}) > 0);

    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    QVERIFY(showOnScreen(&frame));
    WidgetEditionOrder* sheet = frame.sheet();
    bool missed = false;
    onNextModal<EditionStatusDialog>(
        [&](EditionStatusDialog* dialog) {
            auto* extra = dialog->findChild<QPlainTextEdit*>(QStringLiteral("edit_extra_infos"));
            // A failed check leaves no dialog waiting behind it.
            const auto closeOnFailure = qScopeGuard([dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            dialog->activateWindow();
            // Typed keys go to the widget with the focus, so the dialog must be the active window
            // and the note's field focused before anything is typed.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            merchantClick(extra->viewport());
            TM_TRY_VERIFY(extra->hasFocus());
            merchantType(note);
            clickOk(dialog);
        },
        &missed);
    merchantClick(sheet->findChild<QPushButton*>(QStringLiteral("bt_change_status")));
    QVERIFY(!missed);
    QCOMPARE(loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id).valueString(TableOrder::F_ORDER_EXTRA_INFOS_VENDOR),
             note);

    // The stored note was checked above; this is the other half, the text as the label displays
    // it.
    QCOMPARE(shownText(formChild<QLabel>(sheet, "label_extra_infos")), note);
    const auto shownOnSheet = [](QWidget* parent, const QString& text) {
        // Hidden labels do not count, and the whole text has to match: a label that merely
        // contains the wanted text is not accepted.
        for (const QLabel* label : parent->findChildren<QLabel*>()) {
            if (label->isVisible() && shownText(label) == text)
                return true;
        }
        return false;
    };
    QVERIFY(shownOnSheet(sheet, QStringLiteral("<b>HTML-1</b>")));
    QVERIFY(sheet->customerSheet());
    QVERIFY2(shownOnSheet(sheet->customerSheet(), name), "the customer's name is not shown as typed");
    QCOMPARE(shownText(sheet->deliveryBox()->addressLabel()), name + QLatin1Char('\n') + street);
    // No shipping label is stored, so the cart starts with the description itself. Only the start
    // is compared, because the line with quantity and price follows.
    QVERIFY(shownText(sheet->cart()->label()).startsWith(description + QLatin1Char('\n')));
}

void TestOrderSheets::amountsInCurrencyDecimals_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("stored"); // the total paid, and half of it as the cart's price
    QTest::addColumn<QString>("total"); // on the sheet
    QTest::addColumn<QString>("cartPrice");
    QTest::addColumn<QString>("listed"); // in the orders list
    QTest::addColumn<QString>("toolTip"); // of the list's cell
    // The cart's price is half the total: 1990 / 2 = 995, shown without decimals for JPY. The
    // empty tooltip means that the list already shows the whole stored amount.
    QTest::newRow("no decimals") << "JPY" << 1990.0 << "1990 JPY" << "995 JPY" << "1990" << "";
    QTest::newRow("three decimals") << "KWD" << 1990.5 << "1990.500 KWD" << "995.250 KWD" << "1990.500" << "";
    QTest::newRow("two decimals") << "EUR" << 1990.5 << "1990.50 EUR" << "995.25 EUR" << "1990.50" << "";
    // An amount with more decimals than its currency (an import, a currency changed) is shown
    // in the currency's decimals; the list's tooltip has it as stored.
    QTest::newRow("more than none") << "JPY" << 1990.4567 << "1990 JPY" << "995 JPY" << "1990" << "1990.4567 JPY";
    // Half of 1990.4567 is 995.22835, rounded to 995.228 with three decimals and to 995.23 with
    // two. The tooltip keeps the full 1990.4567 with its currency.
    QTest::newRow("more than three") << "KWD" << 1990.4567 << "1990.457 KWD" << "995.228 KWD" << "1990.457"
                                     << "1990.4567 KWD";
    QTest::newRow("more than two") << "EUR" << 1990.4567 << "1990.46 EUR" << "995.23 EUR" << "1990.46"
                                   << "1990.4567 EUR";
    // 49.991667 / 2 = 24.9958335, which gives 25.00 in two decimals, 25 in none and 24.996 in
    // three. The price must be rounded from the stored value: half of the displayed 49.99 would be
    // 24.995.
    QTest::newRow("worked back price") << "EUR" << 49.991667 << "49.99 EUR" << "25.00 EUR" << "49.99"
                                       << "49.991667 EUR";
    QTest::newRow("worked back price, none") << "JPY" << 49.991667 << "50 JPY" << "25 JPY" << "50"
                                             << "49.991667 JPY";
    QTest::newRow("worked back price, three") << "KWD" << 49.991667 << "49.992 KWD" << "24.996 KWD" << "49.992"
                                              << "49.991667 KWD";
}

// Each amount in its order's currency's decimals on the sheet, in its cart and in the list, the
// list's cell giving the stored amount in its tooltip when it has more; nothing stored is
// rounded.
void TestOrderSheets::amountsInCurrencyDecimals()
{
    QFETCH(QString, currency);
    QFETCH(double, stored);
    QFETCH(QString, total);
    QFETCH(QString, cartPrice);
    QFETCH(QString, listed);
    QFETCH(QString, toolTip);
    const long long id = saveOrder(mCustomer, {{TableOrder::F_ORDER_IDENTIFIER, "DEC-" + QString(QTest::currentDataTag())},
                                               {TableOrder::F_CURRENCY, currency},
                                               {TableOrder::F_TOTAL_PAID, stored}});
    QVERIFY(id > 0);
    QVERIFY(saveCartRow(id, {{TableOrderCartRow::F_DESCRIPTION, "Tea"}, {TableOrderCartRow::F_PRICE, stored / 2}}) > 0);
    // Taken after the order and its row are saved, so the comparison at the end covers the sheet,
    // the cart and the orders list together.
    const QString before = databaseWrites();

    Document order = loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id);
    FrameEditionOrder frame(nullptr, &order);
    QVERIFY(showOnScreen(&frame));
    QStringList shown;
    for (QLabel* label : formChild<QWidget>(frame.sheet(), "widget")->findChildren<QLabel*>())
        shown << shownText(label);
    QVERIFY2(shown.contains(total), qPrintable(total + " not in " + shown.join(" | ")));
    // The row has no quantity and reads "1 x". The line break after the price makes sure that
    // nothing follows the currency on that line.
    QVERIFY2(shownText(frame.sheet()->cart()->label()).contains(QStringLiteral("1 x ") + cartPrice + QLatin1Char('\n')),
             qPrintable(shownText(frame.sheet()->cart()->label())));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The list is a child of `window` and is deleted with it. It is filled after the order was
    // saved, so the new order is among its rows.
    auto* list = new DBViewOrders(&window);
    layout->addWidget(list);
    list->initializeDocView();
    QVERIFY(showOnScreen(&window));
    const DBViewModel* rows = list->dbView()->model();
    // The project also holds the orders of the earlier tests, so the row is looked up by document
    // id and not assumed to be the first or the last.
    const int row = rows->rowOfDocument(DocumentID(MarketDatabaseModel::DOCUMENT_ORDER, id));
    QVERIFY(row >= 0);
    // Column 6 is the total paid and column 7 the currency. The cell gives the number alone,
    // "1990.50", because the currency stands beside it; the tooltip has to add the currency
    // itself.
    QCOMPARE(rows->data(rows->index(row, 6)).toString(), listed);
    QCOMPARE(rows->data(rows->index(row, 6), Qt::ToolTipRole).toString(), toolTip);
    QCOMPARE(rows->data(rows->index(row, 7)).toString(), currency);

    QCOMPARE(databaseWrites(), before);
    // QCOMPARE allows doubles a tiny relative difference, far less than any rounding tested here:
    // 1990.46 stored in place of 1990.4567 would fail.
    QCOMPARE(loadedDocument(MarketDatabaseModel::DOCUMENT_ORDER, id).value(TableOrder::F_TOTAL_PAID).toDouble(), stored);
}

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included at
// the end, after the class is complete.
TM_REGISTER_TEST(TestOrderSheets);
#include "tst_order_sheets.moc"
