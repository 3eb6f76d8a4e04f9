/*
 * Stores and copies one price cell, a zone with its price, which the column looks up by the zone's
 * key.
 */
#include "DeliveryRangeItem.h"

PERSIST_REGISTER_CLASS(DeliveryRangeItem, "DeliveryRangeItem");

DeliveryRangeItem::DeliveryRangeItem()
    : Serializable(true)
{
}

Serializable* DeliveryRangeItem::newInstance()
{
    return new DeliveryRangeItem();
}

void DeliveryRangeItem::sync()
{
    SContext::syncMember(context(), QStringLiteral("zone_id"), zone_id);
    SContext::syncMember<double>(context(), QStringLiteral("price"), price);
}

void DeliveryRangeItem::copy(const Serializable* other)
{
    const auto* item = dynamic_cast<const DeliveryRangeItem*>(other);
    // Null, an object of another class or the cell itself changes nothing.
    if (!item || item == this)
        return;
    Serializable::operator=(*item);
    zone_id = item->zone_id;
    price = item->price;
    clearSmartListParent();
}
