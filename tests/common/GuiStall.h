#pragma once
// The longest stall of the GUI thread's event loop while it is watched: a timer on that thread
// ticks every few milliseconds and records the longest gap between two ticks, in wall time and
// in the thread's CPU time (the program's own time on a loaded machine). For tests and
// benchmarks alike.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <ctime>

class GuiStall : public QObject
{
public:
    explicit GuiStall(int tickMs = 5)
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(tickMs);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this]() { tick(); });
    }

    // Forgets the gaps seen so far and watches from now on.
    void start()
    {
        mLongestWallMs = 0;
        mLongestCpuMs = 0;
        mWall.start();
        mLastCpuMs = cpuMs();
        mTimer.start();
    }
    // The gap up to now counts too.
    void stop()
    {
        tick();
        mTimer.stop();
    }
    double longestWallMs() const { return mLongestWallMs; }
    double longestCpuMs() const { return mLongestCpuMs; }

    static double cpuMs()
    {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

private:
    void tick()
    {
        const double wall = mWall.nsecsElapsed() / 1e6;
        const double cpu = cpuMs();
        mWall.restart();
        mLongestWallMs = qMax(mLongestWallMs, wall);
        mLongestCpuMs = qMax(mLongestCpuMs, cpu - mLastCpuMs);
        mLastCpuMs = cpu;
    }

    QTimer mTimer;
    QElapsedTimer mWall;
    double mLastCpuMs = 0;
    double mLongestWallMs = 0;
    double mLongestCpuMs = 0;
};
