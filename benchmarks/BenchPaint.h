#pragma once
// Waiting for a widget's paint as the merchant sees it: its paint events counted by a filter
// installed on it, events processed until one more has come.
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <chrono>

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A window that notes when it last brought what it shows up to date: its widgets painted into
// its backing store and flushed, the moment the merchant sees a change.
class ShownWindow : public QWidget
{
public:
    std::chrono::steady_clock::time_point shownAt;
    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::UpdateRequest)
            shownAt = std::chrono::steady_clock::now();
        return handled;
    }
};

// Processes events until the counted widget has painted again (at most 100 rounds); how many
// paints came.
inline int waitForPaint(PaintCounter& counter)
{
    const int before = counter.paints;
    for (int i = 0; i < 100 && counter.paints == before; ++i)
        QApplication::processEvents();
    return counter.paints - before;
}

// Processes events until `done` holds (at most a minute: a million rows are counted on a
// reading thread meanwhile); whether it holds.
template <typename Done>
bool processEventsUntil(Done done)
{
    const QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}
