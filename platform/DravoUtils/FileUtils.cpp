/*
 * Reads, writes, copies and removes files and folders, reporting through a bool and an optional
 * error text. Failures other than those of reading go through fail(), which also logs them. Both
 * removal methods first ask isRemovablePath(), which compares resolved paths, so a link or ".."
 * cannot hide the root or the home folder. Copying and emptying a folder go on after a failed
 * entry, so the error text then holds the last failure.
 */
#include "FileUtils.h"

#include "LogUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSaveFile>
#include <QThread>

namespace {

// Returns false so that callers can report and leave in one statement.
bool fail(QString* error, const QString& message)
{
    LOG_STREAM(2) << message;
    if (error)
        *error = message;
    return false;
}

// canonicalFilePath() resolves links but is empty for a path that does not exist; the cleaned
// absolute path then stands in, as for a copy target still to be made.
QString canonicalOrClean(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// True when child is folder or lies inside it (both absolute, clean).
bool isSameOrInside(const QString& child, const QString& folder)
{
    if (child == folder)
        return true;
    // The closing slash makes the match stop at a folder name: "/a/bc" is not inside "/a/b". The
    // root already ends with one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return child.startsWith(prefix);
}

} // namespace

QByteArray FileUtils::readFileContent(const QString& path, bool textMode, QString* error)
{
    QFile file(path);
    QIODevice::OpenMode mode = QIODevice::ReadOnly;
    if (textMode)
        mode |= QIODevice::Text;
    // An empty file and a failure both return an empty array; only the error text tells them
    // apart, and it is left untouched on success.
    if (path.isEmpty() || !file.open(mode)) {
        if (error)
            *error = QStringLiteral("can't read %1: %2").arg(path, file.errorString());
        return QByteArray();
    }
    return file.readAll();
}

bool FileUtils::writeFileContent(const QString& path, const QByteArray& content, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("writeFileContent: empty path"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("can't make folder %1").arg(folder));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("can't write %1: %2").arg(path, file.errorString()));
    // A short write counts as a failure. The message is built before cancelWriting(), while the
    // file still holds the error of the write.
    if (file.write(content) != content.size()) {
        const QString message = QStringLiteral("can't write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return fail(error, message);
    }
    // The target is replaced only here, so each earlier return leaves the old file as it was.
    if (!file.commit())
        return fail(error, QStringLiteral("can't write %1: %2").arg(path, file.errorString()));
    return true;
}

bool FileUtils::fileMkPath(const QString& path, QString* error)
{
    if (path.isEmpty())
        return fail(error, QStringLiteral("fileMkPath: empty path"));
    if (!QDir().mkpath(path))
        return fail(error, QStringLiteral("can't make folder %1").arg(path));
    return true;
}

bool FileUtils::copyDir(const QString& source, const QString& target, bool overwrite,
                        QString* error)
{
    if (source.isEmpty() || target.isEmpty())
        return fail(error, QStringLiteral("copyDir: empty path"));
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir())
        return fail(error, QStringLiteral("copyDir: %1 is not a folder").arg(source));
    const QString sourcePath = canonicalOrClean(source);
    const QString targetPath = canonicalOrClean(target);
    // A target inside the source would be listed as part of it and copied into itself again and
    // again.
    if (isSameOrInside(targetPath, sourcePath))
        return fail(error, QStringLiteral("copyDir: %1 lies inside %2").arg(target, source));
    if (!QDir().mkpath(targetPath))
        return fail(error, QStringLiteral("can't make folder %1").arg(target));

    bool ok = true;
    const QDir sourceDir(sourcePath);
    const QFileInfoList entries = sourceDir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString destination = targetPath + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            // Following the link could lead back to a parent folder and never end. Skipping it
            // does not make the copy fail.
            if (entry.isSymLink()) {
                LOG_STREAM(4) << "copyDir: link to a folder not followed " << entry.filePath();
                continue;
            }
            if (!copyDir(entry.filePath(), destination, overwrite, error))
                ok = false;
            continue;
        }
        if (QFileInfo::exists(destination)) {
            if (!overwrite)
                continue;
            // QFile::copy() refuses an existing destination, so the old file has to go first.
            QFile::remove(destination);
        }
        if (!QFile::copy(entry.filePath(), destination))
            ok = fail(error, QStringLiteral("can't copy %1 to %2").arg(entry.filePath(), destination));
    }
    return ok;
}

bool FileUtils::isRemovablePath(const QString& path, QString* error)
{
    if (path.trimmed().isEmpty())
        return fail(error, QStringLiteral("refused to remove an empty path"));
    if (QDir::isRelativePath(path))
        return fail(error, QStringLiteral("refused to remove a relative path: %1").arg(path));
    const QString target = canonicalOrClean(path);
    const QString root = QDir::rootPath();
    if (target.isEmpty() || target == root || target == QDir::cleanPath(root))
        return fail(error, QStringLiteral("refused to remove the root folder: %1").arg(path));
    const QString home = canonicalOrClean(QDir::homePath());
    // The arguments ask whether home lies in the target, not the reverse: with home "/home/u",
    // both "/home" and "/home/u" are refused, while "/home/u/docs" passes.
    if (isSameOrInside(home, target))
        return fail(error, QStringLiteral("refused to remove the home folder or a parent of it: %1").arg(path));
    return true;
}

bool FileUtils::removeContentDirectory(const QString& path, bool recursive, QString* error)
{
    if (!isRemovablePath(path, error))
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isDir() || info.isSymLink())
        return fail(error, QStringLiteral("removeContentDirectory: %1 is not a folder").arg(path));

    bool ok = true;
    const QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link to a folder takes the other branch, where QFile::remove() deletes the link and
        // leaves the folder it points to. Without recursive, real sub-folders stay and the result
        // is still true.
        if (entry.isDir() && !entry.isSymLink()) {
            if (recursive && !QDir(entry.filePath()).removeRecursively())
                ok = fail(error, QStringLiteral("can't remove %1").arg(entry.filePath()));
        } else if (!QFile::remove(entry.filePath())) {
            ok = fail(error, QStringLiteral("can't remove %1").arg(entry.filePath()));
        }
    }
    return ok;
}

bool FileUtils::old::removeDirectory(const QString& path, bool recursive, QString* error,
                                     int attempts)
{
    if (!isRemovablePath(path, error))
        return false;
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one; the second test keeps such a link from
    // passing as a missing folder.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir())
        return fail(error, QStringLiteral("removeDirectory: %1 is not a folder").arg(path));

    // With attempts at 3, the pauses come after the first and second tries, 200 ms in all; 0 or
    // less still gives one try.
    for (int attempt = 1; attempt <= qMax(1, attempts); ++attempt) {
        QDir dir(path);
        const bool removed = recursive ? dir.removeRecursively()
                                       : QDir(QFileInfo(path).absolutePath()).rmdir(info.fileName());
        // A folder that is gone counts as removed even if the call reported a failure, for
        // instance when another process deleted it.
        if (removed || !QFileInfo::exists(path))
            return true;
        if (attempt < attempts)
            QThread::msleep(100);
    }
    return fail(error, QStringLiteral("can't remove folder %1").arg(path));
}

QString FileUtils::elidedFolder(const QString& path, int width, const QFont& font)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(path) <= width)
        return path;

    const QString ellipsis = QString(QChar(0x2026));
    const bool trailing = path.endsWith(QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'));
    // A trailing slash leaves an empty last part, which would otherwise be kept in place of the
    // folder's name.
    if (trailing)
        parts.removeLast();
    // Keep the first part (root or drive) and the last; drop from the left of the middle.
    while (parts.size() > 2) {
        // "/a/b/c/d" splits into an empty part, a, b, c and d, so the candidates are "/…/b/c/d",
        // "/…/c/d" and "/…/d". If none fits, the whole path is elided by characters below.
        parts.removeAt(1);
        QStringList shown = parts;
        shown.insert(1, ellipsis);
        QString candidate = shown.join(QLatin1Char('/'));
        if (trailing)
            candidate += QLatin1Char('/');
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return metrics.elidedText(path, Qt::ElideMiddle, qMax(0, width));
}
