#include "SyncModificationStock.h"

#include "FileIndexAppApi.h"

SyncModificationStock::SyncModificationStock(Thread* /*thread*/, SynchroProcessCommon::ContextOperation context,
                                             const WebServiceSettings& settings, const LocalSqlDatabase* database)
    : SynchroProcessCommon(context, settings, database, QString())
{
    request().setIndexFile(FileIndexAppApi::apiIndexFilename());
}

QString SyncModificationStock::classApiService() const
{
    return QStringLiteral("SyncModificationStock");
}

void SyncModificationStock::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_NONE);
}

bool SyncModificationStock::sync(SynchroDataInfos* infos)
{
    initializeRequest(QJsonObject());
    if (!execAction(QStringLiteral("modificationStock"), infos))
        return false;
    mCountTraited = replyInteger(QStringLiteral("traited_obj"));
    return true;
}
