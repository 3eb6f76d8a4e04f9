#include "SessionEnd.h"

#include "GuiObjectHandler.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "Project.h"

#include <QApplication>
#include <QDialog>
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

// A modal window that does not close at once (a question) is asked again.
const int RETRY_MS = 100;
const int MODAL_TRIES = 100;

} // namespace

SessionEnd::SessionEnd(int readEnd, QObject* parent)
    : QObject(parent)
{
    auto* notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [readEnd] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof(bytes)) > 0) {
        }
        LOG_STREAM(1) << "SIGTERM received: closing the project and quitting";
        quitAsAsked();
    });
}

void SessionEnd::install()
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    new SessionEnd(signalPipe[0], qApp);
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);

    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application) {
        connect(application, &QGuiApplication::commitDataRequest, application, [](QSessionManager&) {
            LOG_STREAM(1) << "desktop session ending: closing the project and quitting";
            quitAsAsked();
        });
    }
    // However the event loop ends, the project is closed before the program does.
    connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        if (Project::instance() && Project::instance()->isOpen())
            Project::instance()->closeProject();
    });
}

void SessionEnd::quitAsAsked(int tries)
{
    // A project being opened (its check, its keyword index) is stopped first, left as it was.
    if (LongWork::isRunning()) {
        LongWork::requestStop();
        QTimer::singleShot(RETRY_MS, qApp, [tries] { quitAsAsked(tries); });
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (tries < MODAL_TRIES) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            QTimer::singleShot(RETRY_MS, qApp, [tries] { quitAsAsked(tries + 1); });
            return;
        }
    }
    if (QMainWindow* window = GuiObjectHandler::instance()->mainWindow())
        window->close();
    QCoreApplication::quit();
}
