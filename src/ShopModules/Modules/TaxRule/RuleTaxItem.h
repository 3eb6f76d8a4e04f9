#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Serializable.h"

// One rule of a tax rule set: a zone and how the rate is obtained there.
class RuleTaxItem : public Serializable
{
public:
    enum TaxFormula {
        TAX_FORMULA_CUSTOM = 0,        // "custom_tax"
        TAX_FORMULA_DELIVERY_ZONE = 1, // EU rate of the country delivered to
        TAX_FORMULA_SHOP_ZONE = 2      // EU rate of the shop's fiscal country
    };

    RuleTaxItem();
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("RuleTaxItem"); }
    QString classNameForInstMap() const override { return QStringLiteral("RuleTaxItem"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "RuleTaxItem"; }

    DeliveryZoneIdentifier zoneIdentifier() const { return zone; }
    // The rate in percent, -1 when none is known: the custom rate, or the European Union rate
    // of the rule's category in the delivery zone (formula 1) or the shop's zone (formula 2).
    double taxRate(const DeliveryZoneIdentifier& shopZone, const DeliveryZoneIdentifier& deliveryZone) const;

    DeliveryZoneIdentifier zone;
    int taxFormula = TAX_FORMULA_CUSTOM;
    int taxRateCategory = 0;
    double customTax = 0.0;
};
