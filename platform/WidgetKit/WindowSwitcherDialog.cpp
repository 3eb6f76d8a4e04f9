/*
 * Runs a modal dialog in place of its parent's window and keeps the outcome in one flag shared by
 * the whole process. Both entry points go through run(), which differs between them only in hiding
 * the parent's window first. forceQuitApp() is meaningful once a run has ended.
 */
#include "WindowSwitcherDialog.h"

#include "LogUtils.h"

#include <QPointer>

namespace {

bool gForceQuitApp = false;

} // namespace

WindowSwitcherDialog::WindowSwitcherDialog(QWidget* parent)
    : DialogBase(parent)
{
    setModal(true);
}

int WindowSwitcherDialog::execFromContructor()
{
    return run(false);
}

int WindowSwitcherDialog::exec()
{
    return run(true);
}

bool WindowSwitcherDialog::forceQuitApp()
{
    return gForceQuitApp;
}

void WindowSwitcherDialog::accept()
{
    DialogBase::accept();
}

int WindowSwitcherDialog::run(bool hideParentWindow)
{
    QPointer<QWidget> window = parentWidget() ? parentWidget()->window() : nullptr;
    // A window that was already hidden is not shown afterwards.
    const bool restoreWindow = hideParentWindow && window && window->isVisible();
    if (restoreWindow)
        window->hide();
    fixCenterPositionIfParentIsNotVisible();

    const int result = DialogBase::exec() == Accepted ? Accepted : 0;
    gForceQuitApp = result == 0;
    if (gForceQuitApp)
        LOG_STREAM(1) << QStringLiteral("%1 left without a project: the application quits")
                             .arg(QLatin1String(metaObject()->className()));
    else if (restoreWindow)
        window->show();
    return result;
}
