#pragma once
// Work that runs inside a Thread and stops when that thread is asked to: the thread given by
// setThreadForInterrupt is the one whose interruption request (Thread::requestInterruption)
// the work polls between its steps. Without a thread nothing is ever interrupted.
//
//   step.setThreadForInterrupt(this);        // from the worker thread's run()
//   ...
//   if (step.isInterruptionRequested()) return false;
#include <QObject>
#include <QPointer>

class Thread;

class Threadable : public QObject
{
    Q_OBJECT
public:
    explicit Threadable(QObject* parent = nullptr);
    ~Threadable() override;

    virtual void setThreadForInterrupt(Thread* thread);
    Thread* threadForInterrupt() const;
    // True once the thread has been asked to stop (false without a thread).
    bool isInterruptionRequested() const;

private:
    QPointer<Thread> mThread;
};
