/*
 * Builds a delivery grid piece by piece: rows and ranges go into the grid, cells into a range, and
 * a cell is tied to a row by an equal zone identifier, not by its position. The append functions
 * return the pointer that the list now holds, so a caller can still adjust the object in place.
 */
#pragma once
// Small delivery grids for the tests: zones, ranges and cells built in one call.
#include "ClassicDelivery.h"
#include "DeliveryRangeSettings.h"

#include <QStringList>

inline DeliveryZoneIdentifier deliveryZone(int type, const QStringList& codes = QStringList())
{
    DeliveryZoneIdentifier zone(type, QString());
    zone.setZoneCodes(codes);
    return zone;
}

inline RowDeliveryZone* appendZoneRow(DeliveryRangeSettings& grid, const DeliveryZoneIdentifier& zone,
                                      double outRange)
{
    auto* row = new RowDeliveryZone();
    row->zone_id = zone;
    row->out_range_value = outRange;
    grid.rows.append(row);
    return row;
}

// The caller chooses index: it is not derived from the append position, and nothing here checks
// for duplicates.
inline ColumnDeliveryRange* appendRange(DeliveryRangeSettings& grid, double max, int index)
{
    auto* column = new ColumnDeliveryRange();
    column->max = max;
    column->index = index;
    grid.columns.append(column);
    return column;
}

inline DeliveryRangeItem* appendCell(ColumnDeliveryRange* column, const DeliveryZoneIdentifier& zone, double price)
{
    auto* cell = new DeliveryRangeItem();
    cell->zone_id = zone;
    cell->price = price;
    column->items.append(cell);
    return cell;
}
