/*
 * Stores and copies one range of a delivery grid, and finds its price cell for a zone by the
 * zone's key rather than by row position, so sorting the rows does not mix up the prices.
 */
#include "ColumnDeliveryRange.h"

PERSIST_REGISTER_CLASS(ColumnDeliveryRange, "ColumnDeliveryRange");

ColumnDeliveryRange::ColumnDeliveryRange()
    : Serializable(true)
{
}

Serializable* ColumnDeliveryRange::newInstance()
{
    return new ColumnDeliveryRange();
}

void ColumnDeliveryRange::sync()
{
    SContext::syncMember(context(), QStringLiteral("items"), items);
    SContext::syncMember<double>(context(), QStringLiteral("max"), max);
    SContext::syncMember<int>(context(), QStringLiteral("index"), index);
}

void ColumnDeliveryRange::copy(const Serializable* other)
{
    const auto* column = dynamic_cast<const ColumnDeliveryRange*>(other);
    // Null, an object of another class or the column itself leaves the column as it is.
    if (!column || column == this)
        return;
    Serializable::operator=(*column);
    items = column->items;
    index = column->index;
    max = column->max;
    clearSmartListParent();
}

DeliveryRangeItem* ColumnDeliveryRange::itemByZone(const DeliveryZoneIdentifier& zone) const
{
    // The key ignores the case, order and repetition of codes, so a zone with the codes FR and be
    // finds a cell stored for be and fr.
    const QString key = zone.key();
    for (DeliveryRangeItem* item : items) {
        if (item->zone_id.key() == key)
            return item;
    }
    return nullptr;
}
