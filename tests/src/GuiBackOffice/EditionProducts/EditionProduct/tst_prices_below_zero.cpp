// Prices the shop can't sell at, typed as a merchant types them in the product editor, on a real
// shop project: a product's price below zero, a price that takes a combination or a catalogue
// promotion's fixed discount below zero, a combination impact that takes its price below zero.
// Each is refused with a message naming the field, the editor open and the database untouched;
// the same edits up to a price of exactly zero are saved.
#include "02_TabCombination/AttributeShop.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "TestMain.h"

#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "EditCombinationDialog.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "ModulePromotionSerializableSettings.h"
#include "PromotionCatalog.h"
#include "RelationRecord.h"
#include "TabCombinationWidget.h"
#include "TabPrice.h"
#include "TableCombinationWidget.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

using namespace AttributeShop;

// The stored price of the product and the impacts of its combinations, by attribute id.
struct StoredPrices
{
    double price = 0;
    QMap<qint64, QString> impacts;
    // Prices are compared exactly, without tolerance: the expected price is either one read back
    // earlier by the same function or a whole number such as 20 or 30.
    bool operator==(const StoredPrices& other) const { return price == other.price && impacts == other.impacts; }
};

// Reads through a fresh document instead of the editor's own, so it shows what was really written.
// A product that can't be loaded gives the default value: price 0 and no impacts.
StoredPrices storedPrices(qint64 productId)
{
    StoredPrices stored;
    DocumentProduct product(db(), lang());
    if (!product.load(productId))
        return stored;
    stored.price = product.value(FormProduct::F_PRICE).toDouble();
    GenericDocumentManager manager(db());
    QList<Document> combinations;
    manager.getDocsRelyToDoc(product.id(), MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, combinations, lang());
    for (const Document& combination : qAsConst(combinations)) {
        QList<Document> attributes;
        manager.getDocsRelyToDoc(combination.id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, attributes, lang());
        // Each combination made here has one attribute, so the first one's id identifies it; a
        // combination without any goes under -1. The impact is kept as text, so "-100%" and
        // "-49.99" stay distinct and are compared sign and percent included.
        stored.impacts.insert(attributes.isEmpty() ? -1 : attributes.first().sqlId(),
                              combination.valueString(FormDeclinaison::F_PRICE_IMPACT));
    }
    return stored;
}

// The dialog must hold a button box with the button `which`: neither lookup is checked for null.
void clickDialogButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(which));
}

} // namespace

// Each data row stores its own shirt, takes a snapshot of its stored prices, drives the real
// editor, then compares the database with that snapshot, changed only where a save was expected.
// The shop and its colours are made once and shared by the rows, so anything a row leaves in the
// shop's settings has to be reset in init().
class TestPricesBelowZero : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void productPrice_data();
    void productPrice();
    void combinationImpact_data();
    void combinationImpact();

private:
    // A stored shirt at `price` whose Colour combinations have `impacts` (Red first, then Blue).
    qint64 storedShirt(double price, const QStringList& impacts);
    // A catalogue rule of the shop taking `amount` off `productId` from yesterday to next month.
    bool storeCatalogueAmount(qint64 productId, double amount);

    // Removed from disk when the test object is destroyed, which comes after cleanupTestCase() has
    // closed the project.
    QTemporaryDir mDir;
    qint64 mColour = -1;
    // Red then Blue; storedShirt() pairs impacts with these by index, so a shirt can have at most
    // two.
    QList<qint64> mColours;
};

void TestPricesBelowZero::initTestCase()
{
    QVERIFY(open(mDir));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    mColour = addGroup(QStringLiteral("Colour"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 0);
    mColours = {addAttribute(mColour, QStringLiteral("Red")), addAttribute(mColour, QStringLiteral("Blue"))};
    QVERIFY(mColour > 0 && mColours.at(0) > 0 && mColours.at(1) > 0);
}

void TestPricesBelowZero::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Runs before each row. The promotion settings belong to the shop and not to a product, so a
// discount stored for one row would otherwise still be there in the next.
void TestPricesBelowZero::init()
{
    DocumentPromotionSerializableWrapper promotions(db());
    QVERIFY(promotions.settings());
    promotions.settings()->catalogRules.clear();
    QVERIFY(promotions.save());
}

// Runs after each row, including one that failed, so the check covers refused saves as well as
// accepted ones.
void TestPricesBelowZero::cleanup()
{
    verifyNoDanglingRows();
}

// Returns the product's id, or -1 as soon as one save fails, which callers catch with id > 0. With
// a price of 49.99 and impacts {"-20", "+5"}, Red comes to 29.99 and Blue to 54.99.
qint64 TestPricesBelowZero::storedShirt(double price, const QStringList& impacts)
{
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
    product.setValue(FormProduct::F_PRICE, price);
    // Saved before the rest because the group link and the combinations below refer to the
    // product's id.
    if (!product.saveAndMarkAsUpdated())
        return -1;
    if (impacts.isEmpty())
        return product.sqlId();
    // The product is tied to the Colour group itself, apart from the link each combination has to
    // its own colour.
    RelationRecord group(GenericDocumentManager::searchTableRelation(db(), MarketDatabaseModel::DOCUMENT_PRODUCT,
                                                                     MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP),
                         db());
    if (!group.linkDocToDoc(product.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mColour))
        || !group.saveAndMarkAsUpdated())
        return -1;
    for (int i = 0; i < impacts.count(); ++i) {
        DocumentDeclinaison combination(db(), lang());
        // Defaults go in first so that they can't overwrite the impact and the default flag set
        // below.
        FormDeclinaison(&combination).setDefaultValues();
        combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId());
        combination.setValue(FormDeclinaison::F_PRICE_IMPACT, impacts.at(i));
        // Exactly one combination is the default: the first, Red.
        combination.setDefaultDeclinaison(i == 0);
        if (!combination.saveAndMarkAsUpdated())
            return -1;
        // The colour is attached through a relation record, which needs the combination's id and
        // so comes after its save.
        RelationRecord link(GenericDocumentManager::searchTableRelation(db(), MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON,
                                                                        MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE),
                            db());
        if (!link.linkDocToDoc(combination.id(), DocumentID(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, mColours.at(i)))
            || !link.saveAndMarkAsUpdated())
            return -1;
    }
    return product.sqlId();
}

// Adds to the rules already in the settings; false means the settings were unavailable or not
// saved.
bool TestPricesBelowZero::storeCatalogueAmount(qint64 productId, double amount)
{
    DocumentPromotionSerializableWrapper promotions(db());
    if (!promotions.settings())
        return false;
    auto* rule = new PromotionCatalog;
    rule->setTypeDiscount(PromotionRule::TYPE_DISCOUNT_AMOUNT);
    rule->setDiscountAmount(amount);
    rule->setProductIds({productId});
    // One reading of the clock serves both bounds, and starting a day back means the rule is
    // already running when the editor checks the price.
    const QDateTime now = QDateTime::currentDateTime();
    rule->setDateStart(now.addDays(-1));
    rule->setDateEnd(now.addMonths(1));
    promotions.settings()->catalogRules.append(rule);
    return promotions.save();
}

void TestPricesBelowZero::productPrice_data()
{
    QTest::addColumn<QStringList>("impacts");
    QTest::addColumn<double>("catalogueAmount");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The start of the refusal; empty: saved at `typed`.
    QTest::addColumn<QString>("refusal");
    // The expected openings are built from the forms' own labels, so a row states which field the
    // message has to blame: the product's price or a combination's impact.
    const QString price = FormProduct::labelAmountHT() + QLatin1Char(':');
    const QString impact = FormDeclinaison::labelPriceImpact() + QStringLiteral(" of the combination");
    QTest::newRow("price below zero") << QStringList() << 0.0 << "edit_amount_ht" << "-5" << price;
    // Typed in the field with tax, yet the message is expected to name the price before tax.
    QTest::newRow("price with tax below zero") << QStringList() << 0.0 << "edit_amount_ttc" << "-6"
                                               << price;
    // Red comes to 15 - 20 = -5 while Blue stays at 15 + 5 = 20: one combination below zero is
    // enough to refuse the save.
    QTest::newRow("price under a combination's impact") << QStringList{"-20", "+5"} << 0.0 << "edit_amount_ht" << "15"
                                                        << impact;
    // Red comes to 20 - 20 = 0, the lowest price still accepted.
    QTest::newRow("price down to a combination's impact") << QStringList{"-20", "+5"} << 0.0 << "edit_amount_ht"
                                                          << "20" << "";
    // A percentage follows the price: 150% of 10 is 15, leaving 10 - 15 = -5.
    QTest::newRow("price under a percentage impact") << QStringList{"-150%"} << 0.0 << "edit_amount_ht" << "10"
                                                     << impact;
    // The price itself is fine, but the discount leaves 25 - 30 = -5.
    QTest::newRow("price under a catalogue discount") << QStringList() << 30.0 << "edit_amount_ht" << "25"
                                                      << price;
    QTest::newRow("price down to a catalogue discount") << QStringList() << 30.0 << "edit_amount_ht" << "30" << "";
    // The cheapest combination is the one sold below zero: it is named, not the product's price.
    QTest::newRow("combination under a catalogue discount") << QStringList{"-20", "+5"} << 25.0 << "edit_amount_ht"
                                                            << "40" << impact;
}

void TestPricesBelowZero::productPrice()
{
    QFETCH(QStringList, impacts);
    QFETCH(double, catalogueAmount);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    const qint64 id = storedShirt(49.99, impacts);
    QVERIFY(id > 0);
    // Rows with an amount of 0 store no rule. The rule has to be in the database before the editor
    // opens and saves.
    if (catalogueAmount > 0)
        QVERIFY(storeCatalogueAmount(id, catalogueAmount));
    const StoredPrices before = storedPrices(id);

    DocumentProduct product(db(), lang());
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* prices = frame.findChild<TabPrice*>();
    QVERIFY(merchantClickTab(frame.tabWidget(), frame.tabWidget()->indexOf(prices)));
    QVERIFY(merchantTypeInto(prices->findChild<QLineEdit*>(field), typed, true));

    // Has to exist before the click on Save: a modal box holds up that click until the timer
    // inside `answers` presses Ok.
    MessageBoxAnswer answers(QMessageBox::Ok);
    QVERIFY(merchantClick(frame.buttonSave()));
    if (refusal.isEmpty()) {
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        // The typed price must be the only change: the impacts are expected exactly as they were.
        StoredPrices after = before;
        after.price = typed.toDouble();
        QCOMPARE(storedPrices(id), after);
        return;
    }
    // Exactly one message, even where several prices are wrong; this also guarantees that
    // texts.first() below exists.
    QCOMPARE(answers.count, 1);
    QVERIFY2(answers.texts.first().startsWith(refusal), qPrintable(answers.texts.first()));
    QVERIFY(answers.texts.first().contains(QStringLiteral("below zero")));
    // Only for rows that blame an impact. With 40 typed and 25 off, the shirt still sells at 15
    // but Red at 40 - 20 - 25 = -5, so Red has to be pointed out.
    if (refusal.startsWith(FormDeclinaison::labelPriceImpact())) {
        // The combination at fault is named and shown.
        QVERIFY2(answers.texts.first().contains(QStringLiteral("Red")), qPrintable(answers.texts.first()));
        auto* combinations = frame.findChild<TabCombinationWidget*>();
        // The save was clicked from the price tab, so the editor itself must have switched to the
        // combinations and selected Red's row.
        QCOMPARE(frame.tabWidget()->currentWidget(), combinations);
        QCOMPARE(combinations->table()->currentRow(),
                 combinations->table()->findRow(DocumentDeclinaison::signatureKey({mColours.at(0)})));
    }
    // The editor stays with the edit, to be mended; nothing was written.
    QVERIFY(frame.isVisible());
    QVERIFY(frame.form()->isModified());
    QCOMPARE(storedPrices(id), before);
}

void TestPricesBelowZero::combinationImpact_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // 49.99 - 60 = -10.01.
    QTest::newRow("amount below the price") << "edit_price_impact" << "-60" << true;
    // 150% of 49.99 is 74.985, which leaves -24.995.
    QTest::newRow("percentage beyond the price") << "edit_price_impact" << "-150%" << true;
    QTest::newRow("amount with tax below the price") << "edit_price_impact_ttc" << "-60" << true;
    // 49.99 - 49.99 = 0, and 100% off in the next row gives the same: both sit on the accepted
    // limit.
    QTest::newRow("the whole price off") << "edit_price_impact" << "-49.99" << false;
    QTest::newRow("the whole price off in percent") << "edit_price_impact" << "-100%" << false;
}

void TestPricesBelowZero::combinationImpact()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    // Red starts without an impact, so whatever the dialog stores for it stands out; Blue must
    // come through unchanged.
    const qint64 id = storedShirt(49.99, {"0", "+5"});
    QVERIFY(id > 0);
    const StoredPrices before = storedPrices(id);

    DocumentProduct product(db(), lang());
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* tab = frame.findChild<TabCombinationWidget*>();
    QVERIFY(merchantClickTab(frame.tabWidget(), frame.tabWidget()->indexOf(tab)));
    TableCombinationWidget* table = tab->table();
    const QString red = DocumentDeclinaison::signatureKey({mColours.at(0)});
    const int row = table->findRow(red);
    QVERIFY(row >= 0);
    // A real click on Red's row makes it the selected one before the edit button is pressed.
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 2)).center()));

    MessageBoxAnswer answers(QMessageBox::Ok);
    bool missed = false;
    bool stayedOpen = false;
    // Set up before the button is clicked, because the dialog is modal and the click doesn't
    // return until it closes. `missed` tells that no such dialog was handled.
    onNextModal<EditCombinationDialog>(
        [&](EditCombinationDialog* dialog) {
            merchantTypeInto(dialog->findChild<QLineEdit*>(field), typed, true);
            clickDialogButton(dialog, QDialogButtonBox::Ok);
            // An accepted dialog is hidden by now, so one still visible has refused the value.
            stayedOpen = dialog->isVisible();
            // A refused dialog has to be closed by hand, or the click that opened it would never
            // return.
            if (stayedOpen)
                clickDialogButton(dialog, QDialogButtonBox::Cancel);
        },
        &missed);
    QVERIFY(merchantClick(tab->findChild<QPushButton*>(QStringLiteral("button_role_3"))));
    QVERIFY(!missed);
    QCOMPARE(stayedOpen, refused);
    if (refused) {
        QCOMPARE(answers.count, 1);
        // The message names the impact before tax even when the amount was typed in the field with
        // tax.
        QVERIFY2(answers.texts.first().startsWith(FormDeclinaison::labelPriceImpactHT() + QLatin1Char(':'))
                     && answers.texts.first().contains(QStringLiteral("below zero")),
                 qPrintable(answers.texts.first()));
        // The combination is as it was: nothing to save.
        AttrCombination kept;
        // Looks at the combinations held by the tab, not the database: a refused value must not
        // linger there and be written by a later save.
        QVERIFY(tab->combinations().getCombination(red, kept));
        QCOMPARE(kept.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT), QStringLiteral("0"));
        QVERIFY(!frame.form()->isModified());
        QCOMPARE(storedPrices(id), before);
        return;
    }
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    QVERIFY(merchantClick(frame.buttonSave()));
    // Checked a second time because the save runs its own price check: a value the dialog accepted
    // must not be refused here.
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    StoredPrices after = before;
    // The impact is stored as typed, so "-100%" stays a percentage and is not turned into an
    // amount.
    after.impacts[mColours.at(0)] = typed;
    QCOMPARE(storedPrices(id), after);
}

TM_REGISTER_TEST(TestPricesBelowZero);

#include "tst_prices_below_zero.moc"
