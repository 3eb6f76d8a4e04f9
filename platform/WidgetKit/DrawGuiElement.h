#pragma once
#include <QString>

class QLabel;

// Drawing of the program's recurring small elements.
class DrawGuiElement
{
public:
    // Tooltip of the multi-language marker (empty: the library's default).
    static void setCustomTooltipMultilangElement(const QString& tooltip);
    static QString customTooltipMultilangElement();
    // Shows the multi-language marker (a small globe) in `label`, with its tooltip.
    static void putMultilangIcon(QLabel* label);
};
