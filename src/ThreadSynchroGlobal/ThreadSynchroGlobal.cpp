/*
 * Runs a whole synchronisation on one worker thread, each stage chosen by the sync flags.
 * prepareRun() must come before a run that sends server files, since sendServerFiles() uses up
 * what it prepared. runTask() then builds each step as a short-lived object and registers it
 * before use. Stages share no data objects of their own: they meet in the local database and in
 * the thread's counts, which are taken at the start and compared at the end to decide whether to
 * announce a change.
 */
#include "ThreadSynchroGlobal.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "GlobalSyncSettings.h"
#include "LogUtils.h"
#include "ServerAdjustOptions.h"
#include "SqlSynchronizer.h"
#include "SyncModificationStock.h"
#include "SynchroDataInfos.h"
#include "SynchroFileDownload.h"
#include "SynchroFileUpload.h"
#include "SynchroPoolingEmail.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TransfertFileInfos.h"
#include "WebServerOperationMsecSleeper.h"

#include <memory>

// A macro, so that __FILE__ and __LINE__ name the place where the step is registered and not
// registerStep() itself.
#define REGISTER_STEP(step) registerStep((step), __FILE__, __LINE__)

namespace {

const SynchroProcessCommon::ContextOperation CONTEXT = SynchroProcessCommon::CONTEXT_WORKER_THREAD;

} // namespace

ThreadSynchroGlobal::ThreadSynchroGlobal(QObject* parent)
    : BaseThreadSynchroGlobal(parent)
{
    // No stage is selected until the caller sets flags; a run with 0 skips them all.
    setSyncFlags(0);
}

ThreadSynchroGlobal::~ThreadSynchroGlobal()
{
    // The thread has to end here, while this class's members still exist: runTask() uses
    // mServerFiles and mServerFilesPrepared, which are destroyed right after this body.
    requestInterruption();
    wait();
}

void ThreadSynchroGlobal::registerStep(SynchroProcessCommon* step, const char* sourceFile, int line)
{
    addThreadableChild(step);
    _addErrorableChild(step, sourceFile, line);
}

SqlSynchronizer* ThreadSynchroGlobal::newSynchronizer(long long toReceive)
{
    // The synchronizer has no parent and belongs to the caller; both callers hold it in a
    // unique_ptr.
    auto* synchronizer = new SqlSynchronizer(localDatabase(), CONTEXT, webServiceSettings(), syncOptions(), QString());
    // The tile's bar follows the pages received and the batches sent (and stays as the last step
    // that moved it left it).
    connect(synchronizer, &SqlSynchronizer::partExchanged, synchronizer, [toReceive](long long done, long long total) {
        // The exchange's own total wins, and the expected count stands in when there is none. With
        // total 0 and toReceive 200, done 50 gives 0.25, and done 250 is capped at 1. With neither
        // known the bar is left alone.
        const long long whole = total > 0 ? total : toReceive;
        if (whole > 0)
            emit GlobalNexaDBEventDispatcher::instance()->progressUpdatePack(qMin<qreal>(1, qreal(done) / qreal(whole)));
    }, Qt::DirectConnection);
    // Emitted on this thread; the dispatcher's listeners get it queued on theirs.
    connect(synchronizer, &SqlSynchronizer::datasChanged, synchronizer, [](const SqlSynchronizer::WrittenRows& written) {
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(it.key(), it.value());
    }, Qt::DirectConnection);
    return synchronizer;
}

bool ThreadSynchroGlobal::receiveAgain()
{
    // No expected count is given, so the bar moves during this receive only if the exchange itself
    // reports a total.
    std::unique_ptr<SqlSynchronizer> synchronizer(newSynchronizer());
    REGISTER_STEP(synchronizer.get());
    SynchroDataInfos infos;
    if (synchronizer->receiveDatas(&infos))
        return true;
    noteServerCode(infos.serverErrorCode());
    return false;
}

void ThreadSynchroGlobal::prepareRun(const Project* project)
{
    // Without the flag an empty preparation replaces any left from an earlier prepareRun(), so old
    // files can't be sent by a later run.
    mServerFilesPrepared = syncFlags() & SYNC_SERVER_FILES;
    mServerFiles = mServerFilesPrepared ? SynchroServerFiles::prepare(project) : SynchroServerFiles::Preparation();
}

bool ThreadSynchroGlobal::sendServerFiles()
{
    if (!mServerFilesPrepared) {
        setError(tr("The shop's server files were not prepared for this synchronisation."));
        return false;
    }
    // Lowered before the step runs, so even a failed send needs a new prepareRun() before the next
    // try.
    mServerFilesPrepared = false; // one run each
    SynchroServerFiles step(CONTEXT, webServiceSettings(), localDatabase(), mServerFiles);
    mServerFiles = SynchroServerFiles::Preparation();
    REGISTER_STEP(&step);
    SynchroDataInfos infos;
    if (step.sync(&infos)) {
        // The rest went; a module whose keys wait on this computer is named.
        for (const QString& waiting : step.waitingModules())
            addFailedStep(tr("The shop's server files"), waiting);
        return true;
    }
    noteServerCode(step.serverCode());
    return false;
}

bool ThreadSynchroGlobal::runTransfer(SynchroFileTransfer& transfer, const QList<NetSqlId>& ids, const QString& stepName)
{
    REGISTER_STEP(&transfer);
    transfer.setId(localDatabase(), ids, globalSyncSettings());
    // A file that fails does not stop the run: the others still move.
    if (!transfer.runTask() && !isInterruptionRequested())
        addFailedStep(stepName, transfer.errorMessages());
    // True does not mean that the files moved: a failed transfer is listed and still gives true,
    // so uploads go ahead after a failed download. A transfer cut short by a stop request gives
    // false and is not listed as failed.
    return !isInterruptionRequested();
}

bool ThreadSynchroGlobal::runTask()
{
    const GlobalSyncSettings settings = globalSyncSettings();
    const WebServiceSettings webService = settings.webServiceSettings();
    const LocalSqlDatabase* database = localDatabase();
    // Taken before the compute stages below, which can change these counts; the end of the run
    // compares against them.
    const int toSendBefore = countElementsToSend();
    const int toReceiveBefore = countElementsToReceive();

    if ((syncFlags() & COMPUTE_DATAS_TO_SEND) && !computeDatasToSend())
        return false;
    if ((syncFlags() & COMPUTE_DATAS_TO_RECEIVE) && !computeDatasToReceive())
        return false;
    if ((syncFlags() & (COMPUTE_FILES_TO_SEND | COMPUTE_FILES_TO_RECEIVE)) && !computeFilesToSendAndReceive())
        return false;

    if ((syncFlags() & SYNC_SERVER_FILES) && !sendServerFiles())
        return false;

    if (syncFlags() & SYNC_DATAS) {
        {
            // The count is read again here, after the compute stages, because toReceiveBefore may
            // be out of date. The inner block destroys this synchronizer before the stock push
            // begins.
            std::unique_ptr<SqlSynchronizer> synchronizer(newSynchronizer(countElementsToReceive()));
            REGISTER_STEP(synchronizer.get());
            SynchroDataInfos infos;
            if (!synchronizer->receiveDatas(&infos)) {
                noteServerCode(infos.serverErrorCode());
                return false;
            }
            // Rows the shop refused stay pending, named; the rest went and the run goes on.
            if (!synchronizer->sendDatas(&infos)) {
                // A false from sendDatas() has two meanings. If some rows were refused and no stop
                // was requested, the failure is listed and the run continues; with no refused
                // rows, or with a stop requested, the run ends here.
                if (synchronizer->refusedRows().isEmpty() || isInterruptionRequested()) {
                    noteServerCode(infos.serverErrorCode());
                    return false;
                }
                addFailedStep(tr("Sending of data to the shop"), synchronizer->errorMessage());
            }
        }
        if (syncFlags() & SYNC_DATAS) {
            // Made before the push, so that ensureDelay() below can space this call from the
            // receive that follows, whether or not the push succeeded.
            WebServerOperationMsecSleeper sleeper(ServerAdjustOptions::MSEC_TIME_BETWEEN_HTTP_CALL, QString());
            SyncModificationStock stock(this, CONTEXT, webService, database);
            REGISTER_STEP(&stock);
            stock.setPartSize(syncOptions().stockPushPart);
            // The tile's bar follows the parts.
            GlobalNexaDBEventDispatcher* events = GlobalNexaDBEventDispatcher::instance();
            connect(&stock, &SyncModificationStock::partApplied, &stock, [events](long long done, long long total) {
                if (total > 0)
                    emit events->progressUpdatePack(qreal(done) / qreal(total));
            }, Qt::DirectConnection);
            SynchroDataInfos infos;
            if (!stock.sync(&infos)) {
                LOG_STREAM(Errorable::failureLevel()) << "stock push not done: " << infos.string_error();
                if (!isInterruptionRequested())
                    addFailedStep(tr("Stock update on the shop"), infos.string_error());
            } else if (stock.droppedChanges() > 0) {
                // droppedChanges() is one sum for both tables, so both are announced even if only
                // one of them lost rows.
                for (const QString& table : {TableModificationProductStock::TABLE_NAME, TableModificationDeclinaisonStock::TABLE_NAME})
                    GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(table);
            }
            sleeper.ensureDelay();
        }
        // The shop removes the stock changes it applied, and this second receive brings those
        // removals back. Unlike a failed push, a failed receive ends the run.
        if ((syncFlags() & SYNC_DATAS) && !receiveAgain())
            return false;
    }

    if (syncFlags() & SYNC_FILES) {
        TransfertFileInfos files(webService);
        REGISTER_STEP(&files);
        // This comparison decides what both transfers move, so its failure ends the run, whereas a
        // single failed transfer does not.
        if (!files.retrieveTransfertInfos(database))
            return false;
        if (files.hasFilesToTransfert())
            LOG_STREAM(1) << files.toString();
        if (!files.filesToDownload().isEmpty()) {
            SynchroFileDownload download(CONTEXT, QString());
            if (!runTransfer(download, files.filesToDownload(), tr("Download of files from the shop")))
                return false;
        }
        if (!files.filesToUpload().isEmpty()) {
            SynchroFileUpload upload(CONTEXT, QString());
            if (!runTransfer(upload, files.filesToUpload(), tr("Upload of files to the shop")))
                return false;
        }
    }

    if (syncFlags() & SYNC_DATAS) {
        WebServerOperationMsecSleeper sleeper(ServerAdjustOptions::MSEC_TIME_BETWEEN_HTTP_CALL, QString());
        int sent = 0;
        for (;;) {
            // A new object for each pass, so its counts start at 0.
            SynchroPoolingEmail pass(CONTEXT, webService, database);
            REGISTER_STEP(&pass);
            SynchroDataInfos infos;
            if (!pass.sync(&infos)) {
                LOG_STREAM(2) << "send mail failed !";
                if (!isInterruptionRequested())
                    addFailedStep(tr("Sending of the shop's pending e-mails"), infos.string_error());
            }
            // Another pass is made only if this one sent something and left something: 20 sent
            // with 10 pending goes round again, 10 sent with 0 pending stops. A failed pass has
            // both counts at 0 and so leaves the loop here too. Requiring progress keeps e-mails
            // the server can't send from holding the run forever.
            sent = pass.mailSuccessfullySended();
            if (sent <= 0 || pass.pendingEmails() <= 0)
                break;
            sleeper.ensureDelay();
        }
        if (sent > 0) {
            // The last pass left the loop before reaching its own delay, so the pause is made
            // here, ahead of the receive.
            sleeper.ensureDelay();
            if (!receiveAgain())
                return false;
        }
    }

    // The exchanges have made the counts out of date, so they are computed again before the
    // comparison below. Going from 12 rows to send to 0 emits the signal; ending with the same two
    // counts does not.
    if (syncFlags() & (SYNC_DATAS | SYNC_FILES))
        computeAllSendAndReceive();
    if (countElementsToSend() != toSendBefore || countElementsToReceive() != toReceiveBefore)
        emit datasToSynchronizeChanged();
    return true;
}
