/*
 * Relays the dashboard's availability from the code that calls the emit method to whatever is
 * connected to the signal, so neither side needs the other.
 */
#include "GuiSignalHandler.h"

#include <QCoreApplication>

GuiSignalHandler* GuiSignalHandler::sInstance = nullptr;

GuiSignalHandler* GuiSignalHandler::instance()
{
    if (!sInstance)
        sInstance = new GuiSignalHandler(QCoreApplication::instance());
    return sInstance;
}

GuiSignalHandler::GuiSignalHandler(QObject* parent)
    : QObject(parent)
{
}

void GuiSignalHandler::emitDashboardAvalaibilityChange(bool available)
{
    emit dashboardAvalaibilityChange(available);
}
