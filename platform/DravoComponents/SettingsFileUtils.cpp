/*
 * Copies a settings file that could not be read to a free name beside it, so that its content
 * outlives a later save over the original.
 */
#include "SettingsFileUtils.h"

#include "LogUtils.h"

#include <QFile>

const char* const SettingsFileUtils::DAMAGED_SUFFIX = ".damaged";

// With "a.xml.damaged" taken, the loop tries "a.xml.damaged-2", then "-3", until a name is free.
QString SettingsFileUtils::freeDamagedCopyPath(const QString& path)
{
    QString copy = path + QLatin1String(DAMAGED_SUFFIX);
    // An older damaged copy is the user's data too: never replace it.
    for (int index = 2; QFile::exists(copy); ++index)
        copy = path + QLatin1String(DAMAGED_SUFFIX) + QLatin1Char('-') + QString::number(index);
    return copy;
}

QString SettingsFileUtils::keepDamagedCopy(const QString& path)
{
    const QString copy = freeDamagedCopyPath(path);
    // QFile::copy() refuses an existing target, so even a name taken since the check is not
    // overwritten.
    if (!QFile::copy(path, copy)) {
        LOG_STREAM(2) << "can't keep a copy of the damaged file " << path << " as " << copy;
        return QString();
    }
    LOG_STREAM(1) << "damaged file " << path << " kept as " << copy;
    return copy;
}
