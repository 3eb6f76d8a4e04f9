/*
 * Watches the events of the whole application until a project manager's window is first exposed,
 * then, from a zero timer, prints one line and closes the dialog.
 */
#include "StartupProbe.h"

#include "ProjectManagerDialog.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

const char* const StartupProbe::ENV_VARIABLE = "TM_STARTUP_PROBE";
const char* const StartupProbe::SHOWN_LINE = "project manager shown";

StartupProbe::StartupProbe(QObject* parent)
    : QObject(parent)
{
}

void StartupProbe::installIfAsked()
{
    if (qEnvironmentVariableIsEmpty(ENV_VARIABLE) || !qApp)
        return;
    qApp->installEventFilter(new StartupProbe(qApp));
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    // The filter on qApp sees the events of every object, so the cheap tests come first;
    // isWindowType() is what makes the cast to QWindow below valid.
    if (mShown || event->type() != QEvent::Expose || !watched->isWindowType())
        return false;
    auto* window = static_cast<QWindow*>(watched);
    ProjectManagerDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            dialog = qobject_cast<ProjectManagerDialog*>(widget);
    }
    if (!dialog)
        return false;
    mShown = true;
    // The expose event paints the window and flushes it to the screen once it is handled.
    QTimer::singleShot(0, dialog, [dialog] {
        std::printf("%s\n", SHOWN_LINE);
        // Standard output is usually fully buffered into a pipe: without the flush a waiting
        // reader would get the line late.
        std::fflush(stdout);
        dialog->reject();
    });
    return false;
}
