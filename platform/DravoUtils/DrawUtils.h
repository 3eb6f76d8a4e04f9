#pragma once
// Painting helpers.

#include <QPainterPath>
#include <QRectF>

class DrawUtils
{
public:
    // A rectangle whose corners are rounded with their own radius (0: square corner), clockwise
    // from the top-left one. Radii are cut to half the rectangle's width and height.
    static QPainterPath makePathRoundedShape(const QRectF& rect, qreal radiusTopLeft,
                                             qreal radiusTopRight, qreal radiusBottomRight,
                                             qreal radiusBottomLeft);
};
