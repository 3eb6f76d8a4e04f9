/*
 * Holds the SMTP values as entered and derives the ones actually used. The stored port may be 0;
 * port(true) and toVariant() replace it by the protocol's default. The password passes through
 * EncryptedPassword in both directions.
 */
#include "SmtpSettings.h"

#include <QVariantMap>

SmtpSettings::SmtpSettings()
    : Serializable(false)
{
}

void SmtpSettings::sync()
{
    // The protocol goes through an int so that a stored number that is not a known protocol ends
    // as PROTOCOL_NONE instead of an invalid enum value.
    int protocol = mProtocol;
    SContext::syncMember<bool>(context(), QStringLiteral("enabled"), mEnabled);
    SContext::syncMember<QString>(context(), QStringLiteral("host"), mHost);
    SContext::syncMember<int>(context(), QStringLiteral("port"), mPort);
    SContext::syncMember<bool>(context(), QStringLiteral("authentication"), mAuthentication);
    SContext::syncMember<QString>(context(), QStringLiteral("username"), mUsername);
    SContext::syncMember(context(), QStringLiteral("password"), mPassword);
    SContext::syncMember<int>(context(), QStringLiteral("protocol"), protocol);
    mProtocol = protocol == PROTOCOL_SSL || protocol == PROTOCOL_TLS ? static_cast<SMTPProtocol>(protocol) : PROTOCOL_NONE;
}

QString SmtpSettings::host(bool effective) const
{
    return effective ? mHost.trimmed() : mHost;
}

int SmtpSettings::port(bool effective) const
{
    // A stored 0 with PROTOCOL_SSL gives 465, while a stored 2525 is kept.
    if (effective && (mPort < 1 || mPort > 65535))
        return defaultPort(mProtocol);
    return mPort;
}

QString SmtpSettings::passwordValue() const
{
    return mPassword.value();
}

bool SmtpSettings::setPasswordValue(const QString& password)
{
    // An empty password replaces the sealed one by a fresh object, so nothing is sealed and this
    // can't fail. Otherwise false means sealing failed, with the reason in passwordError().
    if (password.isEmpty()) {
        mPassword = EncryptedPassword();
        return true;
    }
    return mPassword.setValue(password);
}

QString SmtpSettings::codeProtocol(SMTPProtocol protocol)
{
    switch (protocol) {
    case PROTOCOL_SSL:
        return QStringLiteral("ssl");
    case PROTOCOL_TLS:
        return QStringLiteral("tls");
    case PROTOCOL_NONE:
        break;
    }
    // No encryption is told by an empty text.
    return QString();
}

int SmtpSettings::defaultPort(SMTPProtocol protocol)
{
    switch (protocol) {
    case PROTOCOL_SSL:
        return 465;
    case PROTOCOL_TLS:
        return 587;
    case PROTOCOL_NONE:
        break;
    }
    return 25;
}

QVariant SmtpSettings::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("is_smtp"), mEnabled);
    // Host and port go out in their effective form, so the reader needs no defaults of its own.
    map.insert(QStringLiteral("host"), host(true));
    map.insert(QStringLiteral("port"), port(true));
    map.insert(QStringLiteral("has_auth"), mAuthentication);
    map.insert(QStringLiteral("username"), mUsername);
    map.insert(QStringLiteral("secure_proto"), codeProtocol(mProtocol));
    return map;
}
