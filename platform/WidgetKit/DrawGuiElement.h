#pragma once
#include <QString>

class QLabel;
class QPainter;
class QRect;

// Drawing of the program's recurring small elements.
class DrawGuiElement
{
public:
    // Tooltip of the multi-language marker (empty: the library's default).
    static void setCustomTooltipMultilangElement(const QString& tooltip);
    static QString customTooltipMultilangElement();
    // Shows the multi-language marker (a small globe) in `label`, with its tooltip.
    static void putMultilangIcon(QLabel* label);
    // A round badge with `count` in the bottom right corner of `rect` (an image count over a
    // thumbnail); 0 included, so that "no image" reads as such.
    static void drawCountIndicator(QPainter* painter, const QRect& rect, int count);
};
