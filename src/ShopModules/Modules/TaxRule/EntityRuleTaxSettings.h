#pragma once
#include "RuleTaxItem.h"
#include "SmartList.h"

// A set of tax rules (for private customers or for professionals), in stored order.
class EntityRuleTaxSettings : public Serializable
{
public:
    EntityRuleTaxSettings();
    ~EntityRuleTaxSettings() override;

    void sync() override;

    // The rate of the most specific rule covering `zone` (a country rule, else a world-region
    // rule, else a whole-world rule): true with that rule's rate (-1 when it has none); false,
    // `rate` unchanged, when no rule covers the zone.
    bool calculTaxRate(const DeliveryZoneIdentifier& zone, double& rate) const;

    SmartList<RuleTaxItem> rules;
};
