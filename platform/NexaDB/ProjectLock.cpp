/*
 * Guards a project folder with an flock on a file inside it, plus a process-wide table that counts
 * the users of each locked path. Taking the lock first drops whatever the object held, then either
 * joins an entry of the table or opens and locks the file and writes the holder's identity into
 * it. Letting go counts down, and the last user unlinks and closes the file. Both work on the
 * table under one mutex. The text in the file only feeds the message shown to the user: the flock
 * alone decides who holds the project.
 */
#include "ProjectLock.h"

#include "LogUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString ProjectLock::FILE_NAME = QStringLiteral("project.lock");

namespace {

// The locks this program holds, by path: one descriptor each, however many users.
struct HeldLock
{
    int fd = -1;
    // At least 1 while the entry is in the table: the release that brings it to 0 also erases the
    // entry.
    int users = 0;
};

QMutex& heldMutex()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, HeldLock>& heldLocks()
{
    static QHash<QString, HeldLock> locks;
    return locks;
}

// The lock file of the folder dir, through the folder's canonical path: the same project reached
// by two paths is one lock.
QString lockPath(const QString& dir)
{
    // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path then
    // stands in, with symbolic links unresolved.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return QDir(canonical.isEmpty() ? QDir::cleanPath(QFileInfo(dir).absoluteFilePath()) : canonical).filePath(ProjectLock::FILE_NAME);
}

ProjectLock::Holder readHolder(int fd)
{
    ProjectLock::Holder holder;
    char buffer[1024];
    const ssize_t size = ::pread(fd, buffer, sizeof buffer, 0);
    // An empty file is a normal case: its holder has the lock but has not written its text yet.
    if (size <= 0)
        return holder;
    const QStringList lines = QString::fromUtf8(buffer, int(size)).split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return holder;
    holder.pid = lines.at(0).toLongLong();
    holder.host = lines.at(1);
    holder.since = QDateTime::fromString(lines.at(2), Qt::ISODate);
    return holder;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

bool ProjectLock::Holder::onThisComputer() const
{
    return host == QSysInfo::machineHostName();
}

bool ProjectLock::acquire(const QString& dir, Holder* holder, QString* problem)
{
    // Must come before the mutex is taken below: release locks that same mutex, which is not
    // recursive.
    release();
    *holder = Holder();
    problem->clear();
    const QString path = lockPath(dir);
    const QByteArray file = QFile::encodeName(path);
    // Held until the entry is inserted. An flock belongs to the open file, not to the process, so
    // a second thread opening the same path meanwhile would be refused as if by another program.
    QMutexLocker lock(&heldMutex());
    auto held = heldLocks().find(path);
    if (held != heldLocks().end()) {
        ++held->users;
        mPath = path;
        return true;
    }
    // A holder letting go removes the file it locked: a lock taken on that file, opened here
    // before, is taken again on the file now at the path.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // No O_TRUNC: the file may belong to a running holder whose text is still to be read.
        // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise
        // prolong the lock.
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            *problem = systemError(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                *holder = readHolder(fd);
            else
                *problem = systemError(error);
            ::close(fd);
            return false;
        }
        struct stat opened;
        struct stat named;
        if (::fstat(fd, &opened) != 0 || ::stat(file.constData(), &named) != 0 || opened.st_ino != named.st_ino
            || opened.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n'
            + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + '\n';
        // Emptied first, so that a shorter text leaves no tail of an older one.
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) {
            *problem = systemError(errno);
            ::unlink(file.constData());
            ::close(fd);
            return false;
        }
        heldLocks().insert(path, HeldLock{fd, 1});
        mPath = path;
        return true;
    }
    *problem = tr("its lock file %1 keeps changing").arg(QDir::toNativeSeparators(path));
    return false;
}

void ProjectLock::release()
{
    if (mPath.isEmpty())
        return;
    QMutexLocker lock(&heldMutex());
    auto held = heldLocks().find(mPath);
    if (held != heldLocks().end() && --held->users == 0) {
        // Removed while still locked: a program that opened it meanwhile finds, once it has its
        // lock, that it is no longer the file at the path.
        if (::unlink(QFile::encodeName(mPath).constData()) != 0)
            LOG_STREAM(2) << "project lock " << mPath << " not removed: " << systemError(errno);
        ::close(held->fd);
        heldLocks().erase(held);
    }
    mPath.clear();
}

QString ProjectLock::inUseMessage(const QString& dir, const Holder& holder)
{
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(dir));
    // A text cut short or without a valid date gives the message without place and time.
    if (holder.host.isEmpty() || !holder.since.isValid())
        return tr("The project %1 is already open in another window of the program.").arg(shown);
    const QString since = QLocale().toString(holder.since.toLocalTime(), QLocale::ShortFormat);
    if (holder.onThisComputer())
        return tr("The project %1 is already open in another window of the program on this computer, since %2.")
            .arg(shown, since);
    return tr("The project %1 is already open in the program on the computer %2, since %3.").arg(shown, holder.host, since);
}

// Built on lockPath, so two paths to one folder give one name. The first 16 of the 40 hex digits
// of the SHA-1 are kept, and the user id separates the users of one computer.
QString ProjectLock::callName(const QString& dir)
{
    const QByteArray key = QCryptographicHash::hash(lockPath(dir).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tessaline-project-%1-%2").arg(::getuid()).arg(QString::fromLatin1(key));
}
