#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Serializable.h"

// One zone of a delivery grid (a row of the editor) and its price beyond the last range.
// A negative out_range_value means no delivery beyond the last range.
class RowDeliveryZone : public Serializable
{
public:
    RowDeliveryZone();
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("RowDeliveryZone"); }
    QString classNameForInstMap() const override { return QStringLiteral("RowDeliveryZone"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "RowDeliveryZone"; }
    void copy(const Serializable* other) override;

    DeliveryZoneIdentifier zone_id; // "zone_id"
    double out_range_value = 0.0;   // "out_range_value"
};
