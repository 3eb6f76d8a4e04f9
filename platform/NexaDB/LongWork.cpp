#include "LongWork.h"

#include "Errorable.h"

#include <QAtomicInt>

namespace {

LongWork::Runner& installedRunner()
{
    static LongWork::Runner runner;
    return runner;
}

std::function<void()>& sequenceEnd()
{
    static std::function<void()> handler;
    return handler;
}

// Sequences being run (each work is one), and works.
QAtomicInt& running()
{
    static QAtomicInt count;
    return count;
}

QAtomicInt& working()
{
    static QAtomicInt count;
    return count;
}

QAtomicInt& stopping()
{
    static QAtomicInt asked;
    return asked;
}

} // namespace

LongWork::Sequence::Sequence()
{
    // A statement cut short by a stop is then no failure to log (the work logs its stop).
    Errorable::setStopAsked(&LongWork::stopRequested);
    // A stop asked of an earlier work does not reach a new one.
    if (running().fetchAndAddOrdered(1) == 0)
        stopping().storeRelease(0);
}

LongWork::Sequence::~Sequence()
{
    if (running().fetchAndAddOrdered(-1) == 1) {
        stopping().storeRelease(0);
        if (sequenceEnd())
            sequenceEnd()();
    }
}

bool LongWork::run(const QString& title, const QString& text, const Work& work)
{
    const Sequence sequence;
    if (stopRequested())
        return false;
    const Runner& runner = installedRunner();
    working().ref();
    const bool done = runner ? runner(title, text, work) : work([](long long, long long) {});
    working().deref();
    return done;
}

bool LongWork::isRunning()
{
    return working().loadAcquire() > 0;
}

void LongWork::requestStop()
{
    if (running().loadAcquire() > 0)
        stopping().storeRelease(1);
}

bool LongWork::stopRequested()
{
    return stopping().loadAcquire() != 0;
}

void LongWork::setRunner(Runner runner)
{
    installedRunner() = std::move(runner);
}

LongWork::Runner LongWork::runner()
{
    return installedRunner();
}

void LongWork::setSequenceEnd(std::function<void()> handler)
{
    sequenceEnd() = std::move(handler);
}
