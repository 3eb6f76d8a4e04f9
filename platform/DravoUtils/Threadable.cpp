#include "Threadable.h"

#include "Thread.h"

Threadable::Threadable(QObject* parent) : QObject(parent)
{
}

Threadable::~Threadable() = default;

void Threadable::setThreadForInterrupt(Thread* thread)
{
    mThread = thread;
}

Thread* Threadable::threadForInterrupt() const
{
    return mThread.data();
}

bool Threadable::isInterruptionRequested() const
{
    const Thread* thread = mThread.data();
    return thread && thread->isInterruptionRequested();
}
