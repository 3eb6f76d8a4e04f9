#include "DeliveryZoneIdentifier.h"

#include "MondialZoneDefinition.h"

DeliveryZoneIdentifier::DeliveryZoneIdentifier()
    : Serializable(false)
{
}

DeliveryZoneIdentifier::DeliveryZoneIdentifier(TypeZone type, const QString& code)
    : Serializable(false)
    , mTypeZone(type)
{
    if (!code.isEmpty())
        mZoneCodes.append(code);
}

void DeliveryZoneIdentifier::sync()
{
    SContext::syncMember<QStringList>(context(), QStringLiteral("codes"), mZoneCodes);
    SContext::syncMember<int>(context(), QStringLiteral("type"), mTypeZone);
}

QStringList DeliveryZoneIdentifier::zoneCodes() const
{
    QStringList codes;
    for (const QString& code : mZoneCodes) {
        if (!code.isEmpty())
            codes.append(code.toLower());
    }
    return codes;
}

QString DeliveryZoneIdentifier::firstZoneCode() const
{
    const QStringList codes = zoneCodes();
    return codes.isEmpty() ? QString() : codes.first();
}

bool DeliveryZoneIdentifier::isValid() const
{
    return mTypeZone == TYPE_ZONE_ALL_WORLD || !zoneCodes().isEmpty();
}

QStringList DeliveryZoneIdentifier::toCountryList() const
{
    QStringList countries;
    if (mTypeZone == TYPE_ZONE_ALL_WORLD)
        countries = MondialZoneDefinition::allCountryCodes();
    else if (mTypeZone == TYPE_ZONE_MONDIAL_REGION) {
        for (const QString& region : zoneCodes())
            countries += MondialZoneDefinition::countriesByRegion(region);
    } else if (mTypeZone == TYPE_ZONE_COUNTRY)
        countries = zoneCodes();
    for (QString& country : countries)
        country = country.toLower();
    return countries;
}
