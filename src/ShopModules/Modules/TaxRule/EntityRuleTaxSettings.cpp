#include "EntityRuleTaxSettings.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace {

// Country rules before world-region rules before whole-world rules; undefined zones (which
// compareZoneByPriority leaves unordered against countries and regions) with the countries.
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

// The rules, most specific zone first, in stored order among rules of one kind (a strict,
// stable order, where compareZoneByPriority alone is not one).
QList<const RuleTaxItem*> byPriority(const SmartList<RuleTaxItem>& rules)
{
    QList<const RuleTaxItem*> sorted;
    for (const RuleTaxItem* rule : rules)
        sorted.append(rule);
    std::stable_sort(sorted.begin(), sorted.end(), [](const RuleTaxItem* a, const RuleTaxItem* b) {
        return priority(a->zone) < priority(b->zone);
    });
    return sorted;
}

// The "tax" entry of a rule in the generated file.
QString phpTax(const RuleTaxItem& rule)
{
    switch (rule.taxFormula) {
    case RuleTaxItem::TAX_FORMULA_CUSTOM:
        return QString::number(rule.customTax, 'g', 6);
    case RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE:
        return QStringLiteral("{{DELIVERY_ZONE_TAX}}");
    case RuleTaxItem::TAX_FORMULA_SHOP_ZONE:
        return QStringLiteral("{{SHOP_ZONE_TAX}}");
    default:
        return QString();
    }
}

} // namespace

EntityRuleTaxSettings::EntityRuleTaxSettings()
    : Serializable(false)
{
}

EntityRuleTaxSettings::EntityRuleTaxSettings(const EntityRuleTaxSettings& other)
    : Serializable(other)
    , rules(other.rules)
{
}

EntityRuleTaxSettings& EntityRuleTaxSettings::operator=(const EntityRuleTaxSettings& other)
{
    if (this == &other)
        return *this;
    Serializable::operator=(other);
    rules = other.rules;
    return *this;
}

EntityRuleTaxSettings::~EntityRuleTaxSettings() = default;

void EntityRuleTaxSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("rules"), rules);
}

bool EntityRuleTaxSettings::calculTaxRate(const DeliveryZoneIdentifier& zone, double& rate) const
{
    for (const RuleTaxItem* rule : byPriority(rules)) {
        if (zone.inZone(rule->zone)) {
            rate = rule->taxRate(zone, zone);
            return true;
        }
    }
    return false;
}

bool EntityRuleTaxSettings::validate(const DeliveryZoneIdentifier& shopZone, QString* error) const
{
    // The whole world has no code of its own; it stands as "*", which no country or region
    // code equals, so that a second whole-world rule collides with the first.
    QStringList seen;
    for (const RuleTaxItem* rule : rules) {
        const QStringList codes = rule->zone.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD
                ? QStringList{QStringLiteral("*")}
                : rule->zone.zoneCodes();
        for (const QString& code : codes) {
            if (seen.contains(code)) {
                if (error)
                    *error = tr("Collision beetween zone !");
                return false;
            }
        }
        seen += codes;
        if (!rule->validate(shopZone, error))
            return false;
    }
    return true;
}

QVariant EntityRuleTaxSettings::toVariant() const
{
    QVariantList list;
    for (const RuleTaxItem* rule : byPriority(rules)) {
        // An undefined zone covers nothing here; written without code it would read as the
        // whole world on the server.
        if (!rule->zone.isValid())
            continue;
        const QStringList codes = rule->zone.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD
                ? QStringList{QString()}
                : rule->zone.zoneCodes();
        QVariantMap entry;
        entry.insert(QStringLiteral("tax"), phpTax(*rule));
        entry.insert(QStringLiteral("category"), rule->taxRateCategory);
        for (const QString& code : qAsConst(codes)) {
            entry.insert(QStringLiteral("zone"), code);
            list.append(entry);
        }
    }
    return list;
}

bool EntityRuleTaxSettings::compareZoneByPriority(const RuleTaxItem* a, const RuleTaxItem* b)
{
    return DeliveryZoneIdentifier::compareZoneByPriority(a->zone, b->zone);
}
