/*
 * Stores a delivery grid as a list of columns and a list of rows, and defines the orders in which
 * they are read. The price cells belong to the columns and are matched to a row by zone, so either
 * list can be sorted alone. columnsInOrder() sorts the columns itself, while
 * compareRowByPriority() is left to callers that sort the rows, as
 * ClassicDelivery::computePhpFile() does.
 */
#include "DeliveryRangeSettings.h"

#include <algorithm>

PERSIST_REGISTER_CLASS(DeliveryRangeSettings, "DeliveryRangeSettings");

DeliveryRangeSettings::DeliveryRangeSettings()
    : Serializable(true)
{
}

Serializable* DeliveryRangeSettings::newInstance()
{
    return new DeliveryRangeSettings();
}

void DeliveryRangeSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("columns"), columns);
    SContext::syncMember(context(), QStringLiteral("rows"), rows);
}

void DeliveryRangeSettings::copy(const Serializable* other)
{
    const auto* grid = dynamic_cast<const DeliveryRangeSettings*>(other);
    if (!grid || grid == this)
        return;
    Serializable::operator=(*grid);
    columns = grid->columns;
    rows = grid->rows;
    clearSmartListParent();
}

QVector<DeliveryZoneIdentifier> DeliveryRangeSettings::zones() const
{
    QVector<DeliveryZoneIdentifier> result;
    result.reserve(rows.count());
    for (const RowDeliveryZone* row : rows)
        result.append(row->zone_id);
    return result;
}

QList<ColumnDeliveryRange*> DeliveryRangeSettings::columnsInOrder() const
{
    // Only pointers are copied and sorted: they still point to the grid's own columns, so changing
    // one through the result changes the grid.
    QList<ColumnDeliveryRange*> ordered = columns.toList();
    std::stable_sort(ordered.begin(), ordered.end(), compareColumnByVisualIndex);
    return ordered;
}

bool DeliveryRangeSettings::compareColumnByVisualIndex(const ColumnDeliveryRange* a, const ColumnDeliveryRange* b)
{
    // The index is compared, not max: the ranges come out ascending only if the indexes follow the
    // max values.
    return a->index < b->index;
}

bool DeliveryRangeSettings::compareRowByPriority(const RowDeliveryZone* a, const RowDeliveryZone* b)
{
    return DeliveryZoneIdentifier::compareZoneByPriority(&a->zone_id, &b->zone_id);
}
