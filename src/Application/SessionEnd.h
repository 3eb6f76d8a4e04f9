#pragma once
// The end of the program asked from outside.
//
// SIGTERM (what a logout or a shutdown sends) is an unattended close: nothing is asked and nothing
// waits for an answer. The windows over the main window are closed as their Cancel does, the
// frames are left as their Back does with the changes nobody confirmed dropped (the log names
// each, in frames and dialogs), every work under way stops at its next safe point, then the
// project is closed cleanly and the program ends with 0. The signal handler only writes a byte to
// a pipe, which a watcher thread of its own reads: it logs the signal at once and asks the GUI
// thread to close, however long that thread is busy.
//
// Whatever runs, the program ends within five seconds: at 3 s the event loops still running are
// ended (the project is then closed as the main loop returns), and at 4.5 s the watcher ends the
// process with 0, logging what the GUI thread was still doing. The application's destruction
// disarms it, and gives SIGTERM back its default: it then ends the process at once.
//
// The desktop session's end asks as Ctrl+Q does where the session manager allows a question; when
// the merchant stays, the session's end is cancelled. Where it allows none, the close is unattended.
#include <QObject>

#include <thread>

class QSessionManager;

class SessionEnd : public QObject
{
    Q_OBJECT

public:
    // Once the application exists.
    static void install();

protected:
    // The application's quit event, sent when the session manager ends the program.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SessionEnd(QObject* parent);
    ~SessionEnd() override;
    // The watcher thread's loop: the signal, then the last resort's deadline.
    void watch();
    static void onCommitDataRequest(QSessionManager& manager);
    static void closeUnattended(const char* why);
    // One step of the unattended close; the next one runs once the event loops have unwound.
    static void closeStep();

    std::thread mWatcher;
};
