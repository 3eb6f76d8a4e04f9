#pragma once
// Work that runs inside a thread and stops when that thread is asked to: the thread given by
// setThreadForInterrupt (usually a Thread, through Thread::addThreadableChild) is the one whose
// interruption request the work polls between its steps. Without a thread nothing is ever
// interrupted.
//
//   step.setThreadForInterrupt(this);        // from the worker thread's run()
//   ...
//   if (step.isInterruptionRequested()) return false;
#include <QObject>
#include <QPointer>

class QThread;

class Threadable : public QObject
{
    Q_OBJECT
public:
    explicit Threadable(QObject* parent = nullptr);
    ~Threadable() override;

    virtual void setThreadForInterrupt(QThread* thread);
    QThread* threadForInterrupt() const;
    // True once the thread has been asked to stop (false without a thread).
    bool isInterruptionRequested() const;

private:
    QPointer<QThread> mThread;
};
