#pragma once
// A modal progress dialog that runs a function on a worker thread.
//
//   static void task(QMap<QString, QVariant>& args, ThreadWorker* worker) {
//       ... worker->emitThreadProgress(tr("Step %1").arg(i)); ...
//       args["result"] = ...;
//   }
//   ThreadWorkerDialog dialog(this, tr("Working"));
//   dialog.exec(args, task);   // returns once task has returned; args then holds its writes
//
// The main thread waits in the dialog's local event loop, so the progress texts are shown as
// they come; the user cannot close the dialog while the function runs. The argument map is
// shared by reference: the caller must not touch it until exec() returns.
//
// While the program closes with nobody there (UnattendedClose), the dialog's Cancel (reject, as
// the close sends it) asks the worker to stop: the function reads isInterruptionRequested() at
// its safe points and returns, leaving what it did as whole as it leaves it at its end.

#include "Thread.h"

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <functional>

class QLabel;
class QProgressBar;

// The worker thread of a ThreadWorkerDialog: runs one function with the argument map.
class ThreadWorker : public Thread
{
    Q_OBJECT
public:
    typedef std::function<void(QMap<QString, QVariant>&, ThreadWorker*)> Function;

    ThreadWorker(QMap<QString, QVariant>& args, Function function, QObject* parent = nullptr);

    QMap<QString, QVariant>& arguments() { return mArgs; }

protected:
    void run() override;

private:
    QMap<QString, QVariant>& mArgs;
    Function mFunction;
};

class ThreadWorkerDialog : public QDialog
{
    Q_OBJECT
public:
    ThreadWorkerDialog(QWidget* parent, const QString& title);
    ~ThreadWorkerDialog() override;

    // Runs `function(args, worker)` on a new worker thread and shows its progress until it
    // returns; returns QDialog::Accepted then (QDialog::Rejected when it was not run: a
    // run already in progress, or no function). Plain function pointers convert.
    int exec(QMap<QString, QVariant>& args, const ThreadWorker::Function& function);

    bool isRunning() const { return mRunning; }
    // Progress texts received during the last run, in order (text and detail of each).
    QStringList progressTexts() const { return mProgressTexts; }
    QStringList progressDetails() const { return mProgressDetails; }

public slots:
    // Ignored while the function runs, unless the program closes with nobody there.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onThreadProgress(const QString& text, const QString& detail);
    void onWorkerFinished();

private:
    QLabel* mLabelText;
    QLabel* mLabelDetail;
    QProgressBar* mProgressBar;
    ThreadWorker* mWorker = nullptr;
    bool mRunning = false;
    QStringList mProgressTexts;
    QStringList mProgressDetails;
};
