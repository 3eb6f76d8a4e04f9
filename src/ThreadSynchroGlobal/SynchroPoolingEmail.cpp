/*
 * Asks the shop's server for one round of sending its waiting e-mails and keeps the three counts
 * of the reply. sync() does the whole exchange; the caller decides from the counts whether another
 * round is worthwhile.
 */
#include "SynchroPoolingEmail.h"

#include "FileIndexAppApi.h"

SynchroPoolingEmail::SynchroPoolingEmail(SynchroProcessCommon::ContextOperation context, const WebServiceSettings& settings,
                                         const LocalSqlDatabase* database)
    : SynchroProcessCommon(context, settings, database, QString())
{
    request().setIndexFile(FileIndexAppApi::apiIndexFilename());
}

QString SynchroPoolingEmail::classApiService() const
{
    return QStringLiteral("SyncEmailPooling");
}

void SynchroPoolingEmail::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_NONE);
}

bool SynchroPoolingEmail::sync(SynchroDataInfos* infos)
{
    initializeRequest(QJsonObject());
    if (!execAction(QStringLiteral("sendPendingEmails"), infos))
        return false;
    // The members are written only after a successful action, so on a new object a failed pass
    // leaves them all at 0.
    const int traited = replyInteger(QStringLiteral("traited_emails"));
    const int sent = replyInteger(QStringLiteral("successfully_mail_sent"));
    const int pending = replyInteger(QStringLiteral("pendind_emails"));
    mMailTraited = traited;
    mMailSuccessfullySended = sent;
    mPendingEmails = pending;
    return true;
}
