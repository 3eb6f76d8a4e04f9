/*
 * Builds a rectangle path with a separate radius for each corner, and changes the colours or font
 * of single widgets. The widget setters share one pattern: copy the widget's current palette or
 * font, change the one property and set the copy back, so that the other properties survive and
 * calls can be combined in any order. They ignore a null widget, whereas drawInformativeMessage()
 * needs a valid, active painter.
 */
#include "DrawUtils.h"

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <QtGlobal>

QPainterPath DrawUtils::makePathRoundedShape(const QRectF& rect, qreal radiusTopLeft,
                                             qreal radiusTopRight, qreal radiusBottomRight,
                                             qreal radiusBottomLeft)
{
    // No radius may exceed half the shorter side, so that neighbouring arcs can't overlap: in a
    // 100 x 20 rectangle a radius of 16 becomes 10. The inner qMax keeps the upper bound at 0 for
    // a rectangle of negative size.
    const qreal limit = qMin(rect.width(), rect.height()) / 2;
    const auto fit = [limit](qreal radius) { return qBound<qreal>(0, radius, qMax<qreal>(0, limit)); };
    const qreal tl = fit(radiusTopLeft);
    const qreal tr = fit(radiusTopRight);
    const qreal br = fit(radiusBottomRight);
    const qreal bl = fit(radiusBottomLeft);

    QPainterPath path;
    // Runs clockwise from the end of the top-left arc. Qt measures angles counter-clockwise from
    // three o'clock, so each corner sweeps -90 degrees, and each arc's box is twice its radius
    // wide.
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void DrawUtils::setWidgetColorText(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // Labels draw with WindowText and input fields with Text, so both are set to suit either kind
    // of widget.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void DrawUtils::setWidgetColorBackground(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    // Without this a child widget doesn't paint its Window colour, and the parent's background
    // shows through.
    widget->setAutoFillBackground(true);
}

void DrawUtils::setWidgetTextPixelSize(QWidget* widget, int pixelSize)
{
    if (!widget)
        return;
    QFont font = widget->font();
    // A pixel size replaces any point size the font had.
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

void DrawUtils::setWidgetTextBold(QWidget* widget, bool bold)
{
    if (!widget)
        return;
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

void DrawUtils::drawInformativeMessage(QPainter* painter, const QRect& rect, const QString& message)
{
    // Saving and restoring keeps the grey pen from leaking into what the caller draws next.
    painter->save();
    painter->setPen(QColor(130, 130, 130));
    painter->drawText(rect.adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap, message);
    painter->restore();
}
