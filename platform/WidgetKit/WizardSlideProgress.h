#pragma once
// A slide that follows work in progress: its title, an overall bar, a bar for the current
// step and the step's text. Values are fractions from 0 to 1. Next and Back stay disabled; the
// code driving the work moves the wizard on.

#include "WizardSlide.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class Thread;

class WizardSlideProgress : public WizardSlide
{
    Q_OBJECT
public:
    WizardSlideProgress(QWidget* parent, const QString& title);

    qreal progress() const;
    qreal subProgress() const;
    QString subProgressText() const;

    // Follows the thread's progress (queued, as it runs on its own thread): threadProgress
    // texts, and the signals progress(qreal), progress(QString), subProgress(qreal) and
    // subProgress(QString) where the thread's class has them. A thread connected before is
    // let go.
    void connectProgressThread(Thread* thread);

    bool readyToGoNext() override { return false; }
    bool canGoBack() const override { return false; }

public slots:
    void setProgress(qreal value);
    void setSubProgress(qreal value);
    void setSubProgress(const QString& text);

private slots:
    void onThreadProgress(const QString& text, const QString& detail);

private:
    QLabel* mTitle;
    QProgressBar* mProgress;
    QProgressBar* mSubProgress;
    QLabel* mSubText;
    QPointer<Thread> mThread;
};
