#pragma once
// SIGTERM once the program's own watcher of it is gone (the application destroyed, the process
// still in its last steps): it ends the process as by default, never caught and left unanswered.

#include <QObject>

class TestSigtermAfterEnd : public QObject
{
    Q_OBJECT
private slots:
    void sigtermEndsALingeringProcess();
};
