#pragma once
// The longest stall of the GUI thread's event loop while it is watched, in wall time: a timer on
// that thread beats every few milliseconds, and a thread of its own looks at the time since the
// last beat. A GUI thread busy, or blocked on anything (a lock, a wait for another thread, a
// nested wait that turns no event), is seen stalled as long as no beat comes, even while it
// stays blocked. For tests and benchmarks alike.
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The longest stall a test allows the GUI thread during an action. The merchant's figure (200 ms)
// is the benchmarks', which print it with the machine's load; beside other work on a loaded
// machine a test sees scheduling gaps of a few hundred milliseconds, while the faults it guards
// against held the window for seconds (a selection restored in 2.2 s, a search frozen for a minute).
constexpr double GUI_FREEZE_MS = 1500;

class GuiStall : public QObject
{
public:
    // Made on the GUI thread, which it then watches.
    explicit GuiStall(int tickMs = 5) : mTickMs(tickMs)
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(tickMs);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this]() { beat(); });
    }
    ~GuiStall() override { stop(); }

    // Forgets the gaps seen so far and watches from now on.
    void start()
    {
        stop();
        mLastBeatNs = now();
        mLongestNs = 0;
        mWatching = true;
        mTimer.start();
        mWatcher = std::thread([this]() { watch(); });
    }
    // The gap up to now counts too.
    void stop()
    {
        if (!mWatcher.joinable())
            return;
        mTimer.stop();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWatching = false;
        }
        mWake.notify_all();
        mWatcher.join();
        record(now() - mLastBeatNs.load());
    }
    // The longest gap between two beats so far (the current one included while watched).
    double longestMs() const
    {
        long long longest = mLongestNs.load();
        if (mWatcher.joinable())
            longest = std::max(longest, now() - mLastBeatNs.load());
        return longest / 1e6;
    }

private:
    static long long now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void beat()
    {
        const long long at = now();
        record(at - mLastBeatNs.exchange(at));
    }
    void record(long long gapNs)
    {
        long long longest = mLongestNs.load();
        while (gapNs > longest && !mLongestNs.compare_exchange_weak(longest, gapNs)) {
        }
    }
    // Looks at the beats from outside the GUI thread: a gap still open counts as it grows.
    void watch()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (mWatching) {
            mWake.wait_for(lock, std::chrono::milliseconds(mTickMs));
            record(now() - mLastBeatNs.load());
        }
    }

    const int mTickMs;
    QTimer mTimer;
    std::atomic<long long> mLastBeatNs {0};
    std::atomic<long long> mLongestNs {0};
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mWatching = false;
    std::thread mWatcher;
};
