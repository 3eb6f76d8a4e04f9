/*
 * Builds the bytes of one generated file and reports a failed build through a shared error string:
 * toFileData() may call setBuildError() while it runs, and fileData() reads the string afterwards.
 * It also checks the relative paths that files may use.
 */
#include "GeneratedResourceFile.h"

#include "LogUtils.h"

#include <QStringList>

GeneratedResourceFile::GeneratedResourceFile() = default;

GeneratedResourceFile::~GeneratedResourceFile() = default;

bool GeneratedResourceFile::waitsHere(QString*) const
{
    return false;
}

bool GeneratedResourceFile::fileData(QByteArray* data, QString* error) const
{
    // Cleared before and after the build, so a reason left by a direct toFileData() call can't
    // fail this one.
    mBuildError.clear();
    const QByteArray bytes = toFileData();
    const QString reason = mBuildError;
    mBuildError.clear();
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    if (data)
        *data = bytes;
    return true;
}

bool GeneratedResourceFile::isValidRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('/'))
        || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':'))
        || path.contains(QChar(0)))
        return false;
    // split() keeps empty parts, so "a//b" gives "a", "" and "b" and is refused.
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
        for (const QChar c : segment) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return false;
        }
    }
    return true;
}

void GeneratedResourceFile::setBuildError(const QString& reason) const
{
    LOG_STREAM(2) << "generated file " << filepath() << ": " << reason;
    // An empty reason becomes "failed", because fileData() takes an empty string as success.
    if (mBuildError.isEmpty())
        mBuildError = reason.isEmpty() ? QStringLiteral("failed") : reason;
}
