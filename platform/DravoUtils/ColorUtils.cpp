/*
 * Turns colours into CSS text and looks up the text and background colours of a notification type
 * in one shared table.
 */
#include "ColorUtils.h"

namespace {

struct NotificationColors
{
    const char* text;
    const char* background;
};

// Indexed by notification type, so the order of the rows is part of the interface; entry 0 is also
// the fallback for a type out of range.
const NotificationColors NOTIFICATION_COLORS[] = {
    { "#31708f", "#d9edf7" }, // information
    { "#3c763d", "#dff0d8" }, // success
    { "#8a6d3b", "#fcf8e3" }, // warning
    { "#a94442", "#f2dede" }, // danger
};

const NotificationColors& notificationColors(int type)
{
    const int count = int(sizeof(NOTIFICATION_COLORS) / sizeof(NOTIFICATION_COLORS[0]));
    return NOTIFICATION_COLORS[type >= 0 && type < count ? type : 0];
}

} // namespace

QString ColorUtils::colorToCss(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("transparent");
    // Alpha keeps three significant digits with a dot whatever the locale: 128 of 255 is written
    // 0.502.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'g', 3));
}

QColor ColorUtils::bootstrapColorText(int type)
{
    return QColor(QLatin1String(notificationColors(type).text));
}

QColor ColorUtils::bootstrapColorBackground(int type)
{
    return QColor(QLatin1String(notificationColors(type).background));
}
