/*
 * Holds the SMTP settings, synchronises them with a context under the key "smtp", and combines
 * them with a sender into a JSON mail entry.
 */
#include "SendEmailSettings.h"

SendEmailSettings::SendEmailSettings()
    : Serializable(false)
{
}

void SendEmailSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("smtp"), mSmtp);
}

QVariant SendEmailSettings::toVariant() const
{
    return mSmtp.toVariant();
}

// When SMTP is disabled the entry has the transport "mail" and the sender alone, so no host or
// password goes into it.
QJsonObject SendEmailSettings::serverMailEntry(const QString& from, const QString& fromName) const
{
    QJsonObject entry{{QStringLiteral("transport"), mSmtp.isEnabled() ? QStringLiteral("smtp") : QStringLiteral("mail")},
                      {QStringLiteral("from"), from},
                      {QStringLiteral("from_name"), fromName}};
    if (mSmtp.isEnabled()) {
        // Without authentication both keys are still present but empty, so stored credentials are
        // not passed on.
        const bool login = mSmtp.hasAuthentication();
        entry.insert(QStringLiteral("host"), mSmtp.host(true));
        entry.insert(QStringLiteral("port"), mSmtp.port(true));
        entry.insert(QStringLiteral("secure"), SmtpSettings::codeProtocol(mSmtp.sMTPProtocol()));
        entry.insert(QStringLiteral("username"), login ? mSmtp.username() : QString());
        entry.insert(QStringLiteral("password"), login ? mSmtp.passwordValue() : QString());
    }
    return entry;
}
