#include "SessionEnd.h"

#include "FrameDialogBaseCommon.h"
#include "FrameDialogMgr.h"
#include "FrameMarketBaseDialog.h"
#include "GuiObjectHandler.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "Project.h"
#include "WizardImportPrestashopDialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Async-signal-safe: one write to the pipe.
void onTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
    errno = saved;
}

// The steps of an unattended close follow each other at this pace, so that the event loop of the
// window closed by one step has returned before the next.
const int UNATTENDED_STEP_MS = 50;
// Windows still open after this (one that refused to close) have their event loops ended all
// together, so that the program ends in time whatever is open.
const int UNATTENDED_UNWIND_MS = 3000;
QElapsedTimer unattendedSince;

bool sessionProjectOpen()
{
    return Project::instance() && Project::instance()->isOpen();
}

} // namespace

SessionEnd::SessionEnd(int readEnd, QObject* parent)
    : QObject(parent)
{
    auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [readEnd] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof(bytes)) > 0) {
        }
        closeUnattended("SIGTERM received");
    });
}

void SessionEnd::install()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* sessionEnd = new SessionEnd(signalPipe[0], qApp);
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);

    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application) {
        // Qt's own handling would close every window once more after ours, asking again.
        QGuiApplication::setFallbackSessionManagementEnabled(false);
        connect(application, &QGuiApplication::commitDataRequest, application, &SessionEnd::onCommitDataRequest);
        application->installEventFilter(sessionEnd);
    }
    // However the event loop ends, the project is closed before the program does.
    connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        if (sessionProjectOpen())
            Project::instance()->closeProject();
    });
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event)
{
    // The session manager ends the program without having asked it to save: nobody is there.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        QMainWindow* window = GuiObjectHandler::instance()->mainWindow();
        if (window && window->isVisible()) {
            closeUnattended("desktop session ended");
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SessionEnd::onCommitDataRequest(QSessionManager& manager)
{
    if (FrameMarketBaseDialog::isUnattended())
        return;
    if (!manager.allowsInteraction()) {
        closeUnattended("desktop session ending, no question allowed");
        return;
    }
    QMainWindow* window = GuiObjectHandler::instance()->mainWindow();
    if (!window || !window->isVisible() || !sessionProjectOpen()) {
        // The project manager, or nothing: no edit to ask about.
        closeUnattended("desktop session ending");
        return;
    }
    // A window over the main window waits for the merchant, who is in the middle of something.
    if (QApplication::activeModalWidget() || LongWork::isRunning()) {
        LOG_STREAM(1) << "desktop session ending while a window waits for an answer: the session's end is cancelled";
        manager.cancel();
        return;
    }
    LOG_STREAM(1) << "desktop session ending: the frames with changes ask as Ctrl+Q does";
    if (!window->close()) {
        LOG_STREAM(1) << "the merchant stays: the session's end is cancelled";
        manager.cancel();
    }
}

void SessionEnd::closeUnattended(const char* why)
{
    if (FrameMarketBaseDialog::isUnattended()) {
        LOG_STREAM(1) << why << ": the program is already closing";
        return;
    }
    LOG_STREAM(1) << why << ": closing the project and quitting without asking";
    FrameMarketBaseDialog::setUnattended(true);
    unattendedSince.start();
    closeStep();
}

void SessionEnd::closeStep()
{
    const auto next = [] { QTimer::singleShot(UNATTENDED_STEP_MS, qApp, &SessionEnd::closeStep); };
    // A project being opened (its check, its keyword index) is stopped first, left as it was.
    if (LongWork::isRunning()) {
        LongWork::requestStop();
        unattendedSince.restart();
        next();
        return;
    }
    if (unattendedSince.hasExpired(UNATTENDED_UNWIND_MS)) {
        LOG_STREAM(1) << "windows still open after " << UNATTENDED_UNWIND_MS << " ms: their event loops are ended";
        QCoreApplication::exit(0);
        return;
    }
    // Questions, file dialogs, wizards: closed as their Cancel does, the top one first.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(modal))
            wizard->closeUnattended();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        next();
        return;
    }
    // Then the frames over the dashboard, as their Back does, the top one first.
    FrameDialogMgr* frames = FrameDialogMgr::instance();
    if (frames->frames().size() > 1) {
        frames->topFrame()->reject();
        next();
        return;
    }
    QMainWindow* window = GuiObjectHandler::instance()->mainWindow();
    if (window && window->isVisible())
        window->close();
    QCoreApplication::exit(0);
}
