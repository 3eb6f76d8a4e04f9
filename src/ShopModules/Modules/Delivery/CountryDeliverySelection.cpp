#include "CountryDeliverySelection.h"

#include <QVariantMap>

void CountryDeliverySelection::sync()
{
    SContext::syncMember(context(), QStringLiteral("set"), mZones);
}

QVariant CountryDeliverySelection::toVariant() const
{
    QStringList countries;
    for (const DeliveryZoneIdentifier& zone : mZones) {
        for (const QString& country : zone.toCountryList()) {
            if (!countries.contains(country))
                countries.append(country);
        }
    }
    return QVariantMap{{QStringLiteral("list_countries"), countries}};
}
