/*
 * Keeps, for each thread and database, a session holding the prepared statements and the SQL built
 * for each table, so that repeated reads and writes skip preparing and string building. get finds
 * the calling thread's session or replaces one whose connection has gone; prepared and
 * preparedRecent then hand out cached queries, which execPrepared, exec and readRows run.
 * TableSqlInfo supplies the statement texts and the column positions they rely on. Queries and
 * table infos belong to the session and die with it, so pointers to them must not outlive it. Text
 * that is not valid UTF-16 is refused before a statement runs, in exec as in readRows.
 */
#include "SqlSession.h"

#include "Database.h"
#include "Errorable.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "SqlRowReader.h"
#include "SqliteFailure.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "Table.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

// Builds the table's fixed statements once, in the order of table->fields(). That order is the
// contract for callers: `fields`, `columns` and the select list share their indexes, while the
// insert takes its values in the same order with the id left out. For fields id, a, b of table t
// the insert is "INSERT INTO t (a, b) VALUES (?, ?)".
TableSqlInfo::TableSqlInfo(const Table* table)
    : table(table)
    , sqlName(table->sqlName())
{
    const Field* idField = table->fieldId();
    const QString logicalTable = table->name();
    QStringList selectColumns;
    QStringList insertColumns;
    for (const Field* field : table->fields()) {
        const int index = fields.size();
        const QString column = field->sqlName();
        fields.append(field);
        columns.append(column);
        if (field == idField)
            idIndex = index;
        else
            insertColumns.append(column);
        selectColumns.append(sqlName + QLatin1Char('.') + column);
        mIndexByName.insert(field->name(), index);
        // A column can be looked up under several spellings. With SQL table t, logical table L,
        // field f and column c, the keys are c, f, t__f, L__f and t__c. On a clash the later
        // insert wins.
        mIndexByColumn.insert(column, index);
        mIndexByColumn.insert(field->name(), index);
        mIndexByColumn.insert(sqlName + QLatin1String("__") + field->name(), index);
        mIndexByColumn.insert(logicalTable + QLatin1String("__") + field->name(), index);
        mIndexByColumn.insert(sqlName + QLatin1String("__") + column, index);
    }
    selectList = selectColumns.join(QLatin1String(", "));
    // A table with no column but its id has nothing to list, and SQLite does not accept empty
    // parentheses here.
    if (insertColumns.isEmpty()) {
        insertSql = QLatin1String("INSERT INTO ") + sqlName + QLatin1String(" DEFAULT VALUES");
    } else {
        QStringList marks;
        for (int i = 0; i < insertColumns.size(); ++i)
            marks.append(QStringLiteral("?"));
        insertSql = QLatin1String("INSERT INTO ") + sqlName + QLatin1String(" (") + insertColumns.join(QLatin1String(", "))
            + QLatin1String(") VALUES (") + marks.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    // Without an id field there is no row to address, so the statements by id are not built.
    if (idIndex >= 0) {
        const QString where = QLatin1String(" WHERE ") + columns.at(idIndex) + QLatin1String(" = ?");
        selectByIdSql = QLatin1String("SELECT ") + selectList + QLatin1String(" FROM ") + sqlName + where;
        deleteByIdSql = QLatin1String("DELETE FROM ") + sqlName + where;
    }
}

int TableSqlInfo::indexOfColumn(const QString& columnName) const
{
    return mIndexByColumn.value(columnName, -1);
}

// The mask has one character per field, '1' for a column to write. For fields id, a, b, mask "011"
// gives "UPDATE t SET a = ?, b = ? WHERE id = ?": bind the chosen values in field order, then the
// id last. The id's own mark is ignored, and fields past the end of a short mask are left out. The
// table needs an id, and the mask at least one other '1', for the SQL to be complete. Each mask's
// text is built once, then served from the cache.
const QString& TableSqlInfo::updateSql(const QByteArray& mask)
{
    auto it = mUpdateSql.constFind(mask);
    if (it != mUpdateSql.constEnd())
        return it.value();
    QStringList sets;
    for (int i = 0; i < fields.size() && i < mask.size(); ++i) {
        if (mask.at(i) == '1' && i != idIndex)
            sets.append(columns.at(i) + QLatin1String(" = ?"));
    }
    QString sql = QLatin1String("UPDATE ") + sqlName + QLatin1String(" SET ") + sets.join(QLatin1String(", "))
        + QLatin1String(" WHERE ") + columns.value(idIndex) + QLatin1String(" = ?");
    return mUpdateSql.insert(mask, sql).value();
}

// The calling thread's sessions, finalized when the thread ends.
class SqlSessionRegistry
{
public:
    ~SqlSessionRegistry() { clear(); }
    void clear()
    {
        qDeleteAll(sessions);
        sessions.clear();
    }
    QHash<const LocalSqlDatabase*, SqlSession*> sessions;
};

// One registry per thread, so no lock is needed and get() hands a thread only its own sessions.
static thread_local SqlSessionRegistry tlsRegistry;

SqlSession::SqlSession(const LocalSqlDatabase* database, QSqlDriver* driver)
    : mDatabase(database)
    , mDriver(driver)
{
}

SqlSession::~SqlSession()
{
    // A connection closed within a transaction loses its changes.
    const QList<CompletionAction> pending = completionActions;
    // The list is copied and emptied before the loop, so an action that touches completionActions
    // can't disturb the iteration. Actions run from the newest to the oldest, undoing later work
    // first.
    completionActions.clear();
    for (int i = pending.size() - 1; i >= 0; --i) {
        const CompletionAction& action = pending.at(i);
        // hasContext tells an action that never had a context, which runs, from one whose context
        // has since become null, which is skipped.
        if (action.onRollback && (!action.hasContext || action.context))
            action.onRollback();
    }
    qDeleteAll(mQueries);
    qDeleteAll(mRecentQueries);
    qDeleteAll(mTables);
}

void SqlSession::reportError(Errorable* error, const QString& message)
{
    // Errorable logs what it records.
    if (error)
        error->setError(message);
    else
        LOG_STREAM(Errorable::failureLevel()) << message;
}

// Returns the calling thread's session for the database, or null with the error reported. The
// pointer stays the registry's: it ends with the thread, with clearCurrentThread(), or when a
// later get() finds the connection replaced, so fetch it again rather than store it.
SqlSession* SqlSession::get(const LocalSqlDatabase* database, Errorable* error)
{
    if (!database) {
        reportError(error, QStringLiteral("no database"));
        return nullptr;
    }
    // The thread's session while its connection stays open, without looking the connection up
    // by name (a connection closed or removed closes or deletes its driver).
    SqlSession* open = tlsRegistry.sessions.value(database);
    if (open && open->mDriver && open->mDriver->isOpen() && !open->mDriver->isOpenError() && database->isOpen())
        return open;
    // The quick test failed, so the connection is looked up, and the session is then judged
    // against it: a session survives only if both its driver and its connection name still match.
    QSqlDatabase connection = SqliteQueryMultiThread::connection(database);
    if (!connection.isValid() || !connection.isOpen()) {
        reportError(error, QStringLiteral("no open connection to ") + database->filePath());
        return nullptr;
    }
    SqlSession* session = tlsRegistry.sessions.value(database);
    if (session && (session->mDriver.isNull() || session->mDriver != connection.driver()
                    || session->mConnectionName != connection.connectionName())) {
        // The connection was closed or replaced: its statements are gone with it.
        tlsRegistry.sessions.remove(database);
        delete session;
        session = nullptr;
    }
    if (!session) {
        session = new SqlSession(database, connection.driver());
        session->mConnectionName = connection.connectionName();
        tlsRegistry.sessions.insert(database, session);
    }
    return session;
}

// Rollback actions still pending in this thread's sessions run here. Sessions, queries and
// TableSqlInfo pointers obtained earlier on the thread are dangling afterwards.
void SqlSession::clearCurrentThread()
{
    tlsRegistry.clear();
}

// Kept until the session ends, with no limit, so this suits a fixed set of texts; preparedRecent
// is for texts that vary. Callers with the same SQL share one query: running it again inside a
// loop over its rows would restart that loop's read. A text that fails to prepare is not cached,
// and the next call tries it again.
QSqlQuery* SqlSession::prepared(const QString& sql, Errorable* error)
{
    QSqlQuery* query = mQueries.value(sql);
    if (query)
        return query;
    QSqlDatabase connection = SqliteQueryMultiThread::connection(mDatabase);
    query = new QSqlQuery(connection);
    // Rows are read once, in order, so Qt need not cache those already passed.
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        reportError(error, QStringLiteral("can't prepare ") + sql + QStringLiteral(": ") + query->lastError().text());
        delete query;
        return nullptr;
    }
    mQueries.insert(sql, query);
    return query;
}

// Holds at most RECENT_STATEMENTS queries and drops the one unused for longest. The returned query
// is therefore good only until enough other texts have been prepared to push it out; don't keep it
// across such calls.
QSqlQuery* SqlSession::preparedRecent(const QString& sql, Errorable* error)
{
    QSqlQuery* query = mRecentQueries.value(sql);
    if (query) {
        // mRecentOrder runs from the oldest use to the newest. With room for two and A, B
        // prepared, using A again gives B, A; preparing C then drops B and leaves A, C.
        if (mRecentOrder.last() != sql) {
            mRecentOrder.removeOne(sql);
            mRecentOrder.append(sql);
        }
        return query;
    }
    query = new QSqlQuery(SqliteQueryMultiThread::connection(mDatabase));
    query->setForwardOnly(true);
    if (!query->prepare(sql)) {
        reportError(error, QStringLiteral("can't prepare ") + sql + QStringLiteral(": ") + query->lastError().text());
        delete query;
        return nullptr;
    }
    // Room is made only once the new statement has prepared, so a faulty text costs no cached one.
    if (mRecentOrder.size() >= RECENT_STATEMENTS)
        delete mRecentQueries.take(mRecentOrder.takeFirst());
    mRecentQueries.insert(sql, query);
    mRecentOrder.append(sql);
    return query;
}

// The number of values a prepared statement takes. Read from the statement: boundValues()
// builds a map of named copies on every call.
static int boundCount(const QSqlQuery* query)
{
    if (sqlite3_stmt* statement = SqlRowReader::statementOf(query))
        return sqlite3_bind_parameter_count(statement);
    return query->boundValues().size();
}

// Returns the session's own query, placed before its first row, or null on failure; the caller
// must not delete it. Earlier bindings are not cleared here, so `values` should cover every
// parameter of the shared query.
QSqlQuery* SqlSession::execPrepared(const QString& sql, const QVariantList& values, Errorable* error,
                                    const QString& context)
{
    QSqlQuery* query = prepared(sql, error);
    if (!query)
        return nullptr;
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    return exec(query, error, context) ? query : nullptr;
}

bool SqlSession::exec(QSqlQuery* query, Errorable* error, const QString& context)
{
    // SQLite turns bound text into UTF-8 reading any surrogate as the first half of a pair,
    // so a lone one would swallow the character after it. Text that is not valid UTF-16 has
    // no faithful form there: the statement is refused before it runs, and the caller's
    // transaction then drops whatever the same save wrote before.
    const int count = boundCount(query);
    for (int i = 0; i < count; ++i) {
        // Values are read back from the query, so this check also covers those the caller bound
        // itself before calling exec().
        const QVariant value = query->boundValue(i);
        if (value.userType() == QMetaType::QString && !value.toString().isValidUtf16()) {
            reportError(error,
                        context + QStringLiteral(": value %1 is text with an unpaired UTF-16 surrogate").arg(i + 1));
            return false;
        }
    }
    if (query->exec())
        return true;
    const QString message = context + QStringLiteral(": ") + query->lastError().text();
    // SQLite's interruption, asked by a stop: the work logs its stop itself.
    if (query->lastError().nativeErrorCode() == QString::number(SQLITE_INTERRUPT)) {
        if (error)
            error->setInterrupted(message);
        return false;
    }
    // SQLite's code goes with the text: whoever tells the merchant says why in words.
    return SqliteFailure::report(error, query->lastError().nativeErrorCode().toInt(), message);
}

// Runs the query and hands each row to onRow as it is read. The same vector is refilled for every
// row, so onRow must copy what it wants to keep, and it must not run this query again. If the read
// fails midway the result is false, though onRow has already seen the rows before the failure.
bool SqlSession::readRows(QSqlQuery* query, const QVariantList& values,
                          const std::function<void(const QVector<QVariant>&)>& onRow, Errorable* error,
                          QStringList* names)
{
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).userType() == QMetaType::QString && !values.at(i).toString().isValidUtf16()) {
            reportError(error, QStringLiteral("value %1 is text with an unpaired UTF-16 surrogate").arg(i + 1));
            return false;
        }
    }
    // Ends a read that Qt still considers active on this query, before the statement is driven
    // behind its back.
    query->finish();
    sqlite3_stmt* statement = SqlRowReader::statementOf(query);
    if (!statement) {
        const int count = boundCount(query);
        // Parameters without a value are set to null explicitly, which replaces whatever an
        // earlier run bound there.
        for (int i = 0; i < count; ++i)
            query->bindValue(i, i < values.size() ? values.at(i) : QVariant(QVariant::LongLong));
        if (!query->exec()) {
            reportError(error, query->lastError().text());
            return false;
        }
        if (names) {
            names->clear();
            const QSqlRecord record = query->record();
            for (int i = 0; i < record.count(); ++i)
                *names << record.fieldName(i);
        }
        QVector<QVariant> row(query->record().count());
        while (query->next()) {
            for (int i = 0; i < row.size(); ++i)
                row[i] = query->value(i);
            onRow(row);
        }
        query->finish();
        return true;
    }

    // Reset whatever happens, so that the statement holds no read lock once done.
    struct Reset
    {
        sqlite3_stmt* statement;
        ~Reset() { sqlite3_reset(statement); }
    } reset {statement};
    sqlite3_reset(statement);
    // A reset keeps the old bindings; clearing them makes parameters past the end of `values` NULL
    // instead of left over from the last run.
    sqlite3_clear_bindings(statement);
    const int parameters = sqlite3_bind_parameter_count(statement);
    for (int i = 0; i < values.size() && i < parameters; ++i) {
        if (SqlRowReader::bind(statement, i + 1, values.at(i)) != SQLITE_OK) {
            reportError(error, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))));
            return false;
        }
    }
    const int columns = sqlite3_column_count(statement);
    // Filled before the first step, so a result without rows still gives its column names. Quote
    // marks are stripped from them.
    if (names) {
        names->clear();
        for (int i = 0; i < columns; ++i)
            *names << QString::fromUtf8(sqlite3_column_name(statement, i)).remove(QLatin1Char('"'));
    }
    QVector<QVariant> row(columns);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i)
            row[i] = SqlRowReader::valueOf(statement, i);
        onRow(row);
    }
    // The message is read before `reset` goes out of scope and resets the statement.
    if (result != SQLITE_DONE) {
        reportError(error, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))));
        return false;
    }
    return true;
}

// Built at the first request and keyed by the Table's address. The info copies names and field
// order, so a table changed afterwards keeps its old SQL in this session.
TableSqlInfo* SqlSession::tableInfo(const Table* table)
{
    TableSqlInfo* info = mTables.value(table);
    if (!info) {
        info = new TableSqlInfo(table);
        mTables.insert(table, info);
    }
    return info;
}

// Finds the change log table of the model that `anyTable` belongs to; null for a null table or one
// without a model.
const Table* SqlSession::changeLogTable(const Table* anyTable)
{
    const Database* model = anyTable ? anyTable->database() : nullptr;
    if (!model)
        return nullptr;
    auto it = mChangeLogTables.constFind(model);
    // Tests for the entry, not for its value: a null result is cached too, and such a model is not
    // searched again.
    if (it != mChangeLogTables.constEnd())
        return it.value();
    const Table* table = model->getTable(TableChangeLog::TABLE_NAME);
    mChangeLogTables.insert(model, table);
    return table;
}
