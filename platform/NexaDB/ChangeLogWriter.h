#pragma once
// Writes the pending changes that the next synchronisation sends: one entry per changed
// row, keyed by table and row id, in the model's TableChangeLog. A later change of the same
// row replaces its entry (so a removal replaces a pending update). Runs inside the caller's
// transaction.
//
// Removed rows: every removed row, dependants included (TrashLogManager), gets a trash
// entry with its unique id, which replaces its pending insert or update. The trash entry is
// written even for a row that never reached the server (a synchronisation may have sent it
// without its server id being stored yet): the server drops a row it does not know. No
// update entry can follow it: row ids are never reused (AUTOINCREMENT) and an update of a
// row that is gone fails. So a removed row is never re-created by a later synchronisation.
#include "SystemTables.h"

class Errorable;
class NetSqlTable;
class SqlSession;

class ChangeLogWriter
{
public:
    // Rows of tables whose data are not synchronised are not recorded (true).
    static bool recordChange(SqlSession* session, const NetSqlTable* table, long long rowId, const QString& unid,
                             TableChangeLog::Operation operation, Errorable* error);
    // The UPSERT text of the change log (for callers that write change rows themselves).
    static QString upsertSql(SqlSession* session, const Table* changeLogTable);
};
