/*
 * Runs the fields shared by the promotion rule dialogs, reading and writing the working rule
 * behind mRule. The value field serves both discount types in turn: storeValue() moves its text
 * into the rule under mShownType, and retrieveTypeDiscount() then shows the value of the type
 * chosen in the combo and updates mShownType. Date and time edits go into the rule at once,
 * because the remaining-time text is computed from it. saveTypeDiscountChange() is the final
 * check, which a subclass has to pass before it writes the rule back to its caller.
 */
#include "EditPromoCommonDialog.h"

#include "CurrencyUtils.h"
#include "DateEdit.h"
#include "FormProduct.h"
#include "InputValidator.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"
#include "PromotionRule.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>

EditPromoCommonDialog::EditPromoCommonDialog(QWidget* parent, bool newRule)
    : Dialog(parent)
    , mNewRule(newRule)
    , mPercentValidator(InputValidator::numberValidator(labelDiscountValue(), 0.0, PromotionRule::MAX_PERCENT,
                                                        FormProduct::doublePrecision()))
    , mAmountValidator(FormProduct::amountValidator(labelDiscountValue(), 0.0, PromotionRule::MAX_AMOUNT))
{
    // As children of the dialog, both validators are deleted with it.
    mPercentValidator->setParent(this);
    mAmountValidator->setParent(this);
}

QString EditPromoCommonDialog::labelDiscountValue()
{
    return tr("Discount value");
}

QString EditPromoCommonDialog::messageInvalidInterval()
{
    return tr("You have to set valid interval");
}

QString EditPromoCommonDialog::messageEndBeforeStart(const QDateTime& start, const QDateTime& end)
{
    const QLocale locale;
    return tr("The promotion ends on %1, before it starts on %2: set an end after its start.")
        .arg(locale.toString(end, QLocale::ShortFormat), locale.toString(start, QLocale::ShortFormat));
}

QString EditPromoCommonDialog::valueText(double value)
{
    return CurrencyUtils::formatPrecisionPriceForInputLineEdit(value);
}

// The header only forward-declares PromotionRule, so its setUpCommonPart() template reaches the
// rule's dates through this method and endOfRule().
QDateTime EditPromoCommonDialog::startOfRule() const
{
    return mRule->dateStart();
}

QDateTime EditPromoCommonDialog::endOfRule() const
{
    return mRule->dateEnd();
}

void EditPromoCommonDialog::createDateEdit(DateEdit*& dateEdit, QTimeEdit*& timeEdit, QWidget* host,
                                           const QDateTime& value)
{
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    dateEdit = new DateEdit(this);
    timeEdit = new QTimeEdit(this);
    timeEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    layout->addWidget(dateEdit);
    layout->addWidget(timeEdit);
    layout->addStretch();
    // The values are set before the signals are connected. Otherwise filling one editor would run
    // updateLabelRemainTime() and write a half-filled date and time into the rule.
    dateEdit->setDate(value.date(), true);
    timeEdit->setTime(value.time());
    connect(dateEdit, &DateEdit::modified, this, &EditPromoCommonDialog::updateLabelRemainTime);
    connect(timeEdit, &QTimeEdit::timeChanged, this, &EditPromoCommonDialog::updateLabelRemainTime);
}

void EditPromoCommonDialog::nameDateFields(const QString& start, const QString& end)
{
    mDateStart->setFieldName(start);
    mDateEnd->setFieldName(end);
}

void EditPromoCommonDialog::initGuiRules()
{
    // Each entry carries its type as data, so the code finds types by value and the order of the
    // entries is free.
    mComboType->addItem(tr("Percentage"), int(PromotionRule::TYPE_DISCOUNT_PERCENT));
    mComboType->addItem(tr("Fixed amount"), int(PromotionRule::TYPE_DISCOUNT_AMOUNT));
    const int index = mComboType->findData(mRule->typeDiscount());
    // A type missing from the combo falls back to the first entry, and retrieveTypeDiscount() then
    // writes that type into the rule.
    mComboType->setCurrentIndex(index < 0 ? 0 : index);
    // activated is sent only for a choice made by the user. Setting the index in code, as
    // onTypeDiscountChange() does to go back, doesn't call the slot again.
    connect(mComboType, QOverload<int>::of(&QComboBox::activated), this, &EditPromoCommonDialog::onTypeDiscountChange);
    // Read once for both dates, so a rule with neither gets exactly seven days: from the 3rd at
    // 10:00 to the 10th at 10:00.
    const QDateTime now = PromotionRule::currentDateTime();
    if (mRule->dateStart().isNull())
        mRule->setDateStart(now);
    if (mRule->dateEnd().isNull())
        mRule->setDateEnd(now.addDays(7));
}

void EditPromoCommonDialog::updateLabelRemainTime()
{
    // The start editors are connected before the end editors exist, hence the check. The dates are
    // stored here without being compared; saveTypeDiscountChange() does that.
    if (!mRule || !mDateStart || !mDateEnd)
        return;
    // What the editors show, times included.
    mRule->setDateStart(QDateTime(mDateStart->date(), mTimeStart->time()));
    mRule->setDateEnd(QDateTime(mDateEnd->date(), mTimeEnd->time()));
    if (mLabelRemainTime)
        mLabelRemainTime->setText(mRule->remainingTime());
}

// Null for any other type: storeValue() then stores nothing and succeeds, and
// retrieveTypeDiscount() leaves the field as it is.
InputValidator* EditPromoCommonDialog::validatorOfType(int type) const
{
    if (type == PromotionRule::TYPE_DISCOUNT_PERCENT)
        return mPercentValidator;
    if (type == PromotionRule::TYPE_DISCOUNT_AMOUNT)
        return mAmountValidator;
    return nullptr;
}

void EditPromoCommonDialog::showRefusal(QWidget* field, const QString& message)
{
    // Focus moves before the message opens, so the merchant is back on the refused field once it
    // is closed.
    field->setFocus(Qt::OtherFocusReason);
    MessageBoxDravo::warning(this, QString(), message, QMessageBox::Ok);
}

bool EditPromoCommonDialog::readAmount(LineEdit* edit, const InputValidator* validator, bool emptyIsZero,
                                       double* amount)
{
    QString text = edit->text();
    // An untouched field keeps the stored number itself, not the number read back from its text,
    // so digits that text may leave out survive a save.
    if (text == FormProduct::amountText(*amount))
        return true;
    if (emptyIsZero && text.trimmed().isEmpty()) {
        *amount = 0.0;
        return true;
    }
    QString error;
    if (!validator->validate(text, &error)) {
        showRefusal(edit, error);
        return false;
    }
    *amount = text.toDouble();
    return true;
}

bool EditPromoCommonDialog::storeValue(int type)
{
    InputValidator* validator = validatorOfType(type);
    if (!validator)
        return true;
    // The amount goes through readAmount(), which keeps an unchanged value; an empty field is not
    // taken as 0 here but goes to the validator.
    if (type == PromotionRule::TYPE_DISCOUNT_AMOUNT) {
        double amount = mRule->discountAmount();
        if (!readAmount(mEditValue, validator, false, &amount))
            return false;
        mRule->setDiscountAmount(amount);
        return true;
    }
    QString text = mEditValue->text();
    QString error;
    if (!validator->validate(text, &error)) {
        showRefusal(mEditValue, error);
        return false;
    }
    // The validator's fix-up wrote a plain number with a point.
    mRule->setDiscountPercent(text.toDouble());
    return true;
}

bool EditPromoCommonDialog::saveTypeDiscountChange()
{
    // Uses the type the field was last filled for, which is the one its text belongs to.
    if (!storeValue(mShownType))
        return false;
    if (!mDateStart->date().isValid() || !mDateEnd->date().isValid()) {
        MessageBoxDravo::warning(this, QString(), messageInvalidInterval(), QMessageBox::Ok);
        return false;
    }
    const QDateTime start(mDateStart->date(), mTimeStart->time());
    const QDateTime end(mDateEnd->date(), mTimeEnd->time());
    // Times count too: a period from 10:00 to 09:00 on the same day is refused.
    if (end < start) {
        showRefusal(mDateEnd, messageEndBeforeStart(start, end));
        return false;
    }
    mRule->setDateStart(start);
    mRule->setDateEnd(end);
    return true;
}

void EditPromoCommonDialog::retrieveTypeDiscount()
{
    const int type = mComboType->currentData().toInt();
    mRule->setTypeDiscount(type);
    // Has to change together with the field's content: the next storeValue() files the text under
    // this type.
    mShownType = type;
    InputValidator* validator = validatorOfType(type);
    if (!validator)
        return;
    if (type == PromotionRule::TYPE_DISCOUNT_AMOUNT) {
        // Amount and percentage are separate values in the rule, so switching the type back and
        // forth brings each one back.
        mEditValue->setText(FormProduct::amountText(mRule->discountAmount()));
        mEditValue->setCurrencySuffixe(FormProduct::defaultCurrency());
    } else {
        mEditValue->setText(valueText(mRule->discountPercent()));
        mEditValue->setSuffixe(QStringLiteral("%"));
    }
    mEditValue->setValidator(validator->liveValidator());
    mEditValue->show();
    mEditValue->setFocus(Qt::OtherFocusReason);
}

void EditPromoCommonDialog::onTypeDiscountChange()
{
    // The value typed for the former type is kept for it; a refused one keeps that type shown.
    if (!storeValue(mShownType)) {
        // With 150 typed as a percentage, choosing the fixed amount is refused and the combo
        // returns to the percentage. The field keeps its 150 to be corrected, since
        // retrieveTypeDiscount() is not reached.
        mComboType->setCurrentIndex(mComboType->findData(mShownType));
        return;
    }
    retrieveTypeDiscount();
}
