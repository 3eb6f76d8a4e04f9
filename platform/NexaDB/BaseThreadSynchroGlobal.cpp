/*
 * Runs a project's synchronisation, or just its element counts, on a worker thread and reports the
 * outcome. The context and flags are set while the thread is idle; run() then clears the former
 * result, calls the subclass's runTask(), releases the thread's database connection, stores the
 * result and sends the closing signals. The result fields are shared with other threads under
 * mResultLock and the two counts are atomic integers, so both can be read from outside during a
 * run. Flags and context have no lock, which is why they must not change after start().
 */
#include "BaseThreadSynchroGlobal.h"

#include "ChangeLogWriter.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GlobalSyncSettings.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "SqlSession.h"
#include "SqliteQueryMultiThread.h"
#include "SynchroDataInfos.h"

#include <QMutexLocker>

#include <climits>

BaseThreadSynchroGlobal::BaseThreadSynchroGlobal(QObject* parent) : Thread(parent)
{
}

BaseThreadSynchroGlobal::~BaseThreadSynchroGlobal()
{
    if (isRunning()) {
        requestInterruption();
        wait();
    }
}

void BaseThreadSynchroGlobal::setContext(const LocalSqlDatabase* database, const WebServiceSettings& settings,
                                         const SyncOptions& options)
{
    if (database != mDatabase) {
        // Counts of another project mean nothing for this one.
        mToSend.storeRelease(0);
        mToReceive.storeRelease(0);
    }
    mDatabase = database;
    mSettings = settings;
    mOptions = options;
}

GlobalSyncSettings BaseThreadSynchroGlobal::globalSyncSettings() const
{
    return GlobalSyncSettings(mSettings);
}

bool BaseThreadSynchroGlobal::computeDatasToSynchronize()
{
    if (!mDatabase || mSettings.isEmpty() || isRunning())
        return false;
    // setSyncFlags() clears mCountingOnly, so the mark is set after it; the other way round,
    // isCountingOnly() would stay false for this run.
    setSyncFlags(FLAGS_COUNT_ONLY);
    mCountingOnly = true;
    start();
    return true;
}

bool BaseThreadSynchroGlobal::lastRunSucceeded() const
{
    QMutexLocker locker(&mResultLock);
    return mSucceeded;
}

bool BaseThreadSynchroGlobal::lastRunInterrupted() const
{
    QMutexLocker locker(&mResultLock);
    return mInterrupted;
}

QStringList BaseThreadSynchroGlobal::runFailedSteps() const
{
    QMutexLocker locker(&mResultLock);
    return mFailedSteps;
}

ServerErrorCode::ErrorCode BaseThreadSynchroGlobal::lastRunServerCode() const
{
    QMutexLocker locker(&mResultLock);
    return mServerCode;
}

void BaseThreadSynchroGlobal::noteServerCode(ServerErrorCode::ErrorCode code)
{
    QMutexLocker locker(&mResultLock);
    if (mServerCode == ServerErrorCode::NO_ERROR)
        mServerCode = code;
}

void BaseThreadSynchroGlobal::prepareRun(const Project*)
{
}

void BaseThreadSynchroGlobal::addFailedStep(const QString& step, const QString& error)
{
    // Without an error text the step's name stands alone; otherwise the entry reads "step: error".
    QMutexLocker locker(&mResultLock);
    mFailedSteps << (error.isEmpty() ? step : step + QStringLiteral(": ") + error);
}

void BaseThreadSynchroGlobal::run()
{
    // A run that only counts leaves this false and emits neither the start and finish signals nor
    // the server events.
    const bool synchronising = mFlags & (SYNC_DATAS | SYNC_FILES | SYNC_SERVER_FILES);
    {
        // Reset before syncStarted(), so that a listener to that signal doesn't read the previous
        // run's failures.
        QMutexLocker locker(&mResultLock);
        mSucceeded = true;
        mInterrupted = false;
        mFailedSteps.clear();
        mServerCode = ServerErrorCode::NO_ERROR;
    }
    clearError();
    if (synchronising)
        emit syncStarted();
    bool succeeded = false;
    if (!mDatabase) {
        setError(tr("No project is open: nothing to synchronise."));
    } else {
        succeeded = runTask();
        // The run's own connection: its statements finalized, then closed.
        SqlSession::clearCurrentThread();
        // Must follow the clearing above: statements still open on a connection keep SQLite from
        // closing it fully.
        SqliteQueryMultiThread::closeThreadConnexion(mDatabase);
    }
    {
        QMutexLocker locker(&mResultLock);
        mSucceeded = succeeded;
        // A stop request that arrives once the work has succeeded doesn't count: the run is
        // reported as done, not interrupted.
        mInterrupted = !succeeded && isInterruptionRequested();
    }
    if (succeeded)
        LOG_STREAM(1) << "synchronisation flags " << mFlags << " done";
    else if (isInterruptionRequested())
        LOG_STREAM(1) << "synchronisation flags " << mFlags
                      << " stopped before its end: the parts exchanged are kept, the next synchronisation goes on from there";
    else
        LOG_STREAM(2) << "synchronisation flags " << mFlags << " failed";
    if (synchronising) {
        // Heard on the GUI thread before syncFinished(), in this order.
        GlobalNexaDBEventDispatcher* events = GlobalNexaDBEventDispatcher::instance();
        // A success is told once after a refusal: the dashboard's banner keeps what the run
        // told it meanwhile (a file changed on the host) until the server's state changes.
        // A run the merchant stopped has no answer of the server's to tell: the state told stays.
        const ServerErrorCode::ErrorCode code = lastRunServerCode();
        if (!lastRunInterrupted()) {
            // Over four runs ending with no error, a refusal, no error and no error, the second
            // and third emit a code and the others stay silent.
            if (code != ServerErrorCode::NO_ERROR || mToldServerCode != ServerErrorCode::NO_ERROR)
                emit events->serverCodeSended(code);
            mToldServerCode = code;
        }
        if (!succeeded && hasError())
            emit events->serverErrorSended(errors());
        emit syncFinished();
    }
}

bool BaseThreadSynchroGlobal::runTask()
{
    return true;
}

bool BaseThreadSynchroGlobal::computeDatasToSend()
{
    long long count = 0;
    if (!ChangeLogWriter::countPending(mDatabase, count, this))
        return false;
    // A count above INT_MAX is held at INT_MAX, as narrowing it to int could otherwise give a
    // negative number. A failed count has returned earlier and leaves the former value.
    mToSend.storeRelease(int(qMin<long long>(count, INT_MAX)));
    return true;
}

bool BaseThreadSynchroGlobal::computeDatasToReceive()
{
    SqlSynchronizer synchronizer(mDatabase, SqlSynchronizer::CONTEXT_WORKER_THREAD, mSettings, mOptions, QString());
    addThreadableChild(&synchronizer);
    ERRORABLE_ADD_CHILD(this, &synchronizer);
    long long count = 0;
    SynchroDataInfos infos;
    if (!synchronizer.countDatasToReceive(count, &infos)) {
        noteServerCode(infos.serverErrorCode());
        return false;
    }
    mToReceive.storeRelease(int(qMin<long long>(count, INT_MAX)));
    return true;
}

bool BaseThreadSynchroGlobal::computeFilesToSendAndReceive()
{
    return true;
}

void BaseThreadSynchroGlobal::computeAllSendAndReceive()
{
    // The two counts don't depend on each other: when the first fails it is logged and the second
    // is still tried. Nothing is returned to the caller.
    if (!computeDatasToSend())
        LOG_STREAM(2) << "data to send not counted: " << errorMessage();
    if (!computeDatasToReceive())
        LOG_STREAM(2) << "data to receive not counted: " << errorMessage();
}
