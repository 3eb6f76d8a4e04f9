/*
 * Sends one file per call of transfer(), reading it in chunks and posting each one in base64 with
 * the path, MD5, total size and offset. The server's "received" count is checked after each chunk
 * and its "done" flag after the last, so success means that the server confirmed the whole file.
 */
#include "SynchroFileUpload.h"

#include "NetSqlRecordFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

bool SynchroFileUpload::transfer(const TransfertFileInfos::FileRow& row, const QString& absolute)
{
    QFile file(absolute);
    if (!QFileInfo(absolute).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(tr("The file \"%1\" can't be read: it is not sent.").arg(row.path));
        return false;
    }
    const qint64 size = file.size();
    if (size > TransfertFileInfos::MAX_FILE_BYTES) {
        setError(tr("The file \"%1\" is larger than %2 MB: it is not sent.")
                     .arg(row.path)
                     .arg(TransfertFileInfos::MAX_FILE_BYTES / (1024 * 1024)));
        return false;
    }
    // Computed once before the first chunk and repeated in each call. An empty result means the
    // file could not be hashed, which the loop reports before sending anything.
    const QString md5 = NetSqlRecordFile::fileMd5(absolute);
    qint64 offset = 0;
    // The body runs before the test so that an empty file is sent too: one call with offset 0,
    // size 0 and no data.
    do {
        if (offset > 0 && interrupted()) {
            return stop();
        }
        const QByteArray chunk = file.read(chunkBytes());
        // An empty read before the end means a read error or a file that became shorter since its
        // size was taken; going on would repeat the same offset without end.
        if (md5.isEmpty() || (chunk.isEmpty() && offset < size)) {
            setError(tr("The file \"%1\" can't be read: it is not sent.").arg(row.path));
            return false;
        }
        if (!call(QStringLiteral("upload"), QJsonObject{{"path", row.path}, {"md5", md5}, {"size", size}, {"offset", offset},
                                                        {"data", QString::fromLatin1(chunk.toBase64())}}))
            return false;
        offset += chunk.size();
        // The server has to count the same bytes as this side: after two chunks of 1048576 bytes,
        // "received" must be 2097152. A missing value reads as -1 and never matches.
        if (response().value(QStringLiteral("received")).toDouble(-1) != double(offset)) {
            setError(tr("The shop server did not take the file \"%1\".").arg(row.path));
            return false;
        }
        emit fileProgress(row.path, offset, size);
    } while (offset < size);
    if (!response().value(QStringLiteral("done")).toBool()) {
        setError(tr("The shop server did not take the file \"%1\".").arg(row.path));
        return false;
    }
    return true;
}
