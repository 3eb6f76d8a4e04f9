/*
 * Keeps one lazily made object that remembers the main window in a QPointer, without owning it;
 * MainWindow's constructor registers itself here.
 */
#include "GuiObjectHandler.h"

#include <QCoreApplication>

GuiObjectHandler* GuiObjectHandler::sInstance = nullptr;

GuiObjectHandler* GuiObjectHandler::instance()
{
    if (!sInstance)
        sInstance = new GuiObjectHandler(QCoreApplication::instance());
    return sInstance;
}

GuiObjectHandler::GuiObjectHandler(QObject* parent)
    : QObject(parent)
{
}

void GuiObjectHandler::setMainWindow(QMainWindow* window)
{
    mMainWindow = window;
}

QMainWindow* GuiObjectHandler::mainWindow() const
{
    return mMainWindow;
}
