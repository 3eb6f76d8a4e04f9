/*
 * Keeps the log of local row changes waiting to be sent to the server. Changes enter through
 * recordChange() for one row, or recordChanges() and recordRemovals() for a selected set; they are
 * read back with readPending() and deleted with acknowledge(). The upsert keeps one entry per
 * table and row, and gives it a new sequence number that tells a later change from the one already
 * read. The highest number is cached in the session's changeLogSequence, where -1 means it must be
 * read again. For a copied project the log is emptied and filled anew from the tables.
 */
#include "ChangeLogWriter.h"

#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SqlRowReader.h"
#include "SqlRowWriter.h"
#include "SqlSession.h"
#include "TransactionSqlToken.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

namespace {

QString column(const TableSqlInfo* info, const QString& name)
{
    return info->columns.value(info->indexOf(name));
}

// The change log of the database's model (null, error set, when it has none).
const Table* changeLogOf(const LocalSqlDatabase* database, Errorable* error)
{
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const Table* table = model ? model->getTable(TableChangeLog::TABLE_NAME) : nullptr;
    if (!table)
        failOn(error, QStringLiteral("the model has no change log table"));
    return table;
}

// Lowest sequence first, then by table and row (one entry per row); the first `limit` kept.
bool sortPending(QVector<ChangeLogWriter::Entry>& entries, int limit)
{
    // Entries made by readPending() share one string per table name, so the sharing test settles
    // equality without comparing characters. QString's own order goes by UTF-16 units and would
    // put U+1F600 (first unit D83D) before U+FF5E, while their first UTF-8 bytes, F0 and EF, order
    // them the other way.
    std::sort(entries.begin(), entries.end(), [](const ChangeLogWriter::Entry& a, const ChangeLogWriter::Entry& b) {
        if (a.sequence != b.sequence)
            return a.sequence < b.sequence;
        // As SQLite orders texts: by their UTF-8 bytes.
        if (!a.table.isSharedWith(b.table) && a.table != b.table)
            return a.table.toUtf8() < b.table.toUtf8();
        return a.rowId < b.rowId;
    });
    // The cut comes after sorting, so the lowest sequences are the ones kept: with 250 entries and
    // a limit of 100, the first 100 remain. A limit of zero or below leaves none.
    if (entries.size() > qMax(0, limit))
        entries.resize(qMax(0, limit));
    return true;
}

// The highest sequence is read once per transaction: the row just written holds the write
// lock, so no other connection writes the log until the transaction ends (the tokens then
// forget it, and so does a rollback of any of them).
bool readSequence(SqlSession* session, const Table* changeLog, Errorable* error)
{
    if (session->changeLogSequence >= 0)
        return true;
    TableSqlInfo* info = session->tableInfo(changeLog);
    // MAX over an empty log is NULL; COALESCE turns it into 0, so the first entry gets 1.
    QSqlQuery* last = session->prepared(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                                            .arg(column(info, TableChangeLog::F_SEQUENCE), info->sqlName),
                                        error);
    if (!last)
        return false;
    QueryFinisher finisher(last);
    if (!SqlSession::exec(last, error, QStringLiteral("change log sequence")) || !last->next())
        return false;
    session->changeLogSequence = last->value(0).toLongLong();
    return true;
}

// Writes the entries of the rows `rows` selects (the change log's upsert with a SELECT of
// `selected` in place of its one row of values), their sequences counted on in the order of
// `order`.
bool writeEntries(SqlSession* session, const Table* changeLog, const NetSqlTable* table, const QString& selected,
                  const QString& order, const QString& rows, const QVariantList& values,
                  TableChangeLog::Operation operation, Errorable* error)
{
    if (!readSequence(session, changeLog, error))
        return false;
    QString sql = ChangeLogWriter::upsertSql(session, changeLog);
    // The text replaced must match the one in upsertSql() character for character. `selected` must
    // give exactly two values, the row id and the unid. `rows` needs a WHERE clause, which the
    // callers here supply: without one, SQLite may read the ON of ON CONFLICT as a join condition.
    // With a cached sequence of 40 and three rows, ROW_NUMBER() gives 1 to 3, hence 41 to 43.
    sql.replace(QStringLiteral("VALUES (?, ?, ?, ?, ?, ?)"),
                QStringLiteral("SELECT ?, %1, ?, ?, ? + ROW_NUMBER() OVER (ORDER BY %2)").arg(selected, order) + rows);
    QSqlQuery* written = session->execPrepared(
        sql, QVariantList {table->name(), int(operation), QDateTime::currentMSecsSinceEpoch(), session->changeLogSequence} + values,
        error, QStringLiteral("change log of ") + table->name());
    if (!written) {
        session->changeLogSequence = -1;
        return false;
    }
    // Read before finish(): Qt gives -1 for a query that is no longer active.
    const int count = written->numRowsAffected();
    written->finish();
    // Outside a transaction the write lock is gone once the statement ends and another connection
    // may add entries, so the cached number is dropped and read again next time. An unknown count
    // drops it too.
    if (session->transactionDepth > 0 && count >= 0)
        session->changeLogSequence += count;
    else
        session->changeLogSequence = -1;
    return true;
}

} // namespace

QString ChangeLogWriter::upsertSql(SqlSession* session, const Table* changeLogTable)
{
    TableSqlInfo* info = session->tableInfo(changeLogTable);
    const QString key = QStringLiteral("changelog_upsert");
    QString sql = info->statements.value(key);
    if (!sql.isEmpty())
        return sql;
    const QString table = column(info, TableChangeLog::F_TABLE);
    const QString rowId = column(info, TableChangeLog::F_ROW_ID);
    const QString unid = column(info, TableChangeLog::F_UNID);
    const QString operation = column(info, TableChangeLog::F_OPERATION);
    const QString time = column(info, TableChangeLog::F_TIME);
    const QString sequence = column(info, TableChangeLog::F_SEQUENCE);
    // The conflict target relies on a unique key over table and row id. If row 7 is updated with
    // sequence 12 and then removed with sequence 15, a single entry remains, holding the removal
    // and 15.
    sql = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?) "
                         "ON CONFLICT (%2, %3) DO UPDATE SET %4 = excluded.%4, %5 = excluded.%5, %6 = excluded.%6, "
                         "%7 = excluded.%7")
              .arg(info->sqlName, table, rowId, unid, operation, time, sequence);
    info->statements.insert(key, sql);
    return sql;
}

bool ChangeLogWriter::recordChange(SqlSession* session, const NetSqlTable* table, long long rowId, const QString& unid,
                                   TableChangeLog::Operation operation, Errorable* error)
{
    if (!table->isDatasSynchronizableOnWebServer())
        return true;
    if (unid.isEmpty())
        return failOn(error, QStringLiteral("row %1 of %2 has no unique id: its change can't be recorded").arg(rowId).arg(table->name()));
    const Table* changeLog = session->changeLogTable(table);
    if (!changeLog)
        return failOn(error, QStringLiteral("the model has no change log table"));
    if (!readSequence(session, changeLog, error))
        return false;
    TableSqlInfo* logInfo = session->tableInfo(changeLog);
    // The prepared statement is kept with the log's table info, so later single changes only bind
    // and execute. After a failed preparation it stays null, and the next call tries again.
    if (!logInfo->upsertQuery)
        logInfo->upsertQuery = session->prepared(upsertSql(session, changeLog), error);
    QSqlQuery* query = logInfo->upsertQuery;
    if (!query)
        return false;
    SqlRowWriter entry(query);
    // Positions 0 to 5 follow the column list in upsertSql(); changing one order means changing
    // the other.
    entry.bindText(0, table->name());
    entry.bindInteger(1, rowId);
    entry.bindText(2, unid);
    entry.bindInteger(3, int(operation));
    entry.bindInteger(4, QDateTime::currentMSecsSinceEpoch());
    entry.bindInteger(5, session->changeLogSequence + 1);
    const bool written = entry.exec(error, QStringLiteral("change log of ") + table->name());
    // The number advances only when the entry was written inside a transaction; a failed write or
    // a lone statement resets it, so the next call reads the log again.
    if (written && session->transactionDepth > 0)
        ++session->changeLogSequence;
    else
        session->changeLogSequence = -1;
    return written;
}

bool ChangeLogWriter::recordChanges(SqlSession* session, const NetSqlTable* table, const QString& rowIdsSql,
                                    const QVariantList& values, TableChangeLog::Operation operation, Errorable* error)
{
    if (!table->isDatasSynchronizableOnWebServer())
        return true;
    const Table* changeLog = session->changeLogTable(table);
    if (!changeLog)
        return failOn(error, QStringLiteral("the model has no change log table"));
    TableSqlInfo* info = session->tableInfo(table);
    const int unidIndex = info->indexOf(NetSqlTable::FIELD_UNID_CREATION);
    if (info->idIndex < 0 || unidIndex < 0)
        return failOn(error, QStringLiteral("the rows of %1 have no unique id: their changes can't be recorded").arg(table->name()));
    const QString id = info->columns.at(info->idIndex);
    const QString unid = info->columns.at(unidIndex);
    // The rows are looked up in the table itself, so they must still exist at this point: an id
    // that `rowIdsSql` gives but the table lacks produces no entry. A single arg() call fills in
    // the three texts, so a "%1" inside `rowIdsSql` would stay as it is.
    const QString rows = QStringLiteral(" FROM %1 WHERE %2 IN (%3)").arg(info->sqlName, id, rowIdsSql);
    {
        // Run before the write, so that one row without a unid refuses the whole set and no entry
        // is made. NULL and an empty text count alike. `values` is bound here and again for the
        // write, since both statements contain `rowIdsSql`.
        QSqlQuery* missing = session->execPrepared(QStringLiteral("SELECT %1").arg(id) + rows
                                                       + QStringLiteral(" AND COALESCE(%1, '') = '' LIMIT 1").arg(unid),
                                                   values, error, QStringLiteral("unids of ") + table->name());
        if (!missing)
            return false;
        QueryFinisher finisher(missing);
        if (missing->next())
            return failOn(error, QStringLiteral("row %1 of %2 has no unique id: its change can't be recorded")
                                     .arg(missing->value(0).toLongLong())
                                     .arg(table->name()));
    }
    return writeEntries(session, changeLog, table, id + QStringLiteral(", ") + unid, id, rows, values, operation, error);
}

// `rowsSql` must return columns named id and unid, as they are read through the alias "removed".
// Both come from that query and not from `table`, whose name alone goes into the entries.
bool ChangeLogWriter::recordRemovals(SqlSession* session, const NetSqlTable* table, const QString& rowsSql,
                                     const QVariantList& values, Errorable* error)
{
    if (!table->isDatasSynchronizableOnWebServer())
        return true;
    const Table* changeLog = session->changeLogTable(table);
    if (!changeLog)
        return failOn(error, QStringLiteral("the model has no change log table"));
    // A row that never had a unid never reached the server: nothing to remove there.
    return writeEntries(session, changeLog, table, QStringLiteral("removed.id, removed.unid"), QStringLiteral("removed.id"),
                        QStringLiteral(" FROM (%1) AS removed WHERE COALESCE(removed.unid, '') <> ''").arg(rowsSql), values,
                        TableChangeLog::OPERATION_TRASH, error);
}

bool ChangeLogWriter::readPending(const LocalSqlDatabase* database, int limit, QList<Entry>& entries, Errorable* error)
{
    QVector<Entry> read;
    const bool done = readPending(database, limit, read, error);
    // The list is filled even when reading failed, possibly with part of the log, so the result
    // must be checked before the entries are used.
    entries = read.toList();
    return done;
}

// Reads the log through SqlRowReader, or through Qt's own query when the reader can't work with
// the driver; both ways end in sortPending(). With `removalUnidsOnly` the unid is read for
// removals only, sparing a string for each other entry, whose unid stays null.
bool ChangeLogWriter::readPending(const LocalSqlDatabase* database, int limit, QVector<Entry>& entries, Errorable* error,
                                  bool removalUnidsOnly)
{
    entries.clear();
    const Table* changeLog = changeLogOf(database, error);
    SqlSession* session = changeLog ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return false;
    TableSqlInfo* info = session->tableInfo(changeLog);
    // Read in the table's order and sorted here: ordered by SQLite, each row would be found
    // through the sequence's index, then sorted within its sequence.
    const QString sql = QStringLiteral("SELECT %2, %3, %4, %5, %6 FROM %1")
                            .arg(info->sqlName, column(info, TableChangeLog::F_TABLE), column(info, TableChangeLog::F_ROW_ID),
                                 column(info, TableChangeLog::F_UNID), column(info, TableChangeLog::F_OPERATION),
                                 column(info, TableChangeLog::F_SEQUENCE));
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    SqlRowReader rows(query);
    if (!rows.isValid()) {
        // Another driver: through Qt.
        QSet<QString> tables;
        const bool read = SqlSession::readRows(
            query, {},
            [&](const QVector<QVariant>& row) {
                Entry entry;
                // insert() returns the element already in the set when the name is known, so equal
                // names share one string.
                entry.table = *tables.insert(row.at(0).toString());
                entry.rowId = row.at(1).toLongLong();
                entry.operation = TableChangeLog::Operation(row.at(3).toInt());
                if (!removalUnidsOnly || entry.operation == TableChangeLog::OPERATION_TRASH)
                    entry.unid = row.at(2).toString();
                entry.sequence = row.at(4).toLongLong();
                entries << std::move(entry);
            },
            error);
        return read && sortPending(entries, limit);
    }
    if (!rows.exec({}))
        return failOn(error, QStringLiteral("pending changes: ") + rows.errorMessage());
    // One copy of each table's name, shared by its entries (a send reads every pending entry);
    // the entries of a table mostly follow one another.
    QHash<QByteArray, QString> tables;
    QByteArray lastName;
    QString lastTable;
    while (rows.next()) {
        Entry entry;
        int size = 0;
        const char* name = rows.utf8(0, &size);
        // The raw bytes are compared, sizes before contents, so no QString is built while the
        // table stays the same. Rows of tables A, A, B, A create two strings: for the last row, A
        // is found again in `tables`.
        if (lastTable.isNull() || size != lastName.size() || memcmp(name, lastName.constData(), size_t(size)) != 0) {
            lastName = QByteArray(name, size);
            auto known = tables.find(lastName);
            if (known == tables.end())
                known = tables.insert(lastName, rows.value(0).toString());
            lastTable = known.value();
        }
        entry.table = lastTable;
        entry.rowId = rows.integer(1);
        entry.operation = TableChangeLog::Operation(rows.integer(3));
        if (!removalUnidsOnly || entry.operation == TableChangeLog::OPERATION_TRASH)
            entry.unid = rows.value(2).toString();
        entry.sequence = rows.integer(4);
        entries << std::move(entry);
    }
    // next() gives false at the end and on an error alike; without this test a log cut short would
    // pass for a complete one.
    if (rows.failed())
        return failOn(error, QStringLiteral("pending changes: ") + rows.errorMessage());
    return sortPending(entries, limit);
}

bool ChangeLogWriter::countPending(const LocalSqlDatabase* database, long long& count, Errorable* error)
{
    count = 0;
    const Table* changeLog = changeLogOf(database, error);
    SqlSession* session = changeLog ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return false;
    // Counts entries, and so changed rows: a row changed five times before being sent counts once.
    QSqlQuery* query = session->prepared(QStringLiteral("SELECT COUNT(*) FROM ") + session->tableInfo(changeLog)->sqlName, error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    if (!SqlSession::exec(query, error, QStringLiteral("pending changes")) || !query->next())
        return false;
    count = query->value(0).toLongLong();
    return true;
}

bool ChangeLogWriter::acknowledge(const LocalSqlDatabase* database, const QList<Entry>& entries, int* acknowledged,
                                  Errorable* error)
{
    if (acknowledged)
        *acknowledged = 0;
    const Table* changeLog = changeLogOf(database, error);
    if (!changeLog)
        return false;
    TransactionSqlToken token(database);
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return failOn(error, QStringLiteral("can't begin a transaction"));
    TableSqlInfo* info = session->tableInfo(changeLog);
    // The sequence is part of the match so that a change made during the sending isn't lost. If an
    // entry was read with sequence 12 and its row then changed again, the entry now holds 13: the
    // DELETE for 12 finds nothing, adds 0 to the count, and the newer change stays pending.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ?")
                            .arg(info->sqlName, column(info, TableChangeLog::F_TABLE), column(info, TableChangeLog::F_ROW_ID),
                                 column(info, TableChangeLog::F_SEQUENCE));
    QSqlQuery* query = session->prepared(sql, error);
    if (!query)
        return false;
    int count = 0;
    SqlRowWriter row(query);
    const QString context = QStringLiteral("acknowledge changes");
    for (const Entry& entry : entries) {
        row.bindText(0, entry.table);
        row.bindInteger(1, entry.rowId);
        row.bindInteger(2, entry.sequence);
        if (!row.exec(error, context))
            return false;
        count += qMax(0, row.changes());
    }
    // The deleted entries may include the highest sequence, so the cached number is dropped. Once
    // the log is empty, numbering starts again from 1.
    session->changeLogSequence = -1;
    if (!token.commit(error))
        return false;
    if (acknowledged)
        *acknowledged = count;
    return true;
}

bool ChangeLogWriter::resetForCopiedProject(const LocalSqlDatabase* database, Errorable* error)
{
    const Table* changeLog = changeLogOf(database, error);
    if (!changeLog)
        return false;
    // One transaction spans clearing the log, resetting the server fields and recording the rows;
    // commit() is reached only if all three succeed, so a half-done reset isn't committed.
    TransactionSqlToken token(database);
    SqlSession* session = token.isActive() ? SqlSession::get(database, error) : nullptr;
    if (!session)
        return failOn(error, QStringLiteral("can't begin a transaction"));
    QSqlQuery* clearLog = session->prepared(QStringLiteral("DELETE FROM ") + session->tableInfo(changeLog)->sqlName, error);
    if (!clearLog || !SqlSession::exec(clearLog, error, QStringLiteral("clear the change log")))
        return false;
    clearLog->finish();
    session->changeLogSequence = -1;
    return recordEveryRow(session, database, error) && token.commit(error);
}

// Opens no transaction of its own: a caller that wants all or nothing must hold one, as
// resetForCopiedProject() does. Sequences run on from table to table: from an empty log, three
// rows in the first table and two in the second get 1 to 3, then 4 and 5.
bool ChangeLogWriter::recordEveryRow(SqlSession* session, const LocalSqlDatabase* database, Errorable* error)
{
    const Table* changeLog = changeLogOf(database, error);
    if (!changeLog)
        return false;
    for (const NetSqlTable* table : database->base_modele()->nsTables()) {
        if (!table->isDatasSynchronizableOnWebServer())
            continue;
        TableSqlInfo* info = session->tableInfo(table);
        QStringList serverState;
        // Fields whose role is server state are cleared on all rows of the table, since the UPDATE
        // has no WHERE. A table without such fields skips the statement, which would otherwise
        // have an empty SET.
        for (const Field* field : table->fields()) {
            if (FieldRoles::isServerState(field->role()))
                serverState << field->sqlName() + QStringLiteral(" = NULL");
        }
        if (!serverState.isEmpty()) {
            QSqlQuery* clear = session->prepared(QStringLiteral("UPDATE ") + info->sqlName + QStringLiteral(" SET ")
                                                     + serverState.join(QStringLiteral(", ")),
                                                 error);
            if (!clear || !SqlSession::exec(clear, error, QStringLiteral("server state of ") + table->name()))
                return false;
            clear->finish();
        }
        const int unidIndex = info->indexOf(NetSqlTable::FIELD_UNID_CREATION);
        // Such a table is passed over, where recordChanges() would fail: its server fields are
        // already cleared, but no entry can be written for it.
        if (info->idIndex < 0 || unidIndex < 0)
            continue;
        const QString id = info->columns.at(info->idIndex);
        const QString unid = info->columns.at(unidIndex);
        // Entries are marked as updates whatever the row's history. A row without a unid is left
        // out and doesn't stop the others.
        if (!writeEntries(session, changeLog, table, id + QStringLiteral(", ") + unid, id,
                          QStringLiteral(" FROM %1 WHERE COALESCE(%2, '') <> ''").arg(info->sqlName, unid), {},
                          TableChangeLog::OPERATION_UPDATE, error))
            return false;
    }
    return true;
}
