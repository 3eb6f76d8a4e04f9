#pragma once
#include "EditPromoCommonDialog.h"
#include "PromotionCart.h"

#include <QStringList>

class Ui_EditPromoCartRuleDialog;

// Edits a cart rule: the common discount and interval, free shipping, the minimum cart amount
// and, for a new rule only, its promo code (typed or generated). An existing rule shows its
// code read-only, or no code part when it has none.
class EditPromoCartRuleDialog : public EditPromoCommonDialog
{
    Q_OBJECT
public:
    // newRule: the rule does not exist yet (its code may then be chosen).
    EditPromoCartRuleDialog(QWidget* parent, PromotionCart* rule, bool newRule);
    ~EditPromoCartRuleDialog() override;

    // The codes of the shop's other rules: a new code may be none of them, case aside.
    void setCodesInUse(const QStringList& codes) { mCodesInUse = codes; }

    static QString messageCodeInUse();

public slots:
    void onGenerateCode();
    void accept() override;

private:
    Ui_EditPromoCartRuleDialog* ui;
    PromotionCart* mCallerRule;
    PromotionCart mWorkingRule;
    QStringList mCodesInUse;
    InputValidator* mMinimumValidator = nullptr;
};
