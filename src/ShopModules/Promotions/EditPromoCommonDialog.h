#pragma once
// The common part of the promotion rule dialogs: the discount type and value and the validity
// interval with its remaining-time text. A subclass fills the pointers from its form, then calls
// initGuiRules(), createDateEdit() for both dates, updateLabelRemainTime() and
// retrieveTypeDiscount(); it edits a working copy of the caller's rule and writes it back only
// when accepted.
#include "Dialog.h"

#include <QDateTime>

class DateEdit;
class InputValidator;
class LineEdit;
class PromotionRule;
class QComboBox;
class QLabel;
class QTimeEdit;

class EditPromoCommonDialog : public Dialog
{
    Q_OBJECT
public:
    // newRule: the rule does not exist yet.
    EditPromoCommonDialog(QWidget* parent, bool newRule);

    DateEdit* dateStartEdit() const { return mDateStart; }
    QTimeEdit* timeStartEdit() const { return mTimeStart; }
    DateEdit* dateEndEdit() const { return mDateEnd; }
    QTimeEdit* timeEndEdit() const { return mTimeEnd; }

    static QString messageInvalidInterval();
    // The refusal of a period that ends before it starts, both dates named.
    static QString messageEndBeforeStart(const QDateTime& start, const QDateTime& end);
    // The label of the discount's value in messages.
    static QString labelDiscountValue();

public slots:
    void updateLabelRemainTime();
    void onTypeDiscountChange();

protected:
    // Binds the common part to a form holding cb_discount_type, edit_discount_value,
    // label_remain_time, widget_date_start and widget_date_end, on the working copy `rule`,
    // and shows the rule.
    template <typename Form>
    void setUpCommonPart(Form* form, PromotionRule* rule)
    {
        mEditValue = form->edit_discount_value;
        mComboType = form->cb_discount_type;
        mLabelRemainTime = form->label_remain_time;
        mRule = rule;
        initGuiRules();
        createDateEdit(mDateStart, mTimeStart, form->widget_date_start, startOfRule());
        createDateEdit(mDateEnd, mTimeEnd, form->widget_date_end, endOfRule());
        nameDateFields(form->label_3->text(), form->label_4->text());
        updateLabelRemainTime();
        retrieveTypeDiscount();
    }
    // A date and a time editor in `host`, showing `value`.
    void createDateEdit(DateEdit*& dateEdit, QTimeEdit*& timeEdit, QWidget* host, const QDateTime& value);
    // The names the date editors give in their refusals.
    void nameDateFields(const QString& start, const QString& end);
    // The discount types in the combo, the rule's selected; a rule without dates gets now and a
    // week on.
    void initGuiRules();
    // Stores the value field under the rule's type and the dates into the rule. False, the
    // dialog open with the merchant's entries and the reason shown, when the value is refused
    // (no number, negative, a percentage above 100) or a date is missing.
    bool saveTypeDiscountChange();
    // Shows the value of the combo's type in the value field, with its unit and checks.
    void retrieveTypeDiscount();
    // An amount field's value: true with `amount` set when `validator` takes its text (empty is
    // 0 when `emptyIsZero`); false with the refusal shown otherwise. `amount` comes in as stored
    // and is kept while the field shows it as FormProduct::amountText() wrote it.
    bool readAmount(LineEdit* edit, const InputValidator* validator, bool emptyIsZero, double* amount);
    // The text a percentage field shows for a stored value: every digit stored, no trailing zeros.
    static QString valueText(double value);
    bool isNewRule() const { return mNewRule; }

    DateEdit* mDateStart = nullptr;
    QTimeEdit* mTimeStart = nullptr;
    DateEdit* mDateEnd = nullptr;
    QTimeEdit* mTimeEnd = nullptr;
    PromotionRule* mRule = nullptr;
    QLabel* mLabelRemainTime = nullptr;
    LineEdit* mEditValue = nullptr;
    QComboBox* mComboType = nullptr;

private:
    // Reads the value field under `type` into the rule; false (shown) when it is refused.
    bool storeValue(int type);
    InputValidator* validatorOfType(int type) const;
    QDateTime startOfRule() const;
    QDateTime endOfRule() const;
    void showRefusal(QWidget* field, const QString& message);

    bool mNewRule;
    // The type whose value the field shows.
    int mShownType = 0;
    InputValidator* mPercentValidator;
    InputValidator* mAmountValidator;
};
