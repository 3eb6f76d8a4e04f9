#pragma once
// The look of a Button: colours of its states, text, icon and sizes.

#include <QColor>
#include <QString>

class ButtonStyle
{
public:
    // Resource path of the icon shown left of the text; none when empty.
    QString mIconPath;
    QColor mColorText = Qt::black;
    // Background at rest.
    QColor mColorBackground = Qt::lightGray;
    // Background under the mouse; when invalid, the background at rest.
    QColor mColorBackgroundHover;
    // Background while pressed or checked; when invalid, the hover background.
    QColor mColorBackgroundPressed;
    // Font family of the text; the widget's own when empty.
    QString mFontFamily;
    // Extra style sheet declarations added to the button's rule (e.g. "height:100%;").
    QString mStyleSheet;
    int mBorderRadius = 3;
    // Pixel size of the text.
    int mFontPixelSize = 12;
    int mPaddingHorizontal = 10;
    int mPaddingVertical = 5;
};
