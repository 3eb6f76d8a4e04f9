#pragma once
// Picture helpers.

#include <QPixmap>

class ImageUtils
{
public:
    // The picture in shades of grey, keeping its transparency; a null picture stays null.
    static QPixmap toGray(const QPixmap& pixmap);
    // The picture painted in one colour, keeping its transparency; a null picture stays null.
    static QPixmap colorized(const QPixmap& pixmap, const QColor& color);
};
