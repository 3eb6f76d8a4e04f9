#pragma once
// Removes stored rows and records each removal for the next synchronisation.
class Errorable;
class LocalSqlDatabase;
class NetSqlId;
class NetSqlTable;
class SqlSession;

class TrashLogManager
{
public:
    explicit TrashLogManager(const LocalSqlDatabase* database);

    // Deletes the row `sqlId` of `table` and, when the table has a localized companion,
    // its localized rows; records every removal. One transaction: false and nothing
    // removed on failure (also when the row does not exist).
    bool removeRecordAndMarkAsTrashed(const NetSqlTable* table, long long sqlId, Errorable* error = nullptr);
    // The row an id names (it must know its table).
    bool removeRecordAndMarkAsTrashed(const NetSqlId& id, Errorable* error = nullptr);

    // The same inside the caller's transaction.
    static bool trashRowAndLocalizedRows(SqlSession* session, const NetSqlTable* table, long long sqlId,
                                         Errorable* error);

private:
    const LocalSqlDatabase* mDatabase;
};
