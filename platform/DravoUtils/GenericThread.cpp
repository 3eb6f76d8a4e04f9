#include "GenericThread.h"

#include "Threadable.h"

GenericThread::GenericThread(QObject* parent) : Thread(parent)
{
}

GenericThread::~GenericThread()
{
    // A running thread is stopped by ~Thread; the base destructor runs after this one, so wait here
    // before the child goes.
    if (isRunning()) {
        requestInterruption();
        wait();
    }
    delete mChild.data();
}

void GenericThread::setThreadableChild(Threadable* child)
{
    delete mChild.data();
    mChild = child;
    if (!child)
        return;
    child->setParent(nullptr);
    child->setThreadForInterrupt(this);
    child->moveToThread(this);
}

void GenericThread::run()
{
    const QVariant result = mTask ? mTask() : QVariant();
    // The child lives in this thread: it goes here, before anyone learns the result.
    delete mChild.data();
    mChild.clear();
    emit genericFinished(result);
}
