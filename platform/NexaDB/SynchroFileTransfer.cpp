/*
 * Moves the files of the ids given by setId(), leaving the transfer of one file to the subclass's
 * transfer(). runTask() reads the rows afresh, finds each id among them, checks its path and hands
 * both to transfer(), which talks to the server through call() and response(). setId() has to come
 * before sync() or runTask(), since the constructor leaves the database null and the server
 * settings empty.
 */
#include "SynchroFileTransfer.h"

#include "LogUtils.h"
#include "NetSqlRecordFile.h"

#include <QJsonDocument>

#include <algorithm>
#include <QJsonObject>

SynchroFileTransfer::SynchroFileTransfer(ContextOperation context, const QString& name, QObject* parent)
    : SynchroProcessCommon(context, WebServiceSettings(), nullptr, name, parent)
{
    // Set in the constructor because setThreadForInterrupt() reads the flag at the moment it is
    // called: a thread given earlier would not reach the request.
    abortCallOnInterrupt();
}

SynchroFileTransfer::~SynchroFileTransfer() = default;

void SynchroFileTransfer::setId(const LocalSqlDatabase* database, const QList<NetSqlId>& ids, const WebServiceSettings& settings)
{
    setDatabase(database);
    mIds = ids;
    setSettings(settings);
}

bool SynchroFileTransfer::sync(SynchroDataInfos* infos)
{
    // runTask() is evaluated first, so the errors it recorded are there when reportTo() copies
    // them.
    return reportTo(infos, runTask());
}

void SynchroFileTransfer::sendSignalSyncInProgress()
{
    emit sync_in_progress(SyncStatusInfos::TRANSFERT_FILES);
}

bool SynchroFileTransfer::call(const QString& action, const QJsonObject& parameters)
{
    // Not repeated: a chunk sent twice would arrive out of order; the next run starts the file over.
    return request().exec(TransfertFileInfos::API_CLASS, action, QJsonDocument(parameters).toJson(QJsonDocument::Compact), false);
}

bool SynchroFileTransfer::stop()
{
    setStopped(tr("The file transfer was stopped."));
    return false;
}

bool SynchroFileTransfer::runTask()
{
    // Cleared before anything can fail, so transferredFiles() never shows paths of an earlier run.
    mTransferred.clear();
    QList<TransfertFileInfos::FileRow> rows;
    if (!TransfertFileInfos::readRows(database(), rows, this))
        return false;
    const QString projectDir = NetSqlRecordFile::projectDir(database());
    bool all = true;
    for (const NetSqlId& id : qAsConst(mIds)) {
        if (interrupted())
            return stop();
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&id](const TransfertFileInfos::FileRow& candidate) {
            return candidate.id == id;
        });
        if (row == rows.cend())
            continue; // removed since the files were compared
        const QString absolute = TransfertFileInfos::localFile(projectDir, row->path);
        // An empty path is how localFile() refuses a row. The run then returns false at its end,
        // but the files after this one are still moved.
        if (absolute.isEmpty()) {
            setError(tr("The file \"%1\" is not a synchronised file of the project: it is not transferred.").arg(row->path));
            all = false;
            continue;
        }
        if (transfer(*row, absolute)) {
            mTransferred << row->path;
            continue;
        }
        all = false;
        LOG_STREAM(2) << "SynchroFileTransfer: " << row->path << " not transferred";
        // These two failures would meet the next file as well, so the loop ends here; after
        // another failure it goes on with the next id.
        if (interrupted() || request().serverErrorCode() == ServerErrorCode::ERROR_SERVER_UNREACHABLE)
            return false;
    }
    return all;
}
