/*
 * Derives tile positions from running sums of the column widths and row heights, computed at each
 * call, so columns and rows may be added after the tiles that use them.
 */
#include "DashBoardGrid.h"

namespace {

// Sum of the sizes from index first, count of them; missing entries are 0.
int sumSizes(const QList<int>& sizes, int first, int count)
{
    int total = 0;
    for (int i = first; i < first + count; ++i)
        total += sizes.value(i, 0);
    return total;
}

} // namespace

void DashBoardGrid::addColumn(int width)
{
    mColumns << width;
}

void DashBoardGrid::addRow(int height)
{
    mRows << height;
}

GridButtonDef& DashBoardGrid::addButton(int column, int row, int columnSpan, int rowSpan)
{
    mButtons << GridButtonDef(column, row, columnSpan, rowSpan);
    return mButtons.last();
}

QList<GridButtonDef> DashBoardGrid::buttons() const
{
    return mButtons;
}

QSize DashBoardGrid::totalSize() const
{
    return QSize(sumSizes(mColumns, 0, mColumns.size()), sumSizes(mRows, 0, mRows.size()));
}

// With columns of 100, 150 and 200, a tile at column 1 spanning 2 starts at x = 100 and is 350
// wide; a span of 3 gives 350 too.
QRectF DashBoardGrid::rectButton(const GridButtonDef& tile) const
{
    return QRectF(sumSizes(mColumns, 0, tile.column()), sumSizes(mRows, 0, tile.row()),
                  sumSizes(mColumns, tile.column(), tile.columnSpan()),
                  sumSizes(mRows, tile.row(), tile.rowSpan()));
}
