#pragma once
// Zones of the tax-rule tests.
#include "ZoneValues.h"

using zones::countries;
using zones::world;

inline DeliveryZoneIdentifier region(const QString& code)
{
    return DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, code);
}
