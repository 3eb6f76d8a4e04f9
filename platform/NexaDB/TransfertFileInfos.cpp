/*
 * Decides which resource files have to move between the project folder and the server, without
 * moving any itself. The rows of the resource-file tables are read first, then reduced to one per
 * synchronised path, and the server is asked in batches for the MD5 it holds at each path. Each
 * answer is weighed against the MD5 of the file on disk and the one stored in the row, and the
 * row's id goes to the download list, the upload list or neither. Both lists are rebuilt by each
 * comparison, so they are complete only after one that returned true.
 */
#include "TransfertFileInfos.h"

#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "Project.h"
#include "SqlSession.h"
#include "TableResourceFile.h"
#include "WebServiceRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

const QString TransfertFileInfos::API_CLASS = QStringLiteral("FileSync");
const qint64 TransfertFileInfos::MAX_FILE_BYTES = 64LL * 1024 * 1024;

namespace {

// Paths asked of the server in one call (its own limit is 500).
const int STATE_BATCH = 400;

} // namespace

TransfertFileInfos::TransfertFileInfos(const WebServiceSettings& settings, QObject* parent)
    : SynchroProcessCommon(CONTEXT_WORKER_THREAD, settings, nullptr, QString(), parent)
{
    abortCallOnInterrupt();
}

bool TransfertFileInfos::sync(SynchroDataInfos* infos)
{
    return reportTo(infos, retrieveTransfertInfos(database()));
}

void TransfertFileInfos::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_FILES);
}

QString TransfertFileInfos::toString() const
{
    return QStringLiteral("files to upload: %1, files to download: %2").arg(mUpload.size()).arg(mDownload.size());
}

bool TransfertFileInfos::isSynchronizedPath(const QString& path)
{
    // \z matches only at the very end, where $ would also accept a trailing newline. The class has
    // no dot and needs one character at least, so "..", hidden folders and the empty part of
    // "a//b" all fail.
    static const QRegularExpression folder(QStringLiteral("\\A[A-Za-z0-9_-]{1,255}\\z"));
    if (path.size() > 512 || !path.startsWith(Project::RESOURCES_FOLDER))
        return false;
    QStringList segments = path.split(QLatin1Char('/'));
    // takeLast() also removes the file name, which leaves only folders for the stricter pattern
    // below.
    if (!NetSqlRecordFile::isStoredFileName(segments.takeLast()))
        return false;
    for (const QString& part : qAsConst(segments)) {
        if (!folder.match(part).hasMatch())
            return false;
    }
    return true;
}

QString TransfertFileInfos::localFile(const QString& projectDir, const QString& path)
{
    if (projectDir.isEmpty() || !isSynchronizedPath(path))
        return QString();
    QString current = QDir::cleanPath(projectDir);
    for (const QString& part : path.split(QLatin1Char('/'))) {
        current += QLatin1Char('/') + part;
        // Tested at each level, because a linked folder halfway would lead out of the project just
        // as a linked file would. A path that does not exist is no link, so a file still to be
        // downloaded gets its path too.
        if (QFileInfo(current).isSymLink())
            return QString();
    }
    return current;
}

bool TransfertFileInfos::readRows(const LocalSqlDatabase* database, QList<FileRow>& rows, Errorable* error)
{
    rows.clear();
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    SqlSession* session = model ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return false;
    for (const Table* table : model->tables()) {
        const auto* files = dynamic_cast<const TableResourceFile*>(table);
        if (!files)
            continue;
        TableSqlInfo* info = session->tableInfo(table);
        const int path = info->indexOf(TableResourceFile::F_PATH);
        const int md5 = info->indexOf(TableResourceFile::F_MD5);
        // A table lacking one of the three columns is skipped and does not fail the whole read.
        if (info->idIndex < 0 || path < 0 || md5 < 0)
            continue;
        QSqlQuery* query = session->prepared(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                                                 .arg(info->columns.at(info->idIndex), info->columns.at(path),
                                                      info->columns.at(md5), info->sqlName),
                                             error);
        if (!query)
            return false;
        QueryFinisher finisher(query);
        if (!SqlSession::exec(query, error, QStringLiteral("files of ") + info->sqlName))
            return false;
        // Rows add up across tables, so after a failure on a later table the list still holds
        // those of the earlier ones.
        while (query->next())
            rows << FileRow{NetSqlId(files, query->value(0).toLongLong()), query->value(1).toString(), query->value(2).toString()};
    }
    return true;
}

bool TransfertFileInfos::retrieveTransfertInfos(const LocalSqlDatabase* database)
{
    setDatabase(database);
    mDownload.clear();
    mUpload.clear();
    QList<FileRow> all;
    if (!readRows(database, all, this))
        return false;
    // One row per path: rows sharing a file move it once.
    QList<FileRow> rows;
    QSet<QString> paths;
    for (const FileRow& row : qAsConst(all)) {
        // The first row read for a path stands for the others: its id is listed and its MD5 is the
        // one compared.
        if (isSynchronizedPath(row.path) && !paths.contains(row.path)) {
            paths.insert(row.path);
            rows << row;
        }
    }
    const QString projectDir = NetSqlRecordFile::projectDir(database);
    WebServiceRequest& call = request();
    // With 900 rows the calls carry 400, 400 and 100 paths; mid() stops at the end of the list.
    for (int first = 0; first < rows.size(); first += STATE_BATCH) {
        const QList<FileRow> batch = rows.mid(first, STATE_BATCH);
        // Hides the set of the same name above; this one is the request's content.
        QJsonArray paths;
        for (const FileRow& row : batch)
            paths << row.path;
        // A failed call ends the comparison, with the results of earlier batches still in the
        // lists.
        if (!call.exec(API_CLASS, QStringLiteral("state"), QJsonDocument(QJsonObject{{"paths", paths}}).toJson(QJsonDocument::Compact), true))
            return false;
        QHash<QString, QString> serverMd5;
        QSet<QString> refused;
        for (const QJsonValue& value : call.response().value(QStringLiteral("files")).toArray()) {
            const QJsonObject file = value.toObject();
            const QString path = file.value(QStringLiteral("path")).toString();
            serverMd5.insert(path, file.value(QStringLiteral("md5")).toString());
            if (file.value(QStringLiteral("refused")).toBool())
                refused.insert(path);
        }
        for (const FileRow& row : batch) {
            if (refused.contains(row.path)) {
                LOG_STREAM(2) << "TransfertFileInfos: the shop server refuses the path " << row.path;
                continue;
            }
            // Empty when the server reported no MD5 for the path.
            const QString server = serverMd5.value(row.path);
            const QString absolute = localFile(projectDir, row.path);
            const QString local = absolute.isEmpty() || !QFileInfo(absolute).isFile() ? QString() : NetSqlRecordFile::fileMd5(absolute);
            // Two empty values are equal as well, so a file missing on both sides is left alone.
            if (absolute.isEmpty() || local == server)
                continue;
            // With A on disk and B on the server, a row storing B means the disk copy is behind,
            // hence a download; a row storing A means an upload.
            if (local.isEmpty() || server == row.md5)
                mDownload << row.id;
            else
                mUpload << row.id;
        }
    }
    return true;
}
