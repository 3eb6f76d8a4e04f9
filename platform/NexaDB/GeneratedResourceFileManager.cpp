/*
 * Collects the file objects of one generation and writes them with a manifest into a folder that
 * replaces the previous one by renames. generate() lets the model and then the generated-code rows
 * declare their files, and writeAll() builds them in registration order. The work happens in a
 * temporary folder beside the target, so the target is touched only once every file and the
 * manifest are written. The registry, the context and the list of waiting files are shared state,
 * so two generations can't overlap.
 */
#include "GeneratedResourceFileManager.h"

#include "Errorable.h"
#include "GenCodeManager.h"
#include "GeneratedResourceFile.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "VersionNexaDBCentralizer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

const QString GeneratedResourceFileManager::MANIFEST_FILE_NAME = QStringLiteral("manifest.json");

namespace {

// A folder's path beside `target` that does not exist yet ("<parent>/.<name>.<tag>-XXXXXX").
QString besidePath(const QString& target, const QString& tag)
{
    const QFileInfo info(target);
    // For a target "/srv/app" and the tag "old" this makes "/srv/.app.old-XXXXXX", with the X part
    // replaced by random characters. The folder must be gone again before the caller renames
    // something to that name.
    QTemporaryDir reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                          + QLatin1Char('.') + tag + QStringLiteral("-XXXXXX"));
    if (!reserve.isValid())
        return QString();
    return reserve.path(); // removed again by `reserve`: only the unique name is kept
}

// What a generation stopped by a crash left beside `target`: unfinished new folders are
// removed; a previous generation set aside is put back when the target is missing.
void recoverInterruptedSwap(const QString& target)
{
    const QFileInfo info(target);
    QDir parent(info.absolutePath());
    const QString prefix = QStringLiteral(".") + info.fileName() + QLatin1Char('.');
    // QDir::Hidden is needed because the names start with a dot. QDir::Time lists the newest
    // first, so with several old generations and no target the latest one is tried first; once it
    // is back, the target exists and the older ones are removed.
    const QStringList leftovers = parent.entryList({prefix + QStringLiteral("new-*"), prefix + QStringLiteral("old-*")},
                                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    for (const QString& name : leftovers) {
        const QString path = parent.absoluteFilePath(name);
        if (name.startsWith(prefix + QStringLiteral("old-")) && !QFileInfo::exists(target)
            && QDir().rename(path, target)) {
            LOG_STREAM(1) << "previous generation put back from " << path;
            continue;
        }
        if (!QDir(path).removeRecursively())
            LOG_STREAM(2) << "leftover of an interrupted generation can't be removed: " << path;
    }
}

} // namespace

GeneratedResourceFileManager* GeneratedResourceFileManager::instance()
{
    static GeneratedResourceFileManager manager;
    return &manager;
}

GeneratedResourceFileManager::~GeneratedResourceFileManager()
{
    clearFiles();
}

void GeneratedResourceFileManager::clearFiles()
{
    qDeleteAll(mFiles);
    // qDeleteAll() frees the objects but leaves their pointers in the list, so it must be emptied
    // too.
    mFiles.clear();
}

void GeneratedResourceFileManager::init(const InstallContextForGeneratedFile* context)
{
    // The registered files go first, then the context and the pack declarations are replaced, so
    // nothing from an earlier declaration reaches the next manifest.
    clearFiles();
    mContext = context ? *context : InstallContextForGeneratedFile();
    VersionNexaDBCentralizer::reset();
}

void GeneratedResourceFileManager::add(GeneratedResourceFile* file)
{
    if (file)
        mFiles << file;
}

bool GeneratedResourceFileManager::generate(const NetSqlDatabase& model,
                                            const InstallContextForGeneratedFile& context,
                                            const QString& folder, Errorable* error, bool leaveWaiting)
{
    if (!model.initializeVersionInfos(&context)) {
        if (error)
            error->setError(tr("The server files can't be generated: no open shop to generate from."));
        return false;
    }
    QString reason;
    // init() empties the registry, so the files of the rows can only be added once the model has
    // declared its own. They follow the model's files in the manifest for the same reason.
    if (!GenCodeManager(context.database()).declareGeneratedFiles(this, &reason)) {
        if (error)
            error->setError(tr("The server files can't be generated: %1").arg(reason));
        return false;
    }
    return writeAll(folder, error, leaveWaiting);
}

bool GeneratedResourceFileManager::writeAll(const QString& folder, Errorable* error, bool leaveWaiting) const
{
    QString reason;
    // Emptied before each attempt, so waitingFiles() speaks of the last call only. After a failure
    // it may hold the files met before the one that failed.
    mWaiting.clear();
    if (writeGeneration(folder, &reason, leaveWaiting))
        return true;
    if (error)
        error->setError(tr("The server files can't be generated: %1").arg(reason));
    else
        LOG_STREAM(2) << "generation into " << folder << " failed: " << reason;
    return false;
}

bool GeneratedResourceFileManager::writeGeneration(const QString& folder, QString* reason, bool leaveWaiting) const
{
    if (folder.trimmed().isEmpty()) {
        *reason = tr("no folder given");
        return false;
    }
    // cleanPath() drops a trailing slash: "/srv/app/" becomes "/srv/app", whose fileName() is
    // "app" and not empty. The names of the temporary folders are built from that part.
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isDir()) {
        *reason = tr("%1 is not a folder").arg(target);
        return false;
    }
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        *reason = tr("the folder %1 can't be created").arg(targetInfo.absolutePath());
        return false;
    }
    recoverInterruptedSwap(target);

    // Made in the target's parent folder, so that a plain rename can put it in place. Until the
    // swap succeeds its destructor removes it, which cleans up after each early return below.
    QTemporaryDir fresh(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName()
                        + QStringLiteral(".new-XXXXXX"));
    if (!fresh.isValid()) {
        *reason = tr("no temporary folder can be made beside %1").arg(target);
        return false;
    }

    QList<WrittenFile> written;
    // The manifest's name counts as taken from the start, so a file that claims it is refused as a
    // duplicate.
    QSet<QString> paths{MANIFEST_FILE_NAME};
    for (const GeneratedResourceFile* file : mFiles) {
        const QString path = file->filepath();
        if (!GeneratedResourceFile::isValidRelativePath(path)) {
            *reason = tr("the file path \"%1\" is not a relative path inside the folder").arg(path);
            return false;
        }
        if (paths.contains(path)) {
            *reason = tr("the file %1 is generated twice").arg(path);
            return false;
        }
        // Recorded before the waiting test, so a file left out still blocks a second one with the
        // same path.
        paths.insert(path);
        QString waiting;
        if (leaveWaiting && file->waitsHere(&waiting)) {
            // A waiting file is neither written nor listed in the manifest; it appears only in
            // waitingFiles().
            mWaiting << WaitingFile{path, waiting};
            continue;
        }
        QByteArray data;
        QString buildError;
        if (!file->fileData(&data, &buildError)) {
            *reason = tr("the file %1 can't be built (%2)").arg(path, buildError);
            return false;
        }
        const QString absolute = fresh.path() + QLatin1Char('/') + path;
        QFile out(absolute);
        // Writes are buffered, so a full disk may show only at flush(). It is tested here because
        // close() returns nothing.
        if (!QDir().mkpath(QFileInfo(absolute).absolutePath()) || !out.open(QIODevice::WriteOnly)
            || out.write(data) != data.size() || !out.flush()) {
            *reason = tr("the file %1 can't be written").arg(path);
            return false;
        }
        out.close();
        // The hash and size come from the bytes in memory, not from reading the file back.
        written << WrittenFile{path, QCryptographicHash::hash(data, QCryptographicHash::Sha256), data.size()};
    }
    QFile manifestFile(fresh.path() + QLatin1Char('/') + MANIFEST_FILE_NAME);
    // Built last, from the files really written. It does not list itself.
    const QByteArray manifestData = manifest(written);
    if (!manifestFile.open(QIODevice::WriteOnly) || manifestFile.write(manifestData) != manifestData.size()
        || !manifestFile.flush()) {
        *reason = tr("the file %1 can't be written").arg(MANIFEST_FILE_NAME);
        return false;
    }
    manifestFile.close();

    // Swap: the old generation aside, the new one in, then the old one removed.
    QString aside;
    if (targetInfo.exists()) {
        // The target's name must be free before the new folder can take it. Between the two
        // renames no target exists; a crash at that point is what recoverInterruptedSwap() repairs
        // at the next run.
        aside = besidePath(target, QStringLiteral("old"));
        if (aside.isEmpty() || !QDir().rename(target, aside)) {
            *reason = tr("the folder %1 can't be replaced").arg(target);
            return false;
        }
    }
    if (!QDir().rename(fresh.path(), target)) {
        // The new folder could not move in, so the old generation gets its name back. If that
        // fails too, the log gives the path where it remains.
        if (!aside.isEmpty() && !QDir().rename(aside, target))
            LOG_STREAM(1) << "previous generation left in " << aside << ", could not be put back to " << target;
        *reason = tr("the folder %1 can't be replaced").arg(target);
        return false;
    }
    // The folder no longer exists under its temporary name, so its destructor has nothing left to
    // remove.
    fresh.setAutoRemove(false);
    // The new generation is already in place, so a failed removal is only logged. The next run
    // finds the folder by its "old-" name and tries again.
    if (!aside.isEmpty() && !QDir(aside).removeRecursively())
        LOG_STREAM(2) << "previous generation left in " << aside;
    return true;
}

QByteArray GeneratedResourceFileManager::manifest(const QList<WrittenFile>& written) const
{
    QJsonArray packs;
    // Arrays keep the order of insertion, so packs and files must be visited in a fixed order for
    // equal generations to give equal manifests. The keys of a QJsonObject are sorted, so the
    // order of the insert() calls does not matter.
    for (const PackDeclaration& pack : VersionNexaDBCentralizer::packDeclarations()) {
        QJsonObject entry;
        entry.insert(QStringLiteral("name"), pack.name());
        entry.insert(QStringLiteral("version"), pack.version());
        entry.insert(QStringLiteral("entries"), QJsonArray::fromStringList(pack.resolvedEntries()));
        packs << entry;
    }
    QJsonArray files;
    for (const WrittenFile& file : written) {
        QJsonObject entry;
        entry.insert(QStringLiteral("path"), file.path);
        entry.insert(QStringLiteral("sha256"), QString::fromLatin1(file.sha256.toHex()));
        entry.insert(QStringLiteral("size"), file.size);
        files << entry;
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), MANIFEST_FORMAT);
    root.insert(QStringLiteral("db_struct_version_application"),
                VersionNexaDBCentralizer::dbStructVersion_application());
    root.insert(QStringLiteral("packs"), packs);
    root.insert(QStringLiteral("files"), files);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
