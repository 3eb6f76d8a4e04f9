#pragma once
// The stock push of a synchronisation: asks the shop's server to apply the stock modifications
// it holds (the rows the desktop sent into its modification tables) to its stock, and reads back
// how many it applied. Class "SyncModificationStock", action "modificationStock" of "api_app.php";
// no parameters; the reply's "traited_obj" is the count.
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

private:
    int mCountTraited = 0;
};
