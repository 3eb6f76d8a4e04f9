#pragma once
// Zones of the tax-rule tests.
#include "DeliveryZoneIdentifier.h"

#include <QStringList>

inline DeliveryZoneIdentifier countries(const QStringList& codes)
{
    DeliveryZoneIdentifier zone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QString());
    zone.setZoneCodes(codes);
    return zone;
}

inline DeliveryZoneIdentifier region(const QString& code)
{
    return DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, code);
}

inline DeliveryZoneIdentifier world()
{
    return DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, QString());
}
