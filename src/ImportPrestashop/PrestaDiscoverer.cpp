/*
 * Finds the PrestaShop installations on a host and reads their database settings. An uploaded
 * script lists the configuration files; each file is then downloaded by FTP, parsed into a
 * PrestaInstallInfo and finally has its database connection tested. The script is needed only for
 * the list, so it is removed before the first file is read. A file that can't be used is noted in
 * mUnreadable and the search goes on; only a failed list request or an interruption makes the
 * listing fail.
 */
#include "PrestaDiscoverer.h"

#include "PrestaServerScripts.h"
#include "ServerTester.h"
#include "ServerTesterConfig.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QString discovererText(const QByteArray& bytes)
{
    // The text ends at the first NUL byte, if there is one; what follows it is dropped before
    // decoding.
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}

// A PHP literal's text: the quote and the backslash escaped in it are undone.
QString unescapePhpLiteral(const QString& body, QChar quote)
{
    QString text;
    for (int i = 0; i < body.size(); ++i) {
        // The backslash is skipped and the next character is added without being examined, so an
        // escaped backslash can't start another escape. Other sequences, such as \n, keep their
        // backslash, and so does one at the very end.
        if (body.at(i) == QLatin1Char('\\') && i + 1 < body.size()
            && (body.at(i + 1) == quote || body.at(i + 1) == QLatin1Char('\\'))) {
            ++i;
        }
        text += body.at(i);
    }
    return text;
}

// The first quoted value after `lead` (a regular expression ending where the value starts).
QString quotedValueAfter(const QString& content, const QString& lead)
{
    // Group 1 is a single-quoted value and group 2 a double-quoted one; a backslash takes the next
    // character with it, so an escaped quote doesn't end the value. `lead` must not hold a
    // capturing group, or these numbers would shift.
    const QRegularExpression pattern(lead + QStringLiteral(R"re((?:'((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)"))re"));
    const QRegularExpressionMatch match = pattern.match(content);
    if (!match.hasMatch())
        return QString();
    // The group's start is tested rather than its text, because '' is a valid empty value. A group
    // that took no part in the match starts at -1.
    if (match.capturedStart(1) >= 0)
        return unescapePhpLiteral(match.captured(1), QLatin1Char('\''));
    return unescapePhpLiteral(match.captured(2), QLatin1Char('"'));
}

QString quotedKey(const QString& key)
{
    // Escaped because the key goes into a regular expression. The group is non-capturing to keep
    // the numbering quotedValueAfter() relies on.
    const QString escaped = QRegularExpression::escape(key);
    return QStringLiteral("(?:'%1'|\"%1\")").arg(escaped);
}

} // namespace

PrestaDiscoverer::PrestaDiscoverer(const ServerSettings& settings, QObject* parent)
    : PrestaHostScript(settings, QString::fromLatin1(PrestaServerScripts::DISCOVERER_FOLDER), parent)
{
    prepareUpload();
}

void PrestaDiscoverer::prepareUpload()
{
    setUploadName(PrestaServerScripts::uploadName(PrestaServerScripts::DISCOVERER_FILE));
    setResourceArray(PrestaServerScripts::discovererScript(uploadDeadline()));
}

QString PrestaDiscoverer::parseVarPHPMap(const QString& content, const QString& key)
{
    // 'database_name' => 'shop' gives "shop" for the key database_name. An unquoted value, such as
    // null or a bare number, is not matched and gives an empty text.
    return quotedValueAfter(content, quotedKey(key) + QStringLiteral(R"(\s*=>\s*)"));
}

QString PrestaDiscoverer::parseVarPHPDefine(const QString& content, const QString& key)
{
    return quotedValueAfter(content, QStringLiteral(R"(define\s*\(\s*)") + quotedKey(key) + QStringLiteral(R"(\s*,\s*)"));
}

bool PrestaDiscoverer::sendCommand(QByteArray& reply, const QString& command, const QString& argument)
{
    // Noted before the command, which uploads the script when needed. Only a script uploaded by
    // this very call is worth a second try; one that was already there is not replaced.
    const bool fresh = !isUploaded();
    if (runCommand(reply, command, argument))
        return true;
    if (!fresh || !learnHostClock(reply))
        return false;
    // Expired at once, its deadline written on a clock other than the host's: a fresh copy
    // takes its place.
    PrestaHostScript::removeFromServer();
    // Needed after the removal to build a script with a new name and a deadline that uses the
    // clock just learnt; runCommand() then uploads it. The second result is final.
    prepareUpload();
    return runCommand(reply, command, argument);
}

bool PrestaDiscoverer::runCommand(QByteArray& reply, const QString& command, const QString& argument)
{
    reply.clear();
    const QString token = PrestaServerScripts::newToken();
    // Each command has its own token. The file holding it must be on the host before the request
    // that carries the same token is posted.
    if (!upload()
        || !putNotedFile(PrestaServerScripts::discovererTokenName(scriptName()), PrestaServerScripts::discovererTokenFile(token)))
        return false;
    QList<QPair<QString, QString>> fields = {{QStringLiteral("cmd"), command}};
    if (!argument.isEmpty())
        fields.append({QStringLiteral("arg"), argument});
    if (!post(token, fields, reply))
        return false;
    // `reply` keeps the refusal's text on failure, because sendCommand() reads the host's clock
    // from it.
    if (!QJsonDocument::fromJson(reply).object().value(QStringLiteral("success")).toBool(false)) {
        onError(PrestaServerScripts::explainRefusal(reply));
        return false;
    }
    return true;
}

bool PrestaDiscoverer::removeFromServer()
{
    // Without this test, runCommand() would upload a script merely to end it. The outcome of "end"
    // is ignored, but it may replace error().
    if (isUploaded()) {
        QByteArray reply;
        runCommand(reply, QStringLiteral("end"), QString());
    }
    return PrestaHostScript::removeFromServer();
}

bool PrestaDiscoverer::parseConfigFile(const QString& content, PrestaInstallInfo& record)
{
    const QString path = QDir::cleanPath(record.configFilePath());
    QStringList parts = path.split(QLatin1Char('/'));
    SQLSettings sql = record.sqlSettings();
    // This file holds a PHP array, read with parseVarPHPMap(); the other kind is a list of
    // define() calls, read with parseVarPHPDefine().
    if (record.configFilePath().contains(QLatin1String("app/config/parameters.php"))) {
        // Drops the last three parts: "www/shop/app/config/parameters.php" has five, so "www/shop"
        // remains. An installation directly in the FTP folder gets an empty folder.
        parts = parts.mid(0, qMax(0, parts.size() - 3));
        record.setFolder(parts.join(QLatin1Char('/')));
        sql.setHost(parseVarPHPMap(content, QStringLiteral("database_host")));
        // An empty, missing or unquoted port gives 0 through toInt().
        sql.setPort(parseVarPHPMap(content, QStringLiteral("database_port")).toInt());
        sql.setDatabase(parseVarPHPMap(content, QStringLiteral("database_name")));
        sql.setUser(parseVarPHPMap(content, QStringLiteral("database_user")));
        sql.setPassword(parseVarPHPMap(content, QStringLiteral("database_password")));
        record.setPrefix(parseVarPHPMap(content, QStringLiteral("database_prefix")));
        record.setDate(QDate::fromString(parseVarPHPMap(content, QStringLiteral("ps_creation_date")), QStringLiteral("yyyy-MM-dd")));
        record.setSqlSettings(sql);
        QByteArray kernel;
        // With an empty folder, joining would give a path starting with "/", which is no longer
        // relative to the FTP folder.
        const QString kernelPath = record.folder().isEmpty() ? QStringLiteral("app/AppKernel.php")
                                                             : record.folder() + QStringLiteral("/app/AppKernel.php");
        if (!ftp().getData(kernelPath, kernel)) {
            onError(ftp().errorMessage());
            return false;
        }
        // The line const VERSION = '1.2.3'; gives "1.2.3". Without a match the version stays empty
        // and the installation is still accepted; only a kernel file that can't be downloaded
        // fails the parsing.
        static const QRegularExpression version(QStringLiteral(R"(const VERSION = '([\d|\.]+)';)"));
        record.setVersion(version.match(discovererText(kernel)).captured(1));
        return true;
    }
    // Two parts go here: "www/shop/config/settings.inc.php" leaves "www/shop". qMax matters for a
    // path of one part, since mid() with a length of -1 would keep all of it.
    parts = parts.mid(0, qMax(0, parts.size() - 2));
    record.setFolder(parts.join(QLatin1Char('/')));
    // PrestaShop 1.6 writes a port into the server's name ("host:3307").
    const QString server = parseVarPHPDefine(content, QStringLiteral("_DB_SERVER_"));
    static const QRegularExpression hostPort(QStringLiteral("^(.+):(\\d{1,5})$"));
    const QRegularExpressionMatch withPort = hostPort.match(server);
    // "db:3307" gives host "db" and port 3307. "localhost:/tmp/mysql.sock" doesn't end in a port
    // number, so it stays whole as the host, with port 0.
    sql.setHost(withPort.hasMatch() ? withPort.captured(1) : server);
    sql.setPort(withPort.hasMatch() ? withPort.captured(2).toInt() : 0);
    sql.setDatabase(parseVarPHPDefine(content, QStringLiteral("_DB_NAME_")));
    sql.setUser(parseVarPHPDefine(content, QStringLiteral("_DB_USER_")));
    sql.setPassword(parseVarPHPDefine(content, QStringLiteral("_DB_PASSWD_")));
    record.setPrefix(parseVarPHPDefine(content, QStringLiteral("_DB_PREFIX_")));
    record.setDate(QDate::fromString(parseVarPHPDefine(content, QStringLiteral("_PS_CREATION_DATE_")), QStringLiteral("yyyy-MM-dd")));
    record.setVersion(parseVarPHPDefine(content, QStringLiteral("_PS_VERSION_")));
    record.setSqlSettings(sql);
    return true;
}

bool PrestaDiscoverer::listPrestaInstalls(QList<PrestaInstallInfo>& installs)
{
    mUnreadable.clear();
    QByteArray reply;
    const bool asked = sendCommand(reply, QStringLiteral("get_presta_installs"), QString());
    // Kept now because removeFromServer() may set an error of its own, which would hide why the
    // request failed.
    const QString askError = error();
    // The script and its token go whatever the answer.
    const bool removed = removeFromServer();
    if (!asked) {
        onError(askError);
        return false;
    }
    // A failed removal doesn't stop the search; it is listed with the unreadable files.
    if (!removed)
        mUnreadable << error();
    if (isInterruptionRequested())
        return false;
    const QJsonArray paths = QJsonDocument::fromJson(reply).object().value(QStringLiteral("data")).toArray();
    int accepted = 0;
    for (int i = 0; i < paths.size(); ++i) {
        if (isInterruptionRequested())
            return false;
        QString path = paths.at(i).toString();
        // The paths are relative to the script's own folder, and only those starting two levels up
        // are accepted. Cutting these six characters turns "../../www/config/a.php" into
        // "www/config/a.php", the path used for FTP.
        if (!path.startsWith(QLatin1String("../../"))) {
            mUnreadable << path + QStringLiteral(": ") + tr("not below the FTP folder");
            continue;
        }
        path = path.mid(6);
        QByteArray content;
        if (!ftp().getData(QDir::cleanPath(path), content)) {
            mUnreadable << path + QStringLiteral(": ") + ftp().errorMessage();
            continue;
        }
        PrestaInstallInfo record;
        record.setServerSettings(serverSettings());
        record.setConfigFilePath(path);
        // A record that fails may be half filled, so it is dropped here and never reaches
        // `installs`.
        if (!parseConfigFile(discovererText(content), record)) {
            mUnreadable << path + QStringLiteral(": ") + error();
            continue;
        }
        installs << record;
        // The cast avoids an integer division, which would give 0. The second accepted
        // installation out of four paths reports 0.25.
        emit progress(qreal(accepted) / paths.size());
        emit progress(QStringLiteral("discover install ") + record.friendlyLabel());
        ++accepted;
    }
    // `installs` is added to and not cleared, so entries the caller had already put in it are
    // tested as well.
    checkInstallsConnections(installs);
    return true;
}

void PrestaDiscoverer::checkInstallsConnections(QList<PrestaInstallInfo>& installs)
{
    // An interruption leaves the remaining installations untested, and the listing still succeeds.
    // One whose connection fails stays in the list, marked as not validated.
    for (PrestaInstallInfo& install : installs) {
        if (isInterruptionRequested())
            return;
        // A fresh copy for each installation, so that only the database settings differ from the
        // host's own settings.
        ServerSettings settings = serverSettings();
        settings.setSqlSettings(install.sqlSettings());
        ServerTesterConfig config;
        config.setTestCodesMandatory(ServerTesterConfig::TestCodes(ServerTesterConfig::TEST_DATABASE));
        ServerTester tester(settings, config, nullptr);
        install.setSqlSettingsValidated(tester.runTest() != 0);
    }
}
