#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Serializable.h"

// One price cell of a delivery grid: the price for one zone in the range of its column.
// A negative price is a cell without price: no delivery for that zone in that range.
class DeliveryRangeItem : public Serializable
{
public:
    DeliveryRangeItem();
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("DeliveryRangeItem"); }
    QString classNameForInstMap() const override { return QStringLiteral("DeliveryRangeItem"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "DeliveryRangeItem"; }
    void copy(const Serializable* other) override;

    DeliveryZoneIdentifier zone_id; // "zone_id"
    double price = 0.0;             // "price"
};
