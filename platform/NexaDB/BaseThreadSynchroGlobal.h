#pragma once
// Base of a project's global synchronisation thread: the project holds it, fills its flag word
// and context, lets it prepare on the GUI thread (prepareRun) and starts it (Project::syncServer),
// and waits for it before closing the database. A subclass runs the synchronisation steps in
// runTask(); run() wraps it:
//
//   syncStarted() (only for a run that synchronises: bit 1, 2 or 64), runTask(), the thread's
//   own database connection closed, then for such a run the framework's events
//   (GlobalNexaDBEventDispatcher): serverCodeSended() with the run's server code (the code the
//   server refused a step with, or the one a step noted; 0 after a success, told only when the
//   run before had told another code), and for a failed run serverErrorSended() with its
//   errors; last syncFinished() (same condition).
//
// The run works on an explicit context taken on the GUI thread before start (setContext): the
// local database (on the thread's own connection, opened on first use and closed at the end of
// the run), the web service settings and the exchange options; never on the GUI's singletons.
//
// Flag word (setSyncFlags, read by runTask, never written by it):
//   1  data: receive and send the data, then the program's own data steps
//   2  files: download and upload the files to transfer
//   4  computeDatasToSend() before anything else
//   8  then computeDatasToReceive()
//   16 or 32  then computeFilesToSendAndReceive()
//   64 server files: the program's generated server files that changed, prepared by
//      prepareRun() (Project::syncServer sets it with FLAGS_FULL_SYNC)
//
// Counts: countElementsToSend() is the number of pending change-log entries, counted on the
// thread's connection; countElementsToReceive() the number of rows (removals included) the
// server changed since the version the project holds, asked of the server ("SyncData"/"count",
// one signed call). Both are kept between runs and may be read from any thread.
// computeDatasToSynchronize() recounts both on the thread without synchronising; the thread
// emits datasToSynchronizeChanged() when a run ends with counts other than those it started with.
//
// Result: what the last run did not do (runFailedSteps) and its result, readable once
// syncFinished() arrived; a step that fails without stopping the run (the stock push, a file
// transfer) is listed there, so the run can end "done, except ...".
#include "ServerErrorCode.h"
#include "SqlSynchronizer.h"
#include "Thread.h"
#include "WebServiceSettings.h"

#include <QAtomicInt>
#include <QMutex>
#include <QStringList>

class LocalSqlDatabase;
class GlobalSyncSettings;
class Project;

class BaseThreadSynchroGlobal : public Thread
{
    Q_OBJECT
public:
    enum SyncFlag {
        SYNC_DATAS = 1,
        SYNC_FILES = 2,
        COMPUTE_DATAS_TO_SEND = 4,
        COMPUTE_DATAS_TO_RECEIVE = 8,
        COMPUTE_FILES_TO_SEND = 16,
        COMPUTE_FILES_TO_RECEIVE = 32,
        SYNC_SERVER_FILES = 64
    };
    // A full synchronisation, counts recomputed first.
    static const int FLAGS_FULL_SYNC = SYNC_DATAS | SYNC_FILES | COMPUTE_DATAS_TO_SEND | COMPUTE_DATAS_TO_RECEIVE;
    // The counts only.
    static const int FLAGS_COUNT_ONLY = COMPUTE_DATAS_TO_SEND | COMPUTE_DATAS_TO_RECEIVE;

    explicit BaseThreadSynchroGlobal(QObject* parent = nullptr);
    ~BaseThreadSynchroGlobal() override;

    // Set before start(), never while the thread runs.
    void setSyncFlags(int flags) { mFlags = flags; mCountingOnly = false; }
    int syncFlags() const { return mFlags; }
    void setContext(const LocalSqlDatabase* database, const WebServiceSettings& settings,
                    const SyncOptions& options = SyncOptions());
    const LocalSqlDatabase* localDatabase() const { return mDatabase; }
    GlobalSyncSettings globalSyncSettings() const;
    WebServiceSettings webServiceSettings() const { return mSettings; }
    SyncOptions syncOptions() const { return mOptions; }

    // On the GUI thread, after the flag word and the context are set and before start(): what the
    // run needs from there (the subclass's; the default does nothing). A failure is kept by the
    // subclass and ends the run.
    virtual void prepareRun(const Project* project);

    int countElementsToSend() const { return mToSend.loadAcquire(); }
    int countElementsToReceive() const { return mToReceive.loadAcquire(); }

    // Recounts on the thread (flag word FLAGS_COUNT_ONLY) when the context is set and the thread
    // is idle; false otherwise.
    bool computeDatasToSynchronize();
    // True while a run started by computeDatasToSynchronize() counts: no operation of the user
    // waits for it, and a synchronisation may interrupt it.
    bool isCountingOnly() const { return isRunning() && mCountingOnly; }

    // The last run: its result and the steps that failed (translated names, with their error),
    // readable once syncFinished() arrived.
    bool lastRunSucceeded() const;
    // Whether the last run ended because it was asked to stop (the merchant's Abort).
    bool lastRunInterrupted() const;
    QStringList runFailedSteps() const;
    // The server code of the last run (ServerErrorCode::NO_ERROR when none was noted).
    ServerErrorCode::ErrorCode lastRunServerCode() const;

signals:
    void syncStarted();
    void syncFinished();
    void datasToSynchronizeChanged();

protected:
    void run() override;
    // The synchronisation itself, on the thread. The default does nothing.
    virtual bool runTask();

    // Counting, on the thread; false (error set) when the count can't be made.
    bool computeDatasToSend();
    bool computeDatasToReceive();
    // Files are compared by the file step itself (TransfertFileInfos): nothing to count ahead.
    bool computeFilesToSendAndReceive();
    // Both data counts, after a synchronisation; a count that fails keeps its former value.
    void computeAllSendAndReceive();

    // Records a step that failed while the run went on (shown with the run's result).
    void addFailedStep(const QString& step, const QString& error);
    // The server code that the run ends with; the first one noted stays.
    void noteServerCode(ServerErrorCode::ErrorCode code);

private:
    int mFlags = 0;
    bool mCountingOnly = false;
    const LocalSqlDatabase* mDatabase = nullptr;
    WebServiceSettings mSettings;
    SyncOptions mOptions;
    QAtomicInt mToSend;
    QAtomicInt mToReceive;
    mutable QMutex mResultLock;
    bool mSucceeded = true;
    bool mInterrupted = false;
    QStringList mFailedSteps;
    ServerErrorCode::ErrorCode mServerCode = ServerErrorCode::NO_ERROR;
    ServerErrorCode::ErrorCode mToldServerCode = ServerErrorCode::NO_ERROR; // thread only
};
