// A catalogue rule edited from the promotions page as a merchant does, on a real project: a fixed
// discount that would sell one of its products (or that product's cheapest combination) below
// zero, and a validity date typed outside the dates the field accepts, are refused with a message
// naming the field; the stored rule keeps its discount and its dates. The clock is fixed.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "TestMain.h"

#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ShopDb.h"
#include "ShopProducts.h"

#include "DateEdit.h"
#include "DocumentDeclinaison.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "EditPromoCatalogRuleDialog.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "FrameEditionReglesPromotion.h"
#include "LineEdit.h"
#include "ModulePromotionSerializableSettings.h"
#include "PromotionCatalog.h"
#include "TablePromoRulesWidget.h"
#include "WidgetGlobalPromotion.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The two data-driven tests follow the same path: storeRule() writes one known rule,
// editStoredRule() opens it through the page and hands the dialog to the test's lambda, and
// storedRule() reads the record again once the dialog is gone. The last two rely on exactly one
// catalogue rule being stored. A failed QVERIFY in a helper or a lambda returns from that function
// alone, so the test body goes on to its own checks.
const QDateTime NOW(QDate(2024, 3, 10), QTime(12, 0));
const QDateTime START(QDate(2024, 3, 1), QTime(0, 0));
const QDateTime END(QDate(2024, 4, 1), QTime(23, 59));

// The stored catalogue rule (the only one), read as a new page would.
std::unique_ptr<PromotionCatalog> storedRule()
{
    // A wrapper built here reads the database rather than the page's memory. It is local, so the
    // caller gets a copy of the rule instead of a pointer into its settings. With no rule, or more
    // than one, the result is null.
    DocumentPromotionSerializableWrapper stored(db());
    if (!stored.settings() || stored.settings()->catalogRules.count() != 1)
        return nullptr;
    return std::make_unique<PromotionCatalog>(*stored.settings()->catalogRules.at(0));
}

void clickDialogButton(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    merchantClick(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which));
}

// Opens the promotions page, selects the catalogue rule and runs `action` in its dialog, opened by
// the edit button; a dialog left open is cancelled.
void editStoredRule(const std::function<void(EditPromoCatalogRuleDialog*)>& action)
{
    FrameEditionReglesPromotion frame;
    QVERIFY(showOnScreen(&frame));
    WidgetGlobalPromotion* page = frame.page();
    TablePromoRulesWidget* rules = page->tableCatalogRules();
    QCOMPARE(rules->rowCount(), 1);
    QVERIFY(merchantClick(rules->viewport(), Qt::LeftButton, {}, rules->visualItemRect(rules->item(0, 0)).center()));
    // The handler is set up before the click that opens the dialog, and this flag has to outlive
    // it, as it is written through a pointer.
    bool missed = false;
    onNextModal<EditPromoCatalogRuleDialog>(
        [action](EditPromoCatalogRuleDialog* dialog) {
            action(dialog);
            // A refused OK leaves the dialog up; Cancel closes it without storing, so that the
            // page can be destroyed and the record read.
            if (dialog->isVisible())
                clickDialogButton(dialog, QDialogButtonBox::Cancel);
        },
        &missed);
    QVERIFY(merchantClick(page->findChild<QToolButton*>(QStringLiteral("button_catalog_3"))));
    QVERIFY(!missed);
}

// Types `text` over the whole of a text field, erased key by key.
void retype(QLineEdit* edit, const QString& text)
{
    QVERIFY(merchantClick(edit));
    // The click can put the cursor anywhere in the text, so Delete and Backspace take turns to
    // clear both sides. With "10" and the cursor at the end, Delete does nothing and Backspace
    // removes a digit, so four keys empty it. The limit of 40 ends the loop on a field that will
    // not empty, and the comparison below then fails.
    for (int keys = 0; !edit->text().isEmpty() && keys < 40; ++keys)
        merchantKey(keys % 2 ? Qt::Key_Backspace : Qt::Key_Delete);
    QCOMPARE(edit->text(), QString());
    merchantType(text);
}

// Types `text` over the whole of a date field, then leaves it for `next`.
void retypeDate(DateEdit* edit, const QString& text, QWidget* next)
{
    auto* line = edit->findChild<QLineEdit*>();
    // A click near the left edge puts the cursor before the text, which is why Delete alone is
    // enough below.
    QVERIFY(merchantClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
    // Erased key by key: the dialog's product list takes Ctrl+A for its own selection.
    for (int keys = 0; !line->text().isEmpty() && keys < 40; ++keys)
        merchantKey(Qt::Key_Delete);
    QCOMPARE(line->text(), QString());
    merchantType(text);
    QVERIFY(merchantClick(next));
}

} // namespace

class TestPromotionRefusals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { verifyNoDanglingRows(); }
    void catalogueAmount_data();
    void catalogueAmount();
    void dateOutOfRange_data();
    void dateOutOfRange();

private:
    // The shop's one catalogue rule: 10 % off `product` from START to END.
    void storeRule(long long product);

    // Product ids by name, filled once in initTestCase() and then only read.
    QMap<QString, long long> mProducts;
    QTemporaryDir mDir;
};

void TestPromotionRefusals::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    PromotionRule::setClock([] { return NOW; });
    mProducts = addStandardProducts({"Dress", "Shirt"}, 49.99);
    QCOMPARE(mProducts.size(), 2);
    // The shirt sells from 29.99: its one combination takes 20 off.
    DocumentDeclinaison combination(db(), lang());
    // Defaults come first, so that they cannot overwrite the values set below.
    FormDeclinaison(&combination).setDefaultValues();
    combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, mProducts.value("Shirt"));
    combination.setValue(FormDeclinaison::F_PRICE_IMPACT, QStringLiteral("-20"));
    combination.setDefaultDeclinaison(true);
    QVERIFY(combination.saveAndMarkAsUpdated());
}

void TestPromotionRefusals::cleanupTestCase()
{
    // The clock is set through a static function, so one left in place would go on applying to
    // whatever runs later in the same process.
    PromotionRule::setClock(nullptr);
    ProjectShop::instance()->closeProject();
}

void TestPromotionRefusals::storeRule(long long product)
{
    DocumentPromotionSerializableWrapper stored(db());
    QVERIFY(stored.settings());
    // Removes the rule of the previous row, which may have been changed by an accepted edit, so
    // that one known rule is left.
    stored.settings()->catalogRules.clear();
    auto* rule = new PromotionCatalog;
    rule->setDiscountPercent(10);
    rule->setProductIds({product});
    rule->setDateStart(START);
    rule->setDateEnd(END);
    stored.settings()->catalogRules.append(rule);
    QVERIFY(stored.save());
}

void TestPromotionRefusals::catalogueAmount_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("refused");
    // 49.99 - 60 is -10.01, below zero and refused; the next row takes the price to exactly 0,
    // which is allowed.
    QTest::newRow("more than the product's price") << "Dress" << "60" << true;
    QTest::newRow("the product's whole price") << "Dress" << "49.99" << false;
    // 35 off would leave the product itself at 14.99, but its combination at 29.99 would fall to
    // -5.01, so the combination decides.
    QTest::newRow("more than its cheapest combination") << "Shirt" << "35" << true;
    QTest::newRow("its cheapest combination's whole price") << "Shirt" << "29.99" << false;
}

void TestPromotionRefusals::catalogueAmount()
{
    QFETCH(QString, product);
    QFETCH(QString, amount);
    QFETCH(bool, refused);
    storeRule(mProducts.value(product));
    MessageBoxAnswer answers(QMessageBox::Ok);
    bool stayedOpen = false;
    QString fieldName;
    editStoredRule([&](EditPromoCatalogRuleDialog* dialog) {
        // The title is read from the dialog, so the message is checked against the name the
        // merchant sees.
        fieldName = dialog->findChild<QGroupBox*>(QStringLiteral("groupBox"))->title();
        // Fixed amount, chosen in the type's list.
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("cb_discount_type"));
        QVERIFY(merchantClick(type));
        QAbstractItemView* list = type->view();
        TM_TRY_VERIFY(list->isVisible());
        // The list takes no release of the click that opened it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // The row is found by its data, so the order of the list does not matter.
        const int fixed = type->findData(int(PromotionRule::TYPE_DISCOUNT_AMOUNT));
        QVERIFY(merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(fixed, 0)).center()));
        QCOMPARE(type->currentData().toInt(), int(PromotionRule::TYPE_DISCOUNT_AMOUNT));
        retype(dialog->findChild<LineEdit*>(QStringLiteral("edit_discount_value")), amount);
        clickDialogButton(dialog, QDialogButtonBox::Ok);
        // Noted here because editStoredRule() cancels a dialog still open as soon as this lambda
        // returns.
        stayedOpen = dialog->isVisible();
    });
    const std::unique_ptr<PromotionCatalog> stored = storedRule();
    QVERIFY(stored);
    QCOMPARE(stayedOpen, refused);
    if (!refused) {
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(stored->typeDiscount(), int(PromotionRule::TYPE_DISCOUNT_AMOUNT));
        QCOMPARE(stored->discountAmount(), amount.toDouble());
        return;
    }
    QCOMPARE(answers.count, 1);
    const QString message = answers.texts.first();
    QVERIFY2(message.startsWith(fieldName + QLatin1Char(':')) && message.contains(product)
                 && message.contains(QStringLiteral("below zero")),
             qPrintable(message));
    // A refusal must leave both the type and the 10 % that storeRule() wrote.
    QCOMPARE(stored->typeDiscount(), int(PromotionRule::TYPE_DISCOUNT_PERCENT));
    QCOMPARE(stored->discountPercent(), 10.0);
}

void TestPromotionRefusals::dateOutOfRange_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<QDate>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("start in the year 1000") << true << QDate(1000, 1, 1) << true;
    QTest::newRow("end in the year 1000") << false << QDate(1000, 1, 1) << true;
    // With the row below, this marks both ends: 14 September 1752 is refused and 31 December 9999
    // accepted.
    QTest::newRow("start the day before the first accepted") << true << QDate(1752, 9, 14) << true;
    QTest::newRow("end on the last accepted day") << false << QDate(9999, 12, 31) << false;
    QTest::newRow("start within") << true << QDate(2024, 3, 5) << false;
}

void TestPromotionRefusals::dateOutOfRange()
{
    QFETCH(bool, start);
    QFETCH(QDate, typed);
    QFETCH(bool, refused);
    storeRule(mProducts.value("Dress"));
    MessageBoxAnswer answers(QMessageBox::Ok);
    QString fieldName;
    QString typedText;
    QString lastText;
    editStoredRule([&](EditPromoCatalogRuleDialog* dialog) {
        DateEdit* edit = start ? dialog->dateStartEdit() : dialog->dateEndEdit();
        const QDate before = edit->date();
        fieldName = dialog->findChild<QLabel*>(start ? QStringLiteral("label_3") : QStringLiteral("label_4"))->text();
        // Written in the field's own display format, so that the keys typed match what it expects.
        typedText = typed.toString(edit->displayFormat());
        lastText = QDate(9999, 12, 31).toString(edit->displayFormat());
        retypeDate(edit, typedText, start ? dialog->timeStartEdit() : dialog->timeEndEdit());
        // A refused date is put back as soon as the field is left, before OK is pressed. That is
        // why OK then closes the dialog, unlike a refused amount, which keeps it open.
        QCOMPARE(edit->date(), refused ? before : typed);
        clickDialogButton(dialog, QDialogButtonBox::Ok);
        QVERIFY(!dialog->isVisible());
    });
    const std::unique_ptr<PromotionCatalog> stored = storedRule();
    QVERIFY(stored);
    if (!refused) {
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        // Only the day was typed, so the time stays that of the stored rule: a start typed as 5
        // March is stored as 5 March 00:00, and an end keeps 23:59.
        QCOMPARE(start ? stored->dateStart() : stored->dateEnd(),
                 QDateTime(typed, (start ? START : END).time()));
        return;
    }
    // The one message comes from leaving the field; OK adds no second one.
    QCOMPARE(answers.count, 1);
    const QString message = answers.texts.first();
    QVERIFY2(message.startsWith(fieldName + QLatin1Char(':')) && message.contains(typedText)
                 && message.contains(lastText),
             qPrintable(message));
    QCOMPARE(stored->dateStart(), START);
    QCOMPARE(stored->dateEnd(), END);
}

TM_REGISTER_TEST(TestPromotionRefusals);

#include "tst_promotion_refusals.moc"
