/*
 * Stores, describes and copies a discount on the whole cart, and makes promo codes for such rules.
 * Storing and exporting both start with the members of PromotionRule and then add those of the
 * cart rule. Codes are compared without regard to case, and generated ones are drawn again until
 * they differ from the codes in use.
 */
#include "PromotionCart.h"

#include <QRandomGenerator>

PERSIST_REGISTER_CLASS(PromotionCart, "PromotionCart");

const QString PromotionCart::GENERATED_CODE_ALPHABET = QStringLiteral("abcdefghijklmnpqrstuvxyz123456789").toUpper();

PromotionCart::PromotionCart() = default;

PromotionCart::~PromotionCart() = default;

Serializable* PromotionCart::newInstance()
{
    return new PromotionCart();
}

void PromotionCart::sync()
{
    PromotionRule::sync();
    SContext::syncMember<QString>(context(), QStringLiteral("code_promo"), mCodePromo);
    SContext::syncMember<bool>(context(), QStringLiteral("discount_cart_free_shipping"), mFreeShipping);
    SContext::syncMember<double>(context(), QStringLiteral("discount_cart_minimum_amount"), mMinimumAmount);
}

void PromotionCart::copy(const Serializable* other)
{
    const auto* rule = dynamic_cast<const PromotionCart*>(other);
    // A null pointer or a rule of another class leaves this rule unchanged.
    if (rule && rule != this)
        *this = *rule;
}

QVariantMap PromotionCart::toVariant() const
{
    QVariantMap map = PromotionRule::toVariant();
    map.insert(QStringLiteral("discount_cart_free_shipping"), mFreeShipping);
    map.insert(QStringLiteral("code_promo"), mCodePromo);
    // This key differs from the "discount_cart_minimum_amount" used by sync(), so the exported map
    // and the stored record cannot share one set of names.
    map.insert(QStringLiteral("minimum_cart_amount"), mMinimumAmount);
    return map;
}

QString PromotionCart::descriptionRule() const
{
    if (hasPromoCode())
        return QCoreApplication::translate("TablePromoRulesWidget", "Promo code %1").arg(mCodePromo);
    return QCoreApplication::translate("TablePromoRulesWidget", "Cart discount");
}

QString PromotionCart::descriptionRuleValue(bool exact) const
{
    // The text grows in steps: the discount, then the minimum wrapped around it, then free
    // shipping. A 10 % discount from 50 with free shipping reads like "Discount of 10 % from 50 in
    // cart + Free shipping".
    QString text = discountValueText(exact);
    if (mMinimumAmount > 0.0)
        text = QCoreApplication::translate("TablePromoRulesWidget", "Discount of %1 from %2 in cart")
                   .arg(text, amountText(mMinimumAmount, exact));
    if (mFreeShipping) {
        // With no discount text and no minimum, "Free shipping" stands alone, without a leading "
        // + ".
        if (!text.isEmpty())
            text += QStringLiteral(" + ");
        text += QCoreApplication::translate("EditPromoCartRuleDialog", "Free shipping");
    }
    return text;
}

QString PromotionCart::normalizedCode(const QString& code)
{
    return code.simplified().toUpper();
}

bool PromotionCart::codeInList(const QString& code, const QStringList& codes)
{
    return codes.contains(code, Qt::CaseInsensitive);
}

QString PromotionCart::generateCode(const QStringList& codesInUse, QRandomGenerator* random)
{
    // Unpredictable codes: the system's source, never a generator seeded alike everywhere.
    if (!random)
        random = QRandomGenerator::system();
    QString code;
    // A code already in use is thrown away whole and drawn again. There are 33 to the power of 12
    // possible codes, so a repeat is rare.
    do {
        code.clear();
        // bounded() excludes its limit: with 33 characters it gives 0 to 32, from "A" to "9", and
        // so never an index past the end.
        for (int i = 0; i < GENERATED_CODE_LENGTH; ++i)
            code += GENERATED_CODE_ALPHABET.at(int(random->bounded(quint32(GENERATED_CODE_ALPHABET.size()))));
    } while (codeInList(code, codesInUse));
    return code;
}
