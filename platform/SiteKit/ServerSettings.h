#pragma once
// One server connection of the wallet: the shop's web address, the FTP access to its folder,
// the database (SQLSettings) and the shop's admin password.
//
// The stored form (sync) never holds a password: FTP, database and admin passwords live in
// memory only and are kept by ConnexionWalletManager in the SecretStore. A project refers to
// its connection by connexionId() alone. Copies (C++ copy, copy()) keep the passwords.

#include "SQLSettings.h"
#include "Serializable.h"

#include <QString>

class ServerSettings : public Serializable
{
public:
    ServerSettings();

    void sync() override;
    void copy(const Serializable* other) override;

    // Given by the wallet when the connection is first saved; empty before.
    QString connexionId() const { return mId; }
    void setConnexionId(const QString& id) { mId = id; }
    // The merchant's label.
    QString name() const { return mName; }
    void setName(const QString& name) { mName = name; }

    // The shop's address, "http(s)://host[:port]/folder/", always ending with "/".
    QString publicFullAdress() const { return mUrl; }
    void setPublicFullAdress(const QString& url);

    QString ftpHost() const { return mFtpHost; }
    void setFtpHost(const QString& host) { mFtpHost = host; }
    int ftpPort() const { return mFtpPort; }
    void setFtpPort(int port) { mFtpPort = port; }
    QString ftpUser() const { return mFtpUser; }
    void setFtpUser(const QString& user) { mFtpUser = user; }
    // In clear; never log it (LogUtils::secret).
    QString ftpPassword() const { return mFtpPassword; }
    void setFtpPassword(const QString& password) { mFtpPassword = password; }
    // Folder of the shop on the FTP server, relative to the FTP root ("" for the root).
    QString ftpFolder() const { return mFtpFolder; }
    void setFtpFolder(const QString& folder) { mFtpFolder = folder; }

    // The shop's admin password, in clear; never log it.
    QString adminPassword() const { return mAdminPassword; }
    void setAdminPassword(const QString& password) { mAdminPassword = password; }

    const SQLSettings& sqlSettings() const { return mSqlSettings; }
    void setSqlSettings(const SQLSettings& settings) { mSqlSettings = settings; }

    // An http(s) address with a host, an FTP host and user, a port in 1..65535 and a safe
    // FTP folder.
    bool isValidConnexion() const;
    // No ".." or "." segment, no backslash, no control character.
    static bool isSafeFtpFolder(const QString& folder);

    static const int DEFAULT_FTP_PORT = 21;

private:
    QString mId;
    QString mName;
    QString mUrl;
    QString mFtpHost;
    int mFtpPort = DEFAULT_FTP_PORT;
    QString mFtpUser;
    QString mFtpPassword;
    QString mFtpFolder;
    QString mAdminPassword;
    SQLSettings mSqlSettings;
};
