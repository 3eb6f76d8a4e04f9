/*
 * Fetches one file per call of transfer(): the "download" action is asked for chunk after chunk,
 * and the first answer fixes the size and MD5 that the rest is held to. The bytes go to a
 * QSaveFile and into a running hash together, and the commit comes last, after the hash has
 * matched. Every earlier return destroys the QSaveFile uncommitted, which discards the temporary
 * file.
 */
#include "SynchroFileDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

bool SynchroFileDownload::transfer(const TransfertFileInfos::FileRow& row, const QString& absolute)
{
    const QString folder = QFileInfo(absolute).absolutePath();
    if (!QDir().mkpath(folder) || QFileInfo(absolute).isDir()) {
        setError(tr("The file \"%1\" can't be written in the project folder.").arg(row.path));
        return false;
    }
    QSaveFile file(absolute);
    // Without the fallback, open() fails in a folder where no temporary file can be created,
    // rather than writing straight over the project's file.
    file.setDirectWriteFallback(false);
    QCryptographicHash hash(QCryptographicHash::Md5);
    QString md5;
    // -1 means that no answer has come yet, so even an empty file makes one call. With
    // 1048576-byte chunks, a file of 2500000 bytes is asked for at offsets 0, 1048576 and 2097152,
    // the last chunk holding 402848 bytes.
    qint64 size = -1;
    qint64 offset = 0;
    while (size < 0 || offset < size) {
        if (offset > 0 && interrupted()) {
            return stop(); // the temporary file goes with `file`
        }
        if (!call(QStringLiteral("download"), QJsonObject{{"path", row.path}, {"offset", offset}, {"length", chunkBytes()}}))
            return false;
        const QJsonObject answer = response();
        const QByteArray chunk = QByteArray::fromBase64(answer.value(QStringLiteral("data")).toString().toLatin1());
        if (size < 0) {
            size = qint64(answer.value(QStringLiteral("size")).toDouble(-1));
            md5 = answer.value(QStringLiteral("md5")).toString();
            // A missing or non-numeric size reads as -1 and is refused here, before the temporary
            // file is opened.
            if (size < 0 || size > TransfertFileInfos::MAX_FILE_BYTES || md5.size() != 32) {
                setError(tr("The shop server's file \"%1\" is refused: it is too large or its answer is not usable.").arg(row.path));
                return false;
            }
            if (!file.open(QIODevice::WriteOnly)) {
                setError(tr("The file \"%1\" can't be written in the project folder.").arg(row.path));
                return false;
            }
        }
        // The size must stay that of the first answer. An empty chunk before the end would loop
        // forever at the same offset, and a chunk past the end would make the file longer than
        // announced.
        if (qint64(answer.value(QStringLiteral("size")).toDouble(-1)) != size || (chunk.isEmpty() && offset < size)
            || offset + chunk.size() > size) {
            setError(tr("The shop server's file \"%1\" changed during the transfer: it is fetched again next time.").arg(row.path));
            return false;
        }
        if (file.write(chunk) != chunk.size()) {
            setError(tr("The file \"%1\" can't be written in the project folder.").arg(row.path));
            return false;
        }
        hash.addData(chunk);
        offset += chunk.size();
        emit fileProgress(row.path, offset, size);
    }
    // toHex() gives lower-case digits and the comparison is case-sensitive, so the server's MD5
    // must be in lower case too.
    if (QString::fromLatin1(hash.result().toHex()) != md5) {
        setError(tr("The shop server's file \"%1\" changed during the transfer: it is fetched again next time.").arg(row.path));
        return false;
    }
    // A link put in its place meanwhile is not written through.
    if (QFileInfo(absolute).isSymLink() || !file.commit()) {
        setError(tr("The file \"%1\" can't be written in the project folder.").arg(row.path));
        return false;
    }
    return true;
}
