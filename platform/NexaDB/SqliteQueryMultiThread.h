#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

class LocalSqlDatabase;
struct sqlite3;

// One SQLite connection per thread and database: queries are bound to the calling thread's.
// Connections are named "<database prefix>_t<thread serial>"; a thread's connections are
// closed when it calls closeThreadConnexion() or, at the latest, when the thread ends.
// Each connection gets a 5 s busy timeout, WAL journal mode, foreign_keys OFF (see
// LocalSqlDatabase.h), the SQL functions CONCAT and FORMAT and the collation LOCALE.
class QCollator;

class SqliteQueryMultiThread
{
public:
    static const int BUSY_TIMEOUT_MS = 5000;
    // Collation of texts in the user's locale ("ORDER BY x COLLATE LOCALE"): accents and case
    // as the language orders them, digits by their number ("Item 2" before "Item 10"). The
    // locale is the default one when the connection opens.
    static constexpr const char* LOCALE_COLLATION = "LOCALE";
    // A new collator that compares as LOCALE_COLLATION does on the connection `db` (the caller
    // owns it).
    static QCollator* newLocaleCollator(const QSqlDatabase& db);

    // Makes `query` a query on the calling thread's connection to `database`, its copies of the
    // file's triggers in step with the file (followFileTriggers()).
    static bool initQuery(QSqlQuery& query, const LocalSqlDatabase* database);
    static bool initQuery(const LocalSqlDatabase* database, QSqlQuery& query) { return initQuery(query, database); }
    // The calling thread's connection, opened and configured on first use; an invalid
    // connection when `database` is not open.
    static QSqlDatabase connection(const LocalSqlDatabase* database);
    // Out of a transaction: the calling thread's connection to `database` goes on copies of the
    // file's triggers where it is to and has not yet (its first write), copies them again when
    // the file's schema changed since (another program added, changed or dropped a trigger), or
    // turns the file's own back on when one can't be copied.
    static void followFileTriggers(const LocalSqlDatabase* database);
    // The calling thread's connection to `database` back on the file's triggers, its copies
    // dropped.
    static void fileTriggersBackOn(const LocalSqlDatabase* database);
    // The SQLite handle of an open connection; null otherwise.
    static sqlite3* handle(const QSqlDatabase& db);
    // Closes the calling thread's connection (threads call it before they end).
    static void closeThreadConnexion(const LocalSqlDatabase* database);
    // Closes every connection to `database` (all threads must be done with it).
    static void closeAllConnexions(const LocalSqlDatabase* database);
    // Registers CONCAT(a, b, ...) and FORMAT(number, decimals) on an open SQLite connection,
    // with MySQL's meaning: CONCAT is NULL when any argument is; FORMAT rounds half away
    // from zero and groups thousands ("1,234,567.89"), NULL for a NULL argument. Also
    // registers the collation LOCALE_COLLATION and the kept sort keys' function (SortKeys::KEY_FUNCTION).
    static bool registerSqlFunctions(QSqlDatabase& db);
    // While `on`, a statement of `db` ends with an interruption error once the long work being
    // run is asked to stop (LongWork::requestStop). It is checked every few thousand virtual
    // machine steps, in the statements an FTS5 table runs for itself too; the check also calls
    // the LongWorkTick living on the statement's thread.
    static void stopWithLongWork(const QSqlDatabase& db, bool on);
    // Called by the check of stopWithLongWork on the thread that made it, while it lives: the
    // long work sees from there that SQLite is busy with a step of its own.
    class LongWorkTick
    {
    public:
        explicit LongWorkTick(std::function<void()> tick);
        ~LongWorkTick();
        LongWorkTick(const LongWorkTick&) = delete;
        LongWorkTick& operator=(const LongWorkTick&) = delete;

    private:
        std::function<void()> mTick;
        const std::function<void()>* mOuter;
    };

private:
    friend class LocalSqlDatabase;
    // Opens the calling thread's connection; `create` lets SQLite create a missing file.
    static QSqlDatabase openConnection(const LocalSqlDatabase* database, bool create, QString* errorText);
    static QString connectionName(const LocalSqlDatabase* database);
    // Gives the calling thread's connection `db` the database's connection triggers
    // (LocalSqlDatabase::connectionTriggers()); where those say so, the connection turns the
    // file's own off for copies of them now (`copiesNow`) or before its first write (a
    // transaction begun, a query handed out: followFileTriggers()).
    static bool setUpTriggers(const LocalSqlDatabase* database, QSqlDatabase& db, bool copiesNow, QString* error);
};
