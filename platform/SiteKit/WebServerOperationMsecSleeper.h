#pragma once
// Keeps calls to the web server at least a given interval apart. The clock starts when the
// sleeper is made; ensureDelay() waits out what is left of the interval since the clock last
// started (nothing when it has already passed) and starts it again. Meant for worker threads:
// it blocks its caller.
//
//   WebServerOperationMsecSleeper sleeper(ServerAdjustOptions::MSEC_TIME_BETWEEN_HTTP_CALL, QString());
//   callServer();
//   sleeper.ensureDelay();
//   callServerAgain();

#include <QElapsedTimer>
#include <QString>

class WebServerOperationMsecSleeper
{
public:
    // `name` only tags the log line of a wait (may be empty).
    WebServerOperationMsecSleeper(int intervalMsec, const QString& name);

    void ensureDelay();
    // Starts the clock again without waiting.
    void restart() { mClock.start(); }

    int intervalMsec() const { return mIntervalMsec; }

private:
    int mIntervalMsec;
    QString mName;
    QElapsedTimer mClock;
};
