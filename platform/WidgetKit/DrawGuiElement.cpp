/*
 * Paints two small markers with QPainter: a globe set as a label's pixmap, and a count badge drawn
 * over an existing picture. The globe's tooltip comes from one text shared by the whole program,
 * read when the icon is put on a label, so it has to be set before the labels are marked.
 */
#include "DrawGuiElement.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
QString& tooltipStore()
{
    // Created on first use, so it is ready even when called during static initialisation.
    static QString tooltip;
    return tooltip;
}
} // namespace

void DrawGuiElement::setCustomTooltipMultilangElement(const QString& tooltip)
{
    tooltipStore() = tooltip;
}

QString DrawGuiElement::customTooltipMultilangElement()
{
    return tooltipStore();
}

void DrawGuiElement::putMultilangIcon(QLabel* label)
{
    if (!label)
        return;
    const int size = 18;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 110, 180), 1.4));
    // The 1.5 pixel inset keeps the 1.4 wide pen inside the pixmap.
    const QRectF globe(1.5, 1.5, size - 3, size - 3);
    painter.drawEllipse(globe);
    painter.drawEllipse(globe.adjusted(size * 0.25, 0, -size * 0.25, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    // Painting has to end before the pixmap is handed on to the label.
    painter.end();
    label->setPixmap(pixmap);
    const QString tooltip = customTooltipMultilangElement();
    label->setToolTip(tooltip.isEmpty()
                          ? QCoreApplication::translate("DrawGuiElement", "This text is kept for each language of the shop")
                          : tooltip);
}

void DrawGuiElement::drawCountIndicator(QPainter* painter, const QRect& rect, int count)
{
    if (!painter || rect.isEmpty())
        return;
    const QString text = QString::number(count);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QFont font = painter->font();
    font.setPixelSize(10);
    font.setBold(true);
    painter->setFont(font);
    const int height = 16;
    // Never narrower than high, so a single digit sits in a circle and longer counts stretch it
    // into a pill.
    const int width = qMax(height, QFontMetrics(font).horizontalAdvance(text) + 8);
    // QRect::right() is the last column inside: for a rect 100 wide from 0 and a badge of 16, the
    // badge covers columns 82 to 97, two short of the edge.
    const QRect badge(rect.right() - width - 1, rect.bottom() - height - 1, width, height);
    painter->setPen(Qt::NoPen);
    painter->setBrush(count > 0 ? QColor(0x33, 0x7a, 0xb7) : QColor(0x99, 0x99, 0x99));
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setPen(Qt::white);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
}
