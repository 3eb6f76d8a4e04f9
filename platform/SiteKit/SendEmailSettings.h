#pragma once
// The shop's e-mail sending settings: through an SMTP server (SmtpSettings) or, when SMTP is
// off, through the host's own mail(). Stored with the shop's global settings; the SMTP
// password inside stays sealed (see SmtpSettings).

#include "Serializable.h"
#include "SmtpSettings.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

class SendEmailSettings : public Serializable
{
public:
    SendEmailSettings();

    void sync() override;

    SmtpSettings& smtpSettings() { return mSmtp; }
    const SmtpSettings& smtpSettings() const { return mSmtp; }
    void setSmtpSettings(const SmtpSettings& settings) { mSmtp = settings; }

    // For the shop's generated settings: SmtpSettings::toVariant(), no password.
    QVariant toVariant() const;

    // The "mail" entry of the shop server's configuration for e-mails sent from `from` (the
    // shop's address) under `fromName`: "transport" ("smtp" or "mail"), "from", "from_name",
    // and for SMTP "host", "port", "secure", "username" and "password" (in clear: for the
    // server's configuration file only, never for a log or a file of the project).
    QJsonObject serverMailEntry(const QString& from, const QString& fromName) const;

private:
    SmtpSettings mSmtp;
};
