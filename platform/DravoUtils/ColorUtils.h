#pragma once
// Colour helpers: CSS text of a colour and the notification colours of the application.

#include <QColor>
#include <QString>

class ColorUtils
{
public:
    // "rgba(r, g, b, a)" with a from 0 to 1; an invalid colour gives "transparent".
    static QString colorToCss(const QColor& color);

    // Notification types: 0 information, 1 success, 2 warning, 3 danger; any other value
    // gives the information colours.
    static QColor bootstrapColorText(int type);
    static QColor bootstrapColorBackground(int type);
};
