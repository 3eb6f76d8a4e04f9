#pragma once
#include "RuleTaxItem.h"
#include "SmartList.h"

#include <QCoreApplication>
#include <QVariant>

// A set of tax rules (for private customers or for professionals), in stored order.
class EntityRuleTaxSettings : public Serializable
{
    Q_DECLARE_TR_FUNCTIONS(EntityRuleTaxSettings)
public:
    EntityRuleTaxSettings();
    // Deep copies of the other set's rules.
    EntityRuleTaxSettings(const EntityRuleTaxSettings& other);
    EntityRuleTaxSettings& operator=(const EntityRuleTaxSettings& other);
    ~EntityRuleTaxSettings() override;

    void sync() override;

    // The rate of the most specific rule covering `zone` (a country rule, else a world-region
    // rule, else a whole-world rule; among rules of one kind the first stored): true with that
    // rule's rate (-1 when it has none); false, `rate` unchanged, when no rule covers the zone.
    bool calculTaxRate(const DeliveryZoneIdentifier& zone, double& rate) const;
    // Whether the set is usable: no zone code listed by two rules, at most one whole-world
    // rule, and every rule valid (RuleTaxItem::validate). On failure the reason of the first
    // fault goes to `error` when it is not null. An empty set is valid.
    bool validate(const DeliveryZoneIdentifier& shopZone, QString* error) const;
    // The set for the generated PHP file: a list of maps {"zone", "tax", "category"}, most
    // specific zone first (stored order among rules of one kind), one map per zone code of a
    // rule (a rule for "fr,de" gives one map for fr and one for de, alike but for the zone);
    // "zone" is the lower-case code, empty for the whole world (rules of an undefined zone,
    // which cover nothing, are left out); "tax" the custom rate as text
    // or the placeholder "{{DELIVERY_ZONE_TAX}}" / "{{SHOP_ZONE_TAX}}" that the server
    // resolves; "category" the rule's EU category.
    QVariant toVariant() const;

    // Whether a's zone is strictly more specific than b's (country before world region before
    // the whole world).
    static bool compareZoneByPriority(const RuleTaxItem* a, const RuleTaxItem* b);

    SmartList<RuleTaxItem> rules; // "rules"
};
