#include "DrawGuiElement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
QString& tooltipStore()
{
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
    const QRectF globe(1.5, 1.5, size - 3, size - 3);
    painter.drawEllipse(globe);
    painter.drawEllipse(globe.adjusted(size * 0.25, 0, -size * 0.25, 0));
    painter.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
    painter.end();
    label->setPixmap(pixmap);
    const QString tooltip = customTooltipMultilangElement();
    label->setToolTip(tooltip.isEmpty()
                          ? QCoreApplication::translate("DrawGuiElement", "This text is kept for each language of the shop")
                          : tooltip);
}
