/*
 * Holds a shop's promotion options and owns its cart and catalogue rules, with the code to store
 * and copy them. Copying goes through the assignment operator, so a new member has to be added
 * there, in the copy constructor and in sync(). Otherwise it would be lost in a copy or when the
 * record is stored.
 */
#include "ModulePromotionSerializableSettings.h"

PERSIST_REGISTER_CLASS(ModulePromotionSerializableSettings, "ModulePromotionSerializableSettings");

ModulePromotionSerializableSettings::ModulePromotionSerializableSettings() = default;

ModulePromotionSerializableSettings::ModulePromotionSerializableSettings(
    const ModulePromotionSerializableSettings& other)
    : ModuleSettings(other)
    , cartRules(other.cartRules)
    , catalogRules(other.catalogRules)
    , mDurationNewProducts(other.mDurationNewProducts)
    , mDisplayPromoCodeBox(other.mDisplayPromoCodeBox)
{
}

ModulePromotionSerializableSettings&
ModulePromotionSerializableSettings::operator=(const ModulePromotionSerializableSettings& other)
{
    // Guards against self-assignment, where the lists would be replaced by their own content.
    if (this == &other)
        return *this;
    ModuleSettings::operator=(other);
    mDurationNewProducts = other.mDurationNewProducts;
    mDisplayPromoCodeBox = other.mDisplayPromoCodeBox;
    cartRules = other.cartRules;
    catalogRules = other.catalogRules;
    return *this;
}

ModulePromotionSerializableSettings::~ModulePromotionSerializableSettings() = default;

Serializable* ModulePromotionSerializableSettings::newInstance()
{
    return new ModulePromotionSerializableSettings();
}

void ModulePromotionSerializableSettings::sync()
{
    SContext::syncMember<int>(context(), QStringLiteral("duration_for_new_products"), mDurationNewProducts);
    SContext::syncMember(context(), QStringLiteral("cart_rules"), cartRules);
    SContext::syncMember(context(), QStringLiteral("catalog_rules"), catalogRules);
    SContext::syncMember<bool>(context(), QStringLiteral("display_promo_code_box"), mDisplayPromoCodeBox);
}

// Settings of another class, or null, change no value here, but the last call is made in either
// case.
void ModulePromotionSerializableSettings::copy(const Serializable* other)
{
    if (const auto* settings = dynamic_cast<const ModulePromotionSerializableSettings*>(other))
        *this = *settings;
    clearSmartListParent();
}

// Codes come in list order, and rules without one are skipped. With "AAAA" on rule u1, no code on
// u2 and "BBBB" on u3, leaving out u1 gives just "BBBB". This lets a rule be compared with the
// others without clashing with its own code.
QStringList ModulePromotionSerializableSettings::promoCodes(const QString& exceptRuleUnid) const
{
    QStringList codes;
    for (const PromotionCart* rule : cartRules) {
        if (rule->hasPromoCode() && rule->ruleUnid() != exceptRuleUnid)
            codes << rule->codePromo();
    }
    return codes;
}
