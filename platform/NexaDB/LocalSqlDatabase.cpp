#include "LocalSqlDatabase.h"

#include "ChangeLogWriter.h"
#include "ChangeMarks.h"
#include "CoreApplicationUtils.h"
#include "Errorable.h"
#include "ForeignKeyWalker.h"
#include "FullTextIndexerRequester.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "NetSqlDatabase.h"
#include "OutsideWritesWatcher.h"
#include "SortKeyGaps.h"
#include "SortKeys.h"
#include "SqlSession.h"
#include "SqliteDialect.h"
#include "SqliteQueryMultiThread.h"
#include "Table.h"
#include "TriggerFamily.h"

#include <QAtomicInteger>
#include <QCryptographicHash>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <QVector>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

void report(Errorable* error, LocalSqlDatabase::OpenError code, const QString& message)
{
    if (!error) {
        LOG_STREAM(2) << message;
        return;
    }
    // SQLite's words for a full disk, told as the merchant can act on them.
    if (ChangeMarks::isDiskFull(message)) {
        LOG_STREAM(2) << message;
        error->setError(code, LocalSqlDatabase::tr("The disk holding the project is full: free some space on it, then open "
                                                   "the project again. Nothing was lost or half-written."));
        return;
    }
    error->setError(code, message);
}

const QStringList SIDE_SUFFIXES = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// A read-only URI; "immutable" takes no lock and creates no side file.
QString readOnlyUri(const QString& filePath, bool immutable)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(filePath, "/")) +
           (immutable ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro"));
}

// VACUUM INTO target from db; the target must not exist and is removed again on failure.
bool vacuumInto(const QSqlDatabase& db, const QString& target, QString* problem)
{
    if (QFileInfo::exists(target)) {
        *problem = LocalSqlDatabase::tr("%1 already exists.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(QFileInfo(target).absoluteFilePath());
    if (query.exec())
        return true;
    *problem = query.lastError().text();
    QFile::remove(target);
    return false;
}

// What a file is when a clean close leaves it: its size, its modification time and SQLite's
// change counter (header bytes 24 to 27). A file that still is so was checked and closed
// cleanly by this program, and nothing wrote it since.
QByteArray fileState(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray header = file.read(100);
    if (header.size() < 100)
        return QByteArray();
    const QFileInfo info(filePath);
    return QByteArray::number(info.size()) + ' '
        + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' + header.mid(24, 4).toHex();
}

const int KEPT_CLEAN_STATES = 100;

// A -wal at least this large at a close is written into the file and emptied on a worker first:
// the last connection's close writes what is left of it, and removes it, on the closing thread.
const qint64 CHECKPOINT_ON_A_WORKER_BYTES = 4 * 1024 * 1024;

// Fewer rows to key or index at an opening are keyed at once (a few tens of milliseconds), without
// the long work's box.
const long long LONG_SORT_KEYS_ROWS = 20000;
// The documents another program wrote indexed again at most in one transaction at the opening.
const int MARKED_TEXTS_PART = 2000;

// Where the state of a file checked and cleanly closed is kept: the user's cache, never the
// project's folder.
QString checkedStatePath(const QString& filePath)
{
    const QByteArray key = QCryptographicHash::hash(QFileInfo(filePath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/nexadb-checked/")
        + QString::fromLatin1(key.toHex());
}

} // namespace

const QString LocalSqlDatabase::MAKING_TABLE = QStringLiteral("reserved_file_state");

namespace {

// The mark of a copy whose making is pending, in MAKING_TABLE.
const QString MAKING_PENDING_KEY = QStringLiteral("making_pending");
// The same mark as earlier versions kept it: the file's user_version, a value no format takes.
const qint64 OLD_MAKING_PENDING = 0x4d4b4e47;

// The format of a file from its application_id and user_version: 0 for a file of an earlier
// version (no mark, or the earlier mark of a copy to make in user_version).
qint64 formatOf(qint64 applicationId, qint64 userVersion)
{
    if (applicationId != LocalSqlDatabase::APPLICATION_ID || userVersion == OLD_MAKING_PENDING)
        return 0;
    return quint32(userVersion);
}

// The file's application_id and user_version, read through db.
bool readMarks(const QSqlDatabase& db, qint64* applicationId, qint64* userVersion, QString* problem)
{
    QSqlQuery query(db);
    for (const auto& mark : {qMakePair(QStringLiteral("application_id"), applicationId),
                             qMakePair(QStringLiteral("user_version"), userVersion)}) {
        if (!query.exec(QStringLiteral("PRAGMA ") + mark.first) || !query.next()) {
            *problem = query.lastError().text();
            return false;
        }
        *mark.second = query.value(0).toLongLong();
    }
    return true;
}

// The format of the file as its header on disk gives it (application_id at byte 68, user_version
// at byte 60, both big-endian); 0 when it can't be read. Rows still in a -wal may hold later marks.
qint64 formatInHeader(const QString& filePath)
{
    QFile file(filePath);
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
    if (header.size() < 100)
        return 0;
    const auto field = [&header](int offset) {
        return qint64(qint32(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(header.constData()) + offset)));
    };
    return formatOf(field(68), field(60));
}

// Whether MAKING_TABLE exists in the file of db.
bool hasMakingTable(const QSqlDatabase& db, bool* exists, QString* problem)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(LocalSqlDatabase::MAKING_TABLE);
    if (!query.exec()) {
        *problem = query.lastError().text();
        return false;
    }
    *exists = query.next();
    return true;
}

bool markMaking(const QSqlDatabase& db, QString* problem)
{
    return LocalSqlDatabase::writeFileState(db, MAKING_PENDING_KEY, 1, problem);
}

// Within a transaction: gives the file this version's marks, an earlier version's mark of a copy
// to make moved to MAKING_TABLE first. A file already so marked is not written.
bool markFileFormat(const QSqlDatabase& db, QString* problem)
{
    qint64 applicationId = 0;
    qint64 userVersion = 0;
    if (!readMarks(db, &applicationId, &userVersion, problem))
        return false;
    if (userVersion == OLD_MAKING_PENDING && !markMaking(db, problem))
        return false;
    QSqlQuery query(db);
    if (applicationId != LocalSqlDatabase::APPLICATION_ID
        && !query.exec(QStringLiteral("PRAGMA application_id = %1").arg(LocalSqlDatabase::APPLICATION_ID))) {
        *problem = query.lastError().text();
        return false;
    }
    if (userVersion != LocalSqlDatabase::FILE_FORMAT
        && !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(LocalSqlDatabase::FILE_FORMAT))) {
        *problem = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

LocalSqlDatabase::LocalSqlDatabase(const QString& filePath, NetSqlDatabase* model, const QString& projectName)
    : mFilePath(QFileInfo(filePath).absoluteFilePath()), mModel(model), mProjectName(projectName)
{
    static QAtomicInteger<quint64> counter;
    mConnectionPrefix = QStringLiteral("nexadb_") + QString::number(++counter);
}

LocalSqlDatabase::~LocalSqlDatabase()
{
    close();
}

bool LocalSqlDatabase::hasSqliteHeader(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3\0", 16);
    return file.read(16) == magic;
}

bool LocalSqlDatabase::isWritablePath(const QString& path)
{
    const QFileInfo info(path);
    // Not WriteUser: Qt answers it with access(), which is always true for root.
    const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & writeBits);
}

bool LocalSqlDatabase::open(bool create, Errorable* error)
{
    if (mOpen)
        return true;
    // A model whose keys name a table it does not declare is refused before the file is touched.
    Errorable modelError;
    if (!ForeignKeyWalker::checkKeys(mModel, &modelError)) {
        report(error, ERROR_MODEL, modelError.errorMessage());
        return false;
    }
    const QFileInfo file(mFilePath);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists() || !folder.isDir()) {
        report(error, ERROR_FOLDER_MISSING, tr("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.filePath())));
        return false;
    }
    const bool existed = file.exists();
    if (existed) {
        if (!file.isFile()) {
            report(error, ERROR_NOT_A_DATABASE, tr("%1 is not a database file.").arg(QDir::toNativeSeparators(mFilePath)));
            return false;
        }
        // An empty file is what SQLite leaves when a creation stopped before its first write.
        if (!(create && file.size() == 0) && !hasSqliteHeader(mFilePath)) {
            report(error, ERROR_NOT_A_DATABASE,
                   tr("%1 is not a database file: it was left unchanged.").arg(QDir::toNativeSeparators(mFilePath)));
            return false;
        }
    } else if (!create) {
        report(error, ERROR_FILE_MISSING, tr("The database file %1 is missing.").arg(QDir::toNativeSeparators(mFilePath)));
        return false;
    }
    if (!isWritablePath(folder.filePath()) || (existed && !isWritablePath(mFilePath))) {
        report(error, ERROR_READ_ONLY,
               tr("The project folder %1 is read-only: the database can't be opened for writing.")
                   .arg(QDir::toNativeSeparators(folder.filePath())));
        return false;
    }
    // A later format is refused before anything reads or writes the file.
    const qint64 headerFormat = existed ? formatInHeader(mFilePath) : 0;
    if (headerFormat > FILE_FORMAT) {
        report(error, ERROR_TOO_NEW, tooNewMessage(mFilePath, int(headerFormat)));
        return false;
    }
    // Marks a -wal left beside it may hold are read before anything can write the file (the
    // check below writes the -wal into it).
    if (existed && QFileInfo(mFilePath + QStringLiteral("-wal")).size() > 0) {
        qint64 walFormat = 0;
        QString problem;
        if (!readFormatWithWal(&walFormat, &problem)) {
            report(error, ERROR_SQL, tr("The database %1 can't be opened: %2").arg(QDir::toNativeSeparators(mFilePath), problem));
            return false;
        }
        if (walFormat > FILE_FORMAT) {
            report(error, ERROR_TOO_NEW, tooNewMessage(mFilePath, int(walFormat)));
            return false;
        }
    }
    // The whole file is read for damage only when this program did not close it cleanly last
    // (a journal left, or the file written or replaced since): the header and the schema are
    // read at every open all the same. The read lasts with the file's size: it is long work,
    // which the GUI shows and does not wait for on its own thread.
    if (existed && file.size() > 0 && !closedCleanly()) {
        const QString name = mProjectName.isEmpty() ? file.fileName() : mProjectName;
        const QString text = tr("Checking the database of %1 for damage...\n\nThis program did not close it cleanly on "
                                "this computer (it is a copy, a restored backup, or the program was stopped): its "
                                "whole file is read once before it is opened.")
                                 .arg(name);
        QElapsedTimer timer;
        timer.start();
        const bool sound = LongWork::run(tr("Opening the project"), text, [this, error](const LongWork::Progress&) {
            return checkIntegrity(error) && useWalJournal(error);
        });
        if (LongWork::stopRequested()) {
            LOG_STREAM(1) << "database " << mFilePath << " not closed cleanly here: its check stopped after "
                          << QString::number(timer.elapsed()) << " ms";
            report(error, ERROR_STOPPED, tr("The check of the database was stopped."));
            return false;
        }
        LOG_STREAM(1) << "database " << mFilePath << " not closed cleanly here: whole file checked in "
                      << QString::number(timer.elapsed()) << " ms";
        if (!sound)
            return false;
    }

    QString sqlError;
    const QSqlDatabase db = SqliteQueryMultiThread::openConnection(this, !existed || file.size() == 0, &sqlError);
    if (!db.isOpen()) {
        if (!existed)
            removeCreatedFiles();
        report(error, ERROR_SQL, tr("The database %1 can't be opened: %2").arg(QDir::toNativeSeparators(mFilePath), sqlError));
        return false;
    }
    // The header read above may be older than rows a -wal held.
    qint64 applicationId = 0;
    qint64 userVersion = 0;
    const bool marksRead = readMarks(db, &applicationId, &userVersion, &sqlError);
    const qint64 format = formatOf(applicationId, userVersion);
    if (!marksRead || format > FILE_FORMAT) {
        SqliteQueryMultiThread::closeAllConnexions(this);
        if (!marksRead)
            report(error, ERROR_SQL, tr("The database %1 can't be opened: %2").arg(QDir::toNativeSeparators(mFilePath), sqlError));
        else
            report(error, ERROR_TOO_NEW, tooNewMessage(mFilePath, int(format)));
        return false;
    }
    mOpen = true;
    LOG_STREAM(1) << "database opened " << mFilePath;
    return true;
}

bool LocalSqlDatabase::readFormatWithWal(qint64* format, QString* problem) const
{
    const QString name = mConnectionPrefix + QStringLiteral("_marks");
    bool read = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(readOnlyUri(mFilePath, false));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        qint64 applicationId = 0;
        qint64 userVersion = 0;
        if (!db.open()) {
            *problem = db.lastError().text();
        } else if (readMarks(db, &applicationId, &userVersion, problem)) {
            *format = formatOf(applicationId, userVersion);
            read = true;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

bool LocalSqlDatabase::checkIntegrity(Errorable* error) const
{
    const QString name = mConnectionPrefix + QStringLiteral("_check");
    // Without a -wal file the main file holds everything: "immutable" reads it without any
    // lock or side file. A -wal left by a crash must be read too: plain read-only mode.
    const bool hasWal = QFileInfo::exists(mFilePath + QStringLiteral("-wal"));
    const QString uri = readOnlyUri(mFilePath, !hasWal);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!db.open()) {
            problem = db.lastError().text();
        } else {
            SqliteQueryMultiThread::stopWithLongWork(db, true);
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
                problem = query.lastError().text();
            } else {
                QStringList lines;
                while (query.next())
                    lines << query.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                if (lines != QStringList{QStringLiteral("ok")})
                    problem = lines.mid(0, 3).join(QStringLiteral("; "));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (problem.isEmpty())
        return !hasWal || applyLeftWal(error);
    // Interrupted: the caller says so.
    if (LongWork::stopRequested())
        return false;
    report(error, ERROR_DAMAGED,
           tr("The database %1 is damaged (%2): it was left unchanged.").arg(QDir::toNativeSeparators(mFilePath), problem));
    return false;
}

bool LocalSqlDatabase::applyLeftWal(Errorable* error) const
{
    // The transactions a -wal left holds are written into the file here, on the check's thread:
    // the GUI thread's connection would read the whole -wal at its opening and write it into the
    // file at its first commit. The file holds the same data after.
    const QString name = mConnectionPrefix + QStringLiteral("_wal");
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(mFilePath);
        QSqlQuery query(db);
        if (!db.open())
            problem = db.lastError().text();
        else if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            problem = query.lastError().text();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (problem.isEmpty())
        return true;
    report(error, ERROR_SQL, tr("The database %1 can't be opened: %2").arg(QDir::toNativeSeparators(mFilePath), problem));
    return false;
}

bool LocalSqlDatabase::useWalJournal(Errorable* error) const
{
    // The header's file format versions: 2 for WAL, 1 for a rollback journal.
    QFile file(mFilePath);
    if (file.open(QIODevice::ReadOnly) && file.read(20).mid(18) == QByteArray("\x02\x02", 2))
        return true;
    file.close();
    const QString name = mConnectionPrefix + QStringLiteral("_journal");
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(mFilePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteQueryMultiThread::BUSY_TIMEOUT_MS));
        QSqlQuery query(db);
        if (!db.open())
            problem = db.lastError().text();
        else if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next())
            problem = query.lastError().text();
        else if (query.value(0).toString().toLower() != QLatin1String("wal"))
            problem = QStringLiteral("WAL journal mode refused");
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (problem.isEmpty()) {
        LOG_STREAM(1) << "database " << mFilePath << " put in WAL journal mode";
        return true;
    }
    report(error, ERROR_SQL, tr("The database %1 can't be opened: %2").arg(QDir::toNativeSeparators(mFilePath), problem));
    return false;
}

void LocalSqlDatabase::removeCreatedFiles() const
{
    QFile::remove(mFilePath);
    for (const QString& suffix : SIDE_SUFFIXES)
        QFile::remove(mFilePath + suffix);
}

bool LocalSqlDatabase::isOpen() const
{
    return mOpen;
}

QString LocalSqlDatabase::createTableSql(const Table* table)
{
    return SqliteDialect().createTableSql(table);
}

bool LocalSqlDatabase::updateSchema(Errorable* error)
{
    if (!mOpen || !mModel) {
        report(error, ERROR_SQL, tr("No open database to update."));
        return false;
    }
    struct Step
    {
        const char* name;
        std::function<bool(Opening&, Errorable*)> run;
    };
    // In the order the file's correctness needs:
    // - own marks off first: the later steps write rows on this connection (the unique ids given
    //   to older rows and their change-log entries, keys, index rows), and a file opened before
    //   has the triggers that would mark each of them as written by another program, to be
    //   recorded a second time;
    // - the structure next, in one transaction: every later step reads its tables, columns and
    //   indexes; within it, the change log's table and index come before the unique ids given to
    //   the rows of an older table (each gets an entry), and those before the unique index on
    //   them; the keyword index's marks (table, triggers) are made there too;
    // - the change marks' table and triggers (and the marks left recorded) before the
    //   connections' triggers, one of which names that table; from then on this program's
    //   transactions leave the marks alone (skipsOwnWrites()). The sort keys' step writes only
    //   key columns, which no change mark follows: the two could run either way round;
    // - the counts of rows without a key once the keys are made;
    // - the connections' triggers once every family's table of marks exists (the keys' is made
    //   by their step) and the file's last trigger is made (the gaps'): from then on this
    //   program's connections run on copies of the file's triggers, made then, and the file's
    //   own are off for them; with them the watcher of outside writes, which the steps after run
    //   beside;
    // - the keyword index, then the documents whose texts another program wrote: those are
    //   indexed again only where there is an index (a new one indexes every document, their
    //   marks taken off).
    const Step steps[] = {
        // Nothing to take off on a file without the marks' tables yet: never a failure.
        {"own marks off", [this](Opening&, Errorable*) {
             ChangeMarks::takeOwnMarksOff(database());
             return true;
         }},
        {"structure", [this](Opening& opening, Errorable* error) { return updateStructure(opening, error); }},
        {"new indexes", [this](Opening& opening, Errorable* error) { return buildNewIndexes(opening.newIndexes, error); }},
        {"change marks", [this](Opening&, Errorable* error) { return updateChangeMarks(error); }},
        {"sort keys", [this](Opening&, Errorable* error) { return updateSortKeys(error); }},
        {"sort key gaps", [this](Opening&, Errorable* error) { return updateSortKeyGaps(error); }},
        {"connections' triggers and watcher", [this](Opening&, Errorable* error) { return startWatching(error); }},
        {"keyword index", [this](Opening&, Errorable* error) { return makeKeywordIndex(error); }},
        {"texts written elsewhere", [this](Opening&, Errorable* error) { return indexMarkedTexts(error); }},
    };
    Opening opening;
    for (const Step& step : steps) {
        if (!step.run(opening, error)) {
            LOG_STREAM(1) << "opening of " << mFilePath << " ended at its step " << step.name;
            return false;
        }
    }
    LOG_STREAM(1) << "schema of " << mFilePath << " up to date: " << opening.createdTables << " tables created, "
                  << opening.addedColumns << " columns added";
    return true;
}

bool LocalSqlDatabase::updateStructure(Opening& opening, Errorable* error)
{
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // IMMEDIATE: take the write lock now rather than fail half-way on another writer.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        report(error, ERROR_SQL, tr("The database can't be updated: %1").arg(query.lastError().text()));
        return false;
    }
    auto abort = [&](const QString& sql, const QString& text) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        LOG_STREAM(2) << "schema update failed on " << sql;
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(text));
        return false;
    };
    auto fail = [&](const QString& sql, const QSqlQuery& failed) { return abort(sql, failed.lastError().text()); };

    const SqliteDialect dialect;
    QList<const Table*> existingTables;
    for (const Table* table : mModel->tables()) {
        QSet<QString> existing;
        const QString info = QStringLiteral("PRAGMA table_info(%1)").arg(dialect.quoted(table->sqlName()));
        if (!query.exec(info))
            return fail(info, query);
        while (query.next())
            existing.insert(query.value(1).toString());
        if (existing.isEmpty()) {
            const QString sql = dialect.createTableSql(table);
            if (!query.exec(sql))
                return fail(sql, query);
            ++opening.createdTables;
            continue;
        }
        existingTables << table;
        for (const Field* field : table->fields()) {
            if (existing.contains(field->sqlName()))
                continue;
            if (field == table->fieldId()) {
                QSqlQuery none(db);
                none.exec(QStringLiteral("ROLLBACK"));
                report(error, ERROR_SQL,
                       tr("The table %1 has no row id column and can't be updated.").arg(table->sqlName()));
                return false;
            }
            const QString sql = dialect.addColumnSql(field);
            if (!query.exec(sql))
                return fail(sql, query);
            ++opening.addedColumns;
        }
    }
    // The unid index of a table that held rows before it existed comes last: its rows are
    // given unids first, and each of them a change-log entry (the log's own index must exist).
    QList<QPair<const Table*, Table::Index>> unidIndexes;
    // An index new to a table that holds rows is built after the commit, on a worker (a million
    // rows take seconds).
    QSet<QString> existingIndexes;
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
        return fail(QStringLiteral("sqlite_master"), query);
    while (query.next())
        existingIndexes.insert(query.value(0).toString());
    for (const Table* table : mModel->tables()) {
        for (const Table::Index& index : SqlDialect::indexesOf(table)) {
            if (SqlDialect::isUnidIndex(index) && existingTables.contains(table)) {
                unidIndexes << qMakePair(table, index);
                continue;
            }
            const QString sql = dialect.createIndexSql(table, index);
            if (existingTables.contains(table) && !existingIndexes.contains(SqlDialect::fullIndexName(table, index))) {
                opening.newIndexes << sql;
                continue;
            }
            if (!query.exec(sql))
                return fail(sql, query);
        }
    }
    for (const auto& unidIndex : unidIndexes) {
        const QString name = SqlDialect::fullIndexName(unidIndex.first, unidIndex.second);
        query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
        query.addBindValue(name);
        if (!query.exec())
            return fail(name, query);
        const bool exists = query.next();
        query.finish();
        if (exists)
            continue;
        QString problem;
        if (!giveUnids(unidIndex.first, unidIndex.second.fields.first(), &problem))
            return abort(unidIndex.first->sqlName(), problem);
        const QString sql = dialect.createIndexSql(unidIndex.first, unidIndex.second);
        if (!query.exec(sql))
            return fail(sql, query);
    }
    // Rows every shop has take their fixed identity with the schema they are checked against.
    Errorable identities;
    if (!mModel->applyFixedUnids(this, &identities)) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(identities.errorMessage()));
        return false;
    }
    // The file's format marked with its structure.
    QString markProblem;
    if (!FullTextIndexerRequester::updateMarkTriggers(db, mModel, &markProblem))
        return abort(FullTextIndexerRequester::TO_INDEX_TABLE, markProblem);
    if (!markFileFormat(db, &markProblem))
        return abort(QStringLiteral("PRAGMA user_version"), markProblem);
    if (!query.exec(QStringLiteral("COMMIT")))
        return fail(QStringLiteral("COMMIT"), query);
    return true;
}

bool LocalSqlDatabase::makeKeywordIndex(Errorable* error)
{
    // A database made before the keyword search had its index gets it now, filled at once: long
    // work on a large project, done on the connection of the thread it runs on.
    Errorable indexError;
    bool indexBuilt = false;
    bool indexExists = false;
    bool indexCurrent = false;
    if (!FullTextIndexerRequester::hasIndex(this, indexExists, &indexError)
        || !FullTextIndexerRequester::isIndexCurrent(this, indexCurrent, &indexError)) {
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(indexError.errorMessage()));
        return false;
    }
    const QThread* caller = QThread::currentThread();
    const auto buildIndex = [this, caller, &indexError, &indexBuilt](const LongWork::Progress& progress) {
        bool indexed = false;
        {
            // Let go before the worker's connection closes: a copy still held would keep it in use.
            const QSqlDatabase db = database();
            SqliteQueryMultiThread::stopWithLongWork(db, true);
            indexed = FullTextIndexerRequester::ensureIndex(this, &indexError, &indexBuilt, progress);
            SqliteQueryMultiThread::stopWithLongWork(db, false);
        }
        // A worker's own connection: its statements finalized, then closed.
        if (QThread::currentThread() != caller) {
            SqlSession::clearCurrentThread();
            SqliteQueryMultiThread::closeThreadConnexion(this);
        }
        return indexed;
    };
    // An index made with another folding of the texts is made again, once.
    const QString indexText = indexExists
        ? tr("Building the keyword search index again...\n\nThe search now finds words typed without their accents: "
             "the index is built again once, then kept up to date.")
        : tr("Building the keyword search index...\n\nThe project has none yet: it is built once, then kept up to "
             "date.");
    const bool indexed = indexCurrent ? buildIndex(LongWork::Progress())
                                      : LongWork::run(tr("Opening the project"), indexText, buildIndex);
    if (!indexed && LongWork::stopRequested()) {
        LOG_STREAM(1) << "full-text index of " << mFilePath << " stopped: left to build at the next opening";
        report(error, ERROR_STOPPED, tr("The building of the keyword search index was stopped."));
        return false;
    }
    if (!indexed) {
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(indexError.errorMessage()));
        return false;
    }
    if (indexBuilt)
        LOG_STREAM(1) << "full-text index of " << mFilePath << " built";
    return true;
}

bool LocalSqlDatabase::indexMarkedTexts(Errorable* error)
{
    bool marked = false;
    QString problem;
    if (!FullTextIndexerRequester::hasMarked(database(), marked, &problem)) {
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
        return false;
    }
    if (!marked)
        return true;
    long long indexed = 0;
    const auto work = [this, &indexed](const QSqlDatabase& db, const LongWork::Progress& progress, QString* problem) {
        // Counted here, on the worker.
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TO_INDEX_TABLE) || !count.next()) {
            *problem = count.lastError().text();
            return false;
        }
        const long long total = count.value(0).toLongLong();
        count.finish();
        long long done = 0;
        do {
            Errorable failure;
            if (!FullTextIndexerRequester::indexMarked(this, MARKED_TEXTS_PART, done, nullptr, &failure)) {
                *problem = failure.errorMessage();
                return false;
            }
            indexed += done;
            if (progress)
                progress(qMin(indexed, total), total);
        } while (done > 0 && !LongWork::stopRequested());
        return !LongWork::stopRequested();
    };
    if (!runCheckOnWorker(tr("Updating the keyword search index with the texts another program wrote..."),
                          tr("The updating of the keyword search index was stopped."), work, error))
        return false;
    LOG_STREAM(1) << "keyword index of " << mFilePath << ": " << indexed << " documents another program wrote indexed";
    return true;
}

bool LocalSqlDatabase::runCheckOnWorker(const QString& text, const QString& stopped, const CheckWork& work,
                                        Errorable* error)
{
    QString problem;
    const QThread* caller = QThread::currentThread();
    const auto run = [this, caller, &work, &problem](const LongWork::Progress& progress) {
        bool done = false;
        {
            const QSqlDatabase db = database();
            SqliteQueryMultiThread::stopWithLongWork(db, true);
            done = work(db, progress, &problem);
            SqliteQueryMultiThread::stopWithLongWork(db, false);
        }
        if (QThread::currentThread() != caller) {
            SqlSession::clearCurrentThread();
            SqliteQueryMultiThread::closeThreadConnexion(this);
        }
        return done;
    };
    if (LongWork::run(tr("Opening the project"), text, run))
        return true;
    if (LongWork::stopRequested()) {
        report(error, ERROR_STOPPED, stopped);
        return false;
    }
    report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
    return false;
}

bool LocalSqlDatabase::buildNewIndexes(const QStringList& statements, Errorable* error)
{
    if (statements.isEmpty())
        return true;
    const auto build = [&statements](const QSqlDatabase& db, const LongWork::Progress& progress, QString* problem) {
        QSqlQuery query(db);
        // One transaction: stopped, none of them is kept.
        bool built = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (int i = 0; built && i < statements.size(); ++i) {
            built = query.exec(statements.at(i));
            if (progress)
                progress(i + 1, statements.size());
        }
        built = built && query.exec(QStringLiteral("COMMIT"));
        if (!built) {
            *problem = query.lastError().text();
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        }
        return built;
    };
    if (!runCheckOnWorker(tr("Indexing the lists' columns..."), tr("The indexing of the lists' columns was stopped."),
                          build, error))
        return false;
    LOG_STREAM(1) << statements.size() << " new indexes built in " << mFilePath;
    return true;
}

bool LocalSqlDatabase::updateSortKeyGaps(Errorable* error)
{
    QList<const Table*> tables;
    for (const Table* table : mModel->tables())
        tables << table;
    bool needed = false;
    QString problem;
    if (!SortKeyGaps::needsUpdate(database(), tables, needed, &problem)) {
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
        return false;
    }
    if (!needed)
        return true;
    const auto count = [&tables](const QSqlDatabase& db, const LongWork::Progress& progress, QString* problem) {
        return SortKeyGaps::update(db, tables, progress, problem);
    };
    return runCheckOnWorker(tr("Preparing the lists' sort order..."),
                            tr("The preparing of the lists' sort order was stopped."), count, error);
}

bool LocalSqlDatabase::updateSortKeys(Errorable* error)
{
    QList<const Table*> tables;
    for (const Table* table : mModel->tables())
        tables << table;
    setConnectionTriggers(ConnectionTriggers());
    mWatcher.reset();
    // Checked again: this connection writes through the file's triggers until startWatching().
    SqliteQueryMultiThread::fileTriggersBackOn(this);
    bool needed = false;
    long long rows = 0;
    QString problem;
    // Counted up to the bound only: on the GUI thread.
    if (!SortKeys::needsUpdate(database(), tables, needed, &problem, &rows, LONG_SORT_KEYS_ROWS)) {
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
        return false;
    }
    // A large project's keys are made once (and those of the rows another program wrote): long work.
    const QThread* caller = QThread::currentThread();
    long long keyed = 0;
    const auto makeKeys = [this, caller, &tables, &keyed, &problem](const LongWork::Progress& progress) {
        bool done = false;
        {
            const QSqlDatabase db = database();
            SqliteQueryMultiThread::stopWithLongWork(db, true);
            done = SortKeys::update(db, tables, progress, &keyed, &problem);
            SqliteQueryMultiThread::stopWithLongWork(db, false);
        }
        if (QThread::currentThread() != caller) {
            SqlSession::clearCurrentThread();
            SqliteQueryMultiThread::closeThreadConnexion(this);
        }
        return done;
    };
    // A few rows (a new project's empty tables, a few rows another program wrote) at once.
    const bool made = !needed
        || (rows < LONG_SORT_KEYS_ROWS ? makeKeys(LongWork::Progress())
                                       : LongWork::run(tr("Opening the project"), tr("Preparing the lists' sort order..."), makeKeys));
    if (!made) {
        if (LongWork::stopRequested()) {
            LOG_STREAM(1) << "sort keys of " << mFilePath << " stopped: left to make at the next opening";
            report(error, ERROR_STOPPED, tr("The preparing of the lists' sort order was stopped."));
            return false;
        }
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
        return false;
    }
    if (needed)
        LOG_STREAM(1) << "sort keys of " << mFilePath << " up to date: " << keyed << " keys made";
    return true;
}

bool LocalSqlDatabase::startWatching(Errorable* error)
{
    QList<const Table*> tables;
    for (const Table* table : mModel->tables())
        tables << table;
    // This program's own writes make their keys at once, on every connection from now on. The
    // watcher's pass follows the families in this order: the windows are told once all are done.
    const QList<TriggerFamily> families = {SortKeys::family(tables), ChangeMarks::family(mModel),
                                           FullTextIndexerRequester::markFamily(mModel)};
    ConnectionTriggers triggers;
    for (const TriggerFamily& family : families) {
        triggers.families += family.connectionTriggers;
        if (family.othersOnly) {
            for (const TriggerFamily::Trigger& trigger : family.triggers)
                triggers.othersOnly << trigger.first;
        }
    }
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // Without the file's triggers, the families that follow only other programs' writes cost
    // this program's nothing; the others fire as copies. A file whose triggers can't be copied
    // keeps them on.
    QString problem;
    if (!triggers.families.isEmpty() && TriggerFamily::connectionsSkipFileTriggers()) {
        triggers.schemaVersion = TriggerFamily::schemaVersion(SqliteQueryMultiThread::handle(db));
        triggers.fileTriggersOff = triggers.schemaVersion >= 0
            && TriggerFamily::fileTriggerCopies(query, triggers.othersOnly, triggers.copies, &problem);
        if (!triggers.fileTriggersOff) {
            triggers.copies.clear();
            LOG_STREAM(LogUtils::LevelAnomaly) << "the file's triggers stay on for this program's writes: " << problem;
        }
    }
    setConnectionTriggers(triggers);
    if (!SqliteQueryMultiThread::setUpTriggers(this, db, true, &problem)) {
        setConnectionTriggers(ConnectionTriggers());
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
        return false;
    }
    if (!triggers.families.isEmpty())
        mWatcher.reset(new OutsideWritesWatcher(this, families));
    return true;
}

bool LocalSqlDatabase::updateChangeMarks(Errorable* error)
{
    bool triggers = false;
    int marked = 0;
    QString problem;
    if (!ChangeMarks::needsUpdate(database(), mModel, triggers, marked, &problem)
        || (triggers && !ChangeMarks::makeTriggers(database(), mModel, &problem))) {
        report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
        return false;
    }
    // From now on the transactions of every connection, the recording's below included, leave
    // the marks and the check of keys alone.
    mSkipsOwnWrites = !ChangeMarks::connectionTriggers(mModel).isEmpty();
    if (marked == 0)
        return true;
    long long recorded = 0;
    const auto record = [this, &recorded](const QSqlDatabase&, const LongWork::Progress& progress, QString* problem) {
        Errorable recordError;
        const bool done = ChangeMarks::record(this, ChangeMarks::OPENING_PART, &LongWork::stopRequested, progress,
                                              &recorded, &recordError);
        *problem = recordError.errorMessage();
        return done;
    };
    // A few rows written elsewhere are recorded at once.
    if (marked < ChangeMarks::FEW_MARKS) {
        if (!record(database(), LongWork::Progress(), &problem)) {
            report(error, ERROR_SQL, tr("The database structure can't be updated: %1").arg(problem));
            return false;
        }
    } else if (!runCheckOnWorker(tr("Recording the changes another program made to the project..."),
                                 tr("The recording of the changes another program made was stopped."), record, error)) {
        return false;
    }
    LOG_STREAM(1) << recorded << " changes another program made to " << mFilePath << " recorded for the next synchronisation";
    return true;
}

void LocalSqlDatabase::setConnectionTriggers(const ConnectionTriggers& triggers)
{
    QMutexLocker lock(&mKeyTriggersMutex);
    mConnectionTriggers = triggers;
}

LocalSqlDatabase::ConnectionTriggers LocalSqlDatabase::connectionTriggers() const
{
    QMutexLocker lock(&mKeyTriggersMutex);
    return mConnectionTriggers;
}

void LocalSqlDatabase::followFileTriggers(const QMap<QString, QString>& copies, int schemaVersion, bool fileTriggersOff) const
{
    QMutexLocker lock(&mKeyTriggersMutex);
    // Set up again meanwhile (the connections' triggers reset, or read at a newer version).
    if (!mConnectionTriggers.fileTriggersOff || schemaVersion <= mConnectionTriggers.schemaVersion)
        return;
    mConnectionTriggers.copies = copies;
    mConnectionTriggers.schemaVersion = schemaVersion;
    mConnectionTriggers.fileTriggersOff = fileTriggersOff;
}

bool LocalSqlDatabase::giveUnids(const Table* table, const Field* unidField, QString* problem)
{
    const SqliteDialect dialect;
    const QString tableName = dialect.quoted(table->sqlName());
    const QString id = dialect.quoted(table->fieldId()->sqlName());
    const QString unid = dialect.quoted(unidField->sqlName());
    // Rows without a unid, and every row sharing its unid with another: the shop's row keeps it,
    // that is the first of them (by row id) that another program did not give it (its mark, when
    // the file has marks, names the unid it had before), and such a row gets back the one it had
    // when no other row holds it.
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(QLatin1String(ChangeMarks::TABLE));
    if (!query.exec()) {
        *problem = query.lastError().text();
        return false;
    }
    const bool marked = query.next();
    query.finish();
    const QString written = marked ? QStringLiteral("EXISTS (SELECT 1 FROM %1 AS m WHERE m.name = %2 AND m.row = t.%3 AND "
                                                    "m.unid IS NOT t.%4)")
                                         .arg(QLatin1String(ChangeMarks::TABLE), dialect.literal(table->name()), id, unid)
                                   : QStringLiteral("0");
    const QString before = marked ? QStringLiteral("(SELECT m.unid FROM %1 AS m WHERE m.name = %2 AND m.row = t.%3)")
                                        .arg(QLatin1String(ChangeMarks::TABLE), dialect.literal(table->name()), id)
                                  : QStringLiteral("NULL");
    const QString select = QStringLiteral("SELECT t.%1, t.%2, %4, %5 FROM %3 AS t WHERE t.%2 IS NULL OR t.%2 = '' OR t.%2 IN "
                                          "(SELECT %2 FROM %3 GROUP BY %2 HAVING COUNT(*) > 1) ORDER BY %4, t.%1")
                               .arg(id, unid, tableName, written, before);
    if (!query.exec(select)) {
        *problem = query.lastError().text();
        return false;
    }
    QSet<QString> kept;
    QList<QPair<long long, QString>> rows;
    QHash<long long, QString> previous;
    while (query.next()) {
        const QString current = query.value(1).toString();
        if (!current.isEmpty() && !kept.contains(current)) {
            kept.insert(current);
        } else {
            rows << qMakePair(query.value(0).toLongLong(), current);
            if (!query.value(3).toString().isEmpty())
                previous.insert(rows.last().first, query.value(3).toString());
        }
    }
    query.finish();
    if (rows.isEmpty())
        return true;
    // The unids held now, against which a previous one is given back.
    QSqlQuery held(database());
    held.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tableName, unid));

    const NetSqlTable* synchronised = dynamic_cast<const NetSqlTable*>(table);
    Errorable sessionError;
    SqlSession* session = synchronised ? SqlSession::get(this, &sessionError) : nullptr;
    if (synchronised && !session) {
        *problem = sessionError.errorMessage();
        return false;
    }
    query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tableName, unid, id));
    for (const auto& row : rows) {
        QString fresh = previous.value(row.first);
        if (!fresh.isEmpty()) {
            held.addBindValue(fresh);
            if (!held.exec()) {
                *problem = held.lastError().text();
                return false;
            }
            if (held.next() || kept.contains(fresh))
                fresh.clear();
            held.finish();
        }
        if (fresh.isEmpty())
            fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
        kept.insert(fresh);
        if (!row.second.isEmpty())
            LOG_STREAM(4) << "table " << table->sqlName() << ": row " << QString::number(row.first)
                          << " shared its unid " << row.second << " with another row; unid "
                          << (fresh == previous.value(row.first) ? "it had before " : "new ") << fresh;
        query.addBindValue(fresh);
        query.addBindValue(row.first);
        if (!query.exec()) {
            *problem = query.lastError().text();
            return false;
        }
        Errorable logError;
        if (session && !ChangeLogWriter::recordChange(session, synchronised, row.first, fresh,
                                                      TableChangeLog::OPERATION_UPDATE, &logError)) {
            *problem = logError.errorMessage();
            return false;
        }
    }
    LOG_STREAM(1) << "table " << table->sqlName() << ": " << QString::number(rows.size()) << " rows given a unid";
    return true;
}

bool LocalSqlDatabase::missingTables(QStringList& tables, Errorable* error) const
{
    tables.clear();
    if (!mOpen || !mModel) {
        report(error, ERROR_SQL, tr("No open database to read."));
        return false;
    }
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        report(error, ERROR_SQL, tr("The tables of the database can't be read: %1").arg(query.lastError().text()));
        return false;
    }
    QSet<QString> existing;
    while (query.next())
        existing.insert(query.value(0).toString().toLower());
    for (const Table* table : mModel->tables()) {
        if (!existing.contains(table->sqlName().toLower()))
            tables << table->sqlName();
    }
    return true;
}

bool LocalSqlDatabase::copyTo(const QString& target, Errorable* error) const
{
    QString problem;
    if (!mOpen) {
        problem = tr("the database is not open");
    } else if (vacuumInto(database(), target, &problem)) {
        LOG_STREAM(1) << "database " << mFilePath << " copied to " << target;
        return true;
    }
    report(error, ERROR_SQL, tr("The database %1 can't be copied to %2: %3")
                                 .arg(QDir::toNativeSeparators(mFilePath), QDir::toNativeSeparators(target), problem));
    return false;
}

bool LocalSqlDatabase::copyFile(const QString& source, const QString& target, Errorable* error)
{
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("nexadb_copy_") + QString::number(++counter);
    QString problem;
    // Rows still in a -wal beside source are read from a private copy of both files, where
    // SQLite may write its index: the folder of source is never written.
    QTemporaryDir scratch;
    QString readFrom = QFileInfo(source).absoluteFilePath();
    const QString wal = source + QStringLiteral("-wal");
    const bool withWal = QFileInfo(wal).size() > 0;
    if (!hasSqliteHeader(source)) {
        problem = tr("not a database file");
    } else if (withWal && (!scratch.isValid() || !QFile::copy(source, scratch.filePath(QStringLiteral("copy.sqlite"))) ||
                           !QFile::copy(wal, scratch.filePath(QStringLiteral("copy.sqlite-wal"))))) {
        problem = tr("a temporary copy could not be made");
    } else {
        if (withWal)
            readFrom = scratch.filePath(QStringLiteral("copy.sqlite"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            if (withWal) {
                db.setDatabaseName(readFrom);
            } else {
                db.setDatabaseName(readOnlyUri(readFrom, true));
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            }
            if (!db.open())
                problem = db.lastError().text();
            else
                vacuumInto(db, target, &problem);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (problem.isEmpty()) {
        LOG_STREAM(1) << "database " << source << " copied to " << target;
        return true;
    }
    report(error, ERROR_SQL, tr("The database %1 can't be copied to %2: %3")
                                 .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target), problem));
    return false;
}

QString LocalSqlDatabase::tooNewMessage(const QString& filePath, int format)
{
    const QString version = CoreApplicationUtils::applicationVersion();
    const QString shown = QDir::toNativeSeparators(filePath);
    return version.isEmpty()
        ? tr("The database %1 was written by a later version of the program, in file format %2. This version reads "
             "file formats up to %3: open the project with a later version.")
              .arg(shown)
              .arg(format)
              .arg(FILE_FORMAT)
        : tr("The database %1 was written by a later version of the program, in file format %2. This version (%3) "
             "reads file formats up to %4: open the project with a later version.")
              .arg(shown)
              .arg(format)
              .arg(version)
              .arg(FILE_FORMAT);
}

bool LocalSqlDatabase::markMakingPending(const QString& filePath, Errorable* error)
{
    static QAtomicInteger<quint64> counter;
    const QString name = QStringLiteral("nexadb_mark_") + QString::number(++counter);
    QString problem;
    qint64 format = 0;
    if (!hasSqliteHeader(filePath)) {
        problem = tr("not a database file");
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(filePath);
            qint64 applicationId = 0;
            qint64 userVersion = 0;
            if (!db.open())
                problem = db.lastError().text();
            else if (readMarks(db, &applicationId, &userVersion, &problem)
                     && (format = formatOf(applicationId, userVersion)) <= FILE_FORMAT && userVersion != OLD_MAKING_PENDING)
                markMaking(db, &problem);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (format > FILE_FORMAT) {
        report(error, ERROR_TOO_NEW, tooNewMessage(filePath, int(format)));
        return false;
    }
    if (problem.isEmpty())
        return true;
    report(error, ERROR_SQL, tr("The database %1 can't be marked as a copy to make: %2")
                                 .arg(QDir::toNativeSeparators(filePath), problem));
    return false;
}

bool LocalSqlDatabase::readFileState(const QSqlDatabase& db, const QString& name, qint64& value, bool& found,
                                     QString* problem)
{
    value = 0;
    found = false;
    bool table = false;
    if (!hasMakingTable(db, &table, problem))
        return false;
    if (!table)
        return true;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT value FROM %1 WHERE name = ?").arg(MAKING_TABLE));
    query.addBindValue(name);
    if (!query.exec()) {
        *problem = query.lastError().text();
        return false;
    }
    found = query.next();
    if (found)
        value = query.value(0).toLongLong();
    return true;
}

bool LocalSqlDatabase::writeFileState(const QSqlDatabase& db, const QString& name, qint64 value, QString* problem)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL)")
                        .arg(MAKING_TABLE))) {
        *problem = query.lastError().text();
        return false;
    }
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (name, value) VALUES (?, ?)").arg(MAKING_TABLE));
    query.addBindValue(name);
    query.addBindValue(value);
    if (!query.exec()) {
        *problem = query.lastError().text();
        return false;
    }
    return true;
}

bool LocalSqlDatabase::makingPending(bool& pending, Errorable* error) const
{
    pending = false;
    const QSqlDatabase db = database();
    QString problem;
    qint64 applicationId = 0;
    qint64 userVersion = 0;
    bool table = false;
    if (readMarks(db, &applicationId, &userVersion, &problem) && hasMakingTable(db, &table, &problem)) {
        pending = userVersion == OLD_MAKING_PENDING;
        if (pending || !table)
            return true;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE name = ?").arg(MAKING_TABLE));
        query.addBindValue(MAKING_PENDING_KEY);
        if (query.exec()) {
            pending = query.next();
            return true;
        }
        problem = query.lastError().text();
    }
    report(error, ERROR_SQL, tr("The database can't be read: %1").arg(problem));
    return false;
}

bool LocalSqlDatabase::finishMaking(Errorable* error) const
{
    const QSqlDatabase db = database();
    QString problem;
    bool table = false;
    if (hasMakingTable(db, &table, &problem)) {
        if (!table)
            return true;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(MAKING_TABLE));
        query.addBindValue(MAKING_PENDING_KEY);
        if (query.exec())
            return true;
        problem = query.lastError().text();
    }
    report(error, ERROR_SQL, tr("The database can't be updated: %1").arg(problem));
    return false;
}

bool LocalSqlDatabase::closedCleanly() const
{
    for (const QString& suffix : SIDE_SUFFIXES) {
        if (QFileInfo(mFilePath + suffix).size() > 0)
            return false;
    }
    // The state kept serves this opening only: the file changes while it is open.
    QFile kept(checkedStatePath(mFilePath));
    if (!kept.open(QIODevice::ReadOnly))
        return false;
    const QByteArray keptState = kept.readAll();
    kept.close();
    kept.remove();
    const QByteArray state = fileState(mFilePath);
    return !state.isEmpty() && keptState == state;
}

void LocalSqlDatabase::keepCleanState() const
{
    const QString path = checkedStatePath(mFilePath);
    bool clean = true;
    for (const QString& suffix : SIDE_SUFFIXES)
        clean = clean && !QFileInfo::exists(mFilePath + suffix);
    // The file's time is set a second back: a write that follows within the file system's
    // time resolution still gives it another time.
    if (clean) {
        QFile file(mFilePath);
        const QDateTime time = QFileInfo(mFilePath).lastModified();
        clean = file.open(QIODevice::ReadWrite) && file.setFileTime(time.addSecs(-1), QFileDevice::FileModificationTime);
    }
    const QByteArray state = clean ? fileState(mFilePath) : QByteArray();
    if (state.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(state) == state.size())
        file.commit();
    // The states of files not opened again since (copies, removed projects) go, but the latest.
    // Each time is read once: another program closing a project rewrites and removes states in
    // this folder meanwhile, and a sort that read them again could see them change under it.
    QVector<QPair<qint64, QString>> states;
    for (const QFileInfo& info : QDir(QFileInfo(path).absolutePath()).entryInfoList(QDir::Files, QDir::NoSort))
        states.append({info.lastModified().toMSecsSinceEpoch(), info.filePath()});
    if (states.size() <= KEPT_CLEAN_STATES)
        return;
    std::sort(states.begin(), states.end(), [](const QPair<qint64, QString>& a, const QPair<qint64, QString>& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (int i = KEPT_CLEAN_STATES; i < states.size(); ++i)
        QFile::remove(states.at(i).second);
}

void LocalSqlDatabase::checkpointOnAWorker() const
{
    if (QFileInfo(mFilePath + QStringLiteral("-wal")).size() < CHECKPOINT_ON_A_WORKER_BYTES)
        return;
    const QThread* caller = QThread::currentThread();
    QElapsedTimer timer;
    timer.start();
    // Truncated too: a large -wal's removal by the last connection's close took the closing thread
    // a tenth of a second. The lists' readers are gone by now; one left is waited for a second at
    // most, and what it still needs is left to the close.
    LongWork::run(tr("Closing the project"), tr("Writing the last changes into the database file..."),
                  [this, caller](const LongWork::Progress&) {
                      {
                          QSqlQuery query(database());
                          if (!query.exec(QStringLiteral("PRAGMA busy_timeout = 1000"))
                              || !query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
                              LOG_STREAM(2) << "checkpoint before the close of " << mFilePath << ": "
                                            << query.lastError().text();
                      }
                      if (QThread::currentThread() != caller) {
                          SqlSession::clearCurrentThread();
                          SqliteQueryMultiThread::closeThreadConnexion(this);
                      }
                      return true;
                  });
    LOG_STREAM(1) << "database " << mFilePath << " checkpointed before its close in " << QString::number(timer.elapsed())
                  << " ms";
}

void LocalSqlDatabase::close()
{
    // Whatever reads the file lets it go while the connections are still there: the lists' reading
    // threads at once, on this thread; the lists on screen (the GUI's) drop their rows and
    // statements at once when this is the GUI thread, as the program closes its projects.
    if (mOpen)
        GlobalNexaDBEventDispatcher::instance()->emit_databaseClosing(this);
    mWatcher.reset();
    // The file opened next may be another one: its keys are checked again by updateSchema().
    setConnectionTriggers(ConnectionTriggers());
    if (mOpen)
        checkpointOnAWorker();
    SqliteQueryMultiThread::closeAllConnexions(this);
    if (mOpen) {
        LOG_STREAM(1) << "database closed " << mFilePath;
        keepCleanState();
    }
    mOpen = false;
}

QSqlDatabase LocalSqlDatabase::database() const
{
    return SqliteQueryMultiThread::connection(this);
}
