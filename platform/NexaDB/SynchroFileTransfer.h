#pragma once
// Base of the two file steps of a synchronisation (SynchroFileUpload, SynchroFileDownload): the
// files of resource-file rows chosen by TransfertFileInfos, moved one after the other in
// chunks through the shop's signed web service (class "FileSync"), so that every chunk stays
// well under the server's body cap and the server checks each path and each MD5.
//
// A file that fails is reported (Errorable) and the step goes on with the next one; it stops
// when the server can't be reached or the thread is asked to stop, which is checked between
// chunks. runTask() (sync() as a synchronisation step) is true only when every file was moved.
#include "GlobalSyncSettings.h"
#include "NetSqlId.h"
#include "SynchroProcessCommon.h"
#include "TransfertFileInfos.h"

#include <QStringList>

class SynchroFileTransfer : public SynchroProcessCommon
{
    Q_OBJECT
public:
    // Bytes of a file per call (before base64).
    static const int DEFAULT_CHUNK_BYTES = 1024 * 1024;

    explicit SynchroFileTransfer(ContextOperation context = CONTEXT_WORKER_THREAD, const QString& name = QString(),
                                 QObject* parent = nullptr);
    ~SynchroFileTransfer() override;

    // The rows whose files to move, on `database` (read on the calling thread's connection).
    void setId(const LocalSqlDatabase* database, const QList<NetSqlId>& ids, const WebServiceSettings& settings);
    void setId(const LocalSqlDatabase* database, const QList<NetSqlId>& ids, const GlobalSyncSettings& settings)
    {
        setId(database, ids, settings.webServiceSettings());
    }
    void setChunkBytes(int bytes) { mChunkBytes = qMax(1, bytes); }

    // Moves the files; false when one of them could not be moved.
    bool runTask();
    // runTask(); the errors of a failure also go into `infos`.
    bool sync(SynchroDataInfos* infos) override;
    QString classApiService() const override { return TransfertFileInfos::API_CLASS; }
    void sendSignalSyncInProgress() override;
    // Project-relative paths of the files moved by the last run.
    QStringList transferredFiles() const { return mTransferred; }

signals:
    // Bytes of `path` moved so far (emitted from the running thread after each chunk).
    void fileProgress(const QString& path, qint64 done, qint64 total);

protected:
    // Moves one file (`absolute`: its place in the project folder); false with an error set.
    virtual bool transfer(const TransfertFileInfos::FileRow& row, const QString& absolute) = 0;
    bool interrupted() const { return isInterruptionRequested(); }
    // Records that the thread asked to stop; false.
    bool stop();
    // Runs a FileSync action; false with the request's error.
    bool call(const QString& action, const QJsonObject& parameters);
    QJsonObject response() const { return request().response(); }
    int chunkBytes() const { return mChunkBytes; }

private:
    QList<NetSqlId> mIds;
    int mChunkBytes = DEFAULT_CHUNK_BYTES;
    QStringList mTransferred;
};
