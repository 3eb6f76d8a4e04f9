#pragma once
// A shop's host on 127.0.0.1 for one test executable: pyftpdlib serving a folder (the user and
// password of loopback::FtpServer), Apache
// httpd with mod_php (its own configuration in a temporary folder, a free port) serving the
// same folder with the shop's .htaccess files read, and a private MariaDB listening on a free
// port. Started by start(), stopped (each server by its own process) by stop() or the
// destructor. Works as root too: Apache then serves as www-data, so the served folders are
// made reachable by it. startStockApache() adds a second Apache over the same folder,
// configured as Debian's packages configure it (stockUrl()). setPhpOptions() before start()
// runs PHP as a merchant's host does instead (opcode cache at its defaults, PHP's temporary
// folder); startOtherApache() adds more Apaches over the same folder, each with other PHP
// options (otherUrl()). Every request is written to an access log (accessLog()).
#include "../platform/CurlBridge/LoopbackServers.h"
#include "HTTPCurl.h"
#include "MariaDbServer.h"
#include "ServerSettings.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

class ShopServerFixture
{
public:
    struct PhpOptions
    {
        // PHP's opcode cache as Debian ships it for mod_php: a cached script's file time is
        // checked every 2 seconds at most. Off: checked at each request.
        bool opcacheAsShipped = false;
        // The cache never checks file times (opcache.validate_timestamps=0), as many hosts run.
        bool opcacheNeverRevalidates = false;
        // PHP's temporary folder is phpTempFolder(), writable by PHP, instead of the system's.
        bool ownTempFolder = false;
        // PHP's temporary, upload and session folders are a folder it may not write (only
        // when the tests run as root: PHP is then another user).
        bool writesNowhere = false;
    };

    ~ShopServerFixture() { stop(); }

    // PHP as the main Apache runs it; before start().
    void setPhpOptions(const PhpOptions& options) { mPhpOptions = options; }

    // False with the reason when a server can't start.
    bool start(QString* why)
    {
        if (!QFile::exists(apache())) {
            *why = QStringLiteral("apache2 is not installed (packages apache2, libapache2-mod-php)");
            return false;
        }
        mDatabase.listenOnTcp();
        if (!mDatabase.start(why) || !startFtp(why))
            return false;
        // Apache's children (www-data when started as root) walk down to the served folder.
        for (const QString& folder : {mDir.path(), root()})
            chmod(QFile::encodeName(folder).constData(), 0755);
        return startApache(why);
    }

    // Apache as a stock Debian host runs it, over the same folder: the modules Debian's
    // apache2 package enables, each with its own files from /etc/apache2 (libapache2-mod-php's
    // handler mapping included), apache2.conf's folders with directory listings on and its
    // conf-available/security.conf; but AllowOverride All and mod_rewrite, which a shop needs.
    bool startStockApache(QString* why)
    {
        const QString available = QStringLiteral("/etc/apache2/mods-available/");
        const QStringList php = QDir(available).entryList({QStringLiteral("php*.load")});
        if (php.isEmpty()) {
            *why = QStringLiteral("no PHP module for Apache (package libapache2-mod-php)");
            return false;
        }
        QString modules;
        for (const QString& module : {"mpm_prefork", "access_compat", "alias", "auth_basic", "authn_core", "authn_file",
                                      "authz_core", "authz_host", "authz_user", "autoindex", "deflate", "dir", "env", "filter",
                                      "mime", "negotiation", "reqtimeout", "setenvif", "status", "rewrite"}) {
            for (const QString& suffix : {".load", ".conf"}) {
                if (QFile::exists(available + module + suffix))
                    modules += QStringLiteral("Include %1%2%3\n").arg(available, module, suffix);
            }
        }
        modules += QStringLiteral("Include %1%2\nInclude %1%3\n").arg(available, php.first(), QString(php.first()).replace(".load", ".conf"));
        const QString config = QStringLiteral(
            "ServerRoot /etc/apache2\n"
            "ServerName 127.0.0.1\n"
            "Listen 127.0.0.1:%PORT%\n"
            "PidFile %1\n"
            "ErrorLog %2/run/stock-error.log\n"
            "DefaultRuntimeDir %2/run\n"
            "Timeout 300\n"
            "KeepAlive On\n"
            "%3"
            "<Directory />\n"
            "  Options FollowSymLinks\n"
            "  AllowOverride None\n"
            "  Require all denied\n"
            "</Directory>\n"
            "DocumentRoot %4\n"
            "<Directory %4/>\n"
            "  Options Indexes FollowSymLinks\n"
            "  AllowOverride All\n"
            "  Require all granted\n"
            "</Directory>\n"
            "AccessFileName .htaccess\n"
            "<FilesMatch \"^\\.ht\">\n"
            "  Require all denied\n"
            "</FilesMatch>\n"
            "Include /etc/apache2/conf-available/security.conf\n"
            "php_admin_flag opcache.enable Off\n")
                                   .arg(stockPidFile(), mDir.path(), modules, root());
        return launchApache(QStringLiteral("stock.conf"), config, 0, &mStockApachePort, why);
    }

    // Another Apache named `name` (a plain word) over the same folder with `options`, at
    // otherUrl(name, ...).
    bool startOtherApache(const QString& name, const PhpOptions& options, QString* why)
    {
        quint16 port = 0;
        if (!launchApache(name + QStringLiteral(".conf"), apacheConfig(options, name), 0, &port, why))
            return false;
        mOtherApachePorts.insert(name, port);
        return true;
    }
    QString otherUrl(const QString& name, const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(mOtherApachePorts.value(name)).arg(path);
    }

    void stop()
    {
        if (mApachePort) {
            stopApache(QStringLiteral("httpd.conf"), pidFile());
            mApachePort = 0;
        }
        for (const QString& name : mOtherApachePorts.keys())
            stopApache(name + QStringLiteral(".conf"), mDir.filePath(QStringLiteral("run/") + name + QStringLiteral(".pid")));
        mOtherApachePorts.clear();
        if (mStockApachePort) {
            stopApache(QStringLiteral("stock.conf"), stockPidFile());
            mStockApachePort = 0;
        }
        mDatabase.stop();
        if (mFtp) {
            mFtp->kill(); // its own pid only
            mFtp->waitForFinished(10000);
            mFtp.reset();
        }
    }

    // Kills Apache and its mod_php children with SIGKILL (its own process group, by the pid it
    // wrote), as a crash would, then starts it again on the same port.
    bool killAndRestartApache(QString* why)
    {
        QFile pid(pidFile());
        const pid_t parent = pid.open(QIODevice::ReadOnly) ? pid_t(pid.readAll().trimmed().toLongLong()) : 0;
        if (parent <= 1 || getpgid(parent) != parent) {
            *why = QStringLiteral("Apache's pid file names no process group of its own");
            return false;
        }
        ::kill(-parent, SIGKILL);
        QElapsedTimer timer;
        timer.start();
        while (loopback::answers(mApachePort) && timer.elapsed() < 30000)
            QThread::msleep(20);
        QFile::remove(pidFile());
        const quint16 port = mApachePort;
        mApachePort = 0;
        return startApache(why, port);
    }

    // The folder the FTP login lands in, served by Apache at url("").
    QString root() const { return mDir.filePath(QStringLiteral("www")); }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(mApachePort).arg(path); }
    // The same path served by the stock Apache (startStockApache).
    QString stockUrl(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(mStockApachePort).arg(path);
    }
    MariaDbServer& database() { return mDatabase; }
    // Every request the Apaches served, one line each ("%h %t \"%r\" %>s %b": the request
    // line holds the address with its query).
    QString accessLog() const
    {
        QString text;
        for (const QString& name : QDir(mDir.filePath(QStringLiteral("run"))).entryList({QStringLiteral("*access.log")})) {
            QFile log(mDir.filePath(QStringLiteral("run/") + name));
            if (log.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(log.readAll());
        }
        return text;
    }
    // PHP's temporary folder with PhpOptions::ownTempFolder.
    QString phpTempFolder() const { return mDir.filePath(QStringLiteral("phptmp")); }
    QString apacheLog() const
    {
        QFile log(mDir.filePath(QStringLiteral("run/error.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
    }

    // A connection to a shop in the FTP folder `folder` (also its path at the address) with
    // its own database `name` and user; false with the reason when they can't be made.
    bool makeShop(const QString& folder, const QString& name, ServerSettings* settings, QString* why)
    {
        const QString password = QStringLiteral("db-") + name + QStringLiteral("-Pass");
        if (!mDatabase.runStatements({QStringLiteral("CREATE DATABASE %1").arg(name),
                                      QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY '%2'").arg(name, password),
                                      QStringLiteral("GRANT ALL ON %1.* TO '%1'@'%'").arg(name)},
                                     QString(), why))
            return false;
        settings->setConnexionId(QStringLiteral("connexion-") + name);
        settings->setPublicFullAdress(url(folder.isEmpty() ? QString() : folder + QLatin1Char('/')));
        settings->setFtpHost(QStringLiteral("127.0.0.1"));
        settings->setFtpPort(mFtpPort);
        settings->setFtpUser(loopback::FtpServer::user());
        settings->setFtpPassword(loopback::FtpServer::password());
        settings->setFtpFolder(folder);
        SQLSettings sql;
        sql.setHost(QStringLiteral("127.0.0.1"));
        sql.setPort(mDatabase.tcpPort());
        sql.setDatabase(name);
        sql.setUser(name);
        sql.setPassword(password);
        settings->setSqlSettings(sql);
        return QDir().mkpath(root() + QLatin1Char('/') + folder);
    }

    // The HTTP status a GET of `url` gets (0: no answer).
    static int httpStatus(const QString& url)
    {
        HTTPCurl http;
        QByteArray body;
        http.getData(url, body);
        return http.HTTPResponseCode();
    }

    // A port for a server: free, and given to no other test program.
    static quint16 freePort() { return loopback::freeLoopbackPort(); }

private:
    static QString apache() { return QStringLiteral("/usr/sbin/apache2"); }
    QString pidFile() const { return mDir.filePath(QStringLiteral("run/httpd.pid")); }
    QString stockPidFile() const { return mDir.filePath(QStringLiteral("run/stock.pid")); }

    void stopApache(const QString& configName, const QString& pid)
    {
        QProcess::execute(apache(), {QStringLiteral("-f"), mDir.filePath(configName), QStringLiteral("-k"), QStringLiteral("stop")});
        // Gone once its pid file is.
        QElapsedTimer timer;
        timer.start();
        while (QFile::exists(pid) && timer.elapsed() < 30000)
            QThread::msleep(50);
    }

    // Starts Apache with `config` ("%PORT%" replaced by its port: `fixedPort`, or a free one
    // when 0) written to `configName`; its port in *port once it answers.
    bool launchApache(const QString& configName, const QString& config, quint16 fixedPort, quint16* port, QString* why)
    {
        QDir().mkpath(mDir.filePath(QStringLiteral("run")));
        for (int attempt = 0; attempt < 5; ++attempt) {
            const quint16 candidate = fixedPort ? fixedPort : freePort();
            QString text = QString(config).replace(QStringLiteral("%PORT%"), QString::number(candidate));
            if (geteuid() == 0)
                text += QStringLiteral("User www-data\nGroup www-data\n");
            QFile file(mDir.filePath(configName));
            if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
                *why = QStringLiteral("can't write the Apache configuration");
                return false;
            }
            file.close();
            QProcess start;
            start.setProcessChannelMode(QProcess::MergedChannels);
            start.start(apache(), {QStringLiteral("-f"), file.fileName(), QStringLiteral("-k"), QStringLiteral("start")});
            start.waitForFinished(30000);
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 30000) {
                if (loopback::answers(candidate)) {
                    *port = candidate;
                    return true;
                }
                QThread::msleep(100);
            }
            *why = QStringLiteral("Apache does not start: ") + QString::fromLocal8Bit(start.readAll()) + apacheLog();
        }
        return false;
    }

    // pyftpdlib logging to a file (a pipe nobody reads would stop it once full).
    bool startFtp(QString* why)
    {
        QDir().mkpath(root());
        for (int attempt = 0; attempt < 5; ++attempt) {
            mFtpPort = freePort();
            mFtp.reset(new QProcess);
            mFtp->setStandardOutputFile(mDir.filePath(QStringLiteral("ftp.log")));
            mFtp->setStandardErrorFile(mDir.filePath(QStringLiteral("ftp.log")), QIODevice::Append);
            mFtp->start(QString::fromLatin1(loopback::python()),
                        {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("-p"), QString::number(mFtpPort), QStringLiteral("-d"), root(),
                         QStringLiteral("-u"), loopback::FtpServer::user(), QStringLiteral("-P"),
                         loopback::FtpServer::password(), QStringLiteral("-w")});
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 30000 && mFtp->state() != QProcess::NotRunning) {
                if (loopback::answers(mFtpPort))
                    return true;
                mFtp->waitForFinished(100); // also notices an early exit
            }
            mFtp->kill();
            mFtp->waitForFinished(10000);
        }
        QFile log(mDir.filePath(QStringLiteral("ftp.log")));
        log.open(QIODevice::ReadOnly);
        *why = QStringLiteral("pyftpdlib does not start (package python3-pyftpdlib): ") + QString::fromLocal8Bit(log.readAll().right(1000));
        mFtp.reset();
        return false;
    }

    // On `fixedPort`, or a free port when 0.
    bool startApache(QString* why, quint16 fixedPort = 0)
    {
        return launchApache(QStringLiteral("httpd.conf"), apacheConfig(mPhpOptions, QString()), fixedPort, &mApachePort, why);
    }

    // The main Apache's configuration (`name` empty), or another's with its own pid and logs.
    QString apacheConfig(const PhpOptions& options, const QString& name)
    {
        QString php;
        if (options.opcacheAsShipped || options.opcacheNeverRevalidates) {
            php = QStringLiteral("php_admin_flag opcache.enable On\n");
            if (options.opcacheNeverRevalidates)
                php += QStringLiteral("php_admin_flag opcache.validate_timestamps Off\n");
        } else {
            // Compiled PHP cached, as hosts run it; files are replaced while it runs, so each
            // request checks their times (a file younger than two seconds is never cached).
            php = QStringLiteral("php_admin_flag opcache.enable On\n"
                                 "php_admin_value opcache.revalidate_freq 0\n"
                                 "php_admin_value opcache.file_update_protection 2\n");
        }
        if (options.ownTempFolder) {
            QDir().mkpath(phpTempFolder());
            chmod(QFile::encodeName(phpTempFolder()).constData(), 01777);
            php += QStringLiteral("php_admin_value sys_temp_dir %1\n").arg(phpTempFolder());
        }
        if (options.writesNowhere) {
            const QString closed = mDir.filePath(QStringLiteral("closed"));
            QDir().mkpath(closed);
            chmod(QFile::encodeName(closed).constData(), 0755);
            php += QStringLiteral("php_admin_value sys_temp_dir %1\nphp_admin_value upload_tmp_dir %1\n"
                                  "php_admin_value session.save_path %1\n")
                       .arg(closed);
        }
        const QString prefix = name.isEmpty() ? QString() : name + QLatin1Char('-');
        return QStringLiteral(
                   "ServerRoot /etc/apache2\n"
                   "ServerName 127.0.0.1\n"
                   "Listen 127.0.0.1:%PORT%\n"
                   "PidFile %1\n"
                   "ErrorLog %2/run/%4error.log\n"
                   "CustomLog %2/run/%4access.log \"%h %t \\\"%r\\\" %>s %b\"\n"
                   "DefaultRuntimeDir %2/run\n"
                   "LoadModule mpm_prefork_module /usr/lib/apache2/modules/mod_mpm_prefork.so\n"
                   "LoadModule authz_core_module /usr/lib/apache2/modules/mod_authz_core.so\n"
                   "LoadModule dir_module /usr/lib/apache2/modules/mod_dir.so\n"
                   "LoadModule mime_module /usr/lib/apache2/modules/mod_mime.so\n"
                   "LoadModule rewrite_module /usr/lib/apache2/modules/mod_rewrite.so\n"
                   "LoadModule php_module /usr/lib/apache2/modules/libphp8.2.so\n"
                   "TypesConfig /etc/mime.types\n"
                   "StartServers 2\n"
                   "DocumentRoot %3\n"
                   "<Directory %3>\n"
                   "  AllowOverride All\n"
                   "  Require all granted\n"
                   "</Directory>\n"
                   "<FilesMatch \"\\.php$\">\n"
                   "  SetHandler application/x-httpd-php\n"
                   "</FilesMatch>\n")
                   .arg(name.isEmpty() ? pidFile() : mDir.filePath(QStringLiteral("run/") + name + QStringLiteral(".pid")), mDir.path(),
                        root(), prefix)
            + php;
    }

    QTemporaryDir mDir;
    std::unique_ptr<QProcess> mFtp;
    quint16 mFtpPort = 0;
    MariaDbServer mDatabase;
    quint16 mApachePort = 0;
    quint16 mStockApachePort = 0;
    QMap<QString, quint16> mOtherApachePorts;
    PhpOptions mPhpOptions;
};
