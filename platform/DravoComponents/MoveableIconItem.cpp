/*
 * Turns mouse events on a tile into selection signals and drags. A left press reports the click;
 * moves beyond the platform's drag distance are passed to the view, which reorders its tiles, and
 * the release tells it to finish. The tile paints its own selected state but leaves its position
 * to the view.
 */
#include "MoveableIconItem.h"

#include "MoveableIconView.h"

#include <QApplication>
#include <QMouseEvent>

MoveableIconItem::MoveableIconItem(MoveableIconView* view)
    : QFrame(view ? view->viewportWidget() : nullptr)
    , mView(view)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // insertItem() shows the tile once it has a place in a view.
    hide();
    updateLook();
}

void MoveableIconItem::setSelected(bool selected)
{
    if (mSelected == selected)
        return;
    mSelected = selected;
    updateLook();
}

void MoveableIconItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        mPressPos = event->pos();
        mDragging = false;
        emit clicked(this, event->modifiers());
    }
    QFrame::mousePressEvent(event);
}

void MoveableIconItem::mouseMoveEvent(QMouseEvent* event)
{
    if (mView && (event->buttons() & Qt::LeftButton)) {
        if (!mDragging && (event->pos() - mPressPos).manhattanLength() >= QApplication::startDragDistance())
            mDragging = true;
        // The tile itself moves during the drag, so the position is given in surface coordinates,
        // which do not shift with it.
        if (mDragging)
            mView->dragItemTo(this, mapTo(mView->viewportWidget(), event->pos()));
    }
    QFrame::mouseMoveEvent(event);
}

void MoveableIconItem::mouseReleaseEvent(QMouseEvent* event)
{
    const bool dropped = mDragging;
    mDragging = false;
    QFrame::mouseReleaseEvent(event);
    if (dropped && mView)
        mView->dropDraggedItem();
}

void MoveableIconItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
    // QWidget's handler calls mousePressEvent(), so clicked follows doubleClicked.
    QFrame::mouseDoubleClickEvent(event);
}

void MoveableIconItem::updateLook()
{
    QPalette look = palette();
    look.setColor(QPalette::Window, mSelected ? QColor(QStringLiteral("#cfe3f5")) : QColor(Qt::white));
    setPalette(look);
    setLineWidth(mSelected ? 2 : 1);
}
