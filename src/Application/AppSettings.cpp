/*
 * Creates and loads the program's settings through a routine that Qt runs while the application
 * object is built, and words the warning for a failed load. Later callers of settings() share that
 * one object.
 */
#include "AppSettings.h"

#include "MessageBoxDravo.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Runs while the QApplication is constructed: the settings exist before any window.
void preRoutineAppSettings()
{
    AppSettings::settings();
}

// qAddPreRoutine() returns nothing; the comma expression gives the constant a value, so the
// registration happens during static initialisation, before main().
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
    // The shared pointer may hold another settings class, for which the cast gives null.
    return dynamic_cast<AppSettings*>(mSettings);
}

void AppSettings::sync()
{
    UserApplicationSettings::sync();
}

void AppSettings::warnLoadError(QWidget* parent, const UserApplicationSettings* settings)
{
    if (!settings || settings->loadError().isEmpty())
        return;
    QString text = tr("The application settings could not be read: the default settings are used.");
    if (!settings->damagedCopyPath().isEmpty())
        text += QLatin1Char('\n') + tr("The unreadable file was kept as %1.").arg(QDir::toNativeSeparators(settings->damagedCopyPath()));
    else
        text += QLatin1Char('\n') + tr("The unreadable file could not be kept aside: the settings will not be saved.");
    MessageBoxDravo::warning(parent, QString(), text, QMessageBox::Ok);
}
