#pragma once
// A shop's server half as a host runs it, for tests of the web-service client: PHP's own web
// server on 127.0.0.1 serving a shop folder laid out as the installer does (the entry files as
// generated, the framework in "loader/", the program's classes in "app/") on the database
// "shop" of a private MariaDB. Every process is stopped by its own pid (stop() or destructor).
//
//   PhpShopHost host;
//   if (!host.startDatabase(&why)) TM_MISSING(...);
//   host.database().runStatements(schema, PhpShopHost::DATABASE, &why);
//   host.layOut(&why); host.writeConfig(); host.startPhp(&why); host.install(password, &why);
//   WebServiceRequest request(WebServiceSettings(host.url(), "wallet-id"));
#include "FileUtils.h"
#include "HTTPCurl.h"
#include "LoopbackPorts.h"
#include "MariaDbServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class PhpShopHost
{
public:
    static constexpr const char* DATABASE = "shop";
    static constexpr const char* DATABASE_ID = "t1";
    static constexpr const char* INSTALL_TOKEN = "install-token-of-the-php-shop-host-0123456789";

    ~PhpShopHost() { stop(); }

    // A TCP port of 127.0.0.1 nobody listens on, given to no other test program (0 when none
    // can be had).
    static quint16 freePort() { return loopback::freeLoopbackPort(); }

    // True when something accepts connections on `port` of 127.0.0.1.
    static bool listening(quint16 port)
    {
        sockaddr_in address = loopback(port);
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        close(fd);
        return connected;
    }

    static bool writeFile(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
    }

    // The private MariaDB with an empty database DATABASE.
    bool startDatabase(QString* why)
    {
        return mDir.isValid() && mDatabase.start(why)
               && mDatabase.runStatements({QStringLiteral("CREATE DATABASE ") + DATABASE}, QString(), why);
    }

    // The shop folder: the framework and the program's classes from the sources, "api_app.php"
    // and "shop_index.php" from their templates.
    bool layOut(QString* why)
    {
        const QString source = QStringLiteral(TM_SOURCE_ROOT);
        if (!FileUtils::copyDir(source + QStringLiteral("/platform/NexaDB/php"), www(QStringLiteral("loader")))
            || !FileUtils::copyDir(source + QStringLiteral("/resources/shop_webapp/app"), www(QStringLiteral("app")))) {
            *why = QStringLiteral("the server sources can't be copied");
            return false;
        }
        for (const QString& entry : {QStringLiteral("webapp/api.php"), QStringLiteral("shop_webapp/shop_index.php")}) {
            QFile file(source + QStringLiteral("/resources/server_entry/") + entry);
            const QString name = entry.endsWith(QLatin1String("api.php")) ? QStringLiteral("api_app.php")
                                                                           : QStringLiteral("shop_index.php");
            if (!file.open(QIODevice::ReadOnly) || !writeFile(www(name), file.readAll().replace("{loader_folder}", "loader"))) {
                *why = QStringLiteral("the entry file %1 can't be written").arg(name);
                return false;
            }
        }
        // The program's classes from "app/" (the loader of this tree may not map them there yet).
        return writeFile(mDir.filePath(QStringLiteral("prepend.php")),
                         QStringLiteral("<?php require_once '%1/autoload.php'; \\NXDB\\Autoload::addRoot('App\\\\', '%2');")
                             .arg(www(QStringLiteral("loader")), www(QStringLiteral("app")))
                             .toUtf8());
    }

    // The third-party libraries as the program ships them in its "app/PHPLibs" pack; false when
    // the build found none to ship.
    bool copyServerLibraries()
    {
        int libraries = 0;
        for (QDirIterator it(QStringLiteral(":/server_packs/app/PHPLibs"), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext(); ++libraries) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)
                || !writeFile(www(path.mid(QStringLiteral(":/server_packs/").size())), file.readAll()))
                return false;
        }
        return libraries > 0;
    }

    // "loader/config.php" on the private database; `extra`: more entries of its array
    // (", 'key' => value").
    bool writeConfig(const QString& extra = QString())
    {
        const QString config = QStringLiteral(
            "<?php\ndefined('NXDB_LOADED') || exit;\nreturn ['database' => ['dsn' => 'mysql:unix_socket=%1;dbname=%2;"
            "charset=utf8mb4', 'user' => 'root', 'password' => ''], 'install_token' => '%3', 'database_id' => '%4'%5];\n")
            .arg(mDatabase.socket(), QLatin1String(DATABASE), QLatin1String(INSTALL_TOKEN), QLatin1String(DATABASE_ID), extra);
        return writeFile(www(QStringLiteral("loader/config.php")), config.toUtf8());
    }

    // PHP's web server on a free port, once it answers; `settings`: more "-d name=value" of PHP.
    bool startPhp(QString* why, const QStringList& settings = QStringList())
    {
        // No opcode cache: tests rewrite served files (the configuration) from one request to the next.
        QStringList arguments{QStringLiteral("-d"), QStringLiteral("auto_prepend_file=") + mDir.filePath("prepend.php"),
                              QStringLiteral("-d"), QStringLiteral("error_log=") + mDir.filePath("php-error.log"),
                              QStringLiteral("-d"), QStringLiteral("opcache.enable=0")};
        for (const QString& setting : settings)
            arguments << QStringLiteral("-d") << setting;
        mPort = freePort();
        mPhp.setProcessChannelMode(QProcess::MergedChannels);
        mPhp.setStandardOutputFile(mDir.filePath(QStringLiteral("php.log")));
        mPhp.start(QStringLiteral("php"), arguments + QStringList{QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(mPort),
                                                                  QStringLiteral("-t"), www()});
        if (mPort == 0 || !mPhp.waitForStarted()) {
            *why = QStringLiteral("php can't run: install php-cli (scripts/install-deps.sh)");
            return false;
        }
        for (int attempt = 0; attempt < 100 && !listening(mPort); ++attempt)
            QThread::msleep(100);
        if (!listening(mPort)) {
            *why = QStringLiteral("PHP's web server does not answer");
            return false;
        }
        return true;
    }

    // The installer's first call: the framework's tables and the admin password.
    bool install(const QString& password, QString* why)
    {
        HTTPCurl http;
        CurlClient::Options options;
        options.retries = 0;
        http.setOptions(options);
        const QByteArray body = QJsonDocument(QJsonObject{
            {"class", "Auth"}, {"action", "install"},
            {"parameters", QJsonObject{{"password", password}, {"install_token", QLatin1String(INSTALL_TOKEN)}}}}).toJson();
        QByteArray reply;
        if (http.postData(url() + QStringLiteral("api_app.php"), body, reply))
            return true;
        *why = QStringLiteral("install refused: ") + QString::fromUtf8(reply);
        return false;
    }

    void stop()
    {
        if (mPhp.state() != QProcess::NotRunning) {
            // With workers (PHP_CLI_SERVER_WORKERS), the server ends without them: they are
            // stopped first, or they outlive the test.
            QFile workers(QStringLiteral("/proc/%1/task/%1/children").arg(mPhp.processId()));
            if (workers.open(QIODevice::ReadOnly)) {
                for (const QByteArray& worker : workers.readAll().split(' ')) {
                    if (const int pid = worker.trimmed().toInt(); pid > 0)
                        ::kill(pid, SIGTERM);
                }
            }
            mPhp.terminate();
            mPhp.waitForFinished(10000);
        }
        mDatabase.stop();
    }

    MariaDbServer& database() { return mDatabase; }
    const MariaDbServer& database() const { return mDatabase; }
    QStringList rows(const QString& query) const { return mDatabase.rows(query, QLatin1String(DATABASE)); }
    // The shop's address ("http://127.0.0.1:<port>/").
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(mPort); }
    // The shop folder, or a path in it.
    QString www(const QString& path = QString()) const
    {
        return mDir.filePath(path.isEmpty() ? QStringLiteral("www") : QStringLiteral("www/") + path);
    }
    // A path in the host's own folder (logs: "php.log", "php-error.log").
    QString file(const QString& name) const { return mDir.filePath(name); }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    QTemporaryDir mDir;
    MariaDbServer mDatabase;
    QProcess mPhp;
    quint16 mPort = 0;
};
