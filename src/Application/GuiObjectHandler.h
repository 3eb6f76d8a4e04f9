#pragma once
// Holds the main window for code that has no widget at hand (to parent a window on it).

#include <QMainWindow>
#include <QObject>
#include <QPointer>

class GuiObjectHandler : public QObject
{
    Q_OBJECT
public:
    // Created on first call, as a child of the application object of that moment.
    static GuiObjectHandler* instance();

    void setMainWindow(QMainWindow* window);
    // Null when none was set or it was destroyed.
    QMainWindow* mainWindow() const;

private:
    explicit GuiObjectHandler(QObject* parent);

    static GuiObjectHandler* sInstance;
    QPointer<QMainWindow> mMainWindow;
};
