/*
 * Answers an update request without returning a result: the start-up check only logs the running
 * version, and the user's check logs a line and then opens a box.
 */
#include "ApplicationVersionChecker.h"

#include "CoreApplicationUtils.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"

#include <QCoreApplication>

void ApplicationVersionChecker::applicationStartCheck()
{
    LOG_STREAM(1) << QStringLiteral("version check skipped: no update server is configured"
                                    " for this build (version %1)")
                         .arg(CoreApplicationUtils::applicationVersion());
}

void ApplicationVersionChecker::checkUpdate(QWidget* parent)
{
    LOG_STREAM(1) << QStringLiteral("update check asked: no update server is configured");
    // The class isn't a QObject and has no tr() of its own, hence the explicit context. The
    // version is filled in after translation, so a translated text must keep its %1.
    MessageBoxDravo::information(
        parent, QCoreApplication::translate("ApplicationVersionChecker", "Check for updates"),
        QCoreApplication::translate("ApplicationVersionChecker",
                                    "This version (%1) cannot check for updates: no update"
                                    " server is configured.")
            .arg(CoreApplicationUtils::applicationVersion()),
        QMessageBox::Ok, QMessageBox::Ok);
}
