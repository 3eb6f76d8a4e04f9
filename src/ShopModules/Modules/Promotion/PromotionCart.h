#pragma once
#include "PromotionRule.h"

#include <QStringList>

class QRandomGenerator;

// A discount on the whole cart from a minimum amount, optionally behind a promo code and with
// free shipping. A code is given when the rule is made and never changed afterwards; codes are
// kept upper-case and no two rules of a shop share one, case aside.
class PromotionCart : public PromotionRule
{
public:
    // Lengths of a promo code (TablePromoCode::PROMO_CODE_MAX_LENGTH is the longest).
    static const int PROMO_CODE_MIN_LENGTH = 4;
    static const int GENERATED_CODE_LENGTH = 12;
    // The characters of generated codes: letters without O and W, digits without 0.
    static const QString GENERATED_CODE_ALPHABET; // "ABCDEFGHIJKLMNPQRSTUVXYZ123456789"

    PromotionCart();
    PromotionCart(const PromotionCart& other) = default;
    PromotionCart& operator=(const PromotionCart& other) = default;
    ~PromotionCart() override;
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("PromotionCart"); }
    QString classNameForInstMap() const override { return QStringLiteral("PromotionCart"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "PromotionCart"; }
    // Takes every member of another cart rule; the list holding this rule, if any, keeps it.
    void copy(const Serializable* other) override;
    // Adds "discount_cart_free_shipping", "code_promo" and "minimum_cart_amount".
    QVariantMap toVariant() const override;
    // "Promo code <code>" or "Cart discount".
    QString descriptionRule() const override;
    // The discount, from the minimum amount when there is one, then " + Free shipping".
    QString descriptionRuleValue(bool exact = false) const override;

    QString codePromo() const { return mCodePromo; }
    void setCodePromo(const QString& code) { mCodePromo = code; }
    bool hasPromoCode() const { return !mCodePromo.isEmpty(); }
    double discountCart_minimum_amount() const { return mMinimumAmount; }
    void setMinimumAmount(double amount) { mMinimumAmount = amount; }
    bool hasFreeShipping() const { return mFreeShipping; }
    void setFreeShipping(bool freeShipping) { mFreeShipping = freeShipping; }

    // A code as it is stored: outer blanks removed, inner runs of blanks made one, upper case.
    static QString normalizedCode(const QString& code);
    // Whether `code` equals one of `codes`, case aside.
    static bool codeInList(const QString& code, const QStringList& codes);
    // A new code of GENERATED_CODE_LENGTH characters of the alphabet, drawn from `random` (the
    // system's source when null) again until it is none of `codesInUse` (case aside).
    static QString generateCode(const QStringList& codesInUse, QRandomGenerator* random = nullptr);

private:
    QString mCodePromo;
    double mMinimumAmount = 0.0;
    bool mFreeShipping = false;
};
