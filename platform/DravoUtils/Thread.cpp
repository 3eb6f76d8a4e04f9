/*
 * Extends QThread with a wait that a wake or an interruption ends, mWaitMutex guarding mWoken, and
 * with optional self-deletion on finish.
 */
#include "Thread.h"

#include "LogUtils.h"
#include "Threadable.h"

Thread::Thread(QObject* parent) : QThread(parent)
{
    connect(this, &QThread::finished, this, &Thread::onFinished);
}

Thread::~Thread()
{
    if (isRunning()) {
        LOG_STREAM(4) << "thread destroyed while running; waiting for it to stop";
        QThread::requestInterruption();
        quit();
        wait();
    }
}

void Thread::enableThreadDeleteOnFinished(bool enable)
{
    mDeleteOnFinished = enable;
}

void Thread::addThreadableChild(Threadable* child)
{
    if (child)
        child->setThreadForInterrupt(this);
}

void Thread::emitThreadProgress(const QString& text, const QString& detail)
{
    emit threadProgress(text, detail);
}

void Thread::requestInterruption()
{
    QThread::requestInterruption();
    // Waking under the mutex, after the request is set, keeps a waiter from missing it between its
    // check and its sleep.
    QMutexLocker locker(&mWaitMutex);
    mWaitCondition.wakeAll();
}

void Thread::mainWaitForCondition()
{
    QMutexLocker locker(&mWaitMutex);
    // The loop absorbs spurious wake-ups.
    while (!mWoken && !isInterruptionRequested())
        mWaitCondition.wait(&mWaitMutex);
    // Uses up the wake, so the next wait blocks again; several wakes count as one.
    mWoken = false;
}

void Thread::mainWake()
{
    QMutexLocker locker(&mWaitMutex);
    mWoken = true;
    mWaitCondition.wakeAll();
}

void Thread::onFinished()
{
    if (mDeleteOnFinished)
        deleteLater();
}
