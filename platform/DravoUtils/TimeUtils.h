#pragma once
// Durations as the merchant reads them.

#include <QCoreApplication>
#include <QString>

class TimeUtils
{
    Q_DECLARE_TR_FUNCTIONS(TimeUtils)
public:
    // A duration in milliseconds as days, hours, minutes and seconds ("2 d 03 h 04 min 05 s"),
    // "-" before a negative one; the part of a second is dropped. `precision` is accepted for
    // call compatibility: every unit is written.
    static QString msecToString(qint64 msec, int precision = 4);
};
