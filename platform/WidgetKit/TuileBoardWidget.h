#pragma once
// The dashboard's board of tiles, laid out on a DashBoardGrid.

#include "DashBoardGrid.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class TuileItemWidget;

class TuileBoardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TuileBoardWidget(QWidget* parent = nullptr);

    // Font family of the tiles' labels, for the tiles built from then on and those already built.
    void setDefaultFont(const QString& family);
    // Replaces the tiles by those of grid and connects each to its slot.
    void setGrid(const DashBoardGrid& grid);
    const DashBoardGrid& grid() const;

    // The tile of that identifier; null when none has it (or the identifier is empty).
    TuileItemWidget* getTuile(const QString& identifier) const;
    QList<TuileItemWidget*> tuiles() const;

    // Gap between neighbouring tiles, in pixels.
    static const int SPACING = 6;

private:
    DashBoardGrid mGrid;
    QString mFontFamily;
    QList<QPointer<TuileItemWidget>> mTiles;
};
