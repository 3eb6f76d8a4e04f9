/*
 * Builds a board of tiles from a grid and finds them again by identifier. setGrid() deletes the
 * old tiles, then creates, places and connects a child widget for each definition. Tiles are held
 * in QPointers and read through tuiles(), which skips those deleted elsewhere.
 */
#include "TuileBoardWidget.h"

#include "TuileItemWidget.h"

TuileBoardWidget::TuileBoardWidget(QWidget* parent)
    : QWidget(parent)
{
}

void TuileBoardWidget::setDefaultFont(const QString& family)
{
    mFontFamily = family;
    for (TuileItemWidget* tile : tuiles())
        tile->setFontFamily(family);
}

void TuileBoardWidget::setGrid(const DashBoardGrid& grid)
{
    // A custom face belongs to its tile from now on and goes with it.
    for (TuileItemWidget* tile : tuiles())
        delete tile;
    // Pointers handed out earlier by getTuile() or tuiles() are no longer valid from here on.
    mTiles.clear();
    mGrid = grid;

    for (const GridButtonDef& definition : mGrid.buttons()) {
        auto* tile = new TuileItemWidget(definition, this);
        if (!mFontFamily.isEmpty())
            tile->setFontFamily(mFontFamily);
        const QRectF cell = mGrid.rectButton(definition);
        const int half = SPACING / 2;
        // Half the gap comes off each side, so tiles in touching cells stand SPACING apart: a cell
        // 100 wide holds a tile 94 wide.
        tile->setGeometry(cell.toRect().adjusted(half, half, -half, -half));
        definition.connectTile(tile);
        tile->show();
        mTiles << tile;
    }
    setFixedSize(mGrid.totalSize());
}

const DashBoardGrid& TuileBoardWidget::grid() const
{
    return mGrid;
}

TuileItemWidget* TuileBoardWidget::getTuile(const QString& identifier) const
{
    if (identifier.isEmpty())
        return nullptr;
    for (TuileItemWidget* tile : tuiles()) {
        if (tile->identifier() == identifier)
            return tile;
    }
    return nullptr;
}

QList<TuileItemWidget*> TuileBoardWidget::tuiles() const
{
    QList<TuileItemWidget*> tiles;
    for (const QPointer<TuileItemWidget>& tile : mTiles) {
        if (tile)
            tiles << tile.data();
    }
    return tiles;
}
