#pragma once
// The stock push of a synchronisation: asks the shop's server to apply the stock modifications
// it holds (the rows the desktop sent into its modification tables) to its stock, and reads back
// how many it applied. Class "SyncModificationStock", action "modificationStock" of "api_app.php".
//
// Sent in parts: each call asks for the oldest partSize() modifications ({"limit"};
// SyncOptions::stockPushPart), applied in a transaction of the server's own, and is answered with
// how many it applied ("traited_obj") and how many wait ("left"); partApplied() tells the
// progress after each. The interruption is read after each part (false, no error): the parts
// applied stay applied, the rest stays held by the shop and goes with the next push. A server
// that ignores "limit" applies everything in one call ("left" missing: 0).
//
// The shop applies every modification it holds, and removes each (recording the removal): so once
// its last part has answered, the project's modification rows that it had acknowledged (a server version)
// are applied, and leave the project at once (without a change of their own to send). Rows
// saved since the send have no server version and wait for the next synchronisation.
#include "SqlSynchronizer.h"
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
    int partSize() const { return mPartSize; }
    void setPartSize(int size) { mPartSize = qMax(1, size); }

signals:
    // After each part: `done` modifications applied by this push of `total` (done + those left).
    void partApplied(long long done, long long total);

private:
    // Removes the project's acknowledged modification rows, in one transaction; false (error
    // set) when it fails. Nothing without a database.
    bool dropAppliedChanges();

    int mPartSize = SyncOptions().stockPushPart;
    int mCountTraited = 0;
    int mDroppedChanges = 0;
};
