#pragma once
// How the shop sends its e-mails through an SMTP server: host, port, security, login.
//
// The password is kept sealed (EncryptedPassword: under a key of this user on this machine),
// so the stored form of the record, and the project database that holds it, never carries it
// in clear. passwordValue() gives it back in clear for the shop's server only; never log it.
// Read it on the GUI thread first (the key may come from the desktop keyring).

#include "EncryptedPassword.h"
#include "Serializable.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

class SmtpSettings : public Serializable
{
    Q_DECLARE_TR_FUNCTIONS(SmtpSettings)

public:
    enum SMTPProtocol { PROTOCOL_NONE = 0, PROTOCOL_SSL = 1, PROTOCOL_TLS = 2 };

    SmtpSettings();

    void sync() override;

    // Whether e-mails go through this SMTP server (otherwise through the host's mail()).
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }

    // As typed; effective: without surrounding blanks (what the server is given).
    QString host(bool effective = false) const;
    void setHost(const QString& host) { mHost = host; }
    // As typed (0: none given); effective: the protocol's usual port when none or an invalid
    // one was given (25, 465 for SSL, 587 for STARTTLS).
    int port(bool effective = false) const;
    void setPort(int port) { mPort = port; }

    bool hasAuthentication() const { return mAuthentication; }
    void setAuthentication(bool authentication) { mAuthentication = authentication; }
    QString username() const { return mUsername; }
    void setUsername(const QString& username) { mUsername = username; }
    // In clear; "" when none, or when it was sealed by another user or computer
    // (passwordError() then says so). Never log it.
    QString passwordValue() const;
    // False (passwordError() set) when the key of the passwords cannot be had.
    bool setPasswordValue(const QString& password);
    bool hasPassword() const { return !mPassword.isEmpty(); }
    QString passwordError() const { return mPassword.errorString(); }
    // False when the server would get a password that was sealed by another user or on another
    // computer (SMTP with a login and a password that doesn't open here).
    bool passwordOpensHere() const { return !mEnabled || !mAuthentication || mPassword.opensHere(); }

    SMTPProtocol sMTPProtocol() const { return mProtocol; }
    void setSMTPProtocol(SMTPProtocol protocol) { mProtocol = protocol; }
    // The server's code of a protocol: "" (none), "ssl", "tls" (STARTTLS).
    static QString codeProtocol(SMTPProtocol protocol);
    static int defaultPort(SMTPProtocol protocol);

    // For the shop's generated settings: "is_smtp", "host", "port", "has_auth", "username",
    // "secure_proto" (effective values). Never the password.
    QVariant toVariant() const;

private:
    bool mEnabled = false;
    QString mHost;
    int mPort = 0;
    bool mAuthentication = false;
    QString mUsername;
    EncryptedPassword mPassword;
    SMTPProtocol mProtocol = PROTOCOL_NONE;
};
