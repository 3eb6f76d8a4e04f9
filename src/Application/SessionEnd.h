#pragma once
// The end of the program asked from outside: SIGTERM (what a logout or a shutdown sends) and the
// desktop session's end close the project and quit as Ctrl+Q does, so that the project is closed
// cleanly and is not read whole for damage at its next opening. The signal handler only writes a
// byte to a pipe, which the GUI thread reads.
#include <QObject>

class SessionEnd : public QObject
{
    Q_OBJECT

public:
    // Once the application exists.
    static void install();

private:
    explicit SessionEnd(int readEnd, QObject* parent);
    // Closes the modal windows as their Cancel does, then the main window as Ctrl+Q does.
    static void quitAsAsked(int tries = 0);
};
