/*
 * Styles a Button, then centres it over the view it belongs to. It doesn't follow the view by
 * itself: putInViewCenter() has to be called again after a resize.
 */
#include "ButtonCentralAddItemView.h"

#include <QAbstractScrollArea>

ButtonCentralAddItemView::ButtonCentralAddItemView(const QString& text, QWidget* view)
    : Button(text, view)
{
    ButtonStyle style;
    style.mIconPath = QStringLiteral(":/widgetkit/misc/add.png");
    style.mColorBackground = QColor(QStringLiteral("#62a5a9"));
    style.mColorBackgroundHover = style.mColorBackground.lighter(110);
    style.mColorText = Qt::white;
    style.mFontPixelSize = 14;
    style.mPaddingHorizontal = 16;
    style.mPaddingVertical = 8;
    applyStyle(style);
    setCursor(Qt::PointingHandCursor);
    adjustSize();
    hide();
    putInViewCenter(view);
}

void ButtonCentralAddItemView::putInViewCenter(QWidget* view)
{
    if (!view)
        return;
    const auto* scrollArea = qobject_cast<const QAbstractScrollArea*>(view);
    const QWidget* area = scrollArea ? scrollArea->viewport() : view;
    adjustSize();
    // The button is a child of the view, not of the viewport, so the viewport's centre is mapped
    // to the view's coordinates.
    QPoint center = area->rect().center();
    if (area != view)
        center = area->mapTo(view, center);
    // For an area of 400 x 300 and a button of 120 x 36: (199, 149) - (59, 17) = (140, 132).
    move(center - rect().center());
}
