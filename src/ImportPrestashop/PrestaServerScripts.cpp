#include "PrestaServerScripts.h"

#include "PhpCodeHelpers.h"
#include "SQLSettings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

QByteArray readPrestaResource(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isHexToken(const QString& token)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32,256}$"));
    return hex.match(token).hasMatch();
}

} // namespace

QString PrestaServerScripts::newToken()
{
    QByteArray bytes(32, '\0');
    for (char& byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}

QByteArray PrestaServerScripts::discovererScript()
{
    return readPrestaResource(DISCOVERER_RESOURCE);
}

QByteArray PrestaServerScripts::discovererTokenFile(const QString& token)
{
    if (!isHexToken(token))
        return QByteArray();
    return QStringLiteral("<?php $token=\"%1\";").arg(token).toLatin1();
}

QByteArray PrestaServerScripts::requesterScript(const SQLSettings& sql, const QString& installFolder,
                                                const QString& token, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!isHexToken(token))
        return refuse(QStringLiteral("the requester's token is not a random hexadecimal text"));
    if (!isValidInstallFolder(installFolder))
        return refuse(QStringLiteral("the installation folder is not a folder below the scan root: ") + installFolder);
    if (sql.port() < 0 || sql.port() > 65535)
        return refuse(QStringLiteral("the database port is not valid"));
    QByteArray script = readPrestaResource(REQUESTER_RESOURCE);
    if (script.isEmpty())
        return refuse(QStringLiteral("the requester script is missing from the program"));
    const QList<QPair<const char*, QString>> values = {
        {"$$TOKEN$$", PhpCodeHelpers::phpString(token)},
        {"$$SQL_HOST$$", PhpCodeHelpers::phpString(sql.host())},
        // 0 (no port in the configuration file): the server's default.
        {"$$SQL_PORT$$", QString::number(sql.port() > 0 ? sql.port() : int(SQLSettings::DEFAULT_PORT))},
        {"$$SQL_DATABASE$$", PhpCodeHelpers::phpString(sql.database())},
        {"$$SQL_USER$$", PhpCodeHelpers::phpString(sql.user())},
        {"$$SQL_PWD$$", PhpCodeHelpers::phpString(sql.pwd())},
        {"$$INSTALL_FOLDER$$", PhpCodeHelpers::phpString(installFolder)},
    };
    for (const auto& value : values) {
        if (!script.contains(value.first))
            return refuse(QStringLiteral("the requester script has no place for ") + QString::fromLatin1(value.first));
        script.replace(value.first, value.second.toUtf8());
    }
    return script;
}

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
    const QStringList parts = folder.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}
