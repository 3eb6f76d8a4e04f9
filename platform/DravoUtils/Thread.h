#pragma once
// A QThread that carries an error (Errorable), reports progress texts and can delete itself
// when it ends. A Thread still running when destroyed is asked to stop and waited for.
//
//   class Worker : public Thread {
//       void run() override {
//           for (...) { if (isInterruptionRequested()) return; emitThreadProgress(tr("Step %1").arg(i)); }
//       }
//   };

#include "Errorable.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class Threadable;

class Thread : public QThread, public Errorable
{
    Q_OBJECT

public:
    explicit Thread(QObject* parent = nullptr);
    ~Thread() override;

    // When enabled, the object deletes itself (deleteLater, in its own thread of affinity)
    // once the thread has finished.
    void enableThreadDeleteOnFinished(bool enable);
    bool isThreadDeleteOnFinishedEnabled() const { return mDeleteOnFinished; }

    // Makes `child` stop when this thread is asked to (Threadable::setThreadForInterrupt).
    void addThreadableChild(Threadable* child);

    // The worker blocks in mainWaitForCondition() until the GUI thread calls mainWake() or asks
    // for an interruption; a wake given before the wait is not lost (the wait returns at once).
    void mainWaitForCondition();
    void mainWake();

    // Emits threadProgress(text, detail); callable from any thread.
    void emitThreadProgress(const QString& text, const QString& detail = QString());

signals:
    void threadProgress(const QString& text, const QString& detail);

public slots:
    // Asks the running code to stop (QThread::isInterruptionRequested becomes true).
    virtual void requestInterruption();

protected slots:
    virtual void onFinished();

private:
    bool mDeleteOnFinished = false;
    QMutex mWaitMutex;
    QWaitCondition mWaitCondition;
    bool mWoken = false;
};
