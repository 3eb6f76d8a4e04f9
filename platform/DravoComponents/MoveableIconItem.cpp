#include "MoveableIconItem.h"

#include "MoveableIconView.h"

#include <QMouseEvent>

MoveableIconItem::MoveableIconItem(MoveableIconView* view)
    : QFrame(nullptr)
    , mView(view)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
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
    if (event->button() == Qt::LeftButton)
        emit clicked(this, event->modifiers());
    QFrame::mousePressEvent(event);
}

void MoveableIconItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(this);
    QFrame::mouseDoubleClickEvent(event);
}

void MoveableIconItem::updateLook()
{
    QPalette look = palette();
    look.setColor(QPalette::Window, mSelected ? QColor(QStringLiteral("#cfe3f5")) : QColor(Qt::white));
    setPalette(look);
    setLineWidth(mSelected ? 2 : 1);
}
