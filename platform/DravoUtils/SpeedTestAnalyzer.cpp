/*
 * Runs one stopwatch and stores for each marked step the time since the previous mark.
 */
#include "SpeedTestAnalyzer.h"

#include "LogUtils.h"

#include <QStringList>

SpeedTestAnalyzer::SpeedTestAnalyzer(const QString& name)
    : mName(name)
{
    mTimer.start();
}

void SpeedTestAnalyzer::mark(const QString& step)
{
    const qint64 now = mTimer.elapsed();
    mMarks.append(qMakePair(step, now - mLastMark));
    // Marks at 30 and 50 ms are stored as steps of 30 and 20.
    mLastMark = now;
    if (mEnabled)
        LOG_STREAM(3) << mName << ": " << step << " " << mMarks.last().second << " ms";
}

QString SpeedTestAnalyzer::text() const
{
    QStringList steps;
    for (const auto& step : mMarks)
        steps << QStringLiteral("%1 %2 ms").arg(step.first).arg(step.second);
    // The total runs up to this call, so it can exceed the sum of the steps.
    QString text = QStringLiteral("%1: %2 ms").arg(mName).arg(elapsed());
    if (!steps.isEmpty())
        text += QStringLiteral(" (") + steps.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}
