#pragma once
// What a program started by a test left when it ended: its log, and whether it closed its
// project's database cleanly.
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline QString readProgramLog(const QString& logFile)
{
    QFile file(logFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// No journal beside the project's database, and its state kept in `cacheFolder` (the program's
// XDG_CACHE_HOME) for the next opening, which then does not read it whole.
inline bool projectClosedCleanly(const QString& projectFolder, const QString& cacheFolder)
{
    const QString database = QFileInfo(projectFolder + QStringLiteral("local.sqlite")).absoluteFilePath();
    for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        if (QFileInfo(database + side).size() > 0)
            return false;
    }
    const QByteArray key = QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QFile::exists(cacheFolder + QStringLiteral("/nexadb-checked/") + QString::fromLatin1(key));
}
