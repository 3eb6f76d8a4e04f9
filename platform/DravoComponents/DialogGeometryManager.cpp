#include "DialogGeometryManager.h"

#include "UserApplicationSettings.h"

DialogGeometryManager::DialogGeometryManager(QWidget* widget, const QString& key)
    : mWidget(widget)
    , mKey(key)
{
}

QString DialogGeometryManager::storageKey() const
{
    if (!mWidget)
        return QString();
    const QString name = QString::fromLatin1(mWidget->metaObject()->className());
    return mKey.isEmpty() ? name : name + QLatin1Char('/') + mKey;
}

bool DialogGeometryManager::restoreGeometry()
{
    if (!mWidget)
        return false;
    const QByteArray geometry = UserApplicationSettings::settings()->dialogGeometry(storageKey());
    return !geometry.isEmpty() && mWidget->restoreGeometry(geometry);
}

void DialogGeometryManager::saveGeometry()
{
    if (mWidget)
        UserApplicationSettings::settings()->setDialogGeometry(storageKey(), mWidget->saveGeometry());
}
