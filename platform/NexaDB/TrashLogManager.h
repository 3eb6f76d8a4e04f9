#pragma once
// Removes stored rows and records each removal for the next synchronisation.
//
// A removed row takes what hangs on it, by the ON_DELETE rule of each foreign key of the
// model that references its table (ForeignKey):
//  - CASCADE: the referencing rows are removed too, and what hangs on them in turn;
//  - SET_NULL: the referencing rows that stay get the key cleared (saved as an update);
//  - RESTRICT: a referencing row that would stay makes the removal fail, nothing removed;
//  - NO_ACTION (no option): the referencing rows are left as they are.
// The rows are found by the model's key walk (ForeignKeyWalker), each row once, so a key to
// its own table (a category's parent) and cycles of keys end. Every removed row is deleted as
// a single row removal is (NetSqlRecord: one change-log entry that replaces its pending
// update), dependants before the rows they hang on.
//
// A stored file of a removed resource-file row ("resources/...") is deleted once no row of
// any resource-file table refers to it any more, only after the outermost transaction of
// the removal is committed (TransactionSqlToken); a rollback keeps every file. The files are
// noted in the resources folder before the commit, so that those a process killed after the
// commit leaves behind go at the next opening (finishReleases).
#include <QString>
#include <QStringList>

class Errorable;
class LocalSqlDatabase;
class NetSqlId;
class NetSqlTable;
class SqlSession;

class TrashLogManager
{
public:
    explicit TrashLogManager(const LocalSqlDatabase* database);

    // Removes the row `sqlId` of `table` and its dependants (see above) and records every
    // removal. One transaction: false and nothing removed on failure (also when the row does
    // not exist).
    bool removeRecordAndMarkAsTrashed(const NetSqlTable* table, long long sqlId, Errorable* error = nullptr);
    // The row an id names (it must know its table).
    bool removeRecordAndMarkAsTrashed(const NetSqlId& id, Errorable* error = nullptr);

    // The same inside the caller's transaction.
    static bool trashRowAndDependants(SqlSession* session, const NetSqlTable* table, long long sqlId, Errorable* error);

    // Deletes those stored files (project-relative paths) that no resource-file row of the
    // session's database refers to any more. Called once the removals are committed.
    static void releaseStoredFiles(SqlSession* session, const QStringList& relativePaths);

    // Deletes the stored files that removals of a process that stopped before deleting them
    // had noted, where no row refers to them (a removal that never committed keeps its rows,
    // so its files), then their notes; notes of a running process are left alone, and so are
    // notes whose rows can't be read. Returns the number of files deleted.
    static int finishReleases(const QString& projectDir, const LocalSqlDatabase* database);

private:
    class RowRemoval;
    // Writes one row change of a removal, as NetSqlRecord does: the key `clearedKey` set to
    // null, or the row deleted when it is empty.
    static bool writeRowChange(SqlSession* session, const NetSqlTable* table, long long id, const QString& unid,
                               const QString& clearedKey, Errorable* error);

    const LocalSqlDatabase* mDatabase;
};
