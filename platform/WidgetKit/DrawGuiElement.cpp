#include "DrawGuiElement.h"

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
