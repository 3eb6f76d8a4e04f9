#pragma once
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class LocalSqlDatabase;
struct sqlite3;

// Reads the ids of a list's rows in the list's order on a thread of its own, through that
// thread's connection (committed rows only), while the list stays on screen: the reads that
// can take seconds on a large list (a whole sort, a reload keeping the merchant's place). Each
// job has its thread, so that a list's read never waits behind another list's; a thread and
// its connection are kept for the next job (until the database closes or a minute idle). A job cancelled
// stops at once: in SQLite's steps (its progress handler) and between parts of the key work
// (keys made, runs sorted and merged); the closing of a database cancels the jobs on it and
// waits until none runs; the threads are joined by the end of the program.
class ListIdReader
{
public:
    // A statement a warming runs for some of a list's rows: `sql` ends with "IN (", to which the
    // rows' ids' placeholders and ")" are added; `values` are bound before the ids.
    struct Statement
    {
        QString sql;
        QVariantList values;
    };
    struct Request
    {
        const LocalSqlDatabase* database = nullptr;
        // Reads the id of every row in the list's order, or, `byKey`, the id and the sort key
        // of every row unsorted: the rows are then sorted here as ORDER BY key COLLATE LOCALE,
        // id would sort them (descending: the whole order reversed).
        QString sql;
        QVariantList values;
        // Not `byKey`, with `restSql` (every row of the list, in any order): of the rows `sql`
        // reads, those of the list, after the list's other rows by id (before them, the others
        // by descending id, when `descending`). The rows without a key of a sort whose key's
        // index gives `sql` the rows with one, in their order.
        QString restSql;
        QVariantList restValues;
        // Run first on each connection that reads (a keyword search's matches, made there as
        // on the list's connection: its match table is each connection's own).
        // A connection kept from a read whose setup was the same, the file unchanged since,
        // holds its effect already: not run again (a sort of a search's result).
        QVector<Statement> setup;
        bool byKey = false;
        bool descending = false;
        // `byKey` with a walk: once the setup has run, `shareSql` (with `shareValues`) counts rows
        // up to a bound; when it finds `walkFrom` of them or more, `walkSql` (with `walkValues`)
        // reads the ids in the list's order by the key's index instead (a large share of the rows
        // costs less walked there, each tested, than read with their keys and sorted).
        QString shareSql;
        QVariantList shareValues;
        long long walkFrom = 0;
        QString walkSql;
        QVariantList walkValues;
        // The locale of the connection's collation (LOCALE_COLLATION) that the list sorts in.
        QLocale locale;
        // `byKey`: `sql` with two more values at the end, bounding the main id to [from, to),
        // and the statement reading the lowest and highest main id. A large table is then read
        // by parts of its ids, each on a thread and a connection of its own.
        QString partSql;
        QString boundsSql;
        // Rows brought into the file's cache once their ids are read, so that the list's own
        // reads of their values wait for no disk: `warmStatements` run (their rows let go) for
        // the first `warmRows` ids read. A warming alone (warm()) takes the ids of `warmIds`, or
        // reads them by `warmSteps` (statements with all their values) in turn.
        QVector<Statement> warmStatements;
        int warmRows = 0;
        QVector<long long> warmIds;
        QVector<Statement> warmSteps;
    };
    struct Job
    {
        Request request;
        std::atomic<bool> cancelled {false};
        // Set by the reading thread before `finished`; read once finished.
        bool ok = false;
        QString error;
        QVector<long long> ids;
        // The ids were read by the request's walk (in order), not by their keys.
        bool walked = false;
        // Finished (under the reader's lock); taken by its receiver (GUI thread only).
        bool finished = false;
        bool taken = false;
        bool warmOnly = false;
        // When the job was started, began on its thread, had its first connection open, had
        // its rows (their keys' work then begins), had its ids in order, finished, and was seen
        // finished by a wait() (steady clock, ns; 0: not yet).
        struct Moments
        {
            std::atomic<long long> started {0}, running {0}, connected {0}, rows {0}, read {0}, finished {0}, waited {0};
        };
        Moments moments;
    };
    using Handle = std::shared_ptr<Job>;

    // Reads `request` on a thread of its own; once read, `done` runs in the event loop of the program's main thread
    // with the job, unless `receiver` is gone or the job was cancelled or taken meanwhile.
    static Handle start(const Request& request, QObject* receiver, std::function<void(const Handle&)> done);
    // Runs a warming of rows (Request::warmStatements) on a thread of its own, so that it never
    // delays a read of ids; nothing is delivered.
    static Handle warm(const Request& request);
    // Waits at most `msec` for `job`; true when it has finished.
    static bool wait(const Handle& job, int msec);
    // Ids a warming runs a statement for at once.
    static constexpr int WARM_CHUNK = 128;
    // The job stops (its result is never delivered).
    static void cancel(const Handle& job);
    // Cancels the jobs on `database` and waits until none of them runs.
    static void stopReading(const LocalSqlDatabase* database);

    // The span of main ids that makes a part of a read: a read spanning fewer ids is read in one
    // part; more, in up to one part per processor but one (two at least, eight at most): the
    // list waits meanwhile, its own thread idle.
    static constexpr long long ROWS_PER_PART = 100000;
    static void setRowsPerPart(long long rows);

    // Called on a reading thread with its connection's handle when it takes it for a read
    // (`taken`) and when done with it (for a benchmark's trace of the statements).
    static void setConnectionHook(std::function<void(sqlite3* handle, bool taken)> hook);
    // The request the calling reading thread reads (for a connection hook); null elsewhere.
    static const Request* runningRequest();
    // The read of ids started last (not a warming).
    static Handle lastStarted();
    // Now on the steady clock, as Job::Moments are.
    static long long now();

    // Reads `job`'s request on the calling thread's connection (what the reading thread runs),
    // closed after when `closeConnection`.
    static void read(Job& job, bool closeConnection);
};
