#pragma once
// A PrestaShop host on 127.0.0.1 for the import's tests and the developer panel's: the shop
// host of ShopServerFixture (FTP root = Apache's folder, a private MariaDB) with the database
// "presta" holding PrestaShop's own definitions of the tables the import reads, under the
// prefix "tsh_", and a database user whose password holds every character that breaks a PHP or
// SQL literal. PHP runs as on a merchant's host: its opcode cache at Debian's defaults, and,
// when the tests run as root, as another user than the FTP server (Apache's PHP as www-data,
// the FTP server's files and folders root's, not writable by PHP).
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "HTTPCurl.h"
#include "PhpCodeHelpers.h"
#include "SQLSettings.h"
#include "ServerSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

class PrestaHostFixture
{
public:
    static QString prefix() { return QStringLiteral("tsh_"); }
    static QString databaseName() { return QStringLiteral("presta"); }
    // Quote, backslash, "$", "?>", a double quote, non-Latin-1 text and a trailing backslash.
    static QString hostilePassword() { return QStringLiteral("pa'ss\"w$rd?>\u20ac\u00e9\\"); }

    bool start(QString* why)
    {
        ShopServerFixture::PhpOptions php;
        php.opcacheAsShipped = true;
        php.ownTempFolder = true;
        mServers.setPhpOptions(php);
        if (!mServers.start(why) || !mServers.makeShop(QString(), databaseName(), &mSettings, why))
            return false;
        QString escaped = hostilePassword();
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        if (!mServers.database().runStatements({QStringLiteral("ALTER USER '%1'@'%' IDENTIFIED BY '%2'").arg(databaseName(), escaped)},
                                               QString(), why))
            return false;
        SQLSettings sql = mSettings.sqlSettings();
        sql.setPassword(hostilePassword());
        mSettings.setSqlSettings(sql);
        return loadTables(prefix(), why);
    }

    // PrestaShop's definitions of the tables the import reads, once more under `tablePrefix`.
    bool loadTables(const QString& tablePrefix, QString* why)
    {
        QFile schema(qEnvironmentVariable("TM_SOURCE_DIR") + QStringLiteral("/tests/src/ImportPrestashop/data/prestashop_tables.sql"));
        if (!schema.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("no fixture schema at ") + schema.fileName();
            return false;
        }
        QString script = QString::fromUtf8(schema.readAll()).replace(QStringLiteral("PREFIX_"), tablePrefix);
        QString output;
        if (!mServers.database().run(script, databaseName(), &output)) {
            *why = QStringLiteral("the fixture schema does not load: ") + output;
            return false;
        }
        return true;
    }

    void stop() { mServers.stop(); }

    // Statements on the shop's database, as root.
    bool sql(const QStringList& statements, QString* why) const
    {
        return const_cast<ShopServerFixture&>(mServers).database().runStatements(statements, databaseName(), why);
    }
    QStringList rows(const QString& query) const
    {
        return const_cast<ShopServerFixture&>(mServers).database().rows(query, databaseName());
    }

    // PHP runs as another user than the FTP server (only when the tests run as root).
    static bool phpIsAnotherUser() { return geteuid() == 0; }

    QString root() const { return mServers.root(); }
    // The files the import's scripts left on the host, under their folder.
    QStringList importScripts() const
    {
        QStringList files;
        QDirIterator found(root() + QStringLiteral("/tm_api"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            if (!path.endsWith(QLatin1String("/.keep")))
                files << path;
        }
        return files;
    }
    QString url(const QString& path) const { return mServers.url(path); }
    ShopServerFixture& servers() { return mServers; }
    const ServerSettings& settings() const { return mSettings; }
    SQLSettings sqlSettings() const { return mSettings.sqlSettings(); }

    // Writes a file below the served folder as the FTP server does: owned by the tests' user,
    // readable by the web server's user, and (when the tests run as root) neither the file nor
    // its folders writable by it.
    void put(const QString& path, const QByteArray& data) const
    {
        const QString full = root() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        writeFile(full, data);
        chmod(QFile::encodeName(full).constData(), 0644);
        QString folder = QFileInfo(full).path();
        while (folder.startsWith(root()) && folder != root()) {
            chmod(QFile::encodeName(folder).constData(), 0755);
            folder = QFileInfo(folder).path();
        }
    }

    // POST of the form `items` to `path` (`base` the address of the served folder, url("")
    // when empty); the body, and the status in `status`.
    QByteArray post(const QString& path, const QList<QPair<QString, QString>>& items, int* status = nullptr,
                    const QString& base = QString()) const
    {
        QStringList form;
        for (const auto& item : items)
            form << QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + QLatin1Char('=')
                    + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
        HTTPCurl http;
        QByteArray body;
        http.postData((base.isEmpty() ? url(QString()) : base) + path, form.join(QLatin1Char('&')).toLatin1(), body,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
        if (status)
            *status = http.HTTPResponseCode();
        return body;
    }

    // A PrestaShop 1.6 installation of this shop in `folder` ("" for the served folder itself):
    // its config/settings.inc.php.
    void putInstall16(const QString& folder) const
    {
        const SQLSettings sql = sqlSettings();
        put((folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("config/settings.inc.php"),
            QStringLiteral("<?php\ndefine('_DB_SERVER_', %1);\ndefine('_DB_NAME_', %2);\ndefine('_DB_USER_', %3);\n"
                           "define('_DB_PASSWD_', %4);\ndefine('_DB_PREFIX_', %5);\ndefine('_PS_VERSION_', '1.6.1.24');\n")
                .arg(PhpCodeHelpers::phpString(sql.host() + QLatin1Char(':') + QString::number(sql.port())),
                     PhpCodeHelpers::phpString(sql.database()), PhpCodeHelpers::phpString(sql.user()),
                     PhpCodeHelpers::phpString(sql.pwd()), PhpCodeHelpers::phpString(prefix()))
                .toUtf8());
    }

    // A PrestaShop 1.7 installation of this shop in `folder`: its app/config/parameters.php
    // (the password written as PHP writes it) and its app/AppKernel.php.
    void putInstall17(const QString& folder) const
    {
        const SQLSettings sql = sqlSettings();
        put(folder + QStringLiteral("/app/config/parameters.php"),
            QStringLiteral("<?php return array (\n  'parameters' => \n  array (\n    'database_host' => %1,\n"
                           "    'database_port' => '%2',\n    'database_name' => %3,\n    'database_user' => %4,\n"
                           "    'database_password' => %5,\n    'database_prefix' => %6,\n"
                           "    'ps_creation_date' => '2021-03-04',\n  ),\n);\n")
                .arg(PhpCodeHelpers::phpString(sql.host()))
                .arg(sql.port())
                .arg(PhpCodeHelpers::phpString(sql.database()), PhpCodeHelpers::phpString(sql.user()),
                     PhpCodeHelpers::phpString(sql.pwd()), PhpCodeHelpers::phpString(prefix()))
                .toUtf8());
        put(folder + QStringLiteral("/app/AppKernel.php"), "<?php class AppKernel { const VERSION = '1.7.8.11'; }");
    }

    static QJsonObject json(const QByteArray& body) { return QJsonDocument::fromJson(body).object(); }

private:
    ShopServerFixture mServers;
    ServerSettings mSettings;
};
