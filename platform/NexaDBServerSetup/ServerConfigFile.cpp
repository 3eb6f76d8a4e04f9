/*
 * Turns a connection's settings and the model's entries into PHP source and puts it on the host
 * over FTP. Data flows one way in write(): forConnexion() derives the database id and the DSN,
 * text() prints them with the entries as nested PHP literals, and put() transfers the bytes. The
 * class keeps no state, so a failure comes back as false or an empty value with its reason in
 * `why`. projectEntries() is a separate first step, because it has to run on the project's thread
 * while write() blocks on the network.
 */
#include "ServerConfigFile.h"

#include "FTPCurl.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "ServerTester.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

const QString ServerConfigFile::PATH = QStringLiteral("loader/config.php");
const QString ServerConfigFile::TEMPORARY_PREFIX = QStringLiteral(".nxdb-tmp-");

namespace {

// A PHP single-quoted literal, as var_export writes it.
QByteArray phpString(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // Backslashes must be doubled before the quotes are escaped: in the other order the backslash
    // added in front of a quote would itself be doubled, and the quote would end the literal. The
    // text it's becomes 'it\'s'.
    bytes.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + bytes + '\'';
}

// Declared ahead because phpArray() and phpValue() call each other for nested values.
QByteArray phpValue(const QJsonValue& value, const QByteArray& indent);

// Keys arrive as finished PHP text, quoted for names and bare for list indexes, and are printed as
// they are. The leading newline puts a nested array on its own line after "=>".
QByteArray phpArray(const QList<QPair<QByteArray, QJsonValue>>& items, const QByteArray& indent)
{
    QByteArray text = "\n" + indent + "array (\n";
    for (const auto& item : items)
        text += indent + "  " + item.first + " => " + phpValue(item.second, indent + "  ") + ",\n";
    return text + indent + ")";
}

QByteArray phpValue(const QJsonValue& value, const QByteArray& indent)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // JSON numbers are doubles. Below 1e15 a whole number is held exactly and fits a qint64,
        // so the cast loses nothing: 587.0 is written 587.
        if (std::floor(number) == number && std::fabs(number) < 1e15)
            return QByteArray::number(qint64(number));
        // Seventeen significant digits are enough to read the same double back; 0.1 comes out as
        // 0.10000000000000001.
        return QByteArray::number(number, 'g', 17);
    }
    case QJsonValue::String:
        return phpString(value.toString());
    case QJsonValue::Array: {
        QList<QPair<QByteArray, QJsonValue>> items;
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            items.append({QByteArray::number(i), array.at(i)});
        return phpArray(items, indent);
    }
    case QJsonValue::Object: {
        QList<QPair<QByteArray, QJsonValue>> items;
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            items.append({phpString(it.key()), it.value()});
        return phpArray(items, indent);
    }
    // Null and undefined values both end up here.
    default:
        return "NULL";
    }
}

} // namespace

QByteArray ServerConfigFile::text(const QString& dsn, const QString& user, const QString& password,
                                  const QString& databaseId, const QString& installToken, const QJsonObject& entries)
{
    // These keys carry their own PHP quotes because phpArray() doesn't add them.
    QList<QPair<QByteArray, QJsonValue>> items{
        {"'database'", QJsonObject{{QStringLiteral("dsn"), dsn}, {QStringLiteral("user"), user}, {QStringLiteral("password"), password}}},
        {"'database_id'", databaseId},
        {"'install_token'", installToken}};
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // The framework's own entries are never the model's to give.
        if (it.key() != QLatin1String("database") && it.key() != QLatin1String("database_id")
            && it.key() != QLatin1String("install_token"))
            items.append({phpString(it.key()), it.value()});
    }
    // The guard ends the script unless the including code has defined NXDB_LOADED. mid(1) drops
    // phpArray()'s leading newline, so the array starts on the line of "return".
    return "<?php\n"
           "// Generated file: written by the desktop, never served (loader/.htaccess denies it).\n"
           "defined('NXDB_LOADED') || exit;\n"
           "return "
        + phpArray(items, QByteArray()).mid(1) + ";\n";
}

QString ServerConfigFile::databaseId(const SQLSettings& settings, QString* why)
{
    // "ab12__" gives "ab12", and a prefix made only of "_" ends up empty and falls back to the
    // default below.
    QString id = settings.prefix();
    while (id.endsWith(QLatin1Char('_')))
        id.chop(1);
    if (id.isEmpty())
        id = QStringLiteral("shop");
    // One letter plus up to 15 more characters makes the limit of 16. \z is used because "$" would
    // also accept a newline at the end.
    if (!QRegularExpression(QStringLiteral("\\A[A-Za-z][A-Za-z0-9_]{0,15}\\z")).match(id).hasMatch()) {
        *why = tr("The table prefix \"%1\" may only hold letters, digits and \"_\" (16 at most), starting with a letter.")
                   .arg(settings.prefix().left(100));
        return QString();
    }
    return id;
}

QByteArray ServerConfigFile::forConnexion(const ServerSettings& settings, const QJsonObject& entries,
                                          const QString& installToken, QString* why)
{
    const SQLSettings sql = settings.sqlSettings();
    const QString id = databaseId(sql, why);
    // With no id the DSN isn't asked for, so `why` keeps the reason databaseId() gave.
    const QString dsn = id.isEmpty() ? QString() : ServerTester::mysqlDsn(sql, why);
    if (dsn.isEmpty())
        return QByteArray();
    return text(dsn, sql.user(), sql.pwd(), id, installToken, entries);
}

bool ServerConfigFile::projectEntries(const Project* project, QJsonObject& entries, QString* why)
{
    entries = QJsonObject();
    if (!project || !project->isOpen() || !project->base_modele()) {
        *why = tr("No project is open.");
        return false;
    }
    bool done = false;
    const auto ask = [&] { done = project->base_modele()->serverConfigEntries(project->activeLocalDB(), entries, why); };
    // A blocking queued call to the current thread would deadlock, hence the direct call there.
    // From another thread the wait is what keeps the captured references valid, and the project's
    // thread must be running its event loop.
    if (QThread::currentThread() == project->thread())
        ask();
    else
        QMetaObject::invokeMethod(const_cast<Project*>(project), ask, Qt::BlockingQueuedConnection);
    return done;
}

bool ServerConfigFile::put(FTPCurl& ftp, const QString& path, const QByteArray& data, QString* why)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = TEMPORARY_PREFIX + ServerTester::randomHex(8);
    // "loader/config.php" is sent as "loader/.nxdb-tmp-" plus random digits. Staying in the same
    // folder makes the last step a plain rename.
    const QString temporary = slash < 0 ? name : path.left(slash + 1) + name;
    // The rename is tried only after a complete transfer. The message is built before the removal,
    // while errorMessage() still tells of the failed step.
    if (!ftp.putData(data, temporary, true) || !ftp.rename(temporary, path)) {
        *why = tr("The file %1 can't be sent to the server: %2").arg(path, ftp.errorMessage());
        ftp.remove(temporary);
        return false;
    }
    return true;
}

bool ServerConfigFile::write(const ServerSettings& settings, const QJsonObject& entries, const CurlClient::Options& options,
                             QString* why)
{
    // The text is made before any connection, so settings that can't give one fail without
    // touching the host. The token isn't handed back to the caller.
    const QByteArray data = forConnexion(settings, entries, ServerTester::randomHex(24), why);
    if (data.isEmpty())
        return false;
    FTPCurl ftp;
    ftp.setOptions(options);
    return ServerTester::setUpFtp(ftp, settings, why) && put(ftp, PATH, data, why);
}
