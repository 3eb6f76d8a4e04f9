#include "WebServerOperationMsecSleeper.h"

#include "LogUtils.h"

#include <QThread>

WebServerOperationMsecSleeper::WebServerOperationMsecSleeper(int intervalMsec, const QString& name)
    : mIntervalMsec(qMax(0, intervalMsec))
    , mName(name)
{
    mClock.start();
}

void WebServerOperationMsecSleeper::ensureDelay()
{
    // The monotonic clock: a change of the wall clock neither skips nor stretches the wait.
    const qint64 left = mIntervalMsec - mClock.elapsed();
    if (left > 0) {
        LOG_STREAM(3) << "wait " << left << " ms before the next server call " << mName;
        QThread::msleep(static_cast<unsigned long>(left));
    }
    mClock.start();
}
