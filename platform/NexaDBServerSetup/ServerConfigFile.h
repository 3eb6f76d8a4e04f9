#pragma once
// "loader/config.php", the shop server's configuration, written whole by the desktop over FTP:
// at each install and repair (ServerInstallOperation) and when the settings it holds change
// (the program's e-mail settings). The server's PHP never writes it: on a host where PHP runs
// as another user than FTP it could not, and a file of PHP code written by the web server's
// user is one an attack on the web server could rewrite.
//
// Its entries, as var_export writes them (every value a PHP literal, so no text becomes code):
//   'database' => ['dsn', 'user', 'password'], 'database_id', 'install_token' (fresh at each
//   write: it only allows the first install), then the model's own entries
//   (NetSqlDatabase::serverConfigEntries, e.g. the shop's "mail").
// The file goes up under a temporary name in its folder and is renamed over the old one, so the
// server reads the old file or the new one, never a half. Passwords go to libcurl and the host
// only, never to a log.
//
//   QJsonObject entries;
//   if (ServerConfigFile::projectEntries(project, entries, &why)
//       && ServerConfigFile::write(connexion, entries, options, &why)) ...
#include "CurlClient.h"
#include "ServerSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

class FTPCurl;
class Project;

class ServerConfigFile
{
    Q_DECLARE_TR_FUNCTIONS(ServerConfigFile)
public:
    static const QString PATH;             // "loader/config.php"
    // Names of the files put() sends before their rename (a crash may leave one).
    static const QString TEMPORARY_PREFIX; // ".nxdb-tmp-"

    // The text of the file for these values.
    static QByteArray text(const QString& dsn, const QString& user, const QString& password, const QString& databaseId,
                           const QString& installToken, const QJsonObject& entries);
    // The server's database id, in front of the shop's table names: the table prefix without
    // its trailing "_", "shop" when none; empty, with the reason, when it is not an identifier.
    static QString databaseId(const SQLSettings& settings, QString* why);
    // The whole file for the connection `settings` (its database password included) with
    // `entries` and `installToken`; empty, with the reason, when the settings can't make one.
    static QByteArray forConnexion(const ServerSettings& settings, const QJsonObject& entries,
                                   const QString& installToken, QString* why);
    // The open project's entries (its model's serverConfigEntries), on the project's thread.
    // False, with the reason for the merchant, when the model refuses (a secret of the entries
    // that can't be opened on this computer).
    static bool projectEntries(const Project* project, QJsonObject& entries, QString* why);

    // Sends `data` as `path` of the FTP connection's folder: under a temporary name in its
    // folder, then renamed over it. False, with the reason, when it can't be sent (the
    // temporary file is then removed).
    static bool put(FTPCurl& ftp, const QString& path, const QByteArray& data, QString* why);
    // Logs in with the connection's FTP account and writes the whole file with `entries` (a
    // fresh install token). Blocking: for a worker thread.
    static bool write(const ServerSettings& settings, const QJsonObject& entries, const CurlClient::Options& options,
                      QString* why);
};
