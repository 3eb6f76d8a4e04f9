/*
 * Edits a working copy of a cart rule and hands it back only when everything passes. The
 * constructor copies the caller's rule and fills the fields from the copy; accept checks the
 * common part, then the code, then the minimum amount, and assigns the copy to the caller's rule
 * last, so a refusal or a cancel leaves that rule as it was. The codes in use must be given after
 * construction and before a code is generated or accepted, because both steps work from that list.
 */
#include "EditPromoCartRuleDialog.h"
#include "ui_EditPromoCartRuleDialog.h"

#include "FormProduct.h"
#include "InputValidator.h"
#include "InputValidatorUtils.h"
#include "MessageBoxDravo.h"
#include "TablePromoCode.h"

EditPromoCartRuleDialog::EditPromoCartRuleDialog(QWidget* parent, PromotionCart* rule, bool newRule)
    : EditPromoCommonDialog(parent, newRule)
    , ui(new Ui_EditPromoCartRuleDialog)
    , mCallerRule(rule)
{
    ui->setupUi(this);
    connectDialogBox_OkCancel(ui->buttonBox);
    if (mCallerRule)
        mWorkingRule = *mCallerRule;
    ui->edit_code->setText(mWorkingRule.codePromo());
    connect(ui->bt_generate_code, &QAbstractButton::clicked, this, &EditPromoCartRuleDialog::onGenerateCode);
    ui->edit_code->setMaxLength(TablePromoCode::PROMO_CODE_MAX_LENGTH);
    setUpCommonPart(ui, &mWorkingRule);
    ui->cb_free_shipping->setChecked(mWorkingRule.hasFreeShipping());
    ui->edit_minimum_cart_amount_ht->setCurrencySuffixe(FormProduct::defaultCurrency());
    mMinimumValidator = FormProduct::amountValidator(tr("Minimum cart amount"), 0.0, PromotionRule::MAX_AMOUNT);
    // Parented to the dialog, which then deletes it; accept uses the same validator for its final
    // reading of the amount.
    mMinimumValidator->setParent(this);
    ui->edit_minimum_cart_amount_ht->setValidator(mMinimumValidator->liveValidator());
    ui->edit_minimum_cart_amount_ht->setText(FormProduct::amountText(mWorkingRule.discountCart_minimum_amount()));
    // A code is chosen when the rule is made, never changed afterwards.
    if (!isNewRule()) {
        ui->bt_generate_code->hide();
        ui->edit_code->setReadOnly(true);
        ui->groupBox_discount_code->setVisible(mWorkingRule.hasPromoCode());
    }
    setMinimumSize(450, 500);
}

EditPromoCartRuleDialog::~EditPromoCartRuleDialog()
{
    delete ui;
}

QString EditPromoCartRuleDialog::messageCodeInUse()
{
    return tr("Another rule of the shop already has this promo code.");
}

void EditPromoCartRuleDialog::onGenerateCode()
{
    ui->edit_code->setText(PromotionCart::generateCode(mCodesInUse));
}

void EditPromoCartRuleDialog::accept()
{
    if (!saveTypeDiscountChange())
        return;
    const QString code = PromotionCart::normalizedCode(ui->edit_code->text());
    // Written back first, because the length check reads the field: it then measures the
    // normalized code, the one that is compared and stored.
    ui->edit_code->setText(code);
    // An empty code passes unchecked: the rule then has none.
    if (isNewRule() && !code.isEmpty()) {
        if (!InputValidatorUtils::validateRangeLength(ui->edit_code, PromotionCart::PROMO_CODE_MIN_LENGTH,
                                                      TablePromoCode::PROMO_CODE_MAX_LENGTH)) {
            MessageBoxDravo::warning(this, QString(), InputValidatorUtils::inputError(ui->edit_code), QMessageBox::Ok);
            return;
        }
        if (PromotionCart::codeInList(code, mCodesInUse)) {
            ui->edit_code->setFocus(Qt::OtherFocusReason);
            MessageBoxDravo::warning(this, QString(), messageCodeInUse(), QMessageBox::Ok);
            return;
        }
    }
    double minimum = mWorkingRule.discountCart_minimum_amount();
    if (!readAmount(ui->edit_minimum_cart_amount_ht, mMinimumValidator, true, &minimum))
        return;
    mWorkingRule.setFreeShipping(ui->cb_free_shipping->isChecked());
    // An existing rule keeps its code even though the field was normalized above.
    if (isNewRule())
        mWorkingRule.setCodePromo(code);
    mWorkingRule.setMinimumAmount(minimum);
    if (mCallerRule)
        *mCallerRule = mWorkingRule;
    Dialog::accept();
}
