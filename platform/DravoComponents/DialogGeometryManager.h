#pragma once
// Saves and restores a window's geometry in the application settings, under the window's
// class name (followed by "/" and a key when one is given).

#include <QPointer>
#include <QString>
#include <QWidget>

class DialogGeometryManager
{
public:
    DialogGeometryManager() = default;
    explicit DialogGeometryManager(QWidget* widget, const QString& key = QString());

    void setWidget(QWidget* widget) { mWidget = widget; }
    QWidget* widget() const { return mWidget; }
    void setKey(const QString& key) { mKey = key; }
    QString storageKey() const;

    // Gives the widget its saved geometry; false when there is no widget or nothing was saved.
    bool restoreGeometry();
    void saveGeometry();

private:
    QPointer<QWidget> mWidget;
    QString mKey;
};
