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
#include <QSocketNotifier>
#include <QTextEdit>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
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
std::atomic<const char*> closingStage{"closing the windows"};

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

void startLastResort(const QByteArray& why)
{
    std::thread([why] {
        std::this_thread::sleep_for(std::chrono::milliseconds(UNATTENDED_LAST_RESORT_MS));
        LOG_STREAM(1) << why << ": still " << closingStage.load() << " after " << UNATTENDED_LAST_RESORT_MS
                      << " ms: the program ends now without closing the project; its database keeps what was "
                         "committed, the rest is rolled back at the next opening";
        ::_exit(0);
    }).detach();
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
    FrameMarketBaseDialog::setUnattended(true);
    UnattendedClose::begin();
    startLastResort(QByteArray(why));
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
