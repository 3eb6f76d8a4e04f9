#pragma once
#include "NetSqlRecord.h"
#include "VolatilTempID.h"

class Errorable;
class TableResourceFile;

// A row of a resource-file table (TableResourceFile): a file of the project folder attached to
// an owner row (or global, by key). The row stores the file's project-relative path
// ("resources/<unique name>"), its original name (what a download is called), size and MD5.
//
// A stored name ends with one of storedSuffixes(), the kinds of files the shop serves (the
// shop server accepts no other): a file of another kind ("manual.php") is stored as
// "manual_php_<unique>.bin", so the web server serves it as a download and never runs it.
//
// A file chosen by the user is kept as a pending source (setAttachedFile) and copied into the
// project's resources folder only by save(), under a new unique name: an existing file is never
// overwritten and no stored path leads out of the project folder.
//
// The copy follows the transaction that writes its row: it lies under a pending name
// (".pending-<name>") until the row is committed, then takes its name; a rollback removes it.
// What a crash leaves between the two is settled by finishPendingCopies() when the project opens.
class NetSqlRecordFile : public NetSqlRecord
{
public:
    // Suffix of the stored copy of a file whose own suffix is not one of storedSuffixes().
    static const QString STORED_OTHER_SUFFIX; // "bin"
    // The suffixes of stored files (lower case): images, then documents offered for download.
    static const QStringList& storedSuffixes();
    // Whether `name` is a stored file name: letters, digits, "-" and "_", one dot and a suffix
    // of storedSuffixes().
    static bool isStoredFileName(const QString& name);

    NetSqlRecordFile();
    NetSqlRecordFile(const NetSqlTable* table, const LocalSqlDatabase* database);
    ~NetSqlRecordFile() override;

    // Identity of this record while the program runs (given at construction).
    const VolatilTempID& tempId() const { return mTempId; }
    VolatilTempID volatilTempID() const { return mTempId; }

    // Links the row to its owner row (the table's owner foreign key).
    void linkTo(const NetSqlId& owner);
    void linkTo(long long ownerSqlId);
    long long ownerSqlId() const;

    QString key() const;
    void setKey(const QString& key);

    // The file to copy into the project at the next save (absolute path).
    void setAttachedFile(const QString& absolutePath);
    QString pendingSourceFile() const { return mPendingSource; }
    bool hasPendingFile() const { return !mPendingSource.isEmpty(); }

    // Stored project-relative path ("resources/..."); empty when none.
    QString relativePath() const;
    // Original name of the file.
    QString fileName() const;
    // Absolute path of the stored file in the project folder; empty without an open project
    // or when the stored path would lead out of the project folder.
    QString absoluteAttachFilepath() const;
    // The pending source when there is one, else the stored file when it exists; empty
    // otherwise.
    QString currentValidAbsoluteAttachFile() const;

    // MD5 of the current file (hex), empty when it cannot be read.
    QString computeMd5() const;
    // MD5 of a file (hex), empty when it cannot be read.
    static QString fileMd5(const QString& absolutePath);

    // Copies a pending file into the project's resources folder (filling path, name, size and
    // MD5), then saves the row (NetSqlRecord::saveAndMarkAsUpdated), in one transaction (nested
    // in the caller's). False, nothing saved and no copy left, when the copy or the save failed.
    bool save(Errorable* error = nullptr);

    // The stored files of `ownerSqlId` (-1: a global table's files) under `key`, in position
    // order; the caller owns them. False when the read failed.
    static bool loadFiles(const NetSqlTable* table, const LocalSqlDatabase* database, long long ownerSqlId,
                          const QString& key, QList<NetSqlRecordFile*>& files, Errorable* error = nullptr);

    // The folder of the project of `database`: the folder holding its file, ending with "/"
    // ("" without a database or for a database without a file); tests may set another one.
    static QString projectDir(const LocalSqlDatabase* database);
    static void setProjectDirForTests(const QString& dir);
    // Copies `source` into `<projectDir>/resources/` under a new unique name made from its
    // name (ASCII letters, digits, "-" and "_" kept, shortened), a random part and its stored
    // suffix (see above); never overwrites. The copy lies under the pending name of that path (pendingCopyPath) until
    // finishPendingCopy(). Returns the project-relative path, or "" with *error set.
    static QString copyIntoResources(const QString& source, const QString& projectDir, QString* error = nullptr);
    // Where the copy of the project-relative `relativePath` lies until it is finished.
    static QString pendingCopyPath(const QString& projectDir, const QString& relativePath);
    // Gives the pending copy of `relativePath` its name. False when the rename failed.
    static bool finishPendingCopy(const QString& projectDir, const QString& relativePath);
    // Settles the pending copies an interrupted save left in the project's resources folder:
    // a copy whose path a row of a resource-file table of `database` holds takes its name, the
    // others are removed; kept as they are when the rows cannot be read. Returns the number
    // of copies settled.
    static int finishPendingCopies(const QString& projectDir, const LocalSqlDatabase* database);
    // Whether a project-relative path stays inside the project folder.
    static bool isSafeRelativePath(const QString& relativePath);

private:
    const TableResourceFile* resourceTable() const;
    VolatilTempID mTempId;
    QString mPendingSource;
};
