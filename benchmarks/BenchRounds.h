#pragma once
// What the benchmarks that compare themselves with a baseline share: the machine's load
// average, printed beside the figures, and the median of several rounds.
#include <QFile>
#include <QString>
#include <QVector>

#include <algorithm>

// The 1, 5 and 15 minute load averages of /proc/loadavg ("?" when unreadable).
inline QString benchLoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

inline double benchMedian(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// A target against a baseline: `measured` (the ratio of `ours` to `baseline`, or the median of
// the rounds' own ratios) within `ratio`. Below RATIO_ONLY_FROM rows the baseline takes a few
// milliseconds and the run's noise decides the ratio: the target is then also met with `ours`
// within RATIO_ALLOWANCE_MS more than `baseline`. At a million rows the time is a person's and
// the ratio alone holds. Says how it is met: "met (ratio)", "met (+... ms)" or "MISSED";
// `target` gets the target in words ("<= 1.6x" or "<= 1.6x or <= +1 ms").
const int RATIO_ONLY_FROM = 1000000;
const double RATIO_ALLOWANCE_MS = 1;
inline QString ratioVerdict(double ours, double baseline, double measured, double ratio, int rows,
                            QString* target = nullptr)
{
    const bool allowed = rows < RATIO_ONLY_FROM;
    if (target)
        *target = allowed ? QStringLiteral("<= %1x or <= +%2 ms").arg(ratio).arg(RATIO_ALLOWANCE_MS)
                          : QStringLiteral("<= %1x").arg(ratio);
    if (ours < 0 || baseline <= 0)
        return QStringLiteral("MISSED");
    if (measured > 0 && measured <= ratio)
        return QStringLiteral("met (ratio %1x)").arg(measured, 0, 'f', 2);
    if (allowed && ours <= baseline + RATIO_ALLOWANCE_MS)
        return QStringLiteral("met (+%1 ms)").arg(ours - baseline, 0, 'f', 2);
    return QStringLiteral("MISSED");
}
