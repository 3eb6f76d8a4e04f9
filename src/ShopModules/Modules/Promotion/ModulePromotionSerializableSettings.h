#pragma once
#include "ModuleSettings.h"
#include "PromotionCart.h"
#include "PromotionCatalog.h"
#include "SmartList.h"

#include <QStringList>

// The shop's promotions: the days a new product counts as new, whether the payment page shows
// the promo-code box, and the cart and catalogue rules, which the record owns.
class ModulePromotionSerializableSettings : public ModuleSettings
{
public:
    // "duration_for_new_products" when it was never set.
    static const int DURATION_NOT_SET = -1;

    ModulePromotionSerializableSettings();
    // Deep copies of the other record's rules.
    ModulePromotionSerializableSettings(const ModulePromotionSerializableSettings& other);
    ModulePromotionSerializableSettings& operator=(const ModulePromotionSerializableSettings& other);
    ~ModulePromotionSerializableSettings() override;
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("ModulePromotionSerializableSettings"); }
    QString classNameForInstMap() const override { return QStringLiteral("ModulePromotionSerializableSettings"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "ModulePromotionSerializableSettings"; }
    void copy(const Serializable* other) override;

    // Days; DURATION_NOT_SET when never set.
    int durationForNewProducts() const { return mDurationNewProducts; }
    void setDurationForNewProducts(int days) { mDurationNewProducts = days; }
    bool displayPromoCodeBox() const { return mDisplayPromoCodeBox; }
    void setDisplayPromoCodeBox(bool display) { mDisplayPromoCodeBox = display; }

    SmartList<PromotionCart> cartRules;       // "cart_rules"
    SmartList<PromotionCatalog> catalogRules; // "catalog_rules"

    // The promo codes of the cart rules, the rule `exceptRuleUnid` left out.
    QStringList promoCodes(const QString& exceptRuleUnid = QString()) const;

private:
    int mDurationNewProducts = DURATION_NOT_SET;
    bool mDisplayPromoCodeBox = true;
};
