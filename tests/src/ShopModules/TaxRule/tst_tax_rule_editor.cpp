// The tax rule editor and its rule dialog, driven through their widgets on a real project
// whose fiscal zone is France.
#include "TestMain.h"

#include "FreshShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"

#include "ClassicTaxRuleSettings.h"
#include "ClassicTaxRuleWidget.h"
#include "DocumentGlobalShopParameters.h"
#include "EditZoneDialog.h"
#include "EditionTaxRuleDialog.h"
#include "EntityRuleTaxSettings.h"
#include "LineEdit.h"
#include "RuleTaxItem.h"
#include "TableWidgetTaxRule.h"
#include "ViewButtonBox.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

DeliveryZoneIdentifier zoneOf(DeliveryZoneIdentifier::TypeZone type, const QStringList& codes)
{
    DeliveryZoneIdentifier zone(type, QString());
    zone.setZoneCodes(codes);
    return zone;
}

RuleTaxItem* newRule(const DeliveryZoneIdentifier& zone, int formula, double customTax)
{
    auto* rule = new RuleTaxItem();
    rule->zone = zone;
    rule->taxFormula = RuleTaxItem::TaxFormula(formula);
    rule->customTax = customTax;
    return rule;
}

DeliveryZoneIdentifier world()
{
    return DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, QString());
}

DeliveryZoneIdentifier country(const QString& codes)
{
    return zoneOf(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, codes.split(QLatin1Char(',')));
}

void clickOk(QDialog* dialog)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(box);
    merchantClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// The rules of a set as "zone key|formula|rate" lines.
QStringList describe(const EntityRuleTaxSettings& set)
{
    QStringList lines;
    for (const RuleTaxItem* rule : set.rules.toList())
        lines << QStringLiteral("%1|%2|%3").arg(rule->zone.key()).arg(int(rule->taxFormula)).arg(rule->customTax);
    return lines;
}

} // namespace

class TestTaxRuleEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void customRate_data();
    void customRate();
    void rateShownAsStored_data();
    void rateShownAsStored();
    void formulaNotAllowedForZoneFallsBack();
    void zoneInUseKeepsEntries();
    void cancelLeavesRuleUntouched();

    void nameRequiredAndSimplified();
    void unreadableLineRefused();
    void visibleSetValidatedHiddenSetKept();
    void duplicateZoneAddedKeepsDialogOpen();
    void savedInOrderShown();

private:
    ClassicTaxRuleSettings storedSettings() const;

    QTemporaryDir mDir;
    DeliveryZoneIdentifier mShopZone;
};

void TestTaxRuleEditor::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    DocumentGlobalShopParameters parameters(ProjectShop::instance()->activeLocalDB(), -1);
    parameters.setShopZoneFiscal(country(QStringLiteral("fr")));
    QVERIFY(parameters.saveAndMarkAsUpdated());
    mShopZone = parameters.shopFiscalZone();
}

void TestTaxRuleEditor::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestTaxRuleEditor::cleanup()
{
    verifyNoDanglingRows();
}

// Settings holding a world rule at 10 and a French rule at 20 for private customers, and two
// colliding rules for professionals.
ClassicTaxRuleSettings TestTaxRuleEditor::storedSettings() const
{
    ClassicTaxRuleSettings settings;
    settings.setRuleName(QStringLiteral("Stored"));
    settings.taxDefParticuliers.rules.append(newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 10));
    settings.taxDefParticuliers.rules.append(newRule(country(QStringLiteral("fr")), RuleTaxItem::TAX_FORMULA_CUSTOM, 20));
    settings.taxDefPros.rules.append(newRule(country(QStringLiteral("fr")), RuleTaxItem::TAX_FORMULA_CUSTOM, 20));
    settings.taxDefPros.rules.append(newRule(country(QStringLiteral("fr,de")), RuleTaxItem::TAX_FORMULA_CUSTOM, 19));
    return settings;
}

void TestTaxRuleEditor::customRate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("rate");
    QTest::newRow("decimal comma") << "5,5" << true << 5.5;
    QTest::newRow("decimal point") << "19.6" << true << 19.6;
    QTest::newRow("whole") << "20" << true << 20.0;
    QTest::newRow("empty") << "" << false << 7.0;
    QTest::newRow("two points") << "1.2.3" << false << 7.0;
    QTest::newRow("below zero") << "-20" << false << 7.0;
    QTest::newRow("exponent") << "1e308" << false << 7.0;
    QTest::newRow("above 100") << "120" << false << 7.0;
    QTest::newRow("signs and letters") << "-a5x,5e" << false << 7.0;
}

// A custom rate is read with a decimal comma or point; what is typed goes in whole, and a rate
// that is no number from 0 to 100 is refused with the field named, the dialog stays open and
// the caller's rule keeps its rate.
void TestTaxRuleEditor::customRate()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, rate);
    RuleTaxItem rule;
    rule.zone = world();
    rule.customTax = 7;
    EditionTaxRuleDialog dialog(nullptr, mShopZone, &rule);
    dialog.show();
    auto* edit = dialog.findChild<LineEdit*>(QStringLiteral("edit_tax"));
    QCOMPARE(dialog.findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("page_custom_tax"));
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    MessageBoxAnswer answer(QMessageBox::Ok);
    clickOk(&dialog);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(answer.texts, accepted ? QStringList() : QStringList{ EditionTaxRuleDialog::messageCustomTaxInvalid() });
    QCOMPARE(rule.customTax, rate);
    if (!accepted)
        QCOMPARE(dialog.focusWidget(), edit);
}

void TestTaxRuleEditor::rateShownAsStored_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("shown");
    QTest::newRow("19.6") << 19.6 << "19.6";
    QTest::newRow("20") << 20.0 << "20";
    QTest::newRow("0") << 0.0 << "0";
}

// The rate field shows the rule's rate without trailing zeros, and the zone label replaces
// the form's placeholder with one line per zone label.
void TestTaxRuleEditor::rateShownAsStored()
{
    QFETCH(double, rate);
    QFETCH(QString, shown);
    RuleTaxItem rule;
    rule.zone = country(QStringLiteral("fr,de"));
    rule.customTax = rate;
    EditionTaxRuleDialog dialog(nullptr, mShopZone, &rule);
    QCOMPARE(dialog.findChild<LineEdit*>(QStringLiteral("edit_tax"))->text(), shown);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_geo_zone"))->text(),
             rule.zone.labels().join(QLatin1Char('\n')));
    QCOMPARE(rule.zone.labels().size(), 2);
}

// A whole-world rule can't take the delivery country's rate: the first formula offered is
// selected with its page.
void TestTaxRuleEditor::formulaNotAllowedForZoneFallsBack()
{
    RuleTaxItem rule;
    rule.zone = world();
    rule.taxFormula = RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE;
    rule.customTax = 3;
    EditionTaxRuleDialog dialog(nullptr, mShopZone, &rule);
    dialog.show();
    auto* formulas = dialog.findChild<QComboBox*>(QStringLiteral("cb_type_tax_formula"));
    QVERIFY(formulas->findData(int(RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE)) < 0);
    QCOMPARE(formulas->currentData().toInt(), int(RuleTaxItem::TAX_FORMULA_CUSTOM));
    QCOMPARE(dialog.findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("page_custom_tax"));

    // The shop's rate of France is offered, with the shop's zone named; choosing it shows the
    // categories and OK keeps the custom rate the rule had.
    const int shopZone = formulas->findData(int(RuleTaxItem::TAX_FORMULA_SHOP_ZONE));
    QVERIFY(shopZone >= 0);
    QVERIFY(formulas->itemText(shopZone).contains(mShopZone.friendlyLabel()));
    formulas->setCurrentIndex(shopZone);
    emit formulas->activated(shopZone);
    QCOMPARE(dialog.findChild<QStackedWidget*>()->currentWidget()->objectName(), QStringLiteral("page_computed_tax"));
    QVERIFY(dialog.findChild<QComboBox*>(QStringLiteral("cb_category_tax"))->count() > 0);
    clickOk(&dialog);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(int(rule.taxFormula), int(RuleTaxItem::TAX_FORMULA_SHOP_ZONE));
    QCOMPARE(rule.customTax, 3.0);
}

// A zone already used by another rule (whatever the case of its codes) is refused while the
// dialog stays open with what the user typed.
void TestTaxRuleEditor::zoneInUseKeepsEntries()
{
    RuleTaxItem rule;
    rule.zone = country(QStringLiteral("FR"));
    EditionTaxRuleDialog dialog(nullptr, mShopZone, &rule);
    dialog.setZonesInUse({ world(), country(QStringLiteral("fr")) });
    dialog.show();
    auto* edit = dialog.findChild<LineEdit*>(QStringLiteral("edit_tax"));
    edit->setText(QStringLiteral("8,5"));
    MessageBoxAnswer answer(QMessageBox::Ok);
    clickOk(&dialog);
    QCOMPARE(answer.texts, QStringList{ EditionTaxRuleDialog::messageZoneAlreadyDefined() });
    QVERIFY(dialog.isVisible());
    QCOMPARE(edit->text(), QStringLiteral("8,5"));
    QCOMPARE(rule.customTax, 0.0);
}

// Cancel, also after the zone editor was used and the formula changed, leaves the rule as it was.
void TestTaxRuleEditor::cancelLeavesRuleUntouched()
{
    RuleTaxItem rule;
    rule.zone = country(QStringLiteral("de"));
    rule.taxFormula = RuleTaxItem::TAX_FORMULA_CUSTOM;
    rule.customTax = 19;
    const QString before = rule.toString(QString());
    EditionTaxRuleDialog dialog(nullptr, mShopZone, &rule);
    dialog.show();
    bool missed = false;
    onNextModal<EditZoneDialog>([](EditZoneDialog* zones) {
        auto* type = zones->findChild<QComboBox*>(QStringLiteral("cb_type_zone"));
        const int allWorld = type->findData(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);
        type->setCurrentIndex(allWorld);
        emit type->activated(allWorld);
        clickOk(zones);
    }, &missed);
    merchantClick(dialog.findChild<QPushButton*>(QStringLiteral("bt_edit_zone")), Qt::LeftButton);
    QVERIFY(!missed);
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label_geo_zone"))->text(), world().labels().join(QLatin1Char('\n')));
    dialog.findChild<LineEdit*>(QStringLiteral("edit_tax"))->setText(QStringLiteral("4"));
    dialog.reject();
    QCOMPARE(rule.toString(QString()), before);
}

// An empty name is refused and stores nothing; a name is stored trimmed with single spaces.
void TestTaxRuleEditor::nameRequiredAndSimplified()
{
    ClassicTaxRuleSettings settings = storedSettings();
    const QString before = settings.toString();
    ClassicTaxRuleWidget form(nullptr);
    form.retrieveValues(&settings);
    QCOMPARE(form.nameEdit()->text(), QStringLiteral("Stored"));
    form.nameEdit()->setText(QStringLiteral("   "));
    QVERIFY(!form.saveValues(&settings));
    QCOMPARE(settings.toString(), before);

    form.nameEdit()->setText(QStringLiteral("  Standard \t  VAT "));
    QVERIFY(form.saveValues(&settings));
    QCOMPARE(settings.ruleName(), QStringLiteral("Standard VAT"));
    QCOMPARE(describe(settings.taxDefParticuliers), describe(storedSettings().taxDefParticuliers));
}

// A line whose rule can't be read is refused with a message naming it, never dropped.
void TestTaxRuleEditor::unreadableLineRefused()
{
    ClassicTaxRuleSettings settings = storedSettings();
    const QString before = settings.toString();
    ClassicTaxRuleWidget form(nullptr);
    form.retrieveValues(&settings);
    TableWidgetTaxRule* table = form.table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(table->rowCount(), 2);
    table->item(1, 0)->setData(Qt::UserRole, QStringLiteral("<Serializable><zone"));
    MessageBoxAnswer answer(QMessageBox::Ok);
    QVERIFY(!form.saveValues(&settings));
    QCOMPARE(answer.texts, QStringList{ TableWidgetTaxRule::messageLineUnreadable(2) });
    QCOMPARE(settings.toString(), before);

    table->selectRow(1);
    table->removeSelectedElements();
    QVERIFY(form.saveValues(&settings));
    QCOMPARE(describe(settings.taxDefParticuliers), QStringList{ describe(storedSettings().taxDefParticuliers).first() });
}

// The private customers' rules are validated; the professionals' set, which the form does not
// show, is kept as stored even when it would not pass.
void TestTaxRuleEditor::visibleSetValidatedHiddenSetKept()
{
    ClassicTaxRuleSettings settings = storedSettings();
    QString hiddenError;
    QVERIFY(!settings.taxDefPros.validate(mShopZone, &hiddenError));
    ClassicTaxRuleWidget form(nullptr);
    form.retrieveValues(&settings);
    QVERIFY(form.saveValues(&settings));
    QCOMPARE(describe(settings.taxDefPros), describe(storedSettings().taxDefPros));

    // France and Germany next to France alone: the table takes it, OK is refused with the
    // rule set's message.
    TableWidgetTaxRule* table = form.table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::unique_ptr<RuleTaxItem> both(newRule(country(QStringLiteral("fr,de")), RuleTaxItem::TAX_FORMULA_CUSTOM, 19));
    table->addLine(table, both.get(), true);
    EntityRuleTaxSettings expected;
    QVERIFY(table->saveValues(&expected));
    QString message;
    QVERIFY(!expected.validate(mShopZone, &message));
    const QString before = settings.toString();
    MessageBoxAnswer answer(QMessageBox::Ok);
    QVERIFY(!form.saveValues(&settings));
    QCOMPARE(answer.texts, QStringList{ message });
    QCOMPARE(settings.toString(), before);
}

// Adding a rule for a zone the table already has: the warning comes while the rule dialog is
// still open with the user's entries; cancelling it adds nothing.
void TestTaxRuleEditor::duplicateZoneAddedKeepsDialogOpen()
{
    ClassicTaxRuleSettings settings = storedSettings();
    ClassicTaxRuleWidget form(nullptr);
    form.retrieveValues(&settings);
    QVERIFY(showOnScreen(&form));
    TableWidgetTaxRule* table = form.table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList warnings;
    QString keptRate;
    bool stillOpen = false;
    bool missed = false;
    onNextModal<EditionTaxRuleDialog>([&](EditionTaxRuleDialog* dialog) {
        // A new rule is for the whole world, which the table has.
        auto* edit = dialog->findChild<LineEdit*>(QStringLiteral("edit_tax"));
        edit->setText(QStringLiteral("12"));
        MessageBoxAnswer answer(QMessageBox::Ok);
        clickOk(dialog);
        warnings = answer.texts;
        stillOpen = dialog->isVisible();
        keptRate = edit->text();
        dialog->reject();
    }, &missed);
    merchantClick(table->parentWidget()->findChild<QPushButton*>(QStringLiteral("button_role_%1").arg(ViewButtonBox::ROLE_ADD)));
    QVERIFY(!missed);
    QCOMPARE(warnings, QStringList{ EditionTaxRuleDialog::messageZoneAlreadyDefined() });
    QVERIFY(stillOpen);
    QCOMPARE(keptRate, QStringLiteral("12"));
    QCOMPARE(table->rowCount(), 2);
}

// Lines keep the set's order until a header is clicked; then the set is saved as shown.
void TestTaxRuleEditor::savedInOrderShown()
{
    ClassicTaxRuleSettings settings;
    settings.setRuleName(QStringLiteral("Order"));
    settings.taxDefParticuliers.rules.append(newRule(country(QStringLiteral("de")), RuleTaxItem::TAX_FORMULA_CUSTOM, 19));
    settings.taxDefParticuliers.rules.append(newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 0));
    settings.taxDefParticuliers.rules.append(newRule(country(QStringLiteral("fr")), RuleTaxItem::TAX_FORMULA_CUSTOM, 5.5));
    const QStringList stored = describe(settings.taxDefParticuliers);
    ClassicTaxRuleWidget form(nullptr);
    form.retrieveValues(&settings);
    form.show();
    TableWidgetTaxRule* table = form.table(RuleTaxItem::TYPE_CUSTOMER_PARTICULIER);
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(form.saveValues(&settings));
    QCOMPARE(describe(settings.taxDefParticuliers), stored);

    // By rate: "0 %", "19 %", "5.5 %" as texts.
    QHeaderView* header = table->horizontalHeader();
    merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QVERIFY(form.saveValues(&settings));
    QCOMPARE(describe(settings.taxDefParticuliers), (QStringList{ stored.at(1), stored.at(0), stored.at(2) }));
}

TM_REGISTER_TEST(TestTaxRuleEditor);
#include "tst_tax_rule_editor.moc"
