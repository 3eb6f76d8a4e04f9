#pragma once
// Writes the pending changes that the next synchronisation sends: one entry per changed
// row, keyed by table and row id, in the model's TableChangeLog. A later change of the same
// row replaces its entry (so a removal replaces a pending update). Runs inside the caller's
// transaction. An entry always carries the row's unique id: a change without one is refused
// (error), which rolls the caller's transaction back.
//
// Sequence: every entry written gets the log's highest sequence plus one (read once per
// write transaction, then counted), so a new change of a row always raises its entry's
// sequence above the one a synchronisation may have read. Acknowledging deletes an entry only when it still holds
// the sequence that was read: an edit made while its batch was in flight stays pending.
// A batch is acknowledged once (once the log is empty, sequences may start again at 1).
//
// Removed rows: every removed row, dependants included (TrashLogManager), gets a trash
// entry with its unique id, which replaces its pending insert or update. The trash entry is
// written even for a row that never reached the server (a synchronisation may have sent it
// without its server id being stored yet): the server drops a row it does not know. No
// update entry can follow it: row ids are never reused (AUTOINCREMENT) and an update of a
// row that is gone fails. So a removed row is never re-created by a later synchronisation.
//
// The changes another program makes to the file are recorded here too, by ChangeMarks.
#include "SystemTables.h"

#include <QList>
#include <QVariantList>
#include <QVector>

class Errorable;
class LocalSqlDatabase;
class NetSqlTable;
class SqlSession;

class ChangeLogWriter
{
public:
    // One pending entry, as read for a synchronisation batch.
    struct Entry
    {
        QString table;     // logical table name
        long long rowId = -1;
        QString unid;
        TableChangeLog::Operation operation = TableChangeLog::OPERATION_UPDATE;
        long long sequence = 0;
    };

    // Rows of tables whose data are not synchronised are not recorded (true). An empty
    // unid is refused (false, error set).
    static bool recordChange(SqlSession* session, const NetSqlTable* table, long long rowId, const QString& unid,
                             TableChangeLog::Operation operation, Errorable* error);
    // The same in one statement for every row of `table` whose id `rowIdsSql` selects (a
    // SELECT of one column, `values` bound to its parameters): one entry each, as
    // recordChange() writes it, their sequences counted on in id order. A selected row
    // without a unid is refused (false, error set, nothing written).
    static bool recordChanges(SqlSession* session, const NetSqlTable* table, const QString& rowIdsSql,
                              const QVariantList& values, TableChangeLog::Operation operation, Errorable* error);
    // Removal entries for the removed rows `rowsSql` selects (a SELECT of the columns `id` and
    // `unid`, `values` bound to its parameters), as recordChange() writes them, their sequences
    // counted on in id order; a row without a unid (it never reached the server) gets none.
    static bool recordRemovals(SqlSession* session, const NetSqlTable* table, const QString& rowsSql,
                               const QVariantList& values, Errorable* error);
    // The UPSERT text of the change log; binds table, row id, unid, operation, time and
    // sequence.
    static QString upsertSql(SqlSession* session, const Table* changeLogTable);

    // At most `limit` pending entries, lowest sequence first.
    static bool readPending(const LocalSqlDatabase* database, int limit, QList<Entry>& entries, Errorable* error = nullptr);
    // The same in one block of memory (a send reads every pending entry); with
    // `removalUnidsOnly`, only removals get their unid (a written row has it in its table).
    static bool readPending(const LocalSqlDatabase* database, int limit, QVector<Entry>& entries, Errorable* error = nullptr,
                            bool removalUnidsOnly = false);
    // The number of pending entries.
    static bool countPending(const LocalSqlDatabase* database, long long& count, Errorable* error = nullptr);
    // Deletes, in one transaction, the entries of `entries` that still hold the sequence that
    // was read; `acknowledged` (when given) counts them. Entries changed since stay pending.
    static bool acknowledge(const LocalSqlDatabase* database, const QList<Entry>& entries, int* acknowledged = nullptr,
                            Errorable* error = nullptr);

    // For a project made by copying another one, in one transaction: clears the copied
    // pending entries, then recordEveryRow().
    static bool resetForCopiedProject(const LocalSqlDatabase* database, Errorable* error = nullptr);
    // Within the caller's transaction: clears the server ids and versions of every row of the
    // synchronised tables and records each row as to be sent (one update entry each, a table's
    // in id order). Pending removals stay. A row without a unique id is left to ChangeMarks,
    // which gives it one and records it.
    static bool recordEveryRow(SqlSession* session, const LocalSqlDatabase* database, Errorable* error);
};
