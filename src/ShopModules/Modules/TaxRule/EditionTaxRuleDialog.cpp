/*
 * Edits one tax rule on a working copy and writes it back when the dialog is accepted. The choices
 * depend on one another: the zone decides the possible formulas, and the formula decides the page
 * shown and the possible rate categories. A change therefore refreshes everything after it in that
 * chain, and a choice no longer offered is replaced by the first one available. accept() runs the
 * checks and stays open if one fails.
 */
#include "EditionTaxRuleDialog.h"
#include "ui_EditionTaxRuleDialog.h"

#include "EditZoneDialog.h"
#include "InputValidator.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"

namespace {
// Used by both the field's validator and messageCustomTaxInvalid(), so the message states the
// limits in force.
const double RATE_MAX = 100.0;
const int RATE_DECIMALS = 3;
} // namespace

// The rule stays the caller's and must outlive the dialog. It may be null: the form then starts
// from a default rule and accept() has nowhere to write the result.
EditionTaxRuleDialog::EditionTaxRuleDialog(QWidget* parent, const DeliveryZoneIdentifier& shopZone, RuleTaxItem* rule)
    : Dialog(parent)
    , mRule(rule)
    , ui(new Ui_EditionTaxRuleDialog)
    , mShopZone(shopZone)
{
    ui->setupUi(this);
    enableAutoSaveGeometry(QString());
    setMinimumWidth(500);
    if (mRule)
        mWorkingRule = *mRule;

    // These signals come from user choices only, so refilling the lists in updateComboBox() does
    // not call the handlers again.
    connect(ui->cb_type_tax_formula, QOverload<int>::of(&QComboBox::activated), this,
            &EditionTaxRuleDialog::onFomulaTaxChange);
    connect(ui->cb_category_tax, QOverload<int>::of(&QComboBox::activated), this,
            &EditionTaxRuleDialog::onCategoryTaxChange);
    connect(ui->bt_edit_zone, &QAbstractButton::clicked, this, &EditionTaxRuleDialog::editGeographicZone);
    ui->cb_type_tax_formula->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    ui->edit_tax->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->edit_tax->setSuffixe(QStringLiteral("%"));
    mRateValidator = InputValidator::numberValidator(rateLabel(), 0.0, RATE_MAX, RATE_DECIMALS);
    // As a child of the dialog, the validator is deleted with it.
    mRateValidator->setParent(this);
    ui->edit_tax->setValidator(mRateValidator->liveValidator());
    ui->edit_tax->setText(QString::number(mWorkingRule.customTax, 'g', 6));

    connectDialogBox_OkCancel(ui->buttonBox);
    // Needs the widgets and the working copy in place, since it also fills both combo boxes and
    // selects the page.
    updatelabelZone();
}

EditionTaxRuleDialog::~EditionTaxRuleDialog()
{
    delete ui;
}

QString EditionTaxRuleDialog::messageZoneAlreadyDefined()
{
    return tr("Zone already defined !");
}

QString EditionTaxRuleDialog::rateLabel()
{
    return RuleTaxItem::taxFormulaToString(RuleTaxItem::TAX_FORMULA_CUSTOM);
}

QString EditionTaxRuleDialog::messageCustomTaxInvalid()
{
    return InputValidator::numberMessage(rateLabel(), 0.0, RATE_MAX, RATE_DECIMALS);
}

void EditionTaxRuleDialog::editGeographicZone()
{
    // The zone dialog gets a copy, so cancelling it leaves the working rule unchanged.
    DeliveryZoneIdentifier zone = mWorkingRule.zone;
    EditZoneDialog dialog(this, false, &zone);
    if (dialog.exec() != QDialog::Accepted)
        return;
    mWorkingRule.zone = zone;
    updatelabelZone();
}

void EditionTaxRuleDialog::updatelabelZone()
{
    ui->label_geo_zone->setText(mWorkingRule.zone.labels().join(QLatin1Char('\n')));
    // Another zone may allow other formulas, so their list is rebuilt with the label.
    updateComboBoxFomulaTax();
}

void EditionTaxRuleDialog::updateComboBoxFomulaTax()
{
    QList<QPair<int, QString>> entries;
    for (const auto formula : mWorkingRule.possibleTaxFormulas(mShopZone)) {
        QString text = RuleTaxItem::taxFormulaToString(formula);
        // This entry also names the shop's zone, in brackets after the formula.
        if (int(formula) == RuleTaxItem::TAX_FORMULA_SHOP_ZONE)
            text += QStringLiteral(" (") + mShopZone.friendlyLabel() + QLatin1Char(')');
        entries << qMakePair(int(formula), text);
    }
    // updateComboBox() takes an int by reference, which an enum member cannot bind to. The value
    // is copied out and then back, as it may have been replaced.
    int formula = int(mWorkingRule.taxFormula);
    updateComboBox(formula, ui->cb_type_tax_formula, entries);
    mWorkingRule.taxFormula = RuleTaxItem::TaxFormula(formula);
    // The page and the categories come after the formula is settled, because both are derived from
    // it.
    selectPage();
    updateComboBoxTaxCategory();
}

void EditionTaxRuleDialog::updateComboBoxTaxCategory()
{
    QList<QPair<int, QString>> entries;
    const auto categories =
        mWorkingRule.possibleCategories(RuleTaxItem::TaxFormula(int(mWorkingRule.taxFormula)), mShopZone);
    for (const int category : categories)
        entries << qMakePair(category, mWorkingRule.taxCategoryToString(mShopZone, category));
    updateComboBox(mWorkingRule.taxRateCategory, ui->cb_category_tax, entries);
}

// Refills a list and keeps `value` if it is still offered. With entries 0, 1 and 2, a value of 2
// stays selected, while 3 becomes 0, the first entry. Without entries the box is empty and `value`
// keeps what it had.
void EditionTaxRuleDialog::updateComboBox(int& value, QComboBox* combo, const QList<QPair<int, QString>>& entries)
{
    combo->clear();
    for (const auto& entry : entries)
        combo->addItem(entry.second, entry.first);
    const int index = combo->findData(value);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    if (!entries.isEmpty()) {
        value = entries.first().first;
        combo->setCurrentIndex(0);
    }
}

void EditionTaxRuleDialog::selectPage()
{
    // A custom rate is typed in; every other formula uses the page with the rate categories.
    ui->stackedWidget->setCurrentWidget(int(mWorkingRule.taxFormula) == RuleTaxItem::TAX_FORMULA_CUSTOM
                                            ? ui->page_custom_tax
                                            : ui->page_computed_tax);
}

void EditionTaxRuleDialog::onFomulaTaxChange()
{
    mWorkingRule.taxFormula = RuleTaxItem::TaxFormula(ui->cb_type_tax_formula->currentData().toInt());
    selectPage();
    updateComboBoxTaxCategory();
}

void EditionTaxRuleDialog::onCategoryTaxChange()
{
    mWorkingRule.taxRateCategory = ui->cb_category_tax->currentData().toInt();
    selectPage();
    // The list is refilled with the category just chosen, which is selected again if it is still
    // possible.
    updateComboBoxTaxCategory();
}

void EditionTaxRuleDialog::updatePageTypeFormula()
{
    selectPage();
    updateComboBoxTaxCategory();
}

// Zones are compared by key. The list must leave out the edited rule's own zone, otherwise
// accepting the rule with its zone unchanged would be refused.
bool EditionTaxRuleDialog::zoneInUse(const DeliveryZoneIdentifier& zone) const
{
    for (const DeliveryZoneIdentifier& used : mZonesInUse) {
        if (used.key() == zone.key())
            return true;
    }
    return false;
}

void EditionTaxRuleDialog::accept()
{
    QString message;
    if (!mWorkingRule.validate(mShopZone, &message)) {
        MessageBoxDravo::warning(this, QString(), message, QMessageBox::Ok);
        return;
    }
    if (zoneInUse(mWorkingRule.zone)) {
        MessageBoxDravo::warning(this, QString(), messageZoneAlreadyDefined(), QMessageBox::Ok);
        return;
    }
    // The rate field is read only while its page is shown. With a computed formula the text is
    // ignored and the working rule keeps its earlier custom rate.
    if (ui->stackedWidget->currentWidget() == ui->page_custom_tax) {
        double rate = 0.0;
        if (!mRateValidator->checkEdit(ui->edit_tax, this, &rate))
            return;
        mWorkingRule.customTax = rate;
    }
    // The only place where the caller's rule is changed, reached once every check has passed.
    if (mRule)
        *mRule = mWorkingRule;
    Dialog::accept();
}
