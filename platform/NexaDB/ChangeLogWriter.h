#pragma once
// Writes the pending changes that the next synchronisation sends: one entry per changed
// row, keyed by table and row id, in the model's TableChangeLog. A later change of the same
// row replaces its entry (so a removal replaces a pending update). Runs inside the caller's
// transaction.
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
