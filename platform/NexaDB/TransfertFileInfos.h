#pragma once
// What the file step of a synchronisation must move: the files of the project's resource-file
// rows (images, attached files; TableResourceFile) compared by MD5 with what the shop's server
// holds at the same path (web-service class "FileSync", platform/NexaDB/php/NXDB/apis/
// HandlerFileSync.php).
//
// For each row whose path is a synchronised path (isSynchronizedPath):
//   - local file and no server file, or both with different MD5s: upload, unless the row's
//     MD5 is the server's one (the project holds a stale copy): then download;
//   - no local file and a server file: download;
//   - same MD5 on both sides, or the file on neither side: nothing.
// Unchanged files are thus never sent again.
//
// Runs on the synchronisation thread, on that thread's connection to the database; each call
// to the server blocks it. As a synchronisation step, sync() compares the files of the
// database it was given (setDatabase through retrieveTransfertInfos).
#include "NetSqlId.h"
#include "SynchroProcessCommon.h"

#include <QList>

class LocalSqlDatabase;

class TransfertFileInfos : public SynchroProcessCommon
{
    Q_OBJECT
public:
    static const QString API_CLASS; // "FileSync"
    // Largest file moved either way (the server has its own cap).
    static const qint64 MAX_FILE_BYTES;

    // A resource-file row and its file.
    struct FileRow
    {
        NetSqlId id;
        QString path; // project-relative, as stored
        QString md5;  // as stored in the row
    };

    explicit TransfertFileInfos(const WebServiceSettings& settings, QObject* parent = nullptr);

    // retrieveTransfertInfos() on the step's database.
    bool sync(SynchroDataInfos* infos) override;
    QString classApiService() const override { return API_CLASS; }
    void sendSignalSyncInProgress() override;

    // Compares the project's files with the server's; false (error set) when the rows or the
    // server's state can't be read.
    bool retrieveTransfertInfos(const LocalSqlDatabase* database);
    bool hasFilesToTransfert() const { return !mDownload.isEmpty() || !mUpload.isEmpty(); }
    QList<NetSqlId> filesToDownload() const { return mDownload; }
    QList<NetSqlId> filesToUpload() const { return mUpload; }
    // "files to upload: n, files to download: m" for the log.
    QString toString() const;

    // Every resource-file row of the database, whatever its path; false (error set) when a
    // table can't be read.
    static bool readRows(const LocalSqlDatabase* database, QList<FileRow>& rows, Errorable* error);
    // A project-relative path the synchronisation may move: inside the project's resources
    // folder (the server application's folder, which GlobalSyncSettings' left-out and forced
    // folders describe, is not synchronised from the project), "/"-separated folders of
    // letters, digits, "-" and "_", then a stored file name (NetSqlRecordFile::isStoredFileName):
    // no "..", no absolute path, no hidden file, no file a web server would run.
    static bool isSynchronizedPath(const QString& path);
    // The absolute file of a synchronised path in the project folder `projectDir`; empty when
    // the path is not synchronised or a folder on the way, or the file itself, is a symbolic
    // link.
    static QString localFile(const QString& projectDir, const QString& path);

private:
    QList<NetSqlId> mDownload;
    QList<NetSqlId> mUpload;
};
