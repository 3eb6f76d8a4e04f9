/*
 * Builds DeliveryZoneIdentifier values for test tables: a zone is made from its type with an empty
 * code, then given its whole code list, and the metatype declaration lets it sit in a QVariant.
 */
#pragma once
// Zones for test tables.
#include "DeliveryZoneIdentifier.h"

#include <QMetaType>

Q_DECLARE_METATYPE(DeliveryZoneIdentifier)

namespace zones {

using Zone = DeliveryZoneIdentifier;

inline Zone zone(Zone::TypeZone type, const QStringList& codes)
{
    Zone made(type, QString());
    made.setZoneCodes(codes);
    return made;
}

inline Zone countries(const QStringList& codes)
{
    return zone(Zone::TYPE_ZONE_COUNTRY, codes);
}

inline Zone regions(const QStringList& codes)
{
    return zone(Zone::TYPE_ZONE_MONDIAL_REGION, codes);
}

inline Zone world()
{
    return Zone(Zone::TYPE_ZONE_ALL_WORLD, QString());
}

} // namespace zones
