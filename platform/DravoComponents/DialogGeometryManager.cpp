/*
 * Moves geometry between a widget and the application settings, either as the widget's own bytes
 * or, once a settings object is set, as that object's text in UTF-8.
 */
#include "DialogGeometryManager.h"

#include "UserApplicationSettings.h"
#include "UserCustomPropertyDialog.h"

DialogGeometryManager::DialogGeometryManager(QWidget* widget, const QString& key)
    : mWidget(widget)
    , mKey(key)
{
}

// Worked out at each call because, inside a base class constructor, metaObject() does not yet
// answer for the derived class. A class "OrderDialog" with key "returns" gives
// "OrderDialog/returns".
QString DialogGeometryManager::storageKey() const
{
    if (!mWidget)
        return QString();
    const QString name = QString::fromLatin1(mWidget->metaObject()->className());
    return mKey.isEmpty() ? name : name + QLatin1Char('/') + mKey;
}

void DialogGeometryManager::enableAutoSaveGeometry(QWidget* widget, UserCustomPropertyDialog* settings,
                                                   const QString& key)
{
    mWidget = widget;
    mKey = key;
    mSettings.reset(settings);
}

bool DialogGeometryManager::restoreGeometry()
{
    if (!mWidget)
        return false;
    if (mSettings) {
        const QByteArray stored = UserApplicationSettings::settings()->dialogGeometry(storageKey());
        // The result tells only whether stored text was found and read; the settings object
        // restores the widget in either case.
        const bool read = !stored.isEmpty() && mSettings->fromString(QString::fromUtf8(stored));
        mSettings->restoreGeometry(mWidget);
        return read;
    }
    const QByteArray geometry = UserApplicationSettings::settings()->dialogGeometry(storageKey());
    return !geometry.isEmpty() && mWidget->restoreGeometry(geometry);
}

void DialogGeometryManager::saveGeometry()
{
    // The QPointer turns null when the widget is destroyed, so a late save does nothing.
    if (mWidget && mSettings) {
        mSettings->saveGeometry(mWidget);
        UserApplicationSettings::settings()->setDialogGeometry(storageKey(), mSettings->toString().toUtf8());
        return;
    }
    if (mWidget)
        UserApplicationSettings::settings()->setDialogGeometry(storageKey(), mWidget->saveGeometry());
}
