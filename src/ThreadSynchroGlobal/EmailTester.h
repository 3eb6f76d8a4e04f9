#pragma once
// Has the shop's server send a test e-mail with the e-mail settings being edited: class
// "EmailTester", action "testMail" of "api_app.php", over the signed web service (the SMTP
// password travels in this call only; it is never logged). The reply's content is not read.
//
// Built on the GUI thread (the password is read there, where the keyring answers), then run on
// a worker thread.
#include "SendEmailSettings.h"
#include "SynchroProcessCommon.h"

#include <QCoreApplication>

class EmailTester : public SynchroProcessCommon
{
    Q_OBJECT
public:
    EmailTester(QString shopMail, SendEmailSettings settings, SynchroProcessCommon::ContextOperation context,
                const WebServiceSettings& webSettings, const LocalSqlDatabase* database);
    ~EmailTester() override;

    QString classApiService() const override;
    bool sync(SynchroDataInfos* infos) override;
    void sendSignalSyncInProgress() override;

    // Sends the test to `to`; false with `error` set (the request's error text) on failure.
    bool run(const QString& to, QString& error);

    // The parameters of the call to `to` ("mail_shop", "mail_to", "isSMTP", "host", "has_auth",
    // "username", "pass", "port", "secure_proto", "subject", "body").
    QJsonObject parameters(const QString& to) const;

private:
    SendEmailSettings mSettings;
    QString mShopMail;
    QString mTo;
    QString mPassword;
};
