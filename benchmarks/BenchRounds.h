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
