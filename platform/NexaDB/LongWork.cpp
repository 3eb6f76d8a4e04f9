#include "LongWork.h"

namespace {

LongWork::Runner& installedRunner()
{
    static LongWork::Runner runner;
    return runner;
}

} // namespace

bool LongWork::run(const QString& title, const QString& text, const Work& work)
{
    const Runner& runner = installedRunner();
    if (runner)
        return runner(title, text, work);
    return work([](long long, long long) {});
}

void LongWork::setRunner(Runner runner)
{
    installedRunner() = std::move(runner);
}

LongWork::Runner LongWork::runner()
{
    return installedRunner();
}
