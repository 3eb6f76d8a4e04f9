#pragma once
// The long work's box as the program shows it (LongWorkProgress), and a work held at a point of
// its progress until the test lets it go, so that the box can be looked at and its Stop clicked
// while the work is where the test wants it.
#include "ConditionWait.h"
#include "LongWork.h"
#include "LongWorkProgress.h"

#include <QApplication>
#include <QSemaphore>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>

// The long work's box on screen, if any.
inline QWidget* shownLongWorkBox()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String("longWorkBox") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// While it lives, every long work is shown as the program shows it and held (on its worker
// thread) at the first progress it tells for which `holdAt(done, total)` is true, until release()
// (or CONDITION_WAIT_MS).
class HeldLongWork
{
public:
    explicit HeldLongWork(std::function<bool(long long done, long long total)> holdAt)
        : mBefore(LongWork::runner())
    {
        LongWorkProgress::install();
        const LongWork::Runner shown = LongWork::runner();
        LongWork::setRunner([this, shown, holdAt](const QString& title, const QString& text, const LongWork::Work& work) {
            return shown(title, text, [this, holdAt, &work](const LongWork::Progress& progress) {
                bool heldOnce = false;
                return work([&](long long done, long long total) {
                    progress(done, total);
                    if (!heldOnce && holdAt(done, total)) {
                        heldOnce = true;
                        mHeld = true;
                        mRelease.tryAcquire(1, CONDITION_WAIT_MS);
                        mHeld = false;
                    }
                });
            });
        });
    }
    ~HeldLongWork() { LongWork::setRunner(mBefore); }
    HeldLongWork(const HeldLongWork&) = delete;
    HeldLongWork& operator=(const HeldLongWork&) = delete;

    bool isHeld() const { return mHeld; }
    void release() { mRelease.release(); }
    // Calls `action` once, on the GUI thread, when the work is held and its box shows: from the
    // event loop the box runs while the caller waits for the work.
    void whenHeldAndShown(std::function<void(QWidget* box)> action)
    {
        QObject::disconnect(&mPoll, nullptr, nullptr, nullptr);
        QObject::connect(&mPoll, &QTimer::timeout, [this, action] {
            QWidget* box = shownLongWorkBox();
            if (!mHeld || !box)
                return;
            mPoll.stop();
            action(box);
        });
        mPoll.start(10);
    }

private:
    QTimer mPoll;
    const LongWork::Runner mBefore;
    std::atomic<bool> mHeld{false};
    QSemaphore mRelease;
};
