/*
 * Lets work poll the interruption request of a thread it does not own.
 */
#include "Threadable.h"

#include <QThread>

Threadable::Threadable(QObject* parent) : QObject(parent)
{
}

Threadable::~Threadable() = default;

void Threadable::setThreadForInterrupt(QThread* thread)
{
    mThread = thread;
}

QThread* Threadable::threadForInterrupt() const
{
    return mThread.data();
}

bool Threadable::isInterruptionRequested() const
{
    // The QPointer becomes null when the thread object is deleted, giving false.
    const QThread* thread = mThread.data();
    return thread && thread->isInterruptionRequested();
}
