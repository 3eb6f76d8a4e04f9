#include "AppSettings.h"

#include <QCoreApplication>

namespace {

// Runs while the QApplication is constructed: the settings exist before any window.
void preRoutineAppSettings()
{
    AppSettings::settings();
}

const bool PRE_ROUTINE_REGISTERED = (qAddPreRoutine(preRoutineAppSettings), true);

} // namespace

AppSettings::AppSettings()
{
    load();
}

AppSettings* AppSettings::settings()
{
    if (!mSettings)
        mSettings = new AppSettings();
    return dynamic_cast<AppSettings*>(mSettings);
}

void AppSettings::sync()
{
    UserApplicationSettings::sync();
}
