#pragma once
// Timing diagnostics of a long piece of work: a named stopwatch started when made, with marks
// that note how long each named step took since the one before. The caller decides when the
// summary is worth a log line:
//
//   SpeedTestAnalyzer speed(QStringLiteral("speed_analyzer ") + table);
//   speed.setEnabled(false);
//   ... speed.mark(QStringLiteral("sendRequest")); ...
//   if (speed.elapsed() > 20)
//       LOG_STREAM(1) << speed.text();
//
// Time is always measured, in milliseconds. An enabled analyzer also logs each mark as it is
// made (level 3), for following a slow run step by step; a switched-off one stays quiet.

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>

class SpeedTestAnalyzer
{
public:
    explicit SpeedTestAnalyzer(const QString& name);

    QString name() const { return mName; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }

    // Notes that `step` ended now.
    void mark(const QString& step);
    // The steps marked so far with their durations in milliseconds, in order.
    QList<QPair<QString, qint64>> marks() const { return mMarks; }
    // Milliseconds since the analyzer was made.
    qint64 elapsed() const { return mTimer.elapsed(); }
    // "<name>: <total> ms (<step> <ms> ms, ...)".
    QString text() const;

private:
    QString mName;
    bool mEnabled = true;
    QElapsedTimer mTimer;
    qint64 mLastMark = 0;
    QList<QPair<QString, qint64>> mMarks;
};
