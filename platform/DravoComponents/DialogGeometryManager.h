#pragma once
// Saves and restores a window's geometry in the application settings, under the window's
// class name (followed by "/" and a key when one is given). With a settings object
// (enableAutoSaveGeometry), that object is what is stored: it restores and saves the window's
// geometry and any setting of its own.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class UserCustomPropertyDialog;

class DialogGeometryManager
{
public:
    DialogGeometryManager() = default;
    explicit DialogGeometryManager(QWidget* widget, const QString& key = QString());

    void setWidget(QWidget* widget) { mWidget = widget; }
    QWidget* widget() const { return mWidget; }
    void setKey(const QString& key) { mKey = key; }
    QString storageKey() const;

    // Takes the settings object (owned from then on) that restores and saves the widget.
    void enableAutoSaveGeometry(QWidget* widget, UserCustomPropertyDialog* settings,
                                const QString& key = QString());
    UserCustomPropertyDialog* customSettings() const { return mSettings.get(); }

    // Gives the widget its saved geometry; false when there is no widget or nothing was saved.
    // A settings object is always asked to restore, on its defaults when nothing was saved.
    bool restoreGeometry();
    void saveGeometry();

private:
    QPointer<QWidget> mWidget;
    QString mKey;
    std::shared_ptr<UserCustomPropertyDialog> mSettings;
};
