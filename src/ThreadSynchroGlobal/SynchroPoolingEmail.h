#pragma once
// One pass of the shop server's e-mail pool: asks the server to send a bounded number of the
// e-mails waiting there, and reads back how many it handled, how many it sent and how many still
// wait. Class "SyncEmailPooling", action "sendPendingEmails" of "api_app.php"; no parameters;
// reply keys "traited_emails", "successfully_mail_sent" and "pendind_emails" (spelt so on the
// wire). One object per pass.
#include "SynchroProcessCommon.h"

class SynchroPoolingEmail : public SynchroProcessCommon
{
    Q_OBJECT
public:
    SynchroPoolingEmail(SynchroProcessCommon::ContextOperation context, const WebServiceSettings& settings,
                        const LocalSqlDatabase* database);

    bool sync(SynchroDataInfos* infos) override;
    QString classApiService() const override;
    void sendSignalSyncInProgress() override;

    // The counts of the last successful pass (all 0 before, and after a failed one).
    int mailSuccessfullySended() const { return mMailSuccessfullySended; }
    int pendingEmails() const { return mPendingEmails; }
    int mailTraited() const { return mMailTraited; }

private:
    int mPendingEmails = 0;
    int mMailTraited = 0;
    int mMailSuccessfullySended = 0;
};
