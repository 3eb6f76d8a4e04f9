#include "ThreadSynchroGlobal.h"

ThreadSynchroGlobal::ThreadSynchroGlobal(QObject* parent)
    : BaseThreadSynchroGlobal(parent)
{
}

ThreadSynchroGlobal::~ThreadSynchroGlobal()
{
    requestInterruption();
    wait();
}

void ThreadSynchroGlobal::run()
{
    emit syncStarted();
    emit syncFinished();
}
