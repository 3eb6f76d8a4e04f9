#pragma once
// A MariaDB/MySQL connection: host, port, database, user and password. The stored form
// (sync) holds everything but the password, which lives in memory only: the connection
// wallet keeps it in the SecretStore, so no settings file or project folder ever carries it.
// Copies (C++ copy, copy()) keep the password.

#include "Serializable.h"

#include <QString>

class SQLSettings : public Serializable
{
public:
    SQLSettings();

    void sync() override;
    void copy(const Serializable* other) override;

    QString host() const { return mHost; }
    void setHost(const QString& host) { mHost = host; }
    int port() const { return mPort; }
    void setPort(int port) { mPort = port; }
    QString database() const { return mDatabase; }
    void setDatabase(const QString& database) { mDatabase = database; }
    QString user() const { return mUser; }
    void setUser(const QString& user) { mUser = user; }
    // The password in clear; never log it (LogUtils::secret).
    QString pwd() const { return mPassword; }
    void setPassword(const QString& password) { mPassword = password; }
    // Table prefix of the database ("" for none).
    QString prefix() const { return mPrefix; }
    void setPrefix(const QString& prefix) { mPrefix = prefix; }

    // Host, database and user given, port in 1..65535.
    bool isValid() const;

    static const int DEFAULT_PORT = 3306;

private:
    QString mHost;
    int mPort = DEFAULT_PORT;
    QString mDatabase;
    QString mUser;
    QString mPassword;
    QString mPrefix;
};
