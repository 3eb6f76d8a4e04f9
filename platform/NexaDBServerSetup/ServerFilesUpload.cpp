/*
 * Gathers the shop's server files in memory, compares their SHA-256 with what the host holds, and
 * sends the differences. generate() merges the compiled-in packs with the files the project writes
 * into a temporary folder; its Generation then feeds outdatedPacks(), changedFiles() and upload().
 * The comparisons are static and need no connection, so a caller can ask what would be sent before
 * sending it. upload() resets and fills the members read by the accessors, so their results
 * concern the latest call.
 */
#include "ServerFilesUpload.h"

#include "Errorable.h"
#include "FTPCurl.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "Project.h"
#include "ServerConfigFile.h"
#include "ServerStructureUpdate.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

const QString ServerFilesUpload::MANIFEST_PATH = QStringLiteral("loader/install_manifest.json");
const QString ServerFilesUpload::PACKS_RESOURCE = QStringLiteral(":/server_packs");

namespace {

const char kProbePrefix[] = "nxdb_probe_";
const char kLoaderHtaccess[] = "# Generated file: nothing of this folder is served; the entry files include it.\n"
                               "Require all denied\n";

// Lower-case hexadecimal. Hashes are compared as text, so those of the host must be written the
// same way.
QString sha256Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// "loader/a/b.php" gives "loader/a"; a file at the top, such as "index.php", gives an empty
// string, which stands for the shop's own folder.
QString folderOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

} // namespace

ServerFilesUpload::ServerFilesUpload(QObject* parent) : QObject(parent)
{
}

QMap<QString, QByteArray> ServerFilesUpload::packFiles()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(PACKS_RESOURCE, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // The resource prefix and its slash are cut off: ":/server_packs/loader/x.php" is stored
        // under "loader/x.php".
        if (file.open(QIODevice::ReadOnly))
            files.insert(path.mid(PACKS_RESOURCE.size() + 1), file.readAll());
    }
    // Inserted after the loop, so this text replaces a pack file of the same path.
    files.insert(QStringLiteral("loader/.htaccess"), QByteArray(kLoaderHtaccess));
    return files;
}

bool ServerFilesUpload::generate(const Project* project, const QString& shopUrl, Generation& generation, QString* why,
                                 bool leaveWaiting)
{
    generation = Generation();
    if (!project || !project->isOpen() || !project->base_modele()) {
        *why = tr("No project is open.");
        return false;
    }
    // The folder is deleted when this method returns, so the contents are read into `generation`
    // before that.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *why = tr("No temporary folder for the shop's files.");
        return false;
    }
    const QString www = folder.filePath(QStringLiteral("www"));
    Errorable error;
    const InstallContextForGeneratedFile context(project->activeLocalDB(), shopUrl, project->isDeveloperMode());
    if (!GeneratedResourceFileManager::instance()->generate(*project->base_modele(), context, www, &error, leaveWaiting)) {
        *why = error.errorMessage();
        return false;
    }
    // The two lists are filled in step: the reason at an index belongs to the path at the same
    // index.
    for (const GeneratedResourceFileManager::WaitingFile& waiting : GeneratedResourceFileManager::instance()->waitingFiles()) {
        generation.waiting << waiting.path;
        generation.waitingReasons << waiting.why;
    }
    // The packs go in first, so a generated file of the same path replaces the pack's.
    generation.files = packFiles();
    // QDir::Hidden is needed for names starting with a dot, such as .htaccess, which would
    // otherwise be missed.
    QDirIterator it(www, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(www.size() + 1);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = tr("The generated file %1 can't be read.").arg(relative);
            return false;
        }
        // The generator's own manifest serves only to learn the packs. It isn't sent; upload()
        // writes one that covers the pack files too.
        if (relative == GeneratedResourceFileManager::MANIFEST_FILE_NAME) {
            generation.packs = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("packs")).toArray();
            continue;
        }
        // Also recorded as generated, which is how outdatedPacks() tells these files from those of
        // the packs.
        generation.files.insert(relative, file.readAll());
        generation.generated << relative;
    }
    return true;
}

QMap<QString, QString> ServerFilesUpload::manifestHashes(const QByteArray& manifest)
{
    // Text that isn't JSON parses to an empty document, so the map comes back empty and each file
    // then counts as changed.
    QMap<QString, QString> hashes;
    for (const QJsonValue& file : QJsonDocument::fromJson(manifest).object().value(QStringLiteral("files")).toArray()) {
        hashes.insert(file.toObject().value(QStringLiteral("path")).toString(),
                      file.toObject().value(QStringLiteral("sha256")).toString());
    }
    return hashes;
}

QString ServerFilesUpload::packOf(const QJsonArray& packs, const QString& path)
{
    QString found;
    // Starting below zero lets the first matching entry win; after that only a longer one replaces
    // it, and on a tie the earlier pack stays. With "app/" and "app/mail/", the path
    // "app/mail/Send.php" goes to the second (9 characters against 4).
    int longest = -1;
    for (const QJsonValue& pack : packs) {
        for (const QJsonValue& value : pack.toObject().value(QStringLiteral("entries")).toArray()) {
            QString entry = value.toString();
            if (entry.isEmpty())
                continue;
            // An entry ending in "/" is a folder. One without it may be a file or a folder, so the
            // slash is added before the prefix test: "app/shop" holds "app/shop/x.php" but not
            // "app/shopping.php".
            const bool holds = entry.endsWith(QLatin1Char('/')) ? path.startsWith(entry)
                                                                : path == entry || path.startsWith(entry + QLatin1Char('/'));
            if (holds && entry.size() > longest) {
                longest = entry.size();
                found = pack.toObject().value(QStringLiteral("name")).toString();
            }
        }
    }
    return found;
}

QStringList ServerFilesUpload::outdatedPacks(const Generation& generation, const QMap<QString, QString>& hostHashes)
{
    QStringList packs;
    const QSet<QString> generated(generation.generated.begin(), generation.generated.end());
    for (auto it = generation.files.constBegin(); it != generation.files.constEnd(); ++it) {
        // A path the host lacks yields an empty hash, which can't equal a 64-digit one, so a
        // missing file counts as outdated.
        if (generated.contains(it.key()) || hostHashes.value(it.key()) == sha256Hex(it.value()))
            continue;
        const QString pack = packOf(generation.packs, it.key());
        if (!pack.isEmpty() && !packs.contains(pack))
            packs << pack;
    }
    return packs;
}

QStringList ServerFilesUpload::changedFiles(const Generation& generation, const QMap<QString, QString>& hostHashes)
{
    QStringList changed;
    QStringList entries;
    for (auto it = generation.files.constBegin(); it != generation.files.constEnd(); ++it) {
        // A path without "/" lies at the top of the folder and is an entry file. If "index.php"
        // and "loader/a.php" both changed, "loader/a.php" comes first.
        if (hostHashes.value(it.key()) != sha256Hex(it.value()))
            (it.key().contains(QLatin1Char('/')) ? changed : entries) << it.key();
    }
    return changed << entries; // the entry files last: they use the others
}

bool ServerFilesUpload::put(FTPCurl& ftp, const QString& path, const QByteArray& data)
{
    QString why;
    if (!ServerConfigFile::put(ftp, path, data, &why)) {
        setError(why);
        return false;
    }
    // Noted only after the rename has succeeded, so after a failed upload the list still tells
    // what reached the host.
    mUploaded << path;
    return true;
}

void ServerFilesUpload::removeLeftovers(FTPCurl& ftp, const QStringList& folders)
{
    // Temporary files of an upload stopped by a crash, and the probe or runner of one.
    for (const QString& folder : folders) {
        // A folder that can't be listed is passed over, as on a first install, where it may not
        // exist yet.
        QStringList names;
        if (!ftp.list(folder, names))
            continue;
        for (const QString& name : names) {
            // Temporary names are looked for in each given folder, the runner's and the probe's
            // only at the top.
            if (name.startsWith(ServerConfigFile::TEMPORARY_PREFIX)
                || (folder.isEmpty() && (name.startsWith(ServerStructureUpdate::RUNNER_PREFIX) || name.startsWith(QLatin1String(kProbePrefix))))) {
                ftp.remove(folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
            }
        }
    }
}

bool ServerFilesUpload::upload(FTPCurl& ftp, const Generation& generation, const QMap<QString, QString>& hostHashes,
                               bool hostHasManifest)
{
    clearError();
    mUploaded.clear();
    mChanged.clear();
    mUpdatedPacks = outdatedPacks(generation, hostHashes);
    mChanged = changedFiles(generation, hostHashes);
    // With nothing to send, the host's manifest is left in place and no progress is emitted.
    if (mChanged.isEmpty())
        return true;
    const QMap<QString, QByteArray>& files = generation.files;
    QJsonArray manifestFiles;
    // The manifest lists the whole generation, not just the files sent now, because the next
    // comparison needs the hashes of the unchanged ones as well.
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        manifestFiles.append(QJsonObject{{QStringLiteral("path"), it.key()}, {QStringLiteral("sha256"), sha256Hex(it.value())},
                                         {QStringLiteral("size"), it.value().size()}});
    }
    // A file left as the host holds it stays in the manifest as it is there.
    for (const QString& path : generation.waiting) {
        if (hostHashes.contains(path))
            manifestFiles.append(QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("sha256"), hostHashes.value(path)}});
    }

    // The empty first item is the shop's top folder, cleaned even when no file there changes.
    QStringList folders{QString()};
    for (const QString& path : qAsConst(mChanged)) {
        if (!folders.contains(folderOf(path)))
            folders << folderOf(path);
    }
    removeLeftovers(ftp, folders);
    // Until the new manifest is written, the host's files may be of either generation.
    if (hostHasManifest && !ftp.remove(MANIFEST_PATH)) {
        // The sentence is looked up in ServerConfigFile's translation context, where put() uses
        // the same one.
        setError(ServerConfigFile::tr("The file %1 can't be sent to the server: %2").arg(MANIFEST_PATH, ftp.errorMessage()));
        return false;
    }
    emit progress(0.0);
    for (int i = 0; i < mChanged.size(); ++i) {
        // The check may be unset, and calling an empty std::function would throw, so it is tested
        // first.
        if (mCancelled && mCancelled()) {
            setError(tr("The sending of the shop's files was stopped."));
            return false;
        }
        if (!put(ftp, mChanged.at(i), files.value(mChanged.at(i))))
            return false;
        // The manifest counts as one more step: three files give 0.25, 0.5 and 0.75, and 1.0 comes
        // once the manifest is written.
        emit progress(qreal(i + 1) / (mChanged.size() + 1));
    }
    const QByteArray manifest = QJsonDocument(QJsonObject{{QStringLiteral("format"), 1}, {QStringLiteral("packs"), generation.packs},
                                                          {QStringLiteral("files"), manifestFiles}}).toJson(QJsonDocument::Compact);
    if (!put(ftp, MANIFEST_PATH, manifest))
        return false;
    emit progress(1.0);
    return true;
}
