/*
 * Splits a duration into days, hours, minutes and seconds by repeated division and remainder,
 * working on the absolute value and putting the sign back at the end.
 */
#include "TimeUtils.h"

QString TimeUtils::msecToString(qint64 msec, int)
{
    const bool negative = msec < 0;
    // For example, -93784500 ms gives 93784 whole seconds and the text "-1 d 02 h 03 min 04 s".
    qint64 seconds = (negative ? -msec : msec) / 1000;
    const qint64 days = seconds / 86400;
    seconds %= 86400;
    const qint64 hours = seconds / 3600;
    seconds %= 3600;
    const qint64 minutes = seconds / 60;
    seconds %= 60;
    const QString text = tr("%1 d %2 h %3 min %4 s")
                             .arg(days)
                             .arg(hours, 2, 10, QLatin1Char('0'))
                             .arg(minutes, 2, 10, QLatin1Char('0'))
                             .arg(seconds, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("-") + text : text;
}
