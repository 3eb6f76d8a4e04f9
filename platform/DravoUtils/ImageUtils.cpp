/*
 * Recolours pixmaps by way of a QImage, whose pixels can be changed directly, leaving the original
 * untouched.
 */
#include "ImageUtils.h"

#include <QImage>
#include <QPainter>

QPixmap ImageUtils::toGray(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return pixmap;
    // Not premultiplied, so the grey can be computed from the plain colour: opaque pure red gives
    // 255 * 11 / 32, that is 87.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int gray = qGray(line[x]);
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]));
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    // Keeps the logical size: 64 pixels at ratio 2 still show as 32.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

QPixmap ImageUtils::colorized(const QPixmap& pixmap, const QColor& color)
{
    if (pixmap.isNull())
        return pixmap;
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn scales the fill by the alpha already in the image, so transparent pixels stay
    // transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}
