#pragma once
// Painting helpers.

#include <QPainterPath>
#include <QRectF>

class QColor;
class QPainter;
class QRect;
class QString;
class QWidget;

class DrawUtils
{
public:
    // A rectangle whose corners are rounded with their own radius (0: square corner), clockwise
    // from the top-left one. Radii are cut to half the rectangle's width and height.
    static QPainterPath makePathRoundedShape(const QRectF& rect, qreal radiusTopLeft,
                                             qreal radiusTopRight, qreal radiusBottomRight,
                                             qreal radiusBottomLeft);
    // The widget's text colour (its palette's window text and text roles), alpha included.
    static void setWidgetColorText(QWidget* widget, const QColor& color);
    // The widget's background colour, painted behind its children (auto-filled background).
    static void setWidgetColorBackground(QWidget* widget, const QColor& color);
    // The pixel size of the widget's font.
    static void setWidgetTextPixelSize(QWidget* widget, int pixelSize);
    // The widget's font made bold.
    static void setWidgetTextBold(QWidget* widget, bool bold = true);
    // A notice over an empty area: `message` in grey, centred and word-wrapped in `rect`.
    static void drawInformativeMessage(QPainter* painter, const QRect& rect, const QString& message);
};
