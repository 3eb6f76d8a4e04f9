#pragma once
#include "BaseThreadSynchroGlobal.h"
#include "SynchroServerFiles.h"

class NetSqlId;
class SqlSynchronizer;
class SynchroFileTransfer;
class SynchroProcessCommon;

// The project's one synchronisation thread, made once by the project singleton and run by the
// framework (Project::syncServer). runTask() runs the steps in a fixed order on the thread:
// the server files that changed (SynchroServerFiles, with the flag SYNC_SERVER_FILES: before
// the data, so that a row never reaches the server before the file it needs), receive and send
// the data, the stock push, a second receive, the files, the pending e-mails, then the counts of
// what is left. A step that must succeed (the server files, a data exchange, the comparison of
// the files) ends the run with false; the stock push, the file transfers and the e-mail passes
// may fail while the run goes on, and are then listed in runFailedSteps(). An interruption
// request reaches every step (each is registered on the thread) and is tested after each file
// transfer. The server code of a step that failed is the run's (lastRunServerCode).
class ThreadSynchroGlobal : public BaseThreadSynchroGlobal
{
    Q_OBJECT
public:
    explicit ThreadSynchroGlobal(QObject* parent = nullptr);
    ~ThreadSynchroGlobal() override;

    // With SYNC_SERVER_FILES: the project's server files generated (SynchroServerFiles::prepare).
    void prepareRun(const Project* project) override;

protected:
    bool runTask() override;

private:
    // Interruption reaches the step and its errors become the thread's, tagged with the place.
    void registerStep(SynchroProcessCommon* step, const char* sourceFile, int line);
    // A data exchange step on the run's context; the tables it writes are announced to the GUI
    // after each commit.
    // `toReceive`: the rows its receive is expected to bring, for the tile's bar (0: no bar
    // while it receives).
    SqlSynchronizer* newSynchronizer(long long toReceive = 0);
    bool receiveAgain();
    // Moves the files of `ids`; a failure is listed under `stepName`. False when the thread was
    // asked to stop.
    bool runTransfer(SynchroFileTransfer& transfer, const QList<NetSqlId>& ids, const QString& stepName);
    bool sendServerFiles();

    SynchroServerFiles::Preparation mServerFiles;
    bool mServerFilesPrepared = false;
};
