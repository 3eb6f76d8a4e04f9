/*
 * Keeps a record on disk of the files an import puts on a host, so that a later run can remove
 * them if the import is interrupted. note() writes the record under a lock held for the life of
 * the import, and forget() deletes it once the files need no more tracking. A record left behind
 * without a living owner is taken by claimLeftovers(), which finds its connection again in the
 * wallet, and removeLeftover() then deletes the files over FTP. The lock file decides throughout
 * who may touch a record.
 */
#include "PrestaUploadRecord.h"

#include "ApplicationUtils.h"
#include "ConnexionWalletManager.h"
#include "FTPCurl.h"
#include "LogUtils.h"
#include "PrestaServerScripts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QThread>

namespace {

// These names are the format on disk, written by note() and read by claimLeftovers(). Renaming one
// would make the records already there unusable.
const char* const KEY_CONNEXION = "connexion_id";
const char* const KEY_FTP_HOST = "ftp_host";
const char* const KEY_FTP_PORT = "ftp_port";
const char* const KEY_FTP_USER = "ftp_user";
const char* const KEY_FTP_FOLDER = "ftp_folder";
const char* const KEY_FILES = "files";

QString recordPath(const QString& id)
{
    return PrestaUploadRecord::folder() + id + QStringLiteral(".json");
}

// The lock of a record; never taken as stale while its process runs, however long.
std::unique_ptr<QLockFile> recordLock(const QString& id)
{
    std::unique_ptr<QLockFile> lock(new QLockFile(PrestaUploadRecord::folder() + id + QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    return lock;
}

// True when `path` is known to be gone from the host: its folder, or a folder above it, lists
// without it.
bool isGoneFromHost(FTPCurl& ftp, const QString& path)
{
    // Climbs until a folder can be listed. For "www/a/x.php", if "www/a" can't be listed, "www"
    // is, and x.php is gone if "a" is not in it. The path must be relative, as the climb ends at
    // "."; when nothing could be listed the answer is false and the removal is tried.
    QString entry = path;
    for (QString folder = QFileInfo(path).path(); folder != QLatin1String("."); folder = QFileInfo(folder).path()) {
        QStringList names;
        if (ftp.list(folder, names))
            return !names.contains(QFileInfo(entry).fileName());
        entry = folder;
    }
    return false;
}

} // namespace

// One record claimed from disk, with the lock that keeps other programs away from it. It is shared
// between the removing thread and the quit handler.
struct PrestaUploadRecord::Leftover
{
    QString id;
    std::unique_ptr<QLockFile> lock;
    ServerSettings settings;
    QStringList files;
    // The client of the running removal, for a quit to stop it.
    QMutex mutex;
    // Guarded by the mutex; null unless a removal is running.
    FTPCurl* ftp = nullptr;
};

// Releases the lock but leaves the record on disk, so files that were never forgotten can be
// claimed later.
PrestaUploadRecord::~PrestaUploadRecord()
{
    if (mLock)
        mLock->unlock();
}

QString PrestaUploadRecord::folder()
{
    return ApplicationUtils::pathApplicationSettings() + QStringLiteral("presta_uploads/");
}

// Adds a path to the record and rewrites it whole; error must not be null. The path is on disk
// only when this returns true.
bool PrestaUploadRecord::note(const ServerSettings& settings, const QString& path, QString* error)
{
    // The first call creates the record's identity. The folder must exist before the lock file can
    // be made in it, and mId is set only once the lock is held, so a failed call can be repeated.
    if (mId.isEmpty()) {
        const QString id = PrestaServerScripts::newToken().left(32);
        std::unique_ptr<QLockFile> lock = QDir().mkpath(folder()) ? recordLock(id) : nullptr;
        if (!lock || !lock->tryLock(0)) {
            *error = tr("The program can't note in its settings folder (%1) what it puts on the host.").arg(folder());
            return false;
        }
        mId = id;
        mLock = std::move(lock);
    }
    mSettings = settings;
    if (!mPaths.contains(path))
        mPaths << path;
    // The password is left out; claimLeftovers() takes it from the saved connection.
    QJsonObject record;
    record.insert(QLatin1String(KEY_CONNEXION), settings.connexionId());
    record.insert(QLatin1String(KEY_FTP_HOST), settings.ftpHost());
    record.insert(QLatin1String(KEY_FTP_PORT), settings.ftpPort());
    record.insert(QLatin1String(KEY_FTP_USER), settings.ftpUser());
    record.insert(QLatin1String(KEY_FTP_FOLDER), settings.ftpFolder());
    record.insert(QLatin1String(KEY_FILES), QJsonArray::fromStringList(mPaths));
    // QSaveFile replaces the record only at commit(), so a failed write leaves the previous one
    // intact.
    QSaveFile file(recordPath(mId));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(record).toJson()) < 0 || !file.commit()) {
        *error = tr("The program can't note in its settings folder (%1) what it puts on the host: %2").arg(folder(), file.errorString());
        return false;
    }
    return true;
}

void PrestaUploadRecord::forget()
{
    if (mId.isEmpty())
        return;
    // Deleted while still locked, so that no other program can claim it in between. With mId
    // empty, the next note() starts a new record.
    QFile::remove(recordPath(mId));
    mLock->unlock();
    mLock.reset();
    mId.clear();
    mPaths.clear();
}

// Returns the records that can be acted on, each with its lock held. Those skipped release their
// lock when their Leftover is destroyed, and stay on disk.
std::vector<std::shared_ptr<PrestaUploadRecord::Leftover>> PrestaUploadRecord::claimLeftovers(QStringList* problems)
{
    std::vector<std::shared_ptr<Leftover>> leftovers;
    const QStringList records = QDir(folder()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    if (records.isEmpty())
        return leftovers;
    ConnexionWalletManager wallet;
    for (const QString& name : records) {
        auto leftover = std::make_shared<Leftover>();
        leftover->id = QFileInfo(name).completeBaseName();
        leftover->lock = recordLock(leftover->id);
        // Held by a running program: its own to remove.
        if (!leftover->lock->tryLock(0))
            continue;
        QFile file(recordPath(leftover->id));
        const QJsonObject record = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
        file.close();
        const QString connexion = record.value(QLatin1String(KEY_CONNEXION)).toString();
        for (const QJsonValue& path : record.value(QLatin1String(KEY_FILES)).toArray())
            leftover->files << path.toString();
        // Host and user must still match the record, so that the saved password is not sent to
        // another server or account. An unreadable record has no connection id and ends here too.
        ServerSettings saved;
        if (connexion.isEmpty() || !wallet.load(connexion, saved)
            || saved.ftpHost() != record.value(QLatin1String(KEY_FTP_HOST)).toString()
            || saved.ftpUser() != record.value(QLatin1String(KEY_FTP_USER)).toString()) {
            if (problems)
                *problems << tr("The connection \"%1\" is no longer saved: the program's files on its host stay (%2).")
                                 .arg(connexion, leftover->files.join(QStringLiteral(", ")));
            continue;
        }
        // The port and folder come from the record, because the paths are relative to the folder
        // used at upload, even if the connection was edited since.
        leftover->settings = saved;
        leftover->settings.setFtpPort(record.value(QLatin1String(KEY_FTP_PORT)).toInt());
        leftover->settings.setFtpFolder(record.value(QLatin1String(KEY_FTP_FOLDER)).toString());
        leftovers.push_back(leftover);
    }
    return leftovers;
}

bool PrestaUploadRecord::removeLeftover(Leftover& leftover, QString* problem)
{
    FTPCurl ftp;
    {
        // Published under the mutex so that the quit handler can abort a transfer in progress.
        QMutexLocker locker(&leftover.mutex);
        leftover.ftp = &ftp;
    }
    QStringList left;
    const ServerSettings& settings = leftover.settings;
    // If the folder or the server is refused, the whole list stays, before any credentials are
    // set.
    if (!ServerSettings::isSafeFtpFolder(settings.ftpFolder()) || !ftp.setServer(settings.ftpHost(), settings.ftpPort())
        || !ftp.setFolder(settings.ftpFolder())) {
        left = leftover.files;
    } else {
        ftp.setCredentials(settings.ftpUser(), settings.ftpPassword());
        for (const QString& path : leftover.files) {
            // After a quit request the remaining files are only listed as left, which keeps the
            // record for a next run.
            if (QThread::currentThread()->isInterruptionRequested()) {
                left << path;
                continue;
            }
            // A file already gone, or its folder, is no failure.
            if (isGoneFromHost(ftp, path))
                continue;
            if (!ftp.remove(path))
                left << path + QStringLiteral(" (") + ftp.errorMessage() + QLatin1Char(')');
        }
    }
    {
        // Must be cleared before ftp goes out of scope, or the quit handler could abort a
        // destroyed client.
        QMutexLocker locker(&leftover.mutex);
        leftover.ftp = nullptr;
    }
    if (!left.isEmpty()) {
        if (problem)
            *problem = tr("These files of an interrupted import stay on the host: %1").arg(left.join(QStringLiteral(", ")));
        // The record stays on disk for another try; the lock is released now because the Leftover
        // may be held for longer.
        leftover.lock->unlock();
        return false;
    }
    QFile::remove(recordPath(leftover.id));
    leftover.lock->unlock();
    LOG_STREAM(1) << "the files of an interrupted import are removed from the host:" << leftover.files.join(QStringLiteral(", "));
    return true;
}

int PrestaUploadRecord::removeLeftovers(QStringList* problems)
{
    // Counts every record first, including those that can't be claimed. With 3 records, one locked
    // by a running program, one removed and one failed, the result is 2.
    int left = QDir(folder()).entryList({QStringLiteral("*.json")}, QDir::Files).size();
    for (const std::shared_ptr<Leftover>& leftover : claimLeftovers(problems)) {
        QString problem;
        if (removeLeftover(*leftover, &problem))
            --left;
        else if (problems)
            *problems << problem;
    }
    return left;
}

// Claims the records in the calling thread and removes the files in a new one. Returns null when
// there is nothing to do. The thread deletes itself once finished, so the caller must not delete
// it.
QThread* PrestaUploadRecord::removeLeftoversInBackground()
{
    QStringList problems;
    const std::vector<std::shared_ptr<Leftover>> leftovers = claimLeftovers(&problems);
    for (const QString& problem : problems)
        LOG_STREAM(2) << problem;
    if (leftovers.empty())
        return nullptr;
    QThread* thread = QThread::create([leftovers] {
        for (const std::shared_ptr<Leftover>& leftover : leftovers) {
            QString problem;
            if (!removeLeftover(*leftover, &problem))
                LOG_STREAM(2) << problem;
        }
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (QCoreApplication::instance()) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread, [thread, leftovers] {
            // The interruption is requested first, so that the loop stops when the aborted
            // transfer returns instead of going on to the next file. The wait then keeps the
            // program from ending while the thread runs.
            thread->requestInterruption();
            for (const std::shared_ptr<Leftover>& leftover : leftovers) {
                QMutexLocker locker(&leftover->mutex);
                if (leftover->ftp)
                    leftover->ftp->abort();
            }
            thread->wait();
        });
    }
    thread->start();
    return thread;
}
