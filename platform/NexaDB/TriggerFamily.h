#pragma once
#include "SqliteDialect.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class LocalSqlDatabase;
class QSqlQuery;

// A trigger family: what the project's file derives from its rows and any SQLite program must
// keep in step, described once. The families are the sort keys (SortKeys::family), the change
// marks (ChangeMarks::family) and the keyword index's marks (FullTextIndexerRequester::
// markFamily).
//
// Owns: nothing but its description, made from the model on any thread. A family names what it
// marks (its table of marks), the file's triggers that mark the rows another program writes
// (plain SQL, compared byte for byte with the file's at each opening: a changed statement is
// made again), the temporary triggers each connection of this program gets so that its own
// writes leave no mark (or are made at once), and what the watcher's pass does with the marks
// left (OutsideWritesWatcher, on its thread).
//
// This program's connections run without the file's triggers (connectionsSkipFileTriggers())
// once the opening is done: a family whose file triggers follow only other programs' writes
// (`othersOnly`: the change marks, the keyword index's marks) then costs their writes nothing;
// every other trigger of the file (the sort keys', their gaps', any another program made) fires
// for them as a temporary copy (fileTriggerCopies()).
//
// Promises: a family's triggers are made in the caller's transaction, whole or not at all; its
// own-connection triggers are run only once its table of marks exists (the opening's order);
// its pass works by parts, each a transaction of its own, and tells what it followed only once
// committed.
struct TriggerFamily
{
    using Trigger = SqliteDialect::Trigger;
    // Rows by table (logical name).
    using Rows = QHash<QString, QVector<long long>>;
    // What a pass followed, for the windows: the tables whose every row may have moved (keys
    // made), and the rows written, one set of each family.
    struct Followed
    {
        QSet<QString> everyRow;
        QList<Rows> rows;
    };
    // The pass over the family's marks on the calling thread's connection to `database`, by
    // parts of at most `part` rows (where the family has no size of its own), until none is
    // left or `stop` says the project closes; logs what it did.
    using Pass = std::function<void(const LocalSqlDatabase* database, int part, const std::function<bool()>& stop,
                                    Followed& followed)>;

    QString name;
    QString marksTable;
    QList<Trigger> triggers;
    QStringList connectionTriggers;
    Pass pass;
    // Whether the file triggers mark only what other programs write (this program's own marks are
    // taken off at once by its connection triggers): its connections need no copy of them.
    bool othersOnly = false;

    // How the file's triggers (`inFile`: sqlite_master.sql by name) stand against the family's:
    // every one as made; some missing or as the previous version made them (`previous`: its
    // statements by name, whose marks are right); or some of another statement, whose marks
    // can't be trusted.
    enum class Step { InStep, Behind, Changed };
    Step stepOf(const QHash<QString, QString>& inFile, const QHash<QString, QString>& previous = {}) const;
    // Whether every trigger of the family is in the file as made.
    bool triggersInStep(const QHash<QString, QString>& inFile) const { return stepOf(inFile) == Step::InStep; }
    // Makes again, in the caller's transaction on `query`'s connection, the triggers not in step
    // with `inFile` (null: all of them); false with `problem` on a failure.
    bool makeTriggers(QSqlQuery& query, const QHash<QString, QString>* inFile, QString* problem) const;

    // The file's triggers whose name starts with `prefix` (empty: all), by name, into `inFile`.
    static bool readTriggers(QSqlQuery& query, const QString& prefix, QHash<QString, QString>& inFile, QString* problem);
    // The statements giving a connection temporary copies of the file's triggers but `skipped`,
    // by the copy's name ("tm_copy_" and the file's); false, with `problem`, when the file's statement of one can't be
    // read as "CREATE TRIGGER name ...": its connections then keep the file's triggers on.
    static bool fileTriggerCopies(QSqlQuery& query, const QSet<QString>& skipped, QMap<QString, QString>& copies,
                                  QString* problem);
    // The file's schema version (PRAGMA schema_version) on `handle`; -1 on a failure.
    static int schemaVersion(struct sqlite3* handle);
    // Whether this SQLite turns the file's triggers off and keeps the temporary ones (3.35 on).
    static bool connectionsSkipFileTriggers();
    // The file's triggers turned off (or on) for the connection `handle`; the statements
    // prepared on it are prepared again at their next run.
    static bool setFileTriggers(struct sqlite3* handle, bool on);

    // The temporary trigger `name` taking a connection's own marks off: the mark its write just
    // put in `table`, known by the columns `key`, deleted again.
    static QString ownMarksOff(const QString& name, const QString& table, const QStringList& key);
};
