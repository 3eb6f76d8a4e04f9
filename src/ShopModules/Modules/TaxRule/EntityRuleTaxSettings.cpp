#include "EntityRuleTaxSettings.h"

#include "MondialZoneDefinition.h"

#include <algorithm>

namespace {

// Country rules before world-region rules before whole-world rules.
int priority(const DeliveryZoneIdentifier& zone)
{
    switch (zone.typeZone()) {
    case DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD:
        return 2;
    case DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION:
        return 1;
    default:
        return 0;
    }
}

// Whether `zone` (placed by its first country) lies in the rule's zone: a country the rule
// lists, a country of one of the rule's world regions, or anything for the whole world.
bool inZone(const DeliveryZoneIdentifier& zone, const DeliveryZoneIdentifier& ruleZone)
{
    if (ruleZone.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD)
        return true;
    if (zone.typeZone() != DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY)
        return false;
    const QString country = zone.firstZoneCode();
    if (country.isEmpty())
        return false;
    if (ruleZone.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY)
        return ruleZone.zoneCodes().contains(country);
    if (ruleZone.typeZone() != DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION)
        return false;
    const QStringList regions = ruleZone.zoneCodes();
    return std::any_of(regions.begin(), regions.end(), [&country](const QString& region) {
        return MondialZoneDefinition::countriesByRegion(region).contains(country, Qt::CaseInsensitive);
    });
}

} // namespace

EntityRuleTaxSettings::EntityRuleTaxSettings()
    : Serializable(false)
{
}

EntityRuleTaxSettings::~EntityRuleTaxSettings() = default;

void EntityRuleTaxSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("rules"), rules);
}

bool EntityRuleTaxSettings::calculTaxRate(const DeliveryZoneIdentifier& zone, double& rate) const
{
    QList<RuleTaxItem*> sorted = rules.toList();
    std::stable_sort(sorted.begin(), sorted.end(), [](const RuleTaxItem* a, const RuleTaxItem* b) {
        return priority(a->zone) < priority(b->zone);
    });
    for (const RuleTaxItem* rule : qAsConst(sorted)) {
        if (inZone(zone, rule->zone)) {
            rate = rule->taxRate(zone, zone);
            return true;
        }
    }
    return false;
}
