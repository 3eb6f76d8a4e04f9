#pragma once
// The tile grid of a dashboard: column widths and row heights in pixels, and the tiles laid on it.

#include "GridButtonDef.h"

#include <QList>
#include <QRectF>
#include <QSize>

class DashBoardGrid
{
public:
    void addColumn(int width);
    void addRow(int height);
    // The tile is kept by the grid; the reference stays valid while the grid lives.
    GridButtonDef& addButton(int column, int row, int columnSpan, int rowSpan);
    QList<GridButtonDef> buttons() const;
    // Sum of the column widths and of the row heights.
    QSize totalSize() const;

    // The tile's rectangle in the board's coordinates; cells outside the grid count as empty.
    QRectF rectButton(const GridButtonDef& tile) const;

private:
    QList<int> mColumns;
    QList<int> mRows;
    QList<GridButtonDef> mButtons;
};
