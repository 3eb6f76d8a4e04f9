#pragma once
// The web-service sessions of the process, per shop address, kept in memory only (never on
// disk): a session id, its signing key and when it lapses. WebServiceRequest opens one with the
// shop admin's password, which it asks of the provider the application installs (the GUI's
// loads it from the connection wallet or asks the merchant; the tests install their own), and
// drops it when the server refuses it.
//
//   AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings& s, QString& pwd) {
//       return wallet.adminPassword(s.connexionId(), pwd);
//   });
//   AuthenticationCacheManager().removeCache();   // forget every session (e.g. on "clear cookies")
#include "WebServiceSettings.h"

#include <QByteArray>
#include <QString>

#include <functional>

class AuthenticationCacheManager
{
public:
    struct Session
    {
        QString id;
        QByteArray key;            // the HMAC key, as the server gave it
        int lifetimeSeconds = 0;   // idle lifetime the server gave
        qint64 expiresAtMsec = 0;  // msecs since epoch, a little before the server forgets it
    };
    // Fills `password` with the shop admin's password for these settings; false when there is
    // none (the merchant cancelled, no saved connection).
    using PasswordProvider = std::function<bool(const WebServiceSettings& settings, QString& password)>;

    static void setPasswordProvider(PasswordProvider provider);
    // The provider's answer; false when no provider is installed.
    bool password(const WebServiceSettings& settings, QString& password) const;

    // The live session of `url` (false when there is none or it has lapsed).
    bool session(const QString& url, Session& session) const;
    void setSession(const QString& url, const Session& session);
    // Pushes the lapse of the session of `url` back to `expiresAtMsec` (the server extends a
    // session on every accepted request).
    void extendSession(const QString& url, const QString& id, qint64 expiresAtMsec);
    void removeSession(const QString& url);
    // Forgets every session.
    void removeCache();
};
