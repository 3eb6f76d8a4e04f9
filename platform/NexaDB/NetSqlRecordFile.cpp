/*
 * Keeps files attached to database rows as copies in the project's resources folder, so that copy
 * and row succeed or fail together. A file handed to a record is only remembered until save, which
 * copies it under a pending name, writes path, name, size and MD5 into the row, and leaves the end
 * of the transaction to rename the copy or delete it. Pending copies left behind by an interrupted
 * run are settled later by asking the resource-file tables whether a row names them. Paths in rows
 * are relative to the folder of the database file and are checked before being joined to it.
 */
#include "NetSqlRecordFile.h"
#include "Errorable.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "NetSqlId.h"
#include "Project.h"
#include "SqlSession.h"
#include "NetSqlDatabase.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include "LogUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Longest part of the original name kept in a stored file name.
const int MAX_NAME_PART = 40;
// Names made by copyIntoResources never start with a dot: this prefix cannot be taken for one.
const QString PENDING_PREFIX = QStringLiteral(".pending-");
// Process-wide: while it is not empty, projectDir returns it for every database, even a null one.
QString gProjectDirForTests;

// Reduces a name to ASCII letters, digits, '-' and '_', at most MAX_NAME_PART characters. A run of
// other characters becomes one '_', and none is added at the start: "été 2024" gives "t_2024". The
// result is never empty, so a stored name has a readable part in front of its unique part.
QString safeNamePart(const QString& baseName)
{
    QString part;
    for (const QChar c : baseName) {
        if (part.size() >= MAX_NAME_PART)
            break;
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_')
            part += c;
        else if (!part.isEmpty() && !part.endsWith(QLatin1Char('_')))
            part += QLatin1Char('_');
    }
    // Trailing underscores go because the caller adds its own '_' before the unique part.
    while (part.endsWith(QLatin1Char('_')))
        part.chop(1);
    return part.isEmpty() ? QStringLiteral("file") : part;
}

// The suffix a stored copy of a file named `suffix` takes: its own when the shop stores files
// of that kind, else STORED_OTHER_SUFFIX.
QString storedSuffix(const QString& suffix)
{
    // Compared in lower case, so "JPG" is stored as "jpg", while "exe" or a missing suffix becomes
    // "bin".
    const QString lower = suffix.toLower();
    return NetSqlRecordFile::storedSuffixes().contains(lower) ? lower : NetSqlRecordFile::STORED_OTHER_SUFFIX;
}

// Copies the file `source` into the open `out`, then closes it. False on any read or write error.
bool copyContent(const QString& source, QFile* out)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Copied in 64 KB blocks, so the size of the file does not matter for memory.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        // A short write, as on a full disk, counts as a failure too.
        if (out->write(block.constData(), read) != read)
            return false;
    }
    // Flushed explicitly because close() ignores the errors of its own flush, and a truncated copy
    // would pass for a complete one.
    if (!out->flush())
        return false;
    out->close();
    return out->error() == QFileDevice::NoError;
}

} // namespace

const QString NetSqlRecordFile::STORED_OTHER_SUFFIX = QStringLiteral("bin");

// Lower case only: storedSuffix lowers a suffix before looking it up here, and isStoredFileName
// accepts no capitals in it. STORED_OTHER_SUFFIX belongs to the list so that names given to files
// of other kinds are recognised as well.
const QStringList& NetSqlRecordFile::storedSuffixes()
{
    // The shop server's list (HandlerFileSync): images, then documents offered for download.
    static const QStringList suffixes{
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("webp"), QStringLiteral("bmp"),  QStringLiteral("pdf"),  QStringLiteral("txt"),
        QStringLiteral("csv"),  QStringLiteral("rtf"),  QStringLiteral("odt"),  QStringLiteral("ods"),
        QStringLiteral("odp"),  QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("epub"),
        QStringLiteral("zip"),  QStringLiteral("mp3"),  QStringLiteral("mp4"),  STORED_OTHER_SUFFIX};
    return suffixes;
}

// Accepts the shape copyIntoResources produces: one dot, a listed suffix, no folder part. Pending
// names start with a dot and so do not match. The \A and \z anchors matter, since '$' would also
// accept a name followed by a line break.
bool NetSqlRecordFile::isStoredFileName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]{1,200}\\.([a-z0-9]+)\\z"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && storedSuffixes().contains(match.captured(1));
}

NetSqlRecordFile::NetSqlRecordFile() : mTempId(VolatilTempIDManager::newId()) {}

NetSqlRecordFile::NetSqlRecordFile(const NetSqlTable* table, const LocalSqlDatabase* database)
    : NetSqlRecord(table, database), mTempId(VolatilTempIDManager::newId())
{
}

NetSqlRecordFile::~NetSqlRecordFile() = default;

// Null when the record has no table or its table is not a resource-file table; callers have to
// test it.
const TableResourceFile* NetSqlRecordFile::resourceTable() const
{
    return dynamic_cast<const TableResourceFile*>(table());
}

void NetSqlRecordFile::linkTo(const NetSqlId& owner)
{
    linkTo(owner.sqlId());
}

// Changes the value in memory only, so a save must follow. Does nothing when the table has no
// owner field.
void NetSqlRecordFile::linkTo(long long ownerSqlId)
{
    const TableResourceFile* files = resourceTable();
    if (files && files->fieldOwner())
        setValue(files->fieldOwner()->name(), ownerSqlId);
}

long long NetSqlRecordFile::ownerSqlId() const
{
    const TableResourceFile* files = resourceTable();
    if (!files || !files->fieldOwner())
        return -1;
    // A value that does not convert to a number gives -1 rather than the 0 toLongLong would
    // return, which could be taken for an id.
    bool ok = false;
    const long long id = value(files->fieldOwner()->name()).toLongLong(&ok);
    return ok ? id : -1;
}

QString NetSqlRecordFile::key() const
{
    return value(TableResourceFile::F_KEY_RES_FILE).toString();
}

void NetSqlRecordFile::setKey(const QString& key)
{
    setValue(TableResourceFile::F_KEY_RES_FILE, key);
}

// Nothing is read or copied before save. Until then this path is what
// currentValidAbsoluteAttachFile and computeMd5 work on; an empty path drops the pending file.
void NetSqlRecordFile::setAttachedFile(const QString& absolutePath)
{
    mPendingSource = absolutePath;
}

QString NetSqlRecordFile::relativePath() const
{
    return value(TableResourceFile::F_PATH).toString();
}

// The stored name has priority, so a record that already has one keeps showing it until the new
// file is saved.
QString NetSqlRecordFile::fileName() const
{
    const QString stored = value(TableResourceFile::F_NAME).toString();
    if (!stored.isEmpty() || mPendingSource.isEmpty())
        return stored;
    return QFileInfo(mPendingSource).fileName();
}

// A test on the text alone; the disk is not consulted. Backslashes are refused because Windows
// treats them as separators.
bool NetSqlRecordFile::isSafeRelativePath(const QString& relativePath)
{
    if (relativePath.isEmpty() || QDir::isAbsolutePath(relativePath) || relativePath.contains(QLatin1Char('\\')))
        return false;
    // Cleaning first folds inner "..": "a/../b" becomes "b" and passes, "a/../../b" becomes "../b"
    // and is refused. A name such as "..b" is allowed, as only ".." itself or a leading "../"
    // leaves the folder.
    const QString clean = QDir::cleanPath(relativePath);
    return clean != QLatin1String("..") && !clean.startsWith(QLatin1String("../")) && !clean.startsWith(QLatin1Char('/'));
}

// Where the stored copy belongs, whether or not it exists there; empty when the project folder is
// unknown or the path is refused.
QString NetSqlRecordFile::absoluteAttachFilepath() const
{
    const QString dir = projectDir(database());
    const QString relative = relativePath();
    if (dir.isEmpty() || !isSafeRelativePath(relative))
        return QString();
    return QDir(dir).filePath(QDir::cleanPath(relative));
}

// Looks in order at the file waiting to be saved, the stored copy, then the copy under its pending
// name. The first is returned without checking that it still exists.
QString NetSqlRecordFile::currentValidAbsoluteAttachFile() const
{
    if (!mPendingSource.isEmpty())
        return mPendingSource;
    const QString path = absoluteAttachFilepath();
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).isFile())
        return path;
    // Saved within a transaction still open: the copy has not got its name yet.
    const QString pending = pendingCopyPath(projectDir(database()), relativePath());
    return QFileInfo(pending).isFile() ? pending : QString();
}

QString NetSqlRecordFile::computeMd5() const
{
    return fileMd5(currentValidAbsoluteAttachFile());
}

// Gives 32 lower-case hex digits, or an empty string when the file can't be opened or read to its
// end. The hash reads from the device itself, so the content is not loaded whole.
QString NetSqlRecordFile::fileMd5(const QString& absolutePath)
{
    QFile file(absolutePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool NetSqlRecordFile::save(Errorable* error)
{
    // With no file waiting, an unmodified record returns true without a write, even if it was
    // never stored.
    if (mPendingSource.isEmpty())
        return !modified() || saveAndMarkAsUpdated(error);
    // Opened before the copy is made, so that there is a transaction to tie the copy's fate to.
    TransactionSqlToken token(database());
    if (!token.isActive())
        return reportFailure(error, token.failure());
    const QString dir = projectDir(database());
    QString copyError;
    const QString relative = copyIntoResources(mPendingSource, dir, &copyError);
    if (relative.isEmpty())
        return reportFailure(error, copyError);
    // The copy shares the fate of its row.
    const QString pendingCopy = pendingCopyPath(dir, relative);
    // Registered before the row is written, so a failure there also disposes of the copy. The
    // lambdas capture their paths by value because they may run after this call has returned, when
    // an enclosing transaction ends.
    TransactionSqlToken::whenFinished(
        database(), nullptr,
        [dir, relative] {
            if (!finishPendingCopy(dir, relative))
                LOG_STREAM(2) << "NetSqlRecordFile: the copy " << relative << " keeps its pending name";
        },
        [pendingCopy] { QFile::remove(pendingCopy); });

    // Taken before the fields below are set. The base part is enough, since setValue changes
    // nothing else.
    const NetSqlRecord before = *this;
    const QFileInfo source(mPendingSource);
    setValue(TableResourceFile::F_PATH, relative);
    setValue(TableResourceFile::F_NAME, source.fileName().left(255));
    setValue(TableResourceFile::F_FILE_SIZE, source.size());
    // mPendingSource is still set here, so the hash is that of the source file, like the size
    // above.
    setValue(TableResourceFile::F_MD5, computeMd5());
    if (!saveAndMarkAsUpdated(error) || !token.commit(error)) {
        token.rollback();
        // mPendingSource is left alone, so save can be called again and will make a new copy under
        // another name.
        restoreFrom(before);
        return false;
    }
    mPendingSource.clear();
    return true;
}

// The folder holding the database file, with a trailing slash; empty for a null database or one
// without a file path.
QString NetSqlRecordFile::projectDir(const LocalSqlDatabase* database)
{
    if (!gProjectDirForTests.isEmpty())
        return gProjectDirForTests;
    if (!database || database->filePath().isEmpty())
        return QString();
    QString dir = QFileInfo(database->filePath()).absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

void NetSqlRecordFile::setProjectDirForTests(const QString& dir)
{
    gProjectDirForTests = dir;
}

// Returns the path relative to the project under the final name, although the file on disk still
// has its pending name: the caller must call finishPendingCopy or delete the pending copy. An
// empty result means failure, with the reason in `error`.
QString NetSqlRecordFile::copyIntoResources(const QString& source, const QString& projectDir, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return QString();
    };
    if (projectDir.isEmpty())
        return fail(QStringLiteral("no project folder"));
    const QFileInfo info(source);
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("cannot read the file ") + source);
    QDir project(projectDir);
    const QString folderName = QDir::cleanPath(Project::RESOURCES_FOLDER);
    if (!project.mkpath(folderName))
        return fail(QStringLiteral("cannot create the resources folder in ") + projectDir);
    const QFileInfo folder(project.filePath(folderName));
    // The resources folder itself must be a folder of the project, not a link elsewhere.
    if (folder.isSymLink() || !folder.isDir())
        return fail(QStringLiteral("the resources folder is not a plain folder"));

    // A file of another kind keeps its suffix in its stored name, never as the name's suffix.
    const QString suffix = storedSuffix(info.suffix());
    // "photo.JPG" gives the base "photo" with suffix "jpg"; "setup.exe" gives "setup_exe" with
    // suffix "bin", so the original kind stays readable.
    const QString base = safeNamePart(suffix == STORED_OTHER_SUFFIX ? info.fileName() : info.completeBaseName());
    // Only a name already taken leads to another attempt; any other failure ends the copy at once.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString name = base + QLatin1Char('_') + unique + QLatin1Char('.') + suffix;
        const QString target = QDir(folder.absoluteFilePath()).filePath(name);
        const QString pending = QDir(folder.absoluteFilePath()).filePath(PENDING_PREFIX + name);
        // The link tests are needed besides exists(), which is false for a link whose target is
        // missing.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink() || QFileInfo::exists(pending)
            || QFileInfo(pending).isSymLink())
            continue;
        // Written under the pending name itself (no temporary file that a crash would leave
        // behind); NewOnly never follows or overwrites an existing entry.
        QFile out(pending);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The entry appeared between the test above and the opening, so another name is tried.
            if (QFileInfo::exists(pending) || QFileInfo(pending).isSymLink())
                continue;
            return fail(QStringLiteral("cannot copy ") + source + QStringLiteral(" into the project"));
        }
        if (!copyContent(source, &out)) {
            out.remove();
            return fail(QStringLiteral("cannot copy ") + source + QStringLiteral(" into the project"));
        }
        return folderName + QLatin1Char('/') + name;
    }
    return fail(QStringLiteral("no free name for ") + source);
}

// The pending copy sits in the folder of its final name, so finishing it is a plain rename:
// "dir/a.jpg" waits as "dir/.pending-a.jpg".
QString NetSqlRecordFile::pendingCopyPath(const QString& projectDir, const QString& relativePath)
{
    if (projectDir.isEmpty() || !isSafeRelativePath(relativePath))
        return QString();
    const QFileInfo target(QDir(projectDir).filePath(QDir::cleanPath(relativePath)));
    return target.dir().filePath(PENDING_PREFIX + target.fileName());
}

bool NetSqlRecordFile::finishPendingCopy(const QString& projectDir, const QString& relativePath)
{
    const QString pending = pendingCopyPath(projectDir, relativePath);
    // QFile::rename never overwrites an existing file.
    return !pending.isEmpty() && QFile::rename(pending, QDir(projectDir).filePath(QDir::cleanPath(relativePath)));
}

// Renames the pending copies a row refers to, deletes those no row refers to, and returns how many
// were settled. It must not run while a save is under way: a copy whose row is not written yet
// looks unreferenced and would be deleted.
int NetSqlRecordFile::finishPendingCopies(const QString& projectDir, const LocalSqlDatabase* database)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    if (projectDir.isEmpty() || !model)
        return 0;
    const QString folderName = QDir::cleanPath(Project::RESOURCES_FOLDER);
    const QDir folder(QDir(projectDir).filePath(folderName));
    // The Hidden filter is required, as names starting with a dot are hidden on Unix.
    const QStringList pending =
        folder.entryList(QStringList{PENDING_PREFIX + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    SqlSession* session = pending.isEmpty() ? nullptr : SqlSession::get(database);
    if (!session)
        return 0;
    // One existence query for each resource-file table that has a path column, reused for every
    // pending copy.
    QStringList lookups;
    for (const Table* table : model->tables()) {
        if (!dynamic_cast<const TableResourceFile*>(table))
            continue;
        const TableSqlInfo* info = session->tableInfo(table);
        const int path = info->indexOf(TableResourceFile::F_PATH);
        if (path >= 0)
            lookups << QStringLiteral("SELECT 1 FROM ") + info->sqlName + QStringLiteral(" WHERE ") + info->columns.at(path)
                           + QStringLiteral(" = ? LIMIT 1");
    }
    int settled = 0;
    for (const QString& name : pending) {
        const QString relative = folderName + QLatin1Char('/') + name.mid(PENDING_PREFIX.size());
        // `known` turns false as soon as the path is refused or a query fails, and the copy is
        // then kept: deletion requires that every lookup ran and found nothing.
        bool known = isSafeRelativePath(relative);
        bool referenced = false;
        for (const QString& sql : qAsConst(lookups)) {
            if (!known || referenced)
                break;
            QSqlQuery* query = session->prepared(sql);
            if (!query) {
                known = false;
                break;
            }
            QueryFinisher finisher(query);
            query->bindValue(0, relative);
            known = SqlSession::exec(query, nullptr, QStringLiteral("pending copy ") + name);
            referenced = known && query->next();
        }
        if (!known) {
            LOG_STREAM(2) << "NetSqlRecordFile: the pending copy " << name << " is kept, its rows can't be read";
            continue;
        }
        if (referenced ? finishPendingCopy(projectDir, relative) : QFile::remove(folder.filePath(name)))
            ++settled;
        else
            LOG_STREAM(2) << "NetSqlRecordFile: the pending copy " << name << " can't be settled";
    }
    return settled;
}

// Appends to `files` without clearing it; the caller owns the new records. A negative
// `ownerSqlId`, or a table without owner field, selects by key alone.
bool NetSqlRecordFile::loadFiles(const NetSqlTable* table, const LocalSqlDatabase* database, long long ownerSqlId,
                                 const QString& key, QList<NetSqlRecordFile*>& files, Errorable* error)
{
    const auto* fileTable = dynamic_cast<const TableResourceFile*>(table);
    if (!fileTable || !database) {
        if (error)
            error->setError(QStringLiteral("no resource-file table"));
        return false;
    }
    const Field* owner = fileTable->fieldOwner();
    const Field* keyField = fileTable->getField(TableResourceFile::F_KEY_RES_FILE);
    const Field* position = fileTable->fieldPosition();
    SqlSession* session = SqlSession::get(database, error);
    if (!session)
        return false;
    TableSqlInfo* info = session->tableInfo(fileTable);
    // The purpose names the cached statement, so each form of the SQL needs its own: the two
    // differ in the owner condition and in the number of bound values.
    const QString purpose = owner && ownerSqlId >= 0 ? QStringLiteral("files:owner") : QStringLiteral("files:global");
    QString sql = info->statements.value(purpose);
    if (sql.isEmpty()) {
        // COALESCE lets rows with a null key match the empty key. The id ends the sort order, so
        // rows with equal positions come back in a stable order.
        sql = QStringLiteral("SELECT ") + info->selectList + QStringLiteral(" FROM ") + info->sqlName
            + QStringLiteral(" WHERE COALESCE(") + keyField->sqlName() + QStringLiteral(", '') = ?")
            + (purpose == QLatin1String("files:owner") ? QStringLiteral(" AND ") + owner->sqlName() + QStringLiteral(" = ?")
                                                       : QString())
            + QStringLiteral(" ORDER BY ") + (position ? position->sqlName() + QStringLiteral(", ") : QString())
            + info->columns.value(info->idIndex);
        info->statements.insert(purpose, sql);
    }
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    // A null key would bind as SQL NULL and match nothing: it means the empty key.
    query->bindValue(0, key.isNull() ? QStringLiteral("") : key);
    // Tests the same purpose as the SQL above, so the second value is bound only when its
    // placeholder exists.
    if (purpose == QLatin1String("files:owner"))
        query->bindValue(1, ownerSqlId);
    if (!SqlSession::exec(query, error, QStringLiteral("files of ") + fileTable->name()))
        return false;
    while (query->next()) {
        auto* file = new NetSqlRecordFile(fileTable, database);
        // Offset 0 because the select list starts with the table's columns.
        file->fillFromQuery(*query, 0);
        file->mModified = false;
        files.append(file);
    }
    return true;
}
