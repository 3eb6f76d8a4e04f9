#include "SessionEnd.h"

#include "FrameDialogBaseCommon.h"
#include "FrameDialogMgr.h"
#include "FrameMarketBaseDialog.h"
#include "GuiObjectHandler.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "Project.h"
#include "UnattendedClose.h"
#include "WizardImportPrestashopDialog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSessionManager>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// What the pipe carries: the signal, the last resort armed on the GUI thread, the watcher's end.
const char SIGNAL_BYTE = 'T';
const char ARMED_BYTE = 'A';
const char DISARMED_BYTE = 'Q';

// Async-signal-safe: one write to the pipe.
void onTerminate(int)
{
    const int saved = errno;
    const ssize_t written = ::write(signalPipe[1], &SIGNAL_BYTE, 1);
    (void)written;
    errno = saved;
}

void wakeWatcher(char byte)
{
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}

// The steps of an unattended close follow each other at this pace. Each step schedules the next
// before it closes anything, so that a window whose Cancel opens an event loop of its own (a
// question, a wait for its work) does not hold the steps back: they go on inside that loop.
const int UNATTENDED_STEP_MS = 50;
// Windows still open after this (one that refused to close, a work that did not stop) have their
// event loops ended all together: the project is then closed as the main loop returns.
const int UNATTENDED_UNWIND_MS = 3000;
// The last resort, outside the GUI thread: a program still there after this (a GUI thread blocked
// in a wait that no event loop ends) logs what it was doing and ends at once with 0, within the
// five seconds a session manager gives. The database keeps what was committed: SQLite's journal
// makes a transaction left unfinished roll back at the next opening, as after a power cut.
const int UNATTENDED_LAST_RESORT_MS = 4500;
bool unwinding = false;
// Depth of the steps running inside one another's event loops.
int stepDepth = 0;
// The windows already told to close (Cancel, Back): each is told once.
QList<QPointer<QObject>> toldToClose;
// What the GUI thread does, for the last resort's log line.
std::atomic<const char*> closingStage{"busy with other work (the close not begun)"};

// The last resort's state, shared by the GUI thread and the watcher.
struct LastResort
{
    std::mutex mutex;
    bool armed = false;
    // Set as the program ends normally: the watcher then ends without a word.
    bool disarmed = false;
    std::chrono::steady_clock::time_point deadline;
    QByteArray why;
};
// Never destroyed: the watcher may still read it while the statics go.
LastResort* const lastResort = new LastResort;
SessionEnd* sessionEnd = nullptr;

// From any thread; the first arming counts.
void armLastResort(const QByteArray& why)
{
    {
        std::lock_guard<std::mutex> lock(lastResort->mutex);
        if (lastResort->armed || lastResort->disarmed)
            return;
        lastResort->armed = true;
        lastResort->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(UNATTENDED_LAST_RESORT_MS);
        lastResort->why = why;
    }
    wakeWatcher(ARMED_BYTE);
}

// The ms left before the last resort, -1 when it is not armed; false once disarmed.
bool lastResortWait(int* waitMs)
{
    std::lock_guard<std::mutex> lock(lastResort->mutex);
    if (lastResort->disarmed)
        return false;
    *waitMs = -1;
    if (lastResort->armed) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastResort->deadline - std::chrono::steady_clock::now());
        *waitMs = int(std::max<long long>(0, left.count()));
    }
    return true;
}

bool sessionProjectOpen()
{
    return Project::instance() && Project::instance()->isOpen();
}

bool toldOnce(QObject* window)
{
    for (const QPointer<QObject>& told : qAsConst(toldToClose)) {
        if (told == window)
            return true;
    }
    toldToClose.append(window);
    return false;
}

// The names of the fields of a dialog that the merchant edited (typed into), empty when none.
QStringList editedFields(const QWidget* dialog)
{
    QStringList fields;
    const auto add = [&fields](const QWidget* field) {
        // A spin box's or a combo box's own line: named after its box.
        const QWidget* named = field;
        if (qobject_cast<const QAbstractSpinBox*>(field->parentWidget()) || qobject_cast<const QComboBox*>(field->parentWidget()))
            named = field->parentWidget();
        const QString name = named->objectName().isEmpty() ? QString::fromLatin1(named->metaObject()->className())
                                                           : named->objectName();
        if (!fields.contains(name))
            fields << name;
    };
    for (const QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (line->isModified())
            add(line);
    }
    for (const QTextEdit* text : dialog->findChildren<QTextEdit*>()) {
        if (text->document()->isModified())
            add(text);
    }
    for (const QPlainTextEdit* text : dialog->findChildren<QPlainTextEdit*>()) {
        if (text->document()->isModified())
            add(text);
    }
    return fields;
}

} // namespace

SessionEnd::SessionEnd(QObject* parent)
    : QObject(parent)
{
    sessionEnd = this;
    mWatcher = std::thread(&SessionEnd::watch, this);
}

SessionEnd::~SessionEnd()
{
    // The program ends normally: the last resort is disarmed before the log and the rest go,
    // and SIGTERM, which nothing watches from now on, ends the process again as by default.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGTERM, &byDefault, nullptr);
    {
        std::lock_guard<std::mutex> lock(lastResort->mutex);
        lastResort->disarmed = true;
        sessionEnd = nullptr;
    }
    wakeWatcher(DISARMED_BYTE);
    mWatcher.join();
}

void SessionEnd::watch()
{
    bool signalled = false;
    int waitMs = -1;
    while (lastResortWait(&waitMs)) {
        pollfd readable = {signalPipe[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, waitMs);
        if (ready == 0) {
            std::lock_guard<std::mutex> lock(lastResort->mutex);
            if (lastResort->disarmed)
                return;
            LOG_STREAM(1) << lastResort->why << ": still " << closingStage.load() << " after " << UNATTENDED_LAST_RESORT_MS
                          << " ms: the program ends now without closing the project; its database keeps what was "
                             "committed, the rest is rolled back at the next opening";
            ::_exit(0);
        }
        bool signal = false;
        char bytes[16];
        ssize_t count = 0;
        while ((count = ::read(signalPipe[0], bytes, sizeof(bytes))) > 0)
            signal = signal || std::memchr(bytes, SIGNAL_BYTE, size_t(count));
        if (!signal || signalled)
            continue;
        signalled = true;
        // Logged and armed here, whatever the GUI thread is doing; the close itself is its work.
        LOG_STREAM(1) << "SIGTERM received: the program is asked to close; it ends within " << UNATTENDED_LAST_RESORT_MS
                      << " ms";
        armLastResort(QByteArrayLiteral("SIGTERM received"));
        std::lock_guard<std::mutex> lock(lastResort->mutex);
        if (sessionEnd)
            QMetaObject::invokeMethod(sessionEnd, [] { closeUnattended("SIGTERM received"); }, Qt::QueuedConnection);
    }
}

void SessionEnd::install()
{
    if (sessionEnd || (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0))
        return;
    {
        std::lock_guard<std::mutex> lock(lastResort->mutex);
        lastResort->armed = false;
        lastResort->disarmed = false;
    }
    new SessionEnd(qApp);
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
        closingStage = "closing the project";
        if (sessionProjectOpen())
            Project::instance()->closeProject();
        closingStage = "ending the program";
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
    closingStage = "closing the windows";
    FrameMarketBaseDialog::setUnattended(true);
    UnattendedClose::begin();
    armLastResort(QByteArray(why));
    QTimer::singleShot(UNATTENDED_UNWIND_MS, qApp, [] {
        if (unwinding)
            return;
        unwinding = true;
        closingStage = "ending the event loops of the windows still open";
        LOG_STREAM(1) << "windows still open after " << UNATTENDED_UNWIND_MS << " ms: their event loops are ended";
        QCoreApplication::exit(0);
    });
    closeStep();
}

void SessionEnd::closeStep()
{
    if (unwinding)
        return;
    // The next step first: this one may enter an event loop that returns only much later.
    QTimer::singleShot(UNATTENDED_STEP_MS, qApp, &SessionEnd::closeStep);
    ++stepDepth;
    const auto leave = qScopeGuard([] { --stepDepth; });
    // A long work (a project's opening, a category removal) is stopped first; its box goes when
    // it has stopped.
    if (LongWork::isRunning()) {
        if (!LongWork::stopRequested()) {
            LOG_STREAM(1) << "the long work under way is asked to stop";
            LongWork::requestStop();
        }
        return;
    }
    // Questions, file dialogs, wizards: closed as their Cancel does, the top one first, each once.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (toldOnce(modal))
            return;
        if (auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(modal)) {
            wizard->closeUnattended();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            const QStringList edited = editedFields(dialog);
            if (!edited.isEmpty()) {
                const QString title = dialog->windowTitle();
                LOG_STREAM(1) << dialog->metaObject()->className() << ": "
                              << (title.isEmpty() ? QString() : QLatin1Char('"') + title + QStringLiteral("\" "))
                              << "closed with its edits dropped (" << edited.join(QStringLiteral(", "))
                              << "): nobody there to confirm them";
            }
            dialog->reject();
        } else {
            modal->close();
        }
        return;
    }
    // Then the frames over the dashboard, as their Back does, the top one first.
    FrameDialogMgr* frames = FrameDialogMgr::instance();
    if (frames->frames().size() > 1) {
        if (!toldOnce(frames->topFrame()))
            frames->topFrame()->reject();
        return;
    }
    // The main window closes once every step inside another has returned.
    if (stepDepth > 1)
        return;
    unwinding = true;
    closingStage = "closing the project";
    QMainWindow* window = GuiObjectHandler::instance()->mainWindow();
    if (window && window->isVisible())
        window->close();
    QCoreApplication::exit(0);
}
