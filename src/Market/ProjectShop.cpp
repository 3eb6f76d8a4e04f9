/*
 * Runs the shop's single project object and lets two programs on one computer cooperate over it.
 * Opening a project starts a local server named after its folder, and closing it stops the server.
 * A second program that finds the project taken goes through openElsewhere() to callForward(),
 * which sends one line to that server; the holder raises its window and answers with one line. The
 * rest creates the instance with its synchronisation thread, saves the project information before
 * closing and shows the dialogs.
 */
#include "ProjectShop.h"

#include "InfoProject.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ThreadSynchroGlobal.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMessageBox>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// Asks the X server for the number of a named atom and waits for the reply. The 0 lets the server
// create an atom it does not know yet. Without a reply the result is XCB_ATOM_NONE. The reply is
// allocated by xcb and must be freed here.
xcb_atom_t atomOf(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Qt activates a window as of the last X event it had, which the X server ignores when another
// program took the focus since. The call comes from the user's answer in that other program:
// the window is activated as of now, by the window manager when there is one.
void activateAtX(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    // A connection of its own, apart from Qt's. xcb_connect() also fills in the default screen's
    // number; with 1, the loop below steps once and stops on the second screen, whose root window
    // is used.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0 && !xcb_connection_has_error(connection); ++i)
        xcb_screen_next(&screens);
    if (!xcb_connection_has_error(connection) && screens.rem > 0) {
        const xcb_window_t root = screens.data->root;
        const xcb_window_t id = xcb_window_t(window->winId());
        // A window manager that follows the EWMH convention sets this property on the root window,
        // so a non-empty value means there is one to ask.
        xcb_get_property_reply_t* manager = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atomOf(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        const bool managed = manager && xcb_get_property_value_length(manager) > 0;
        std::free(manager);
        if (managed) {
            xcb_client_message_event_t event;
            std::memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = id;
            event.type = atomOf(connection, "_NET_ACTIVE_WINDOW");
            event.data.data32[0] = 2; // asked on the user's behalf, as a task bar does
            event.data.data32[1] = XCB_CURRENT_TIME;
            // Sent to the root window with the substructure masks, which is how the window manager
            // receives it; it then decides about the focus itself.
            xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&event));
        } else {
            // With no manager to ask, the focus is taken directly. Should the window later become
            // unviewable, the focus goes back to its parent.
            xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
        }
        // A round trip: the requests are done before the connection goes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

// What a program asks on a project's channel, and what the holder answers once it did it.
const QByteArray CALL_FORWARD = "forward\n";
// The closing newline is part of the protocol: each side reads until it sees one, then compares
// the whole line.
const QByteArray DONE_FORWARD = "forwarded\n";
const int CALL_TIMEOUT_MS = 5000;
} // namespace

ProjectShop::ProjectShop(QObject* parent)
    : Project(parent)
{
    // The server follows the project's life. It is created at the first opening, hence the null
    // check on closing.
    connect(this, &Project::projectOpened, this, &ProjectShop::listenForCalls);
    connect(this, &Project::projectClosed, this, [this] {
        if (mCalls)
            mCalls->close();
    });
}

void ProjectShop::listenForCalls()
{
    // The server and its handler are made once and reused for later projects; connecting again at
    // each opening would handle every call several times.
    if (!mCalls) {
        mCalls = new QLocalServer(this);
        // Only programs of the same user may connect. The option has to be set before listen() to
        // take effect.
        mCalls->setSocketOptions(QLocalServer::UserAccessOption);
        connect(mCalls, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = mCalls->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    // A call may arrive in pieces; an unfinished line stays buffered until the
                    // next readyRead.
                    if (!socket->canReadLine())
                        return;
                    if (socket->readLine() != CALL_FORWARD) {
                        // Any other line gets no answer, so a caller waiting in callForward()
                        // receives false.
                        socket->disconnectFromServer();
                        return;
                    }
                    LOG_STREAM(1) << "another program asked for the project's window";
                    bringWindowForward();
                    // Answered only after the window was raised, since the caller takes this line
                    // as proof that it was done.
                    socket->write(DONE_FORWARD);
                    socket->flush();
                });
            }
        });
    }
    // listen() fails on a server that is already listening, so the channel of a previous project
    // is closed before the new name is taken.
    mCalls->close();
    const QString name = ProjectLock::callName(currentProjectDir());
    // A channel left by a program that ended without closing it: this program holds the lock now.
    QLocalServer::removeServer(name);
    if (!mCalls->listen(name))
        LOG_STREAM(2) << "no channel for other programs on " << name << ": " << mCalls->errorString();
}

// Blocks the calling thread: up to 5 seconds to connect, then up to 5 seconds for each piece of
// the answer. The result is true only if the whole answer is exactly DONE_FORWARD.
bool ProjectShop::callForward(const QString& dir)
{
    QLocalSocket socket;
    socket.connectToServer(ProjectLock::callName(dir));
    if (!socket.waitForConnected(CALL_TIMEOUT_MS)) {
        LOG_STREAM(2) << "the program holding " << dir << " can't be called: " << socket.errorString();
        return false;
    }
    socket.write(CALL_FORWARD);
    QByteArray answer;
    // The answer can come split, as "forwa" then "rded\n", so pieces are joined until the newline.
    // A timeout or a closed connection ends the loop too, leaving an answer that fails the
    // comparison.
    while (!answer.contains('\n') && socket.waitForReadyRead(CALL_TIMEOUT_MS))
        answer += socket.readAll();
    socket.disconnectFromServer();
    return answer == DONE_FORWARD;
}

void ProjectShop::bringWindowForward()
{
    // A modal dialog comes first because it blocks input to the windows behind it. Otherwise the
    // first visible main window is taken, and with none nothing happens.
    QWidget* window = QApplication::activeModalWidget();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (int i = 0; !window && i < windows.size(); ++i) {
        if (windows.at(i)->isVisible() && qobject_cast<QMainWindow*>(windows.at(i)))
            window = windows.at(i);
    }
    if (!window)
        return;
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
    activateAtX(window);
}

ProjectShop* ProjectShop::instance()
{
    if (!Project::mProjectInstance) {
        auto* project = new ProjectShop(QCoreApplication::instance());
        // Stored before the thread is built, so a call to instance() made meanwhile finds this
        // object instead of creating a second one.
        Project::mProjectInstance = project;
        auto* thread = new ThreadSynchroGlobal(project);
        project->setGlobalThread(thread);
        connect(thread, &BaseThreadSynchroGlobal::syncFinished, project, &Project::loadNexaDBInformation);
    }
    return qobject_cast<ProjectShop*>(Project::mProjectInstance);
}

bool ProjectShop::checkExistsInstance()
{
    // Also true when the project is of another class, in which case instance() returns null.
    return Project::mProjectInstance != nullptr;
}

bool ProjectShop::closeProject()
{
    LOG_STREAM(1) << "ProjectShop::closeProject()";
    // Written before the base class closes, while the folder and web address are still those of
    // the open project. A failed write is only logged and does not stop the closing.
    if (activeLocalDB() && isOpen()) {
        InfoProject info;
        info.mUrlAddress = activeWebAppUrl();
        QString error;
        // An unreadable file is copied aside before it is replaced.
        if (!info.writeInFolder(currentProjectDir(), &error))
            LOG_STREAM(2) << "project information file not written: " << error;
    }
    return Project::closeProject();
}

bool ProjectShop::confirmRepair(QWidget* parent, const Repair& repair)
{
    if (!parent)
        return Project::confirmRepair(parent, repair);
    // No is the default button, so pressing Enter does not start a repair.
    return MessageBoxDravo::question(parent, QString(), repairQuestion(repair), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
}

void ProjectShop::showWarning(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QString(), message);
}

void ProjectShop::openElsewhere(QWidget* parent, const QString& dir, const ProjectLock::Holder& holder)
{
    const QString where = ProjectLock::inUseMessage(dir, holder);
    LOG_STREAM(1) << where;
    // The channel is local to one computer, so for a holder elsewhere the message is all that can
    // be offered.
    if (!holder.onThisComputer()) {
        showWarning(parent, where);
        return;
    }
    const QString question = where + QStringLiteral("\n\n") + tr("A project is open in one window at a time. Bring that window forward?");
    // The call is made only after a Yes, and the warning appears only if that call fails; a No
    // ends quietly.
    if (MessageBoxDravo::question(parent, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes
        && !callForward(dir))
        showWarning(parent, tr("The window that has the project open did not answer."));
}

NetSqlDatabase* ProjectShop::newInstanceOfDatabaseModele()
{
    // A new model at each call; no pointer to it is kept here.
    return new MarketDatabaseModel();
}
