#include "LongWork.h"

#include <QAtomicInt>

namespace {

LongWork::Runner& installedRunner()
{
    static LongWork::Runner runner;
    return runner;
}

QAtomicInt& running()
{
    static QAtomicInt count;
    return count;
}

} // namespace

bool LongWork::run(const QString& title, const QString& text, const Work& work)
{
    running().ref();
    const Runner& runner = installedRunner();
    const bool done = runner ? runner(title, text, work) : work([](long long, long long) {});
    running().deref();
    return done;
}

bool LongWork::isRunning()
{
    return running().loadAcquire() > 0;
}

void LongWork::setRunner(Runner runner)
{
    installedRunner() = std::move(runner);
}

LongWork::Runner LongWork::runner()
{
    return installedRunner();
}
