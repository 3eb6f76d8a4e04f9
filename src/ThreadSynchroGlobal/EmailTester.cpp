/*
 * Makes one web service call that has the shop's server send a test message. run() keeps the
 * recipient and calls sync(), which builds the parameters, executes the request and copies a
 * failure into the SynchroDataInfos that run() turns into text. The password is read once, at
 * construction, and parameters() uses that copy, so sync() doesn't go back to the settings for it.
 */
#include "EmailTester.h"

#include "FileIndexAppApi.h"
#include "SynchroDataInfos.h"

EmailTester::EmailTester(QString shopMail, SendEmailSettings settings, SynchroProcessCommon::ContextOperation context,
                         const WebServiceSettings& webSettings, const LocalSqlDatabase* database)
    : SynchroProcessCommon(context, webSettings, database, QString()), mSettings(std::move(settings)),
      mShopMail(std::move(shopMail))
{
    // Taken from the member: the `settings` argument has already been moved from.
    const SmtpSettings& smtp = mSettings.smtpSettings();
    // In the other cases mPassword stays empty, and so does "pass" in the call.
    if (smtp.isEnabled() && smtp.hasAuthentication())
        mPassword = smtp.passwordValue();
    request().setIndexFile(FileIndexAppApi::apiIndexFilename());
}

EmailTester::~EmailTester() = default;

QString EmailTester::classApiService() const
{
    return QStringLiteral("EmailTester");
}

void EmailTester::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_NONE);
}

QJsonObject EmailTester::parameters(const QString& to) const
{
    // The same keys are sent whatever the settings: SMTP being off shows in "isSMTP" and in an
    // empty "pass", not in missing keys.
    const SmtpSettings& smtp = mSettings.smtpSettings();
    return QJsonObject{{QStringLiteral("mail_shop"), mShopMail},
                       {QStringLiteral("mail_to"), to},
                       {QStringLiteral("isSMTP"), smtp.isEnabled()},
                       {QStringLiteral("host"), smtp.host(true)},
                       {QStringLiteral("has_auth"), smtp.hasAuthentication()},
                       {QStringLiteral("username"), smtp.username()},
                       {QStringLiteral("pass"), mPassword},
                       {QStringLiteral("port"), smtp.port(true)},
                       {QStringLiteral("secure_proto"), SmtpSettings::codeProtocol(smtp.sMTPProtocol())},
                       {QStringLiteral("subject"), tr("email tester mail SUBJECT")},
                       {QStringLiteral("body"), tr("email tester mail BODY")}};
}

bool EmailTester::sync(SynchroDataInfos* infos)
{
    initializeRequest(parameters(mTo));
    const bool sent = request().exec(classApiService(), QStringLiteral("testMail"), QByteArray(), false);
    // `infos` may be null, and the caller then has just the returned result. The error is read
    // here because the request is initialised again below.
    if (!sent && infos) {
        infos->setErrorOld(request());
        // What the server says went wrong (a refused address, the SMTP server's answer).
        if (!request().serverMessage().isEmpty())
            infos->setError(request().serverMessage());
    }
    // The password is not kept in the request beyond the call.
    initializeRequest(QJsonObject());
    return sent;
}

bool EmailTester::run(const QString& to, QString& error)
{
    // Must be set before sync(), which has no recipient argument and reads this member.
    mTo = to;
    SynchroDataInfos infos;
    const bool sent = sync(&infos);
    // Written on success too, from infos that sync() then left untouched.
    error = infos.string_error();
    return sent;
}
