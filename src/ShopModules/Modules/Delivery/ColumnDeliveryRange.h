#pragma once
#include "DeliveryRangeItem.h"
#include "Serializable.h"
#include "SmartList.h"

// One range of a delivery grid (a column of the editor) with its price cells by zone. The
// range runs from the max of the previous column (0 for the first) up to its own max.
class ColumnDeliveryRange : public Serializable
{
public:
    ColumnDeliveryRange();
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("ColumnDeliveryRange"); }
    QString classNameForInstMap() const override { return QStringLiteral("ColumnDeliveryRange"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "ColumnDeliveryRange"; }
    void copy(const Serializable* other) override;

    // The first cell whose zone has the key of `zone`, owned by the column; null when none.
    DeliveryRangeItem* itemByZone(const DeliveryZoneIdentifier& zone) const;

    SmartList<DeliveryRangeItem> items; // "items"
    double max = 0.0;                   // "max": Kg for the weight grid, the shop's currency for the price grid
    int index = 0;                      // "index": position among the columns
};
