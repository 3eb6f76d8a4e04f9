#pragma once
// The stock push of a synchronisation: asks the shop's server to apply the stock modifications
// it holds (the rows the desktop sent into its modification tables) to its stock, and reads back
// how many it applied. Class "SyncModificationStock", action "modificationStock" of "api_app.php";
// no parameters; the reply's "traited_obj" is the count.
//
// The shop applies every modification it holds, and removes each (recording the removal): so once
// it has answered, the project's modification rows that it had acknowledged (a server version)
// are applied, and leave the project at once (without a change of their own to send). Rows
// saved since the send have no server version and wait for the next synchronisation.
#include "SynchroProcessCommon.h"

class Thread;

class SyncModificationStock : public SynchroProcessCommon
{
    Q_OBJECT
public:
    // `thread` is not kept: the caller gives the interruption source with setThreadForInterrupt.
    SyncModificationStock(Thread* thread, SynchroProcessCommon::ContextOperation context, const WebServiceSettings& settings,
                          const LocalSqlDatabase* database);

    bool sync(SynchroDataInfos* infos) override;
    QString classApiService() const override;
    void sendSignalSyncInProgress() override;

    // The server's count of applied modifications after a successful call (0 before).
    int countTraited() const { return mCountTraited; }
    // The project's modification rows removed as applied by the last successful call.
    int droppedChanges() const { return mDroppedChanges; }

private:
    // Removes the project's acknowledged modification rows, in one transaction; false (error
    // set) when it fails. Nothing without a database.
    bool dropAppliedChanges();

    int mCountTraited = 0;
    int mDroppedChanges = 0;
};
