#pragma once
#include "ColumnDeliveryRange.h"
#include "RowDeliveryZone.h"
#include "Serializable.h"
#include "SmartList.h"

#include <QVector>

// A delivery price grid: zones (rows) by consecutive ranges of the order's weight or amount
// (columns, in ascending index). Above the last range each row's out_range_value applies.
class DeliveryRangeSettings : public Serializable
{
public:
    DeliveryRangeSettings();
    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override { return QStringLiteral("DeliveryRangeSettings"); }
    QString classNameForInstMap() const override { return QStringLiteral("DeliveryRangeSettings"); }
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override { return "DeliveryRangeSettings"; }
    void copy(const Serializable* other) override;

    // The zone of every row, in row order.
    QVector<DeliveryZoneIdentifier> zones() const;
    int rowCount() const { return rows.count(); }
    int columnCount() const { return columns.count(); }
    // The columns by their index, ascending; the list of the grid is left as it is.
    QList<ColumnDeliveryRange*> columnsInOrder() const;

    // a's index is less than b's.
    static bool compareColumnByVisualIndex(const ColumnDeliveryRange* a, const ColumnDeliveryRange* b);
    // a's zone is more specific than b's (country, then world region, then the whole world).
    static bool compareRowByPriority(const RowDeliveryZone* a, const RowDeliveryZone* b);

    // Declared in this order so that the rows are destroyed before the columns.
    SmartList<ColumnDeliveryRange> columns; // "columns"
    SmartList<RowDeliveryZone> rows;        // "rows"
};
