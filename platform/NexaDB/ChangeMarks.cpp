#include "ChangeMarks.h"

#include "ChangeLogWriter.h"
#include "Errorable.h"
#include "Field.h"
#include "ForeignKeyWalker.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SqlDialect.h"
#include "SqlSession.h"
#include "SqliteDialect.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

// Named: a unity build joins the unnamed namespaces of several files.
namespace changemarks {

const QString& marks()
{
    static const QString name = QLatin1String(ChangeMarks::TABLE);
    return name;
}

// At most this many rows of a kind are named one by one in the log.
const int NAMED_ROWS = 20;

// A synchronised table whose changes are marked, and the triggers marking them (name, statement).
struct Marked
{
    const NetSqlTable* table;
    QString sqlName;
    QString id;
    QString unid;
    QList<QPair<QString, QString>> triggers;
};

QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

const QString& ownWrites()
{
    static const QString name = QLatin1String(ChangeMarks::OWN_WRITES);
    return name;
}

// What the file's triggers skip while this program's transaction is under way, and the check of
// a key change (a row this program's connections never keep).
QString notOwnTransaction()
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + ownWrites() + QStringLiteral(" WHERE guard = 1)");
}

QString refused(const QString& condition, const QString& message)
{
    return QStringLiteral("SELECT RAISE(ABORT, ") + literal(message) + QStringLiteral(") WHERE ") + condition
        + QStringLiteral("; ");
}

// `columns` of the row `row` (NEW, OLD) held by another row of `table` too.
QString heldElsewhere(const QString& table, const QString& id, const QStringList& columns, const QString& row)
{
    QStringList equal;
    for (const QString& column : columns)
        equal << QStringLiteral("o.") + column + QStringLiteral(" = ") + row + QLatin1Char('.') + column;
    return QStringLiteral("EXISTS (SELECT 1 FROM ") + table + QStringLiteral(" AS o WHERE ") + equal.join(QStringLiteral(" AND "))
        + QStringLiteral(" AND o.") + id + QStringLiteral(" IS NOT ") + row + QLatin1Char('.') + id + QLatin1Char(')');
}

QList<Marked> markedTables(const NetSqlDatabase* model)
{
    const SqliteDialect dialect;
    QList<Marked> all;
    if (!model || !model->getTable(TableChangeLog::TABLE_NAME))
        return all;
    ForeignKeyWalker walker(model);
    for (const NetSqlTable* table : model->nsTables()) {
        if (!table->isDatasSynchronizableOnWebServer() || !table->fieldId() || !table->fieldUnid())
            continue;
        Marked marked;
        marked.table = table;
        marked.sqlName = dialect.quoted(table->sqlName());
        marked.id = dialect.quoted(table->fieldId()->sqlName());
        marked.unid = dialect.quoted(table->fieldUnid()->sqlName());
        // What the synchronisation sends: every column of the model but the server's state, which
        // the synchronisation alone writes.
        QStringList columns;
        QStringList changed;
        for (const Field* field : table->fields()) {
            if (FieldRoles::isServerState(field->role()))
                continue;
            columns << dialect.quoted(field->sqlName());
            changed << QStringLiteral("NEW.%1 IS NOT OLD.%1").arg(columns.last());
        }
        // The other unique indexes: a replace settling a conflict on one of them removes a row.
        QList<QStringList> uniques;
        for (const Table::Index& index : SqlDialect::indexesOf(table)) {
            if (!index.unique || SqlDialect::isUnidIndex(index))
                continue;
            QStringList indexed;
            for (const Field* field : index.fields)
                indexed << dialect.quoted(field->sqlName());
            uniques << indexed;
        }
        const QString name = literal(table->name());
        const QString prefix = table->sqlName() + QStringLiteral("_change_");
        const QString markOf = QStringLiteral("EXISTS (SELECT 1 FROM ") + marks() + QStringLiteral(" WHERE name = ") + name
            + QStringLiteral(" AND row = %1.") + marked.id + QLatin1Char(')');
        // An existing mark keeps the unid the row had before its first change; a removed row's
        // is kept when it had none (inserted elsewhere). No conflict can arise: the writing
        // statement's own conflict clause (INSERT OR REPLACE, UPDATE OR FAIL), which would take
        // the place of one here, changes nothing.
        const QString mark = QStringLiteral("INSERT INTO ") + marks() + QStringLiteral(" (name, row, unid) SELECT ") + name
            + QStringLiteral(", %1.") + marked.id + QStringLiteral(", %2 WHERE NOT ") + markOf + QStringLiteral("; ");
        const QString hasUnid = QStringLiteral("COALESCE(%1.") + marked.unid + QStringLiteral(", '') <> ''");
        const QString unidHeld = hasUnid.arg(QStringLiteral("NEW")) + QStringLiteral(" AND ")
            + heldElsewhere(marked.sqlName, marked.id, {marked.unid}, QStringLiteral("NEW"));
        const QString who = table->name() + QStringLiteral(": ");
        const QString keysMessage = who
            + QStringLiteral("the id and the unique id of a row are the keys the shop knows it by and can't be changed. "
                             "Change its other columns, or remove the row and insert a new one.");
        const QString unidMessage = who
            + QStringLiteral("another row has this unique id. Leave the unique id of a new row empty: it is given one.");
        const QString removesMessage = who + QStringLiteral("another row has the same values of ");
        const QString removesEnd = QStringLiteral(": a replace would remove it. Change or remove that row first.");

        // Before an insert: refused when it takes another row's unid, replaces a row with another
        // unid, or settles a conflict on another unique index by removing a row (SQLite tells no
        // trigger of that). A row with the same id and unid (or none) replaced is marked before,
        // with the unid the shop knows it by, and the insert after it is recorded as its update:
        // a BEFORE INSERT trigger runs before the conflict is resolved.
        QString beforeInsert = refused(unidHeld, unidMessage)
            + refused(hasUnid.arg(QStringLiteral("NEW")) + QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + marked.sqlName
                          + QStringLiteral(" AS o WHERE o.") + marked.id + QStringLiteral(" = NEW.") + marked.id
                          + QStringLiteral(" AND ") + hasUnid.arg(QStringLiteral("o")) + QStringLiteral(" AND o.") + marked.unid
                          + QStringLiteral(" IS NOT NEW.") + marked.unid + QLatin1Char(')'),
                      keysMessage);
        for (const QStringList& indexed : qAsConst(uniques))
            beforeInsert += refused(heldElsewhere(marked.sqlName, marked.id, indexed, QStringLiteral("NEW")),
                                    removesMessage + indexed.join(QStringLiteral(", ")) + removesEnd);
        beforeInsert += QStringLiteral("INSERT INTO ") + marks() + QStringLiteral(" (name, row, unid) SELECT ") + name
            + QStringLiteral(", t.") + marked.id + QStringLiteral(", t.") + marked.unid + QStringLiteral(" FROM ")
            + marked.sqlName + QStringLiteral(" AS t WHERE t.") + marked.id + QStringLiteral(" = NEW.") + marked.id
            + QStringLiteral(" AND NOT ") + markOf.arg(QStringLiteral("NEW")) + QStringLiteral("; ");
        // A row replaced without its unid gets back the one it had.
        const QString markedUnid = QStringLiteral("(SELECT unid FROM ") + marks() + QStringLiteral(" WHERE name = ") + name
            + QStringLiteral(" AND row = NEW.") + marked.id + QLatin1Char(')');
        const QString restoreUnid = QStringLiteral("UPDATE ") + marked.sqlName + QStringLiteral(" SET ") + marked.unid
            + QStringLiteral(" = ") + markedUnid + QStringLiteral(" WHERE ") + marked.id + QStringLiteral(" = NEW.") + marked.id
            + QStringLiteral(" AND NOT ") + hasUnid.arg(QStringLiteral("NEW")) + QStringLiteral(" AND COALESCE(") + markedUnid
            + QStringLiteral(", '') <> '' AND NOT EXISTS (SELECT 1 FROM ") + marked.sqlName + QStringLiteral(" AS o WHERE o.")
            + marked.unid + QStringLiteral(" = ") + markedUnid + QStringLiteral("); ");

        // Before an update of a key: the id, a unid the row has, a unid or unique values another
        // row has are refused, unless this program writes (its connections take the check's row
        // off at once).
        const QString keyChanged = QStringLiteral("(NEW.%1 IS NOT OLD.%1 OR (").arg(marked.id)
            + hasUnid.arg(QStringLiteral("OLD")) + QStringLiteral(" AND NEW.%1 IS NOT OLD.%1))").arg(marked.unid);
        QStringList keyConditions{keyChanged, QLatin1Char('(') + unidHeld + QLatin1Char(')')};
        QStringList keyColumns{marked.id, marked.unid};
        const QString checked = QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + ownWrites() + QStringLiteral(" WHERE guard = 0)");
        QString beforeUpdate = QStringLiteral("INSERT INTO ") + ownWrites() + QStringLiteral(" (guard) VALUES (0); ")
            + refused(keyChanged + checked, keysMessage) + refused(QLatin1Char('(') + unidHeld + QLatin1Char(')') + checked, unidMessage);
        for (const QStringList& indexed : qAsConst(uniques)) {
            const QString held = heldElsewhere(marked.sqlName, marked.id, indexed, QStringLiteral("NEW"));
            keyConditions << held;
            beforeUpdate += refused(held + checked, removesMessage + indexed.join(QStringLiteral(", ")) + removesEnd);
            for (const QString& column : indexed) {
                if (!keyColumns.contains(column))
                    keyColumns << column;
            }
        }

        // A row removed elsewhere takes its dependants with it, as this program's removal does,
        // each marked by its own table's trigger; a restricted key left pointing at it refuses.
        // (Not for this program's writes: the mark is taken off at once, and its removal takes
        // the dependants first.)
        QString cascade;
        QString restrict;
        const QString ownMark = QStringLiteral(" AND ") + markOf.arg(QStringLiteral("OLD")) + QStringLiteral("; ");
        for (const ForeignKeyWalker::Reference& reference : walker.referencesTo(table)) {
            const QString child = dialect.quoted(reference.table->sqlName());
            const QString key = dialect.quoted(reference.key->sqlName());
            const QString pointing = key + QStringLiteral(" = OLD.") + marked.id;
            // A key of the table to itself that cascades would need the trigger to fire again,
            // which SQLite does not do by default: no model has one.
            if (reference.onDelete == ForeignKey::CASCADE && reference.table != table)
                cascade += QStringLiteral("DELETE FROM ") + child + QStringLiteral(" WHERE ") + pointing + ownMark;
            else if (reference.onDelete == ForeignKey::SET_NULL)
                cascade += QStringLiteral("UPDATE ") + child + QStringLiteral(" SET ") + key + QStringLiteral(" = NULL WHERE ")
                    + pointing + ownMark;
            else if (reference.onDelete == ForeignKey::RESTRICT)
                restrict += refused(QStringLiteral("EXISTS (SELECT 1 FROM ") + child + QStringLiteral(" WHERE ") + pointing
                                        + QLatin1Char(')') + ownMark.chopped(2),
                                    who + QStringLiteral("a row of ") + reference.table->name()
                                        + QStringLiteral(" refers to this row and must be removed first."));
        }

        const QString whenNotOwn = QStringLiteral(" WHEN ") + notOwnTransaction();
        marked.triggers << qMakePair(prefix + QStringLiteral("replace"),
                                     QStringLiteral("BEFORE INSERT ON ") + marked.sqlName + whenNotOwn + QStringLiteral(" BEGIN ")
                                         + beforeInsert + QStringLiteral("END"))
                        << qMakePair(prefix + QStringLiteral("insert"),
                                     QStringLiteral("AFTER INSERT ON ") + marked.sqlName + whenNotOwn + QStringLiteral(" BEGIN ")
                                         + mark.arg(QStringLiteral("NEW"), QStringLiteral("NULL")) + restoreUnid
                                         + QStringLiteral("END"))
                        << qMakePair(prefix + QStringLiteral("keys"),
                                     QStringLiteral("BEFORE UPDATE OF ") + keyColumns.join(QStringLiteral(", "))
                                         + QStringLiteral(" ON ") + marked.sqlName + whenNotOwn + QStringLiteral(" AND (")
                                         + keyConditions.join(QStringLiteral(" OR ")) + QStringLiteral(") BEGIN ")
                                         + beforeUpdate + QStringLiteral("END"))
                        // A value written again is no change.
                        << qMakePair(prefix + QStringLiteral("update"),
                                     QStringLiteral("AFTER UPDATE OF ") + columns.join(QStringLiteral(", "))
                                         + QStringLiteral(" ON ") + marked.sqlName + whenNotOwn + QStringLiteral(" AND (")
                                         + changed.join(QStringLiteral(" OR ")) + QStringLiteral(") BEGIN ")
                                         + mark.arg(QStringLiteral("NEW"), QStringLiteral("OLD.") + marked.unid)
                                         + QStringLiteral("END"))
                        << qMakePair(prefix + QStringLiteral("delete"),
                                     QStringLiteral("AFTER DELETE ON ") + marked.sqlName + whenNotOwn + QStringLiteral(" BEGIN ")
                                         + mark.arg(QStringLiteral("OLD"), QStringLiteral("OLD.") + marked.unid)
                                         + QStringLiteral("UPDATE ") + marks() + QStringLiteral(" SET unid = OLD.")
                                         + marked.unid + QStringLiteral(" WHERE name = ") + name
                                         + QStringLiteral(" AND row = OLD.") + marked.id
                                         + QStringLiteral(" AND unid IS NULL; ") + cascade + restrict + QStringLiteral("END"));
        all << marked;
    }
    return all;
}

// A new unid, as a row written by this program gets.
QString freshUnid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Records the marks of `marked`'s rows up to `bound` (its marks in id order), in the caller's
// transaction; `count` is the number of marks.
class PartRecorder
{
public:
    PartRecorder(SqlSession* session, const Marked& marked, long long bound, Errorable* error,
                 ChangeMarks::WrittenRows* written)
        : mSession(session)
        , mMarked(marked)
        , mError(error)
        , mWhere(QStringLiteral(" FROM ") + marks() + QStringLiteral(" AS m WHERE m.name = ? AND m.row <= ?"))
        , mValues({marked.table->name(), bound})
        , mWritten(written)
    {
    }

    bool run(long long& count)
    {
        QSqlQuery* counted = exec(QStringLiteral("SELECT COUNT(*)") + mWhere, mValues);
        if (!counted)
            return false;
        count = counted->next() ? counted->value(0).toLongLong() : 0;
        counted->finish();
        const QString gone = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AS t WHERE t.%2 = m.row)")
                                 .arg(mMarked.sqlName, mMarked.id);
        return noteWritten()
            && ChangeLogWriter::recordRemovals(mSession, mMarked.table,
                                               QStringLiteral("SELECT m.row AS id, m.unid AS unid") + mWhere + gone, mValues,
                                               mError)
            && keepKnownUnids() && giveMissingUnids() && splitDoubledUnids()
            && ChangeLogWriter::recordChanges(mSession, mMarked.table, QStringLiteral("SELECT m.row") + mWhere, mValues,
                                              TableChangeLog::OPERATION_UPDATE, mError)
            && exec(QStringLiteral("DELETE FROM ") + marks() + QStringLiteral(" WHERE name = ? AND row <= ?"), mValues);
    }

private:
    QSqlQuery* exec(const QString& sql, const QVariantList& values)
    {
        return mSession->execPrepared(sql, values, mError, mMarked.table->name());
    }

    // The rows of the part, for the windows that show them.
    bool noteWritten()
    {
        if (!mWritten)
            return true;
        QVector<long long>& ids = (*mWritten)[mMarked.table->name()];
        if (ids.size() > GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX)
            return true;
        QSqlQuery* rows = exec(QStringLiteral("SELECT m.row") + mWhere + QStringLiteral(" LIMIT %1")
                                   .arg(GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX + 1),
                               mValues);
        if (!rows)
            return false;
        QueryFinisher finisher(rows);
        while (rows->next() && ids.size() <= GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX)
            ids << rows->value(0).toLongLong();
        return true;
    }

    // The rows of the part still there, with what `columns` reads of them (t the row, m its mark)
    // where `condition` holds.
    bool readRows(const QString& columns, const QString& condition, QList<QVariantList>& rows)
    {
        QSqlQuery* query = exec(QStringLiteral("SELECT %1 FROM %2 AS m JOIN %3 AS t ON t.%4 = m.row WHERE m.name = ? AND "
                                               "m.row <= ? AND ")
                                        .arg(columns, marks(), mMarked.sqlName, mMarked.id)
                                    + condition,
                                mValues);
        if (!query)
            return false;
        QueryFinisher finisher(query);
        const int size = columns.count(QLatin1Char(',')) + 1;
        while (query->next()) {
            QVariantList row;
            for (int i = 0; i < size; ++i)
                row << query->value(i);
            rows << row;
        }
        return true;
    }

    bool setUnid(long long row, const QString& unid)
    {
        return exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(mMarked.sqlName, mMarked.unid, mMarked.id),
                    {unid, row});
    }

    // A row whose unid another program changed gets back the one the shop knows it by, unless
    // this program recorded it with its new one (a unid given at the opening) or another row
    // holds it now.
    bool keepKnownUnids()
    {
        const SqliteDialect dialect;
        const Table* changeLog = mSession->changeLogTable(mMarked.table);
        const auto column = [changeLog, &dialect](const QString& name) {
            return dialect.quoted(changeLog->getField(name)->sqlName());
        };
        QList<QVariantList> rows;
        if (!readRows(QStringLiteral("m.row, m.unid, t.") + mMarked.unid,
                      QStringLiteral("COALESCE(m.unid, '') <> '' AND m.unid IS NOT t.%1 AND NOT EXISTS (SELECT 1 FROM %2 "
                                     "AS c WHERE c.%3 = m.name AND c.%4 = m.row AND c.%5 IS t.%1)")
                          .arg(mMarked.unid, dialect.quoted(changeLog->sqlName()), column(TableChangeLog::F_TABLE),
                               column(TableChangeLog::F_ROW_ID), column(TableChangeLog::F_UNID)),
                      rows))
            return false;
        int named = 0;
        for (const QVariantList& row : qAsConst(rows)) {
            const long long id = row.at(0).toLongLong();
            const QString known = row.at(1).toString();
            const QString written = row.at(2).toString();
            QSqlQuery* holder = exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 <> ?").arg(mMarked.sqlName, mMarked.unid, mMarked.id),
                                     {known, id});
            if (!holder)
                return false;
            const bool held = holder->next();
            holder->finish();
            if (!held && !setUnid(id, known))
                return false;
            if (named++ < NAMED_ROWS)
                LOG_STREAM(LogUtils::LevelAnomaly)
                    << "row " << id << " of " << mMarked.table->name() << ": another program changed its unique id from "
                    << known << " to " << (written.isEmpty() ? QStringLiteral("none") : written)
                    << (held ? QStringLiteral(", which another row holds now: it keeps the one it was given")
                             : QStringLiteral(": it keeps the one the shop knows it by"));
        }
        if (named > NAMED_ROWS)
            LOG_STREAM(LogUtils::LevelAnomaly) << named << " rows of " << mMarked.table->name()
                                               << " had their unique id changed by another program";
        return true;
    }

    // A row inserted without a unid gets its own.
    bool giveMissingUnids()
    {
        QList<QVariantList> rows;
        if (!readRows(QStringLiteral("m.row"), QStringLiteral("COALESCE(t.%1, '') = ''").arg(mMarked.unid), rows))
            return false;
        for (const QVariantList& row : qAsConst(rows)) {
            if (!setUnid(row.at(0).toLongLong(), freshUnid()))
                return false;
        }
        if (!rows.isEmpty())
            LOG_STREAM(LogUtils::LevelInfo) << rows.size() << " rows of " << mMarked.table->name()
                                            << " written by another program given a unique id";
        return true;
    }

    // Without the file's unique index on the unids (another program dropped it), a row may share
    // its unid with another: the first of them by id keeps it, as at the opening.
    bool splitDoubledUnids()
    {
        QSqlQuery* indexed = exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                  {uniqueIndexName()});
        if (!indexed)
            return false;
        const bool unique = indexed->next();
        indexed->finish();
        if (unique)
            return true;
        QList<QVariantList> rows;
        if (!readRows(QStringLiteral("m.row, t.") + mMarked.unid,
                      QStringLiteral("EXISTS (SELECT 1 FROM %1 AS o WHERE o.%2 = t.%2 AND o.%3 < t.%3)")
                          .arg(mMarked.sqlName, mMarked.unid, mMarked.id),
                      rows))
            return false;
        int named = 0;
        for (const QVariantList& row : qAsConst(rows)) {
            const QString fresh = freshUnid();
            if (!setUnid(row.at(0).toLongLong(), fresh))
                return false;
            if (named++ < NAMED_ROWS)
                LOG_STREAM(LogUtils::LevelAnomaly) << "row " << row.at(0).toLongLong() << " of " << mMarked.table->name()
                                                   << " shared its unique id " << row.at(1).toString()
                                                   << " with another row; new unique id " << fresh;
        }
        return true;
    }

    QString uniqueIndexName() const
    {
        for (const Table::Index& index : SqlDialect::indexesOf(mMarked.table)) {
            if (SqlDialect::isUnidIndex(index))
                return SqlDialect::fullIndexName(mMarked.table, index);
        }
        return QString();
    }

    SqlSession* mSession;
    const Marked& mMarked;
    Errorable* mError;
    QString mWhere;
    QVariantList mValues;
    ChangeMarks::WrittenRows* mWritten;
};

// Records one part of the marks left (none when none is left: `count` 0), in a transaction of
// its own.
bool recordPart(const LocalSqlDatabase* database, const QList<Marked>& tables, int part, long long& count,
                Errorable* error, ChangeMarks::WrittenRows* written)
{
    count = 0;
    SqlSession* session = SqlSession::get(database, error);
    if (!session)
        return false;
    // Looked at without the write lock: most of the time, nothing.
    QSqlQuery* first = session->prepared(QStringLiteral("SELECT name FROM ") + marks() + QStringLiteral(" LIMIT 1"), error);
    if (!first || !SqlSession::exec(first, error, marks()))
        return false;
    const bool any = first->next();
    first->finish();
    if (!any)
        return true;
    TransactionSqlToken token(database);
    if (!token.isActive())
        return failOn(error, QStringLiteral("can't begin a transaction to record the changes another program made"));
    // The table named first (read again under the write lock), and its part's last row.
    if (!SqlSession::exec(first, error, marks()))
        return false;
    const QString name = first->next() ? first->value(0).toString() : QString();
    first->finish();
    if (name.isNull())
        return token.commit(error);
    const Marked* marked = nullptr;
    for (const Marked& table : tables) {
        if (table.table->name() == name)
            marked = &table;
    }
    if (!marked) {
        // A table no longer synchronised (or gone from the model): nothing to record.
        QSqlQuery* drop = session->prepared(QStringLiteral("DELETE FROM ") + marks() + QStringLiteral(" WHERE name = ?"), error);
        if (!drop)
            return false;
        drop->bindValue(0, name);
        if (!SqlSession::exec(drop, error, marks()))
            return false;
        count = qMax(0, drop->numRowsAffected());
        return token.commit(error);
    }
    QSqlQuery* last = session->prepared(
        QStringLiteral("SELECT row FROM ") + marks() + QStringLiteral(" WHERE name = ? ORDER BY row LIMIT 1 OFFSET ?"), error);
    if (!last)
        return false;
    last->bindValue(0, name);
    last->bindValue(1, qMax(0, part - 1));
    if (!SqlSession::exec(last, error, marks()))
        return false;
    const long long bound = last->next() ? last->value(0).toLongLong() : std::numeric_limits<long long>::max();
    last->finish();
    // The part's rows, told once committed.
    ChangeMarks::WrittenRows partRows;
    PartRecorder recorder(session, *marked, bound, error, written ? &partRows : nullptr);
    if (!recorder.run(count) || !token.commit(error))
        return false;
    for (auto rows = partRows.constBegin(); written && rows != partRows.constEnd(); ++rows) {
        QVector<long long>& ids = (*written)[rows.key()];
        if (ids.size() <= GlobalNexaDBEventDispatcher::NOTICED_ROWS_MAX)
            ids += *rows;
    }
    return true;
}

} // namespace changemarks

using namespace changemarks;

bool ChangeMarks::needsUpdate(const QSqlDatabase& db, const NetSqlDatabase* model, bool& triggers, int& marked,
                              QString* problem)
{
    triggers = false;
    marked = 0;
    const QList<Marked> tables = markedTables(model);
    if (tables.isEmpty())
        return true;
    QSqlQuery query(db);
    const auto fail = [&](const QString& sql) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    };
    const QString master = QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'table')");
    if (!query.exec(master))
        return fail(master);
    QHash<QString, QString> existing;
    bool table = false;
    while (query.next()) {
        if (query.value(0).toString() == QLatin1String("table")) {
            table = table || query.value(1).toString() == marks();
            if (query.value(1).toString() == ownWrites())
                existing.insert(QStringLiteral("own_writes_rows"), QString());
        } else
            existing.insert(query.value(1).toString(), query.value(2).toString());
    }
    query.finish();
    triggers = !table || !existing.contains(QStringLiteral("own_writes_rows")) || !family(model).triggersInStep(existing);
    if (!table)
        return true;
    // A row of a transaction committed by mistake would leave every other program's writes
    // unmarked: made again, the table is emptied.
    if (existing.contains(QStringLiteral("own_writes_rows"))) {
        const QString left = QStringLiteral("SELECT 1 FROM ") + ownWrites() + QStringLiteral(" LIMIT 1");
        if (!query.exec(left))
            return fail(left);
        triggers = triggers || query.next();
        query.finish();
    }
    // Counted no further: the opening does not wait on a long count.
    const QString some = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT %2)").arg(marks()).arg(FEW_MARKS);
    if (!query.exec(some) || !query.next())
        return fail(some);
    marked = query.value(0).toInt();
    query.finish();
    return true;
}

bool ChangeMarks::makeTriggers(const QSqlDatabase& db, const NetSqlDatabase* model, QString* problem)
{
    const QList<Marked> tables = markedTables(model);
    if (tables.isEmpty())
        return true;
    QSqlQuery query(db);
    const auto run = [&](const QString& sql) {
        if (query.exec(sql))
            return true;
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    if (!run(QStringLiteral("BEGIN IMMEDIATE"))
        || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + marks()
                + QStringLiteral(" (name TEXT NOT NULL, row INTEGER NOT NULL, unid TEXT, PRIMARY KEY (name, row)) WITHOUT ROWID"))
        || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + ownWrites() + QStringLiteral(" (guard INTEGER NOT NULL)"))
        // A row left by a transaction committed under an older version.
        || !run(QStringLiteral("DELETE FROM ") + ownWrites()))
        return false;
    if (!family(model).makeTriggers(query, nullptr, problem)) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return run(QStringLiteral("COMMIT"));
}

static QString ownMarksTrigger()
{
    // Fired by the file's trigger naming a row this connection wrote: an existing mark (another
    // program's change, not yet recorded) is kept, the new one taken off.
    return TriggerFamily::ownMarksOff(QStringLiteral("own_changes_recorded"), marks(),
                                      {QStringLiteral("name"), QStringLiteral("row")});
}

static QString ownKeysTrigger()
{
    // The check of a key change finds no row: this program changes the keys it gives.
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS own_keys_written BEFORE INSERT ON main.") + ownWrites()
        + QStringLiteral(" WHEN NEW.guard = 0 BEGIN SELECT RAISE(IGNORE); END");
}

QStringList ChangeMarks::connectionTriggers(const NetSqlDatabase* model)
{
    if (markedTables(model).isEmpty())
        return {};
    return {ownMarksTrigger(), ownKeysTrigger()};
}

TriggerFamily ChangeMarks::family(const NetSqlDatabase* model)
{
    QList<TriggerFamily::Trigger> triggers;
    for (const Marked& marked : markedTables(model))
        triggers += marked.triggers;
    // Recorded by parts of their own size (WORKER_PART): the program's own writes wait for them.
    const auto pass = [](const LocalSqlDatabase* database, int, const std::function<bool()>& stop,
                         TriggerFamily::Followed& followed) {
        WrittenRows recorded;
        recordWhileOpen(database, stop, &recorded);
        followed.rows << recorded;
    };
    return {QStringLiteral("change marks"), marks(), triggers, connectionTriggers(model), pass, true};
}

bool ChangeMarks::beginOwnWrites(SqlSession* session)
{
    QSqlQuery* flag = session->prepared(QStringLiteral("INSERT INTO ") + ownWrites() + QStringLiteral(" (guard) VALUES (1)"));
    if (!flag)
        return false;
    QueryFinisher finisher(flag);
    return SqlSession::exec(flag, nullptr, ownWrites());
}

bool ChangeMarks::endOwnWrites(SqlSession* session, Errorable* error)
{
    QSqlQuery* flag = session->prepared(QStringLiteral("DELETE FROM ") + ownWrites(), error);
    if (!flag)
        return false;
    QueryFinisher finisher(flag);
    return SqlSession::exec(flag, error, ownWrites());
}

bool ChangeMarks::takeOwnMarksOff(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(marks());
    if (!query.exec())
        return false;
    const bool made = query.next();
    query.finish();
    if (!made)
        return true;
    if (!query.exec(ownMarksTrigger()))
        return false;
    query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(ownWrites());
    if (!query.exec())
        return false;
    const bool guarded = query.next();
    query.finish();
    return !guarded || query.exec(ownKeysTrigger());
}

bool ChangeMarks::record(const LocalSqlDatabase* database, int part, const std::function<bool()>& stop,
                         const std::function<void(long long, long long)>& progress, long long* recorded, Errorable* error,
                         WrittenRows* written)
{
    if (recorded)
        *recorded = 0;
    const QList<Marked> tables = markedTables(database ? database->base_modele() : nullptr);
    if (tables.isEmpty())
        return true;
    SqlSession* session = SqlSession::get(database, error);
    QSqlQuery* exists = session ? session->prepared(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                                    error)
                                : nullptr;
    if (!exists)
        return false;
    exists->bindValue(0, marks());
    if (!SqlSession::exec(exists, error, marks()))
        return false;
    const bool made = exists->next();
    exists->finish();
    // A file the opening has not brought up to date yet has no marks.
    if (!made)
        return true;
    long long total = 0;
    if (progress) {
        QSqlQuery* count = session->prepared(QStringLiteral("SELECT COUNT(*) FROM ") + marks(), error);
        if (!count || !SqlSession::exec(count, error, marks()))
            return false;
        total = count->next() ? count->value(0).toLongLong() : 0;
        count->finish();
        progress(0, total);
    }
    long long done = 0;
    for (;;) {
        if (stop && stop())
            return failOn(error, QStringLiteral("the recording of the changes another program made was stopped"));
        long long count = 0;
        if (!recordPart(database, tables, part, count, error, written))
            return false;
        if (count == 0)
            break;
        done += count;
        if (recorded)
            *recorded = done;
        if (progress)
            progress(qMin(done, total), qMax(done, total));
    }
    return true;
}

void ChangeMarks::recordWhileOpen(const LocalSqlDatabase* database, const std::function<bool()>& stop,
                                  WrittenRows* written)
{
    long long recorded = 0;
    Errorable error;
    if (!database->isOpen())
        return;
    // Between two parts the program's own writes get the file: SQLite's busy handler looks again
    // every 25 ms at most.
    bool first = true;
    const auto pauseOrStop = [&first, &stop]() {
        if (!first)
            std::this_thread::sleep_for(std::chrono::milliseconds(PAUSE_MS));
        first = false;
        return stop && stop();
    };
    // Whether the merchant was told of a recording that failed, told again once one records.
    static std::atomic<bool> failed {false};
    if (!record(database, WORKER_PART, pauseOrStop, nullptr, &recorded, &error, written) && !(stop && stop())) {
        LOG_STREAM(LogUtils::LevelError) << "changes another program made not recorded: " << error.errorMessage();
        failed = true;
        emit GlobalNexaDBEventDispatcher::instance()->outsideChangesNotRecorded(notRecordedMessage(error.errorMessage()));
        return;
    }
    const bool told = failed.exchange(false);
    if (recorded <= 0 && !told)
        return;
    if (recorded > 0)
        LOG_STREAM(LogUtils::LevelInfo) << recorded << " changes another program made recorded for the next synchronisation";
    if (!(stop && stop()))
        emit GlobalNexaDBEventDispatcher::instance()->outsideChangesRecorded();
}

bool ChangeMarks::isDiskFull(const QString& problem)
{
    return problem.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive);
}

QString ChangeMarks::notRecordedMessage(const QString& problem)
{
    if (isDiskFull(problem))
        return QCoreApplication::translate("ChangeMarks",
                                           "The disk holding the project is full: the changes another program made to "
                                           "the project's file can't be recorded for the shop. Free some space on it: "
                                           "nothing is lost, they are recorded as soon as there is room.");
    return QCoreApplication::translate("ChangeMarks",
                                       "The changes another program made to the project's file can't be recorded for "
                                       "the shop yet (%1). Nothing is lost: they are tried again every few seconds.")
        .arg(problem);
}
