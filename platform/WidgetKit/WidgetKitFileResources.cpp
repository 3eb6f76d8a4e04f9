/*
 * Builds Qt resource paths as plain strings; the folder getters end in a slash, so a bare file
 * name can be appended, as iconCheck() does.
 */
#include "WidgetKitFileResources.h"

QString WidgetKitFileResources::iconToolbarPath()
{
    return QStringLiteral(":/widgetkit/toolbar/");
}

QString WidgetKitFileResources::iconItemViewPath()
{
    return QStringLiteral(":/widgetkit/item_view/");
}

QString WidgetKitFileResources::iconMiscPath()
{
    return QStringLiteral(":/widgetkit/misc/");
}

QString WidgetKitFileResources::iconCheck(bool checked)
{
    return iconMiscPath() + (checked ? QStringLiteral("check_on.png") : QStringLiteral("check_off.png"));
}
