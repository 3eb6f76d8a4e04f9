#pragma once
#include "TriggerFamily.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Errorable;
class LocalSqlDatabase;
class NetSqlDatabase;
class SqlSession;

// The changes another program makes to the rows the synchronisation sends, recorded for it.
//
// The file's triggers, plain SQL that any SQLite program runs, name each row of a synchronised
// table that is inserted, updated (a column the model declares, the server's state aside, to
// another value) or removed in the table "changes_to_record": its table's name, its id, and the
// unique id it had before the first such change (that of a removed row, none for an inserted
// one). The program records its own changes as it makes them (ChangeLogWriter): the triggers
// skip the writes of its transactions (beginOwnWrites()), and its connections take the marks of
// their other writes off at once (connectionTriggers()); a row another program changed before
// keeps its mark. A row another program replaces on its id (INSERT OR REPLACE, whose deletion
// SQLite tells no trigger of) is marked as updated, with the unid it had, which it keeps.
//
// The keys the shop knows rows by are the program's: the triggers refuse, with a message in
// words, another program's change of a row's id or unique id, an insert taking another row's
// unique id, and a replace that would remove a row to settle a conflict. A row another program
// removes takes its dependants with it in the same statement, as the program's removal does
// (ForeignKeyWalker's keys: cascade, set null, restrict), each marked by its own table.
//
// The marks left are turned into change-log entries (record()): at the opening, by the watcher
// that keys the rows another program wrote while the project is open, and before a
// synchronisation sends. A part of the marks is recorded in one transaction, its marks taken
// off in it: stopped, a part is recorded whole or not at all.
//  - A removed row gets a removal entry with the unique id it had (none when it never had one:
//    the shop never knew it).
//  - A written row gets an update entry, after it was given a unique id of its own when it has
//    none. A row whose unique id another program changed all the same (the triggers dropped)
//    gets back the one the shop knows it by, and one whose unique id another row holds too (the
//    file's unique index dropped) a new one; both are named in the log.
class ChangeMarks
{
public:
    static constexpr const char* TABLE = "changes_to_record";
    // Rows only this program's uncommitted transactions hold: while one does, the file's triggers
    // leave its writes alone (beginOwnWrites()); the check of a key change another program makes
    // inserts one, which this program's connections never keep.
    static constexpr const char* OWN_WRITES = "own_writes";
    // The marks of the opening's parts, and of the worker's (shorter: the program's own writes
    // wait for them).
    static constexpr int OPENING_PART = 20000;
    static constexpr int WORKER_PART = 5000;
    // The worker's pause between two parts.
    static constexpr int PAUSE_MS = 30;

    // Fewer marks than this are recorded at the opening at once, more as long work.
    static constexpr int FEW_MARKS = 1000;

    // Whether the file's table or triggers are missing or out of date (`triggers`), and how many
    // rows wait to be recorded (`marked`, counted up to FEW_MARKS). False with `problem` on a
    // failure.
    static bool needsUpdate(const QSqlDatabase& db, const NetSqlDatabase* model, bool& triggers, int& marked,
                            QString* problem);
    // Makes the table and the triggers, in a transaction of its own on `db`.
    static bool makeTriggers(const QSqlDatabase& db, const NetSqlDatabase* model, QString* problem);
    // The statements giving a connection of this program the temporary trigger that takes the
    // marks of its own writes off; none when the model has no synchronised table. Run once the
    // table exists (makeTriggers()).
    static QStringList connectionTriggers(const NetSqlDatabase* model);
    // The change marks' trigger family: rows named in TABLE, recorded by the pass
    // (recordWhileOpen()).
    static TriggerFamily family(const NetSqlDatabase* model);
    // Gives `db` those triggers at once when the file has the tables (an opening's connection,
    // before it writes); false when it can't.
    static bool takeOwnMarksOff(const QSqlDatabase& db);
    // In the transaction just begun on `session`: the file's triggers skip its writes (cheaper
    // than taking each mark off). False when the file can't (no such table): the marks are then
    // taken off one by one. endOwnWrites() runs before its commit: the row is never committed.
    static bool beginOwnWrites(SqlSession* session);
    static bool endOwnWrites(SqlSession* session, Errorable* error);

    // Records the marks left on the calling thread's connection to `database`, parts of at most
    // `part` marks each in a transaction of its own, until none is left or `stop` says so;
    // `progress` is told of each part (done, total), `recorded` counts the marks recorded. False
    // with `error` set on a failure (the parts recorded before are kept).
    // `written`, when given, gets the ids of the rows recorded by table (logical name), those of
    // each part once committed; more than GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX of a table
    // when it had more (not all of them then).
    using WrittenRows = QHash<QString, QVector<long long>>;
    static bool record(const LocalSqlDatabase* database, int part, const std::function<bool()>& stop,
                       const std::function<void(long long, long long)>& progress, long long* recorded, Errorable* error,
                       WrittenRows* written = nullptr);
    // The same on a worker while the project is open: logs what it did, and tells the framework's
    // listeners when it recorded any (GlobalNexaDBEventDispatcher::outsideChangesRecorded) unless
    // `stop` says the project is closing; `written` (when given) gets the rows recorded, for the
    // worker to tell the windows once its pass is done.
    // A recording that fails is told to the merchant in words (GlobalNexaDBEventDispatcher::
    // outsideChangesNotRecorded) and tried again at the worker's next look; the next that records
    // tells outsideChangesRecorded.
    static void recordWhileOpen(const LocalSqlDatabase* database, const std::function<bool()>& stop,
                                WrittenRows* written = nullptr);
    // Whether `problem`, an SQLite error's text, says the disk is full.
    static bool isDiskFull(const QString& problem);
    // What the merchant is told of a recording that failed with `problem`.
    static QString notRecordedMessage(const QString& problem);
};
