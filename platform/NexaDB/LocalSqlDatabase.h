#pragma once
#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include <functional>

class Errorable;
class Field;
class OutsideWritesWatcher;
class NetSqlDatabase;
class Table;

// An open project database file: SQLite in WAL mode with a busy timeout, one connection
// per thread (SqliteQueryMultiThread), the SQL functions CONCAT and FORMAT and the collation
// LOCALE registered on each connection, and the model that describes it. Does not own the model.
//
// Foreign keys are not enforced (PRAGMA foreign_keys OFF, no REFERENCES clause): rows come
// from the server by synchronisation in any order (a child before its parent, a category
// before its parent category). The key options of the model (ForeignKey) are metadata:
// deleting the rows that depend on a row is the job of the records layer.
//
// A file that is refused (missing, not an SQLite database, damaged, read-only, in a read-only
// folder) is left exactly as it was: it is checked before SQLite opens it for writing, and the
// integrity check runs on a read-only, immutable connection that creates no -wal/-shm file. The
// check reads the whole file: it runs when the file is not as a clean close of this program
// left it (the state is kept in the user's cache), not at every open.
//
// The file carries its format: SQLite's application_id (APPLICATION_ID) and user_version
// (FILE_FORMAT). The format is raised only when an earlier version of the program can't work
// with the file any more; a file of a later format than FILE_FORMAT is refused at open, left as
// it was. A file without the mark (made by an earlier version) gets it at open.
class LocalSqlDatabase
{
    Q_DECLARE_TR_FUNCTIONS(LocalSqlDatabase)

public:
    // Typed codes of the errors open() and updateSchema() record.
    enum OpenError {
        ERROR_FOLDER_MISSING = 1,
        ERROR_FILE_MISSING = 2,
        ERROR_NOT_A_DATABASE = 3,
        ERROR_DAMAGED = 4,
        ERROR_READ_ONLY = 5,
        ERROR_SQL = 6,
        ERROR_MODEL = 7, // a key of the model names a table the model does not declare
        ERROR_STOPPED = 8, // the check or the keyword index was stopped (LongWork::requestStop)
        ERROR_TOO_NEW = 9 // a file of a later format than FILE_FORMAT
    };

    // SQLite's application_id of a project's file ("TSLN").
    static const int APPLICATION_ID = 0x54534c4e;
    // The format of the files this version writes, and the latest it opens (user_version).
    static const int FILE_FORMAT = 1;

    LocalSqlDatabase(const QString& filePath, NetSqlDatabase* model, const QString& projectName = QString());
    ~LocalSqlDatabase();
    LocalSqlDatabase(const LocalSqlDatabase&) = delete;
    LocalSqlDatabase& operator=(const LocalSqlDatabase&) = delete;

    // Opens the main connection. A model whose keys name a table it does not declare is
    // refused (ForeignKeyWalker::checkKeys). Without `create`, a missing file is an error. A file that
    // is not an SQLite database, or a damaged one, is refused and left untouched. A file
    // this call created is removed again when the opening fails.
    bool open(bool create, Errorable* error);
    bool isOpen() const;
    // Creates missing tables, columns and indexes of the model (SqliteDialect) in one
    // transaction. Existing rows and columns the model no longer declares are kept. Before the
    // unique unid index of an existing table is created, its rows without a unid (NULL or
    // empty) and every row but the first sharing its unid with another get a fresh one, each
    // with a change-log entry so that the next synchronisation sends it. Then, in a second
    // transaction, the keyword search's full-text index is made and filled when the database
    // has none (FullTextIndexerRequester::ensureIndex), and the documents whose texts another
    // program wrote are indexed again (FullTextIndexerRequester::indexMarked), as long work.
    // Those are the opening's steps, a named list run in the order the file needs (its comment
    // says why); the first that fails ends the opening, the steps before it kept.
    bool updateSchema(Errorable* error);
    // Closes every connection of every thread.
    void close();
    // SQL names of the model's tables that the open database lacks (what updateSchema() would
    // create); false when the database can't be read.
    bool missingTables(QStringList& tables, Errorable* error) const;
    // Writes a copy of the open database to target through SQLite (VACUUM INTO): a consistent
    // copy in one file, without the -wal/-shm beside the live one. An existing target is
    // refused; a failed copy leaves no target behind.
    bool copyTo(const QString& target, Errorable* error) const;
    // The same from a database file no one has open, read through a read-only, immutable
    // connection (or, when a -wal with rows lies beside it, from a temporary copy of both):
    // nothing beside source is created or changed.
    static bool copyFile(const QString& source, const QString& target, Errorable* error);

    // A copy of a project is made a shop of its own at its first opening (its change log reset,
    // its first data). The making is marked pending in the copy's file (a row of the table
    // MAKING_TABLE, written like any row) until it is done, so that an opening stopped before the
    // end finishes it at the next one. The mark is set on a file no one has open; an existing
    // mark is left as it is. A file of a later format is refused (ERROR_TOO_NEW) and left as it
    // was. Earlier versions kept the mark in user_version: open() moves it to the table.
    static bool markMakingPending(const QString& filePath, Errorable* error);
    // Whether the open database holds the mark; false when it can't be read.
    bool makingPending(bool& pending, Errorable* error) const;
    // Clears the mark: the making is done.
    bool finishMaking(Errorable* error) const;
    static const QString MAKING_TABLE; // "reserved_file_state"
    // Other values of the file's own state kept in MAKING_TABLE by name, read and written on the
    // connection `db` (inside its transaction when one is open); `found` false when the file has
    // none of that name.
    static bool readFileState(const QSqlDatabase& db, const QString& name, qint64& value, bool& found, QString* problem);
    static bool writeFileState(const QSqlDatabase& db, const QString& name, qint64 value, QString* problem);

    // The refusal of a file of format `format` (later than FILE_FORMAT), for the user: both
    // formats and, when known, the program's version.
    static QString tooNewMessage(const QString& filePath, int format);

    // The connection of the calling thread (opened on first use).
    QSqlDatabase database() const;
    NetSqlDatabase* base_modele() const { return mModel; }
    QString filePath() const { return mFilePath; }
    QString currentProjectName() const { return mProjectName; }
    // Unique key of this database in connection names.
    QString connectionPrefix() const { return mConnectionPrefix; }
    // What each new connection runs: the families' temporary triggers, which make the sort keys
    // of its writes at once (SortKeys::connectionTriggers), take their marks of a change made
    // elsewhere off (ChangeMarks::connectionTriggers) and their marks of texts to index again
    // (FullTextIndexerRequester::connectionTriggers); none until updateSchema() brought the keys
    // up to date. From then on, where SQLite allows, the connection turns the file's own
    // triggers off and runs on temporary copies of them but the families' that follow only other
    // programs (TriggerFamily::fileTriggerCopies()), read at the file's `schemaVersion`; each
    // connection reads them again when that changes (SqliteQueryMultiThread::followFileTriggers).
    struct ConnectionTriggers
    {
        QStringList families;
        bool fileTriggersOff = false;
        QMap<QString, QString> copies;
        int schemaVersion = -1;
        QSet<QString> othersOnly;
    };
    ConnectionTriggers connectionTriggers() const;
    // A connection's newer reading of the file's triggers, for the connections opened next.
    void followFileTriggers(const QMap<QString, QString>& copies, int schemaVersion, bool fileTriggersOff) const;
    // Whether the file's change marks skip the writes of this program's transactions
    // (ChangeMarks::beginOwnWrites()): once updateSchema() made the marks' tables.
    bool skipsOwnWrites() const { return mSkipsOwnWrites.load(); }

    // "CREATE TABLE ..." of a table of the model (local SQL names).
    static QString createTableSql(const Table* table);
    // True when the file starts with the 16-byte SQLite header.
    static bool hasSqliteHeader(const QString& filePath);
    // Write access that also honours the permission bits: a file or folder marked read-only
    // is refused even for a user (root) whom the system would let write.
    static bool isWritablePath(const QString& path);

private:
    // The format the file's marks give with what a -wal left beside it holds, read through a
    // read-only connection (which writes nothing into the file); false with `problem` set
    // when they can't be read.
    bool readFormatWithWal(qint64* format, QString* problem) const;
    bool checkIntegrity(Errorable* error) const;
    // Writes what a -wal file left holds into the database file (a checkpoint).
    bool applyLeftWal(Errorable* error) const;
    // Puts a file still in rollback-journal mode in WAL mode (every connection asks for it; the
    // first one to, on a large file, waits for it).
    bool useWalJournal(Errorable* error) const;
    // Whether the file is as this program left it at a clean close (no journal beside it, the
    // same size, time and change counter); then its integrity is not read again at open.
    bool closedCleanly() const;
    // At a close, writes a large -wal into the file as long work (LongWork), the window painted.
    void checkpointOnAWorker() const;
    // Keeps the file's state once every connection is closed (forgotten when a journal stays).
    void keepCleanState() const;
    // What the opening's steps (updateSchema()) hand on to the later ones.
    struct Opening
    {
        int createdTables = 0;
        int addedColumns = 0;
        // The CREATE INDEX statements of indexes new to tables holding rows.
        QStringList newIndexes;
    };
    // The tables, columns and indexes of the model, the unique ids of older rows, the fixed ones,
    // the keyword index's marks and the file's format, in one transaction.
    bool updateStructure(Opening& opening, Errorable* error);
    // The keyword search's index made when the file has none or one of another folding.
    bool makeKeywordIndex(Errorable* error);
    // Within updateStructure()'s transaction.
    bool giveUnids(const Table* table, const Field* unidField, QString* problem);
    // A step of the opening's check run as long work on a worker, on its connection there;
    // false with `problem` set on a failure.
    using CheckWork = std::function<bool(const QSqlDatabase& db, const std::function<void(long long, long long)>& progress,
                                         QString* problem)>;
    bool runCheckOnWorker(const QString& text, const QString& stopped, const CheckWork& work, Errorable* error);
    // Builds indexes new to tables holding rows (their CREATE INDEX statements), on a worker.
    bool buildNewIndexes(const QStringList& statements, Errorable* error);
    // The counts of rows without a kept key (SortKeyGaps), made when missing.
    bool updateSortKeyGaps(Errorable* error);
    // The triggers marking the changes another program makes (ChangeMarks), and the marks left
    // recorded for the next synchronisation.
    bool updateChangeMarks(Errorable* error);
    // The keyed texts' collation keys (SortKeys) in step with the model and the project's
    // languages, the rows another program wrote keyed.
    bool updateSortKeys(Errorable* error);
    // Gives every connection the temporary triggers of the trigger families (keyTriggers()) and
    // starts the watcher of outside writes; once every family's table of marks exists.
    bool startWatching(Errorable* error);
    // The documents whose texts another program wrote, indexed again (a few at once, more as long
    // work on a worker).
    bool indexMarkedTexts(Errorable* error);
    void setConnectionTriggers(const ConnectionTriggers& triggers);
    void removeCreatedFiles() const;

    QString mFilePath;
    NetSqlDatabase* mModel;
    QString mProjectName;
    QString mConnectionPrefix;
    bool mOpen = false;
    mutable QMutex mKeyTriggersMutex;
    // Mutable: a connection on any thread tells what it read of the file.
    mutable ConnectionTriggers mConnectionTriggers;
    std::atomic<bool> mSkipsOwnWrites {false};
    std::unique_ptr<OutsideWritesWatcher> mWatcher;
};
