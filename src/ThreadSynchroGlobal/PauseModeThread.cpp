/*
 * Carries out one exchange about the shop's pause state in a worker thread. requestState() and
 * setState() store the wish in plain members and then start the thread; run() reads them without a
 * lock, so they must be set before start().
 */
#include "PauseModeThread.h"

#include "ApiUpdater.h"
#include "LogUtils.h"

PauseModeThread::PauseModeThread(const WebServiceSettings& settings)
    : Thread(nullptr), mUpdater(new ApiUpdater(settings, this))
{
    enableThreadDeleteOnFinished(true);
    mUpdater->setThreadForInterrupt(this);
}

void PauseModeThread::requestState()
{
    mChange = false;
    start(QThread::InheritPriority);
}

void PauseModeThread::setState(bool paused)
{
    mChange = true;
    mPaused = paused;
    start(QThread::InheritPriority);
}

void PauseModeThread::run()
{
    if (mChange) {
        const bool changed = mPaused ? mUpdater->pauseServer() : mUpdater->unpauseServer();
        if (!changed)
            LOG_STREAM(2) << "shop " << (mPaused ? "pause" : "unpause") << " refused: " << mUpdater->errorMessages();
    }
    // A refused change is only logged: the read below still decides which signal goes out.
    bool paused = false;
    if (!mUpdater->chekingServerIsPaused(paused)) {
        LOG_STREAM(2) << "shop pause state unknown: " << mUpdater->errorMessages();
        emit pauseModeUnknown();
        return;
    }
    emit pauseModeState(paused);
}
