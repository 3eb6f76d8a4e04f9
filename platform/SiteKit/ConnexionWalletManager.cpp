/*
 * Stores each connection in two parts under one id: a settings file and a secret entry holding the
 * passwords as JSON. Saving, loading and removing clear the previous error first and report
 * failures through fail(), so errorString() describes the latest of these calls. Ids are checked
 * before they are used to reach a stored connection. Both saving and removing handle the secret
 * entry before the file, and the file is what makes a connection appear in the list.
 */
#include "ConnexionWalletManager.h"

#include "ApplicationUtils.h"
#include "LogUtils.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

namespace {
// Keys of the stored JSON, shared by save() and load(). Renaming one would make passwords already
// stored under it load as empty.
const char* const FTP = "ftp";
const char* const SQL = "sql";
const char* const ADMIN = "admin";
} // namespace

ConnexionWalletManager::ConnexionWalletManager() = default;

QString ConnexionWalletManager::folderSettings()
{
    const QString folder = ApplicationUtils::pathApplicationSettings() + QLatin1String("connexion_wallet/");
    QDir().mkpath(folder);
    return folder;
}

// Dots and slashes do not match, so "../x" is refused and cannot lead out of the wallet's folder.
// A generated id, a UUID of 36 characters, fits the limit of 64.
bool ConnexionWalletManager::isValidId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

QString ConnexionWalletManager::filePath(const QString& id)
{
    return folderSettings() + id + QLatin1String(".xml");
}

QString ConnexionWalletManager::secretName(const QString& id)
{
    return QLatin1String("connexion/") + id;
}

// Returns false so that a caller can record the error, log it and leave in a single return
// statement.
bool ConnexionWalletManager::fail(const QString& reason)
{
    mError = reason;
    LOG_STREAM(2) << "connection wallet: " << reason;
    return false;
}

QStringList ConnexionWalletManager::connexionIds() const
{
    QStringList ids;
    for (const QString& file : QDir(folderSettings()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        // Removes the four characters of ".xml": "abc.xml" gives "abc". A file such as "my
        // shop.xml" is skipped, since a space is not valid in an id.
        const QString id = file.chopped(4);
        if (isValidId(id))
            ids << id;
    }
    return ids;
}

bool ConnexionWalletManager::save(ServerSettings& settings)
{
    mError.clear();
    const bool isNew = settings.connexionId().isEmpty();
    // The id is set before anything is written because both the secret's name and the file's path
    // are built from it.
    if (isNew)
        settings.setConnexionId(QUuid::createUuid().toString(QUuid::WithoutBraces));
    else if (!isValidId(settings.connexionId()))
        return fail(tr("The connection id \"%1\" is not valid.").arg(settings.connexionId()));
    const QString id = settings.connexionId();

    QJsonObject secrets;
    secrets.insert(QLatin1String(FTP), settings.ftpPassword());
    secrets.insert(QLatin1String(SQL), settings.sqlSettings().pwd());
    secrets.insert(QLatin1String(ADMIN), settings.adminPassword());
    if (!mStore.write(secretName(id), QJsonDocument(secrets).toJson(QJsonDocument::Compact))) {
        // Taking the id back makes a retry count as a new connection again.
        if (isNew)
            settings.setConnexionId(QString());
        return fail(tr("The passwords of the connection could not be saved: %1").arg(mStore.errorString()));
    }
    QString error;
    if (!settings.write(filePath(id), &error)) {
        // Undoes the first step for a new connection: without its file the entry would belong to
        // no listed connection. An existing connection keeps its entry and id.
        if (isNew) {
            mStore.remove(secretName(id));
            settings.setConnexionId(QString());
        }
        return fail(tr("The connection could not be saved: %1").arg(error));
    }
    LOG_STREAM(1) << "connection " << id << " saved (" << settings.publicFullAdress() << ", ftp user "
                  << settings.ftpUser() << ")";
    return true;
}

bool ConnexionWalletManager::loadWithoutPasswords(const QString& id, ServerSettings& settings)
{
    mError.clear();
    if (!isValidId(id) || !QFile::exists(filePath(id)))
        return fail(tr("No saved connection has the id \"%1\".").arg(id));
    // Read into a local object, so the caller's settings stay unchanged if the file cannot be
    // read.
    ServerSettings loaded;
    QString error;
    if (!loaded.read(filePath(id), &error))
        return fail(tr("The saved connection cannot be read: %1").arg(error));
    // The id comes from the file's name, whatever the file holds.
    loaded.setConnexionId(id);
    settings = loaded;
    return true;
}

bool ConnexionWalletManager::load(const QString& id, ServerSettings& settings)
{
    ServerSettings loaded;
    if (!loadWithoutPasswords(id, loaded))
        return false;
    QByteArray data;
    bool found = false;
    // A store that cannot be read is an error, while a readable store without this entry is not:
    // the connection then loads with a warning in the log.
    if (!mStore.read(secretName(id), data, &found))
        return fail(tr("The passwords of the connection cannot be read: %1").arg(mStore.errorString()));
    if (found) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject())
            return fail(tr("The passwords of the connection are damaged."));
        const QJsonObject secrets = doc.object();
        // A missing key or a value that is not a string gives an empty password, not a failure.
        loaded.setFtpPassword(secrets.value(QLatin1String(FTP)).toString());
        SQLSettings sql = loaded.sqlSettings();
        sql.setPassword(secrets.value(QLatin1String(SQL)).toString());
        loaded.setSqlSettings(sql);
        loaded.setAdminPassword(secrets.value(QLatin1String(ADMIN)).toString());
    } else {
        LOG_STREAM(4) << "connection " << id << " has no saved passwords";
    }
    settings = loaded;
    return true;
}

bool ConnexionWalletManager::remove(const QString& id)
{
    mError.clear();
    if (!isValidId(id))
        return fail(tr("No saved connection has the id \"%1\".").arg(id));
    // If this fails the file is still there, so the connection stays listed and its removal can be
    // tried again.
    if (!mStore.remove(secretName(id)))
        return fail(tr("The passwords of the connection could not be removed: %1").arg(mStore.errorString()));
    if (QFile::exists(filePath(id)) && !QFile::remove(filePath(id)))
        return fail(tr("The connection could not be removed."));
    LOG_STREAM(1) << "connection " << id << " removed";
    return true;
}
