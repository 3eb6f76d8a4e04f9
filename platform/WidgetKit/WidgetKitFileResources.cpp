#include "WidgetKitFileResources.h"

QString WidgetKitFileResources::iconToolbarPath()
{
    return QStringLiteral(":/widgetkit/toolbar/");
}

QString WidgetKitFileResources::iconItemViewPath()
{
    return QStringLiteral(":/widgetkit/item_view/");
}
