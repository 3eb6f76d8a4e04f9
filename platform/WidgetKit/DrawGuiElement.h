#pragma once
#include <QString>

// Drawing of the program's recurring small elements.
class DrawGuiElement
{
public:
    // Tooltip of the multi-language marker (empty: the library's default).
    static void setCustomTooltipMultilangElement(const QString& tooltip);
    static QString customTooltipMultilangElement();
};
