/*
 * Prepares what the import sends to its two PHP scripts on the host and turns their answers into
 * messages for the merchant. A script is read from the program's resources and its $$NAME$$ places
 * are filled; the token made by newToken() goes into the requester itself, or into a separate file
 * for the discoverer, and callBody() repeats it in each call. The requester's inputs are checked
 * before any of them is written into PHP. The functions keep no state between calls, so the caller
 * has to hold on to the token and the upload name.
 */
#include "PrestaServerScripts.h"

#include "PhpCodeHelpers.h"
#include "SQLSettings.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Gives an empty array when the resource can't be opened; requesterScript() reports that as a
// missing script.
QByteArray readPrestaResource(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Accepts 32 to 256 lower-case digits, so the 64 of newToken() pass and upper-case ones fail. A
// token of this form has no quote, backslash or dollar sign that PHP would interpret inside a
// literal.
bool isHexToken(const QString& token)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32,256}$"));
    return hex.match(token).hasMatch();
}

// `deadline`, or this computer's time plus `lifeSeconds` when it is 0.
qint64 deadlineOr(qint64 deadline, int lifeSeconds)
{
    // A negative deadline counts as none too. With a life of 900 and a clock at 1000000, the
    // result is 1000900.
    return deadline > 0 ? deadline : QDateTime::currentSecsSinceEpoch() + lifeSeconds;
}

} // namespace

QString PrestaServerScripts::newToken()
{
    // bounded(256) gives 0 to 255, and each of the 32 bytes becomes two digits, hence 64
    // characters.
    QByteArray bytes(32, '\0');
    for (char& byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

// Keeps 32 of the 64 digits, that is 16 random bytes. discovererTokenName() relies on this shape,
// the base followed directly by the suffix.
QString PrestaServerScripts::uploadName(const char* base)
{
    return QString::fromLatin1(base) + QLatin1Char('_') + newToken().left(32) + QStringLiteral(".php");
}

// The script gets two limits: a life in seconds and an absolute end. Pass a deadline taken from
// the host's clock when that clock differs from this computer's. The result is empty when the
// resource can't be read.
QByteArray PrestaServerScripts::discovererScript(qint64 deadline)
{
    QByteArray script = readPrestaResource(DISCOVERER_RESOURCE);
    script.replace("$$MAX_AGE_SECONDS$$", QByteArray::number(SCRIPT_LIFE_SECONDS));
    script.replace("$$DEADLINE$$", QByteArray::number(deadlineOr(deadline, SCRIPT_LIFE_SECONDS)));
    return script;
}

// Swaps the base and keeps the random suffix: "discoverer_ab12.php" loses its last 4 characters,
// then "discoverer", and the remaining "_ab12" gives "token_ab12.php". The name must come from
// uploadName(DISCOVERER_FILE), as its shape is not checked here.
QString PrestaServerScripts::discovererTokenName(const QString& discovererName)
{
    const QString base = QString::fromLatin1(DISCOVERER_FILE);
    QString suffix = discovererName;
    suffix.chop(4); // ".php"
    return QString::fromLatin1(TOKEN_FILE) + suffix.mid(base.size()) + QStringLiteral(".php");
}

QByteArray PrestaServerScripts::discovererTokenFile(const QString& token)
{
    // The token is put between quotes without escaping, so anything but hexadecimal digits has to
    // be refused first.
    if (!isHexToken(token))
        return QByteArray();
    return QStringLiteral("<?php $token=\"%1\";").arg(token).toLatin1();
}

QByteArray PrestaServerScripts::requesterScript(const SQLSettings& sql, const QString& installFolder,
                                                const QString& token, QString* error, int idleSeconds, qint64 deadline,
                                                int lifeSeconds)
{
    // Gives each refusal the same form, an empty script, and fills the reason only if the caller
    // asked for one.
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!isHexToken(token))
        return refuse(QStringLiteral("the requester's token is not a random hexadecimal text"));
    if (!isValidInstallFolder(installFolder))
        return refuse(QStringLiteral("the installation folder is not a folder below the scan root: ") + installFolder);
    // 0 is allowed and stands for no port given; it is replaced by the default port below.
    if (sql.port() < 0 || sql.port() > 65535)
        return refuse(QStringLiteral("the database port is not valid"));
    if (idleSeconds < 1 || lifeSeconds < 1)
        return refuse(QStringLiteral("the idle limit or the life is not valid"));
    QByteArray script = readPrestaResource(REQUESTER_RESOURCE);
    if (script.isEmpty())
        return refuse(QStringLiteral("the requester script is missing from the program"));
    // Texts go through phpString() to become quoted literals, while the numbers are written bare.
    // A new placeholder in the PHP template needs its entry here.
    const QList<QPair<const char*, QString>> values = {
        {"$$TOKEN$$", PhpCodeHelpers::phpString(token)},
        {"$$SQL_HOST$$", PhpCodeHelpers::phpString(sql.host())},
        // 0 (no port in the configuration file): the server's default.
        {"$$SQL_PORT$$", QString::number(sql.port() > 0 ? sql.port() : int(SQLSettings::DEFAULT_PORT))},
        {"$$SQL_DATABASE$$", PhpCodeHelpers::phpString(sql.database())},
        {"$$SQL_USER$$", PhpCodeHelpers::phpString(sql.user())},
        {"$$SQL_PWD$$", PhpCodeHelpers::phpString(sql.pwd())},
        {"$$INSTALL_FOLDER$$", PhpCodeHelpers::phpString(installFolder)},
        {"$$MAX_IDLE_SECONDS$$", QString::number(idleSeconds)},
        {"$$DEADLINE$$", QString::number(deadlineOr(deadline, lifeSeconds))},
        {"$$MAX_LIFE_SECONDS$$", QString::number(lifeSeconds)},
    };
    // A place missing from the template is refused, since the script would otherwise be uploaded
    // without that value, for instance without its token or its deadline.
    for (const auto& value : values) {
        if (!script.contains(value.first))
            return refuse(QStringLiteral("the requester script has no place for ") + QString::fromLatin1(value.first));
        script.replace(value.first, value.second.toUtf8());
    }
    return script;
}

// Names and values are encoded so that a "&" or "=" inside them can't split a field: the value
// "a&b" is sent as "a%26b".
QByteArray PrestaServerScripts::callBody(const QString& token, const QList<QPair<QString, QString>>& fields)
{
    QByteArray body = "token=" + QUrl::toPercentEncoding(token);
    for (const auto& field : fields)
        body += '&' + QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    return body;
}

QString PrestaServerScripts::explainRefusal(const QByteArray& body)
{
    // A body that is not a JSON object gives an empty object here, so it takes the branch below.
    // Only the presence of "success" is tested, not its value; call this only for an answer
    // already known to have failed.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (!answer.contains(QStringLiteral("success"))) {
        // The script's own text: never shown, the requester's holds the database password.
        if (body.trimmed().startsWith("<?php"))
            return tr("The host does not run PHP at the shop's web address: it sent the program's script back as text.");
        // Takes the text before the first NUL, at most 2000 bytes, then drops the tags, joins the
        // white space and keeps 200 characters. "<h1>403</h1> <p>Forbidden</p>" becomes "403
        // Forbidden".
        const int nul = body.indexOf('\0');
        QString text = QString::fromUtf8(nul < 0 ? body.left(2000) : body.left(qMin(nul, 2000)));
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        text = text.remove(tags).simplified().left(200);
        return text.isEmpty() ? tr("The host did not run the program's script: it answered nothing (is PHP active at this address?).")
                              : tr("The host did not run the program's script (is PHP active at this address?). It answered: %1").arg(text);
    }
    // The texts compared from here on are the scripts' own words, matched exactly. If one is
    // reworded in the PHP, it falls through to the general message at the end until it is changed
    // here too.
    const QString message = answer.value(QStringLiteral("data")).toString();
    if (message == QLatin1String("Token"))
        return tr("The program's script on the host refused its key. Try again; if this goes on, the host may be serving an "
                  "older copy of the script.");
    if (message == QLatin1String("API Timeout") || message == QLatin1String("Ended"))
        return tr("The program's script on the host has expired. Start again.");
    if (message == QLatin1String("ko - PDO extension not activated"))
        return tr("PHP on the host can't reach MySQL databases: its PDO MySQL extension is not active.");
    if (message == QLatin1String("Database connection failed"))
        return tr("The shop's database refused the connection from its host: check the database settings in the shop's "
                  "configuration file.");
    // The table name is captured to be shown; \w+ covers letters, digits and "_".
    static const QRegularExpression unreadable(QStringLiteral("^Wrong request: the table (\\w+) can't be read$"));
    const QRegularExpressionMatch table = unreadable.match(message);
    if (table.hasMatch())
        return tr("The shop's database could not read its table \"%1\": the shop may be damaged, or of a version the import "
                  "does not know.").arg(table.captured(1));
    if (message == QLatin1String("Wrong image path"))
        return tr("The image file is missing on the host.");
    if (message == QLatin1String("Not an image"))
        return tr("The file on the host is not an image.");
    if (message.endsWith(QLatin1String(" is not dir")))
        return tr("The host's folders could not be searched.");
    return tr("The program's script on the host refused the request: %1").arg(message);
}

// The time must be a JSON number above 0; one sent as text, or a body that is not JSON, gives -1.
// A fraction is cut off.
qint64 PrestaServerScripts::hostTimeOf(const QByteArray& body)
{
    const QJsonValue time = QJsonDocument::fromJson(body).object().value(QStringLiteral("time"));
    return time.isDouble() && time.toDouble() > 0 ? qint64(time.toDouble()) : -1;
}

// Status 0 stands for no HTTP answer at all, so only the transfer's own message can be shown.
QString PrestaServerScripts::explainHttpFailure(const QString& message, int status)
{
    if (status == 404)
        return tr("The program's script was not found at the shop's web address: check the connection's web address and FTP "
                  "folder (they must show the same folder).");
    if (status == 0)
        return tr("The host's web server does not answer: %1").arg(message);
    return tr("The host's web server answered with the error %1: %2").arg(status).arg(message);
}

// A mapping that reads one more table needs its name here as well, or the requester will not serve
// it. The three tables read by ImportDeclinaisons::preTraitment() are in the list.
QStringList PrestaServerScripts::importedTables()
{
    return {QStringLiteral("lang"),
            QStringLiteral("attribute_group"),
            QStringLiteral("attribute_group_lang"),
            QStringLiteral("attribute"),
            QStringLiteral("attribute_lang"),
            QStringLiteral("feature"),
            QStringLiteral("feature_lang"),
            QStringLiteral("feature_value"),
            QStringLiteral("feature_value_lang"),
            QStringLiteral("feature_product"),
            QStringLiteral("category"),
            QStringLiteral("category_lang"),
            QStringLiteral("category_product"),
            QStringLiteral("product"),
            QStringLiteral("product_lang"),
            QStringLiteral("product_attribute"),
            QStringLiteral("stock_available"),
            QStringLiteral("product_attribute_combination"),
            QStringLiteral("product_attribute_image"),
            QStringLiteral("image"),
            QStringLiteral("configuration")};
}

// The empty prefix is accepted, for a shop whose tables have none.
bool PrestaServerScripts::isValidPrefix(const QString& prefix)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_]{0,64}$"));
    return identifier.match(prefix).hasMatch();
}

bool PrestaServerScripts::isValidInstallFolder(const QString& folder)
{
    if (folder.isEmpty())
        return true;
    if (folder.startsWith(QLatin1Char('/')) || folder.contains(QLatin1Char('\\')) || folder.contains(QChar(0)))
        return false;
    // Splitting shows empty parts, so "shop/" and "a//b" are refused as "a/../b" is. Whole parts
    // are compared: "v1..2" is a valid name.
    const QStringList parts = folder.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}
