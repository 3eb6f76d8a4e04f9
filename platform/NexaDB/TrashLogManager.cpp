#include "TrashLogManager.h"

#include "Errorable.h"
#include "ForeignKeyWalker.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlRecordFile.h"
#include "Project.h"
#include "SqlSession.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>
#include <QVector>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Reference = ForeignKeyWalker::Reference;
using Row = ForeignKeyWalker::Row;

// The stored file `clean` (a clean path relative to projectDir) when it is a file reached without
// a symbolic link: a linked folder or file leads out of the project, and what is there is not ours.
QString ownStoredFile(const QString& projectDir, const QString& clean)
{
    QString path = QDir(projectDir).absolutePath();
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isSymLink())
            return QString();
    }
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

// The removal of one row and its dependants inside the caller's transaction: first every
// row to remove, clear or check is found, then, when no restriction blocks, the rows are
// changed.
class TrashLogManager::RowRemoval
{
public:
    explicit RowRemoval(SqlSession* session) : mSession(session) {}

    bool collect(const NetSqlTable* table, long long sqlId, Errorable* error);
    bool apply(Errorable* error);
    const QStringList& storedFiles() const { return mStoredFiles; }

private:
    // Plain statement on a table without row id: "DELETE" or "UPDATE ... SET key = NULL".
    bool runOnPlainTable(const Reference& reference, long long value, Errorable* error);
    bool isRemoved(const NetSqlTable* table, long long id) const { return mRemovedIds.contains({table, id, QString()}); }
    bool fail(Errorable* error, const QString& message) const;

    SqlSession* mSession;
    QList<Row> mRemoved;                               // in discovery order
    QSet<Row> mRemovedIds;
    QVector<QPair<Row, const Field*>> mToClear;        // SET_NULL
    QVector<QPair<Row, Row>> mRestricting;             // referencing row, referenced row
    QVector<QPair<Reference, long long>> mPlainRows;   // cascade / set null on tables without row id
    QStringList mStoredFiles;
};

bool TrashLogManager::RowRemoval::fail(Errorable* error, const QString& message) const
{
    if (error)
        error->setError(message);
    else
        LOG_STREAM(2) << message;
    return false;
}

bool TrashLogManager::RowRemoval::collect(const NetSqlTable* table, long long sqlId, Errorable* error)
{
    QList<Row> first;
    if (!ForeignKeyWalker::readRows(mSession, table, table->fieldId(), sqlId, first, error))
        return false;
    if (first.isEmpty())
        return fail(error, QStringLiteral("%1: row %2 does not exist").arg(table->name()).arg(sqlId));
    // Cascaded rows join the walk; the rows of the other rules are noted for apply().
    const auto step = [](const Reference& reference) {
        switch (reference.onDelete) {
        case ForeignKey::CASCADE:
            return ForeignKeyWalker::Follow;
        case ForeignKey::SET_NULL:
        case ForeignKey::RESTRICT:
            return ForeignKeyWalker::Collect;
        case ForeignKey::NO_ACTION:
            break;
        }
        return ForeignKeyWalker::Skip;
    };
    const auto note = [this](const Reference& reference, const Row& parent, const QList<Row>& rows) {
        if (reference.isPlain()) {
            mPlainRows.append({reference, parent.id});
            return true;
        }
        for (const Row& other : rows) {
            if (reference.onDelete == ForeignKey::SET_NULL)
                mToClear.append({other, reference.key});
            else
                mRestricting.append({other, parent});
        }
        return true;
    };
    ForeignKeyWalker walker(table->database());
    if (!walker.walk(mSession, first.first(), step, note, mRemoved, error))
        return false;
    mRemovedIds = QSet<Row>(mRemoved.cbegin(), mRemoved.cend());
    return true;
}

bool TrashLogManager::RowRemoval::runOnPlainTable(const Reference& reference, long long value, Errorable* error)
{
    TableSqlInfo* info = mSession->tableInfo(reference.table);
    QString sql;
    if (reference.onDelete == ForeignKey::CASCADE)
        sql = QStringLiteral("DELETE FROM ") + info->sqlName;
    else if (reference.onDelete == ForeignKey::SET_NULL)
        sql = QStringLiteral("UPDATE ") + info->sqlName + QStringLiteral(" SET ") + reference.key->sqlName()
            + QStringLiteral(" = NULL");
    else
        sql = QStringLiteral("SELECT COUNT(*) FROM ") + info->sqlName;
    sql += QStringLiteral(" WHERE ") + reference.key->sqlName() + QStringLiteral(" = ?");
    QSqlQuery* query = mSession->prepared(sql, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    query->bindValue(0, value);
    if (!SqlSession::exec(query, error, sql))
        return false;
    if (reference.onDelete == ForeignKey::RESTRICT && query->next() && query->value(0).toLongLong() > 0)
        return fail(error, QStringLiteral("a row of %1 refers to a row to remove (restricted key), nothing was removed")
                               .arg(reference.table->name()));
    return true;
}

bool TrashLogManager::RowRemoval::apply(Errorable* error)
{
    // A restriction blocks only when the referencing row would stay.
    for (const auto& restricting : qAsConst(mRestricting)) {
        const Row& other = restricting.first;
        if (isRemoved(other.table, other.id))
            continue;
        const Row& target = restricting.second;
        return fail(error, QStringLiteral("%2 row %1 can't be removed: %4 row %3 refers to it (restricted key), "
                                          "nothing was removed")
                               .arg(target.id)
                               .arg(target.table->name())
                               .arg(other.id)
                               .arg(other.table->name()));
    }
    for (const auto& plain : qAsConst(mPlainRows)) {
        if (plain.first.onDelete == ForeignKey::RESTRICT && !runOnPlainTable(plain.first, plain.second, error))
            return false;
    }
    for (const auto& clear : qAsConst(mToClear)) {
        const Row& other = clear.first;
        if (isRemoved(other.table, other.id))
            continue;
        if (!writeRowChange(mSession, other.table, other.id, other.unid, clear.second->name(), error))
            return false;
    }
    for (const auto& plain : qAsConst(mPlainRows)) {
        if (plain.first.onDelete != ForeignKey::RESTRICT && !runOnPlainTable(plain.first, plain.second, error))
            return false;
    }
    // Dependants before the rows they hang on.
    for (int i = mRemoved.size() - 1; i >= 0; --i) {
        const Row& row = mRemoved.at(i);
        if (dynamic_cast<const TableResourceFile*>(row.table)) {
            NetSqlRecordFile file(row.table, mSession->database());
            if (!file.load(row.id, error))
                return false;
            if (!file.relativePath().isEmpty())
                mStoredFiles << file.relativePath();
        }
        if (!writeRowChange(mSession, row.table, row.id, row.unid, QString(), error))
            return false;
    }
    return true;
}

namespace {

// Whether a row of any resource-file table of the model refers to the stored file.
bool isReferenced(SqlSession* session, const QString& relativePath, bool& referenced)
{
    referenced = false;
    const NetSqlDatabase* model = session->database()->base_modele();
    for (const Table* table : model ? model->tables() : QList<Table*>()) {
        if (!dynamic_cast<const TableResourceFile*>(table))
            continue;
        TableSqlInfo* info = session->tableInfo(table);
        const QString purpose = QStringLiteral("file_referenced");
        QString sql = info->statements.value(purpose);
        if (sql.isEmpty()) {
            sql = QStringLiteral("SELECT 1 FROM ") + info->sqlName + QStringLiteral(" WHERE ")
                + table->getField(TableResourceFile::F_PATH)->sqlName() + QStringLiteral(" = ? LIMIT 1");
            info->statements.insert(purpose, sql);
        }
        QSqlQuery* query = session->prepared(sql);
        if (!query)
            return false;
        QueryFinisher finisher(query);
        query->bindValue(0, relativePath);
        if (!SqlSession::exec(query, nullptr, QStringLiteral("files of ") + table->name()))
            return false;
        if (query->next()) {
            referenced = true;
            return true;
        }
    }
    return true;
}

// The stored files that a transaction's removals release, noted in the project's resources
// folder ("resources/.releasing-<random>", one path a line) before the transaction commits, so
// that a process killed between the commit and the files' removal has them removed at the next
// opening (TrashLogManager::finishReleases). The note goes once the files are; while it lives,
// its process holds its lock ("<note>.lock"), and no other process reads it.
class ReleaseNote
{
public:
    static const QString PREFIX;

    // The note of the transaction open on `session`: the one its removals wrote to so far, or
    // a new one; null (the files are then only released at the commit) when none can be made.
    static std::shared_ptr<ReleaseNote> of(SqlSession* session)
    {
        static thread_local QHash<const SqlSession*, std::weak_ptr<ReleaseNote>> open;
        std::shared_ptr<ReleaseNote> note = open.value(session).lock();
        if (note)
            return note;
        const QString projectDir = NetSqlRecordFile::projectDir(session->database());
        if (projectDir.isEmpty())
            return nullptr;
        const QDir folder(QDir(projectDir).filePath(QDir::cleanPath(Project::RESOURCES_FOLDER)));
        const QString path = folder.filePath(PREFIX + QUuid::createUuid().toString(QUuid::Id128));
        note.reset(new ReleaseNote(path));
        if (!note->mLock.tryLock(0)) {
            LOG_STREAM(2) << "the removed files can't be noted in " << path;
            return nullptr;
        }
        open.insert(session, note);
        return note;
    }

    ~ReleaseNote()
    {
        if (mLock.isLocked()) {
            QFile::remove(mPath);
            mLock.unlock();
        }
    }

    // Adds `paths` to the note, on disk before the transaction commits.
    void add(const QStringList& paths)
    {
        QFile file(mPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
            || file.write((paths.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 || !file.flush())
            LOG_STREAM(2) << "the removed files can't be noted in " << mPath;
    }

private:
    explicit ReleaseNote(const QString& path)
        : mPath(path)
        , mLock(path + QStringLiteral(".lock"))
    {
        // Never taken as stale while its process runs, however long.
        mLock.setStaleLockTime(0);
    }

    QString mPath;
    QLockFile mLock;
};

const QString ReleaseNote::PREFIX = QStringLiteral(".releasing-");

// Whether a process holds the lock file at `path`: QLockFile's holder keeps a lock of the
// system's (flock) on it from its making to its removal.
bool isLockFileHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace

TrashLogManager::TrashLogManager(const LocalSqlDatabase* database)
    : mDatabase(database)
{
}

bool TrashLogManager::removeRecordAndMarkAsTrashed(const NetSqlTable* table, long long sqlId, Errorable* error)
{
    if (!table || !mDatabase) {
        if (error)
            error->setError(QStringLiteral("no table or database to remove from"));
        return false;
    }
    TransactionSqlToken token(mDatabase);
    SqlSession* session = token.isActive() ? SqlSession::get(mDatabase, error) : nullptr;
    if (!session) {
        if (error)
            error->setError(token.failure());
        return false;
    }
    return trashRowAndDependants(session, table, sqlId, error) && token.commit(error);
}

bool TrashLogManager::removeRecordAndMarkAsTrashed(const NetSqlId& id, Errorable* error)
{
    return removeRecordAndMarkAsTrashed(id.table(), id.sqlId(), error);
}

bool TrashLogManager::writeRowChange(SqlSession* session, const NetSqlTable* table, long long id, const QString& unid,
                                     const QString& clearedKey, Errorable* error)
{
    NetSqlRecord record(table, session->database());
    record.mValues.insert(NetSqlTable::ID_MAIN_NAME, id);
    record.mValues.insert(NetSqlTable::FIELD_UNID_CREATION, unid);
    if (clearedKey.isEmpty())
        return record.deleteRow(session, error);
    record.setValue(clearedKey, QVariant());
    return record.writeRow(session, error);
}

bool TrashLogManager::trashRowAndDependants(SqlSession* session, const NetSqlTable* table, long long sqlId,
                                            Errorable* error)
{
    RowRemoval removal(session);
    if (!removal.collect(table, sqlId, error) || !removal.apply(error))
        return false;
    // Stored files go once the removal is durable; a rollback brings their rows back.
    const QStringList files = removal.storedFiles();
    if (!files.isEmpty()) {
        const LocalSqlDatabase* database = session->database();
        // Noted first: a kill after the commit leaves the files to the next opening.
        std::shared_ptr<ReleaseNote> note = session->transactionDepth > 0 ? ReleaseNote::of(session) : nullptr;
        if (note)
            note->add(files);
        TransactionSqlToken::whenFinished(database, nullptr, [database, files, note] {
            if (SqlSession* current = SqlSession::get(database))
                releaseStoredFiles(current, files);
        }, nullptr);
    }
    return true;
}

void TrashLogManager::releaseStoredFiles(SqlSession* session, const QStringList& relativePaths)
{
    const QString projectDir = NetSqlRecordFile::projectDir(session->database());
    const QString resources = QDir::cleanPath(Project::RESOURCES_FOLDER) + QLatin1Char('/');
    QSet<QString> done;
    for (const QString& relative : relativePaths) {
        if (done.contains(relative))
            continue;
        done.insert(relative);
        // Only the project's own stored files: never a path that leads elsewhere.
        const QString clean = QDir::cleanPath(relative);
        if (projectDir.isEmpty() || !NetSqlRecordFile::isSafeRelativePath(relative) || !clean.startsWith(resources))
            continue;
        bool referenced = true;
        if (!isReferenced(session, relative, referenced) || referenced)
            continue;
        const QString path = ownStoredFile(projectDir, clean);
        if (!path.isEmpty() && !QFile::remove(path))
            LOG_STREAM(2) << "can't remove the stored file " << path;
    }
}

int TrashLogManager::finishReleases(const QString& projectDir, const LocalSqlDatabase* database)
{
    if (projectDir.isEmpty() || !database)
        return 0;
    const QDir folder(QDir(projectDir).filePath(QDir::cleanPath(Project::RESOURCES_FOLDER)));
    QStringList notes = folder.entryList(QStringList{ReleaseNote::PREFIX + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    const auto isLock = [](const QString& name) { return name.endsWith(QLatin1String(".lock")); };
    // The lock of a note never written (its process stopped between the two) goes once no
    // process holds it: taken here, it is removed as it is let go. One its process was killed as
    // it made it names no process, and QLockFile never takes it: it goes when nobody holds it.
    for (const QString& name : qAsConst(notes)) {
        if (isLock(name) && !notes.contains(name.chopped(5))) {
            QLockFile lock(folder.filePath(name));
            lock.setStaleLockTime(0);
            if (!lock.tryLock(0) && !isLockFileHeld(folder.filePath(name)))
                QFile::remove(folder.filePath(name));
        }
    }
    notes.erase(std::remove_if(notes.begin(), notes.end(), isLock), notes.end());
    SqlSession* session = notes.isEmpty() ? nullptr : SqlSession::get(database);
    if (!session)
        return 0;
    const QString resources = QDir::cleanPath(Project::RESOURCES_FOLDER) + QLatin1Char('/');
    int removed = 0;
    for (const QString& name : qAsConst(notes)) {
        QLockFile lock(folder.filePath(name) + QStringLiteral(".lock"));
        lock.setStaleLockTime(0);
        // Held: its process runs, and its transaction may still commit or roll back.
        if (!lock.tryLock(0))
            continue;
        QFile note(folder.filePath(name));
        if (!note.open(QIODevice::ReadOnly)) {
            LOG_STREAM(2) << "TrashLogManager: the note " << name << " can't be read";
            continue;
        }
        const QStringList paths = QString::fromUtf8(note.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        note.close();
        bool known = true;
        for (const QString& relative : paths) {
            const QString clean = QDir::cleanPath(relative);
            if (!NetSqlRecordFile::isSafeRelativePath(relative) || !clean.startsWith(resources))
                continue;
            // Still held by a row: the removal did not commit, or another row shares the file.
            bool referenced = true;
            if (!isReferenced(session, relative, referenced)) {
                known = false;
                break;
            }
            const QString path = referenced ? QString() : ownStoredFile(projectDir, clean);
            if (!path.isEmpty()) {
                if (QFile::remove(path))
                    ++removed;
                else
                    LOG_STREAM(2) << "can't remove the stored file " << path;
            }
        }
        if (!known) {
            LOG_STREAM(2) << "TrashLogManager: the note " << name << " is kept, its rows can't be read";
            continue;
        }
        note.remove();
    }
    if (removed > 0)
        LOG_STREAM(1) << removed << " stored files of rows removed before the program stopped were removed";
    return removed;
}
