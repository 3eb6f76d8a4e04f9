#pragma once
#include "DeliveryRangeSettings.h"
#include "TableDeliveryCellProperty.h"

#include <QTableWidget>

class TableWidgetDeliveryDelegate;

// The editable price grid of a delivery way: one row per zone, one column per range of the
// order's weight or amount, and a last column for the price beyond the last range. Works on
// a copy of the grid: bounds and zones change in the copy at once, prices live in the cells
// (a TableDeliveryCellProperty each; an empty cell has no price) until saveProperties.
class TableWidgetDeliveryRanges : public QTableWidget
{
    Q_OBJECT
public:
    // Header data: a range column's upper bound, a zone row's zone as Serializable::toString.
    static const int ROLE_RANGE_MAX = Qt::UserRole + 2;
    static const int ROLE_ZONE = Qt::UserRole;

    explicit TableWidgetDeliveryRanges(QWidget* parent = nullptr);
    ~TableWidgetDeliveryRanges() override;

    // Loads a copy of `grid`; a grid with neither range nor zone is seeded with the whole world
    // and the range 0 to 100, its cells without price.
    void retrieveProperties(const DeliveryRangeSettings* grid);
    // Writes the edited grid into `grid` (replaced whole): every range gets one cell per zone,
    // in zone order, and the ranges keep their ascending order.
    void saveProperties(DeliveryRangeSettings* grid);
    // Ends the cell edit in progress, keeping the typed price.
    void closeEditionCell();
    // The unit shown after the bounds in the column headers.
    void setUnity(const QString& unit);
    // The bounds are amounts in a currency of `decimals` decimals, shown rounded to them (unset:
    // quantities, shown with 2 decimals or their own when they have more).
    void setDecimals(int decimals);
    QString unity() const { return mUnity; }

    // The one whole row (column) selected, or -1; the out-of-range column counts as none.
    int selectedRow() const;
    int selectedColumn() const;
    // Owned by the grid; null out of range.
    RowDeliveryZone* getZoneRow(int row) const;
    ColumnDeliveryRange* getRangeColumn(int column) const;
    int rangeCount() const { return mGrid.columns.count(); }
    int zoneCount() const { return mGrid.rows.count(); }
    // Bounds of the range in `column` (a range position): low is the previous range's max, 0
    // for the first.
    bool getColumnHeaderValues(int column, double& low, double& high) const;
    // Whether a row other than `exceptRow` (-1: none) has this zone; warns when so.
    bool checkZoneExists(const DeliveryZoneIdentifier& zone, int exceptRow);
    // Whether `value` may become the upper bound of range `column`: above its low bound and
    // below the next range's upper bound.
    bool isValidRangeMax(int column, double value) const;
    // Whether at least one cell, out-of-range column included, has a price.
    bool hasAnyPrice() const;

    // The cell's price property (no price for an empty cell).
    TableDeliveryCellProperty cellProperty(int row, int column) const;
    void setCellProperty(int row, int column, const TableDeliveryCellProperty& property);

    // "12.50 Kg": the decimals set (rounded to them for amounts), a space, the unit; with
    // a right-to-left unit, between U+2066 (left-to-right isolate) and U+2069 (pop directional
    // isolate).
    QString formatHeaderValueNumeric(double value) const;
    // "low - high" for a range column, " > " and the last upper bound past them.
    QString formatColumnHeaderValue(int column) const;
    // Orders the ranges by index and renumbers them from 0.
    void sortColumns();

public slots:
    // Appends a range 100 above the last (100 for the first), its cells without price; asks for
    // a first zone when there is none; the prices beyond the last range stay where they are.
    void addRange();
    void addGeographicZone();
    void editSelectedZone();
    void removeSelectedRange();
    void removeSelectedZone();
    void onSelectionChange();
    // New upper bound of the selected range; refused when it would break the order of ranges.
    void onCurrentRangeChange(double value);
    void refreshHeaders();
    void onSectionDoubleClicked(int section);

private:
    void initTableWidget();
    int outRangeColumn() const { return mGrid.columns.count(); }
    // The table shows the working grid (it has rows and one column per range plus one).
    bool isLaidOut() const;

    DeliveryRangeSettings mGrid;
    QString mUnity;
    int mDecimals = 2;
    bool mAmounts = false;
    TableWidgetDeliveryDelegate* mDelegate = nullptr;
};
