/*
 * Keeps the chosen zones as a list of rows and flattens them into country codes. setZones() wraps
 * each zone in a CountrySetItem and zones() unwraps them in the same order. Overlapping zones stay
 * separate rows; their countries are merged only in toVariant().
 */
#include "CountryDeliverySelection.h"

#include <QSet>
#include <QVariantMap>

CountrySetItem::CountrySetItem()
    : Serializable(false)
{
}

CountrySetItem::CountrySetItem(const DeliveryZoneIdentifier& zone)
    : Serializable(false)
    , zone(zone)
{
}

void CountrySetItem::sync()
{
    SContext::syncMember(context(), QStringLiteral("zone"), zone);
}

CountryDeliverySelection::CountryDeliverySelection()
    : Serializable(false)
{
}

void CountryDeliverySelection::sync()
{
    SContext::syncMember(context(), QStringLiteral("set"), mSet);
}

QVariant CountryDeliverySelection::toVariant() const
{
    QStringList countries;
    // The set tells whether a country was already taken, while the list keeps the order. A country
    // zone fr followed by a region holding be and fr gives fr, be. A whole-world zone adds
    // nothing, as its country list is empty.
    QSet<QString> seen;
    for (const CountrySetItem& item : mSet) {
        for (const QString& country : item.zone.toCountryList()) {
            if (!seen.contains(country)) {
                seen.insert(country);
                countries.append(country);
            }
        }
    }
    return QVariantMap{{QStringLiteral("list_countries"), countries}};
}

QList<DeliveryZoneIdentifier> CountryDeliverySelection::zones() const
{
    QList<DeliveryZoneIdentifier> zones;
    for (const CountrySetItem& item : mSet)
        zones.append(item.zone);
    return zones;
}

void CountryDeliverySelection::setZones(const QList<DeliveryZoneIdentifier>& zones)
{
    mSet.clear();
    for (const DeliveryZoneIdentifier& zone : zones)
        mSet.append(CountrySetItem(zone));
}
