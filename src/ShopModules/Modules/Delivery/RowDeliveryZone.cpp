/*
 * Stores and copies one zone row of a delivery grid, and registers its class by name for
 * persistence.
 */
#include "RowDeliveryZone.h"

PERSIST_REGISTER_CLASS(RowDeliveryZone, "RowDeliveryZone");

RowDeliveryZone::RowDeliveryZone()
    : Serializable(true)
{
}

Serializable* RowDeliveryZone::newInstance()
{
    return new RowDeliveryZone();
}

void RowDeliveryZone::sync()
{
    // The quoted names identify the values in stored data, so they must stay as they are.
    SContext::syncMember(context(), QStringLiteral("zone_id"), zone_id);
    SContext::syncMember<double>(context(), QStringLiteral("out_range_value"), out_range_value);
}

void RowDeliveryZone::copy(const Serializable* other)
{
    // A null source, another class or the row itself changes nothing.
    const auto* row = dynamic_cast<const RowDeliveryZone*>(other);
    if (!row || row == this)
        return;
    Serializable::operator=(*row);
    zone_id = row->zone_id;
    out_range_value = row->out_range_value;
    clearSmartListParent();
}
