/*
 * Keeps a project's server information in a small JSON file, read, written and removed through one
 * shared path helper. Failures go through failOn() with a translated message. An absent file is a
 * success for both load() and remove().
 */
#include "NexaDBInformation.h"

#include "Errorable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

const QString NexaDBInformation::FILE_NAME = QStringLiteral("server.nexadb");

namespace {
const QString kFormat = QStringLiteral("format");
const QString kConnexionId = QStringLiteral("connexion_id");
const QString kShopUrl = QStringLiteral("shop_url");
const QString kInstalled = QStringLiteral("installed");

QString pathIn(const QString& projectDir)
{
    return QDir(projectDir).filePath(NexaDBInformation::FILE_NAME);
}

} // namespace

bool NexaDBInformation::load(const QString& projectDir, NexaDBInformation* information, Errorable* error)
{
    *information = NexaDBInformation();
    // The reset above precedes every return, so after a failed read the caller holds defaults, not
    // earlier values.
    QFile file(pathIn(projectDir));
    if (!file.exists())
        return true;
    QJsonParseError parseError;
    // A file that can't be opened gives a null document, so it fails the same test as malformed
    // JSON. A missing format reads as 0, which differs from FORMAT (1), and is refused too.
    const QJsonDocument json = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parseError) : QJsonDocument();
    const QJsonObject object = json.object();
    if (!json.isObject() || object.value(kFormat).toInt() != FORMAT)
        return failOn(error, tr("The shop's server information in %1 can't be read.").arg(QDir::toNativeSeparators(file.fileName())));
    // A missing key gives an empty string or false, which makes isConnectedToCloud() false.
    information->mConnexionId = object.value(kConnexionId).toString();
    information->mShopUrl = object.value(kShopUrl).toString();
    information->mInstalled = object.value(kInstalled).toBool();
    return true;
}

bool NexaDBInformation::save(const QString& projectDir, Errorable* error) const
{
    QJsonObject object;
    object.insert(kFormat, FORMAT);
    object.insert(kConnexionId, mConnexionId);
    object.insert(kShopUrl, mShopUrl);
    object.insert(kInstalled, mInstalled);
    QSaveFile file(pathIn(projectDir));
    // QSaveFile replaces the target only at commit(), so an earlier failure leaves the previous
    // file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 || !file.commit())
        return failOn(error, tr("The shop's server information can't be written in %1.").arg(QDir::toNativeSeparators(projectDir)));
    return true;
}

bool NexaDBInformation::remove(const QString& projectDir, Errorable* error)
{
    QFile file(pathIn(projectDir));
    if (file.exists() && !file.remove())
        return failOn(error, tr("The shop's server information can't be removed from %1.").arg(QDir::toNativeSeparators(projectDir)));
    return true;
}
