/*
 * Works out which tables and rows depend on one another by matching the target names of the
 * model's keys against table names. The row walk looks up the keys pointing at a row's table, asks
 * the caller what to do with each, and reads the rows behind a followed key into a list that is
 * both result and queue. The ordering methods go the other way: they place a table or row once
 * those it points at are placed, and report what is left as a cycle.
 */
#include "ForeignKeyWalker.h"

#include "Database.h"
#include "Errorable.h"
#include "Field.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "LocalSqlDatabase.h"
#include "SqlSession.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>

#include <algorithm>

// Leaves unid out, as operator== does: rows that compare equal must hash alike, or the walk's set
// of seen rows would miss a repeat.
uint qHash(const ForeignKeyWalker::Row& row, uint seed)
{
    return qHash(quintptr(row.table), seed) ^ qHash(row.id, seed);
}

namespace {

// "SELECT id, unid FROM table WHERE key = ? ORDER BY id", built once per session.
QString rowsByKeySql(SqlSession* session, const NetSqlTable* table, const Field* key)
{
    TableSqlInfo* info = session->tableInfo(table);
    const QString purpose = QStringLiteral("rows_by:") + key->name();
    QString sql = info->statements.value(purpose);
    if (sql.isEmpty()) {
        const QString idColumn = table->fieldId()->sqlName();
        sql = QStringLiteral("SELECT ") + idColumn + QStringLiteral(", ") + table->fieldUnid()->sqlName()
            + QStringLiteral(" FROM ") + info->sqlName + QStringLiteral(" WHERE ") + key->sqlName()
            + QStringLiteral(" = ? ORDER BY ") + idColumn;
        info->statements.insert(purpose, sql);
    }
    return sql;
}

// "table.key → target" for messages.
QString keyText(const Field* key)
{
    return key->table()->name() + QLatin1Char('.') + key->name() + QStringLiteral(" \u2192 ") + key->foreignTableName();
}

} // namespace

bool ForeignKeyWalker::Reference::isPlain() const
{
    // The cast test is what allows walk() to use a static_cast on the table of a reference that
    // isn't plain.
    return !table->fieldId() || !dynamic_cast<const NetSqlTable*>(table);
}

ForeignKeyWalker::ForeignKeyWalker(const Database* model) : mModel(model)
{
}

const QList<ForeignKeyWalker::Reference>& ForeignKeyWalker::referencesTo(const Table* target)
{
    // The list is built on the first request and kept even when empty, so keys declared on the
    // model later don't show up in this walker.
    auto it = mReferences.find(target);
    if (it != mReferences.end())
        return it.value();
    QList<Reference> references;
    for (const Table* table : mModel ? mModel->tables() : QList<Table*>()) {
        for (const Field* key : table->foreignKeys()) {
            if (key->foreignTableName() == target->name())
                references.append({table, key, ForeignKey::onDelete(key->foreignKeyOptions())});
        }
    }
    return mReferences.insert(target, references).value();
}

// Appends to rows without clearing it. The table must not be a plain one, because the statement
// selects its row id and unid.
bool ForeignKeyWalker::readRows(SqlSession* session, const NetSqlTable* table, const Field* key, long long value,
                                QList<Row>& rows, Errorable* error)
{
    QSqlQuery* query = session->prepared(rowsByKeySql(session, table, key), error);
    if (!query)
        return false;
    QueryFinisher finisher(query);
    query->bindValue(0, value);
    if (!SqlSession::exec(query, error, QStringLiteral("rows of ") + table->name() + QStringLiteral(" by ") + key->name()))
        return false;
    while (query->next())
        rows.append({table, query->value(0).toLongLong(), query->value(1).toString()});
    return true;
}

// Reads walked by index while followed rows are added at its end. With category 1 as start, 2 and
// 3 below it and 4 below 2, walked grows from 1 to 1, 2, 3 and then to 1, 2, 3, 4. When a read or
// collect fails, the rows found until then stay in it.
bool ForeignKeyWalker::walk(SqlSession* session, const Row& start, const StepFunction& step,
                            const CollectFunction& collect, QList<Row>& walked, Errorable* error)
{
    walked.clear();
    walked.append(start);
    QSet<Row> seen{start};
    // A worklist, not a recursion: chains of rows (sub-categories) may be long.
    for (int next = 0; next < walked.size(); ++next) {
        // A copy, because the append further down changes the list this row comes from.
        const Row row = walked.at(next);
        for (const Reference& reference : referencesTo(row.table)) {
            const Step action = step(reference);
            if (action == Skip)
                continue;
            // Tested before the read, since such a table can't be read by row id. Follow and
            // Collect act alike here, and without a collect function the key is passed over.
            if (reference.isPlain()) {
                if (collect && !collect(reference, row, QList<Row>()))
                    return false;
                continue;
            }
            QList<Row> rows;
            if (!readRows(session, static_cast<const NetSqlTable*>(reference.table), reference.key, row.id, rows, error))
                return false;
            // Collected rows aren't checked against seen: a row that points at two walked rows
            // through such keys is handed over twice, even if another key makes it a walked row
            // itself.
            if (action == Collect) {
                if (collect && !collect(reference, row, rows))
                    return false;
                continue;
            }
            for (const Row& other : qAsConst(rows)) {
                // Keeps a row reached by two keys, or a category that is its own ancestor, from
                // being queued again; a loop of rows would otherwise never end.
                if (!seen.contains(other)) {
                    seen.insert(other);
                    walked.append(other);
                }
            }
        }
    }
    return true;
}

bool ForeignKeyWalker::checkKeys(const Database* model, Errorable* error)
{
    if (!model)
        return true;
    for (const Table* table : model->tables()) {
        for (const Field* key : table->foreignKeys()) {
            // Stops at the first missing target. referencesTo() only compares names and would
            // never list such a key, so a walk can't notice the mistake itself.
            if (!model->getTable(key->foreignTableName()))
                return failOn(error, tr("The table %1 has a key %2 on the table %3, which the model does not declare.")
                                       .arg(table->name(), key->name(), key->foreignTableName()));
        }
    }
    return true;
}

QString ForeignKeyWalker::Dangling::text() const
{
    const QString row = id >= 0 ? QString::number(id) : QStringLiteral("?");
    if (missing <= 0)
        return tr("%1 %2: %3 names no row of %4, which the row belongs to").arg(table->name(), row, key->name(),
                                                                                key->foreignTableName());
    // The arg() overload for several strings fills all places in one pass, so a percent sign in a
    // name isn't taken for a place. It accepts strings only, hence QString::number().
    return tr("%1 %2: %3 \u2192 %4 %5, which does not exist")
        .arg(table->name(), row, key->name(), key->foreignTableName(), QString::number(missing));
}

// Runs one statement per key, so a row with two broken keys is found twice, once for each. On
// failure, found keeps what the earlier keys gave.
bool ForeignKeyWalker::danglingRows(SqlSession* session, const Database* model, QList<Dangling>& found,
                                    Errorable* error)
{
    found.clear();
    if (!model)
        return true;
    for (const Table* table : model->tables()) {
        for (const Field* key : table->foreignKeys()) {
            const Table* target = model->getTable(key->foreignTableName());
            if (!target || !target->fieldId())
                return failOn(error, QStringLiteral("the key %1 points at a table without row ids").arg(keyText(key)));
            const Field* ownId = table->fieldId();
            // The aliases c and p keep a row and its target apart when a key points at its own
            // table.
            const QString keyColumn = QStringLiteral("c.") + key->sqlName();
            const QString missing = QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + target->sqlName() + QStringLiteral(" p WHERE p.")
                + target->fieldId()->sqlName() + QStringLiteral(" = ") + keyColumn + QStringLiteral(")");
            const bool owned = ForeignKey::onDelete(key->foreignKeyOptions()) == ForeignKey::CASCADE;
            // If the target has no row 12, a row holding 12 is found whether the key cascades or
            // not. A row holding null is found only for a cascading key, where ifnull makes it 0;
            // for other keys null > 0 isn't true, so the row is left out.
            const QString sql = QStringLiteral("SELECT ") + (ownId ? QStringLiteral("c.") + ownId->sqlName() : QStringLiteral("-1"))
                + QStringLiteral(", ") + keyColumn + QStringLiteral(" FROM ") + table->sqlName() + QStringLiteral(" c WHERE ")
                + (owned ? QStringLiteral("ifnull(") + keyColumn + QStringLiteral(", 0) <= 0 OR ") : keyColumn + QStringLiteral(" > 0 AND "))
                + missing + (ownId ? QStringLiteral(" ORDER BY c.") + ownId->sqlName() : QString());
            QSqlQuery query(session->database()->database());
            if (!query.exec(sql))
                return failOn(error, QStringLiteral("can't read the rows of %1: %2").arg(keyText(key), query.lastError().text()));
            // A null key reads as 0 and qMax lifts negative ones to 0, the single value for a key
            // that names no row.
            while (query.next())
                found.append({table, key, query.value(0).toLongLong(), qMax(0LL, query.value(1).toLongLong())});
        }
    }
    return true;
}

QList<const Field*> ForeignKeyWalker::selfKeys(const Table* table)
{
    QList<const Field*> keys;
    for (const Field* key : table->foreignKeys()) {
        if (key->foreignTableName() == table->name())
            keys << key;
    }
    return keys;
}

// Places one table per round and starts again from the front, which keeps the given order where
// the keys allow it. With A, B, C and a key from A to C, the rounds place B, then C, then A. A
// round that places nothing means a cycle.
bool ForeignKeyWalker::tablesParentFirst(const QList<const Table*>& tables, QList<const Table*>& ordered,
                                         Errorable* error)
{
    ordered.clear();
    QHash<QString, int> indexByName;
    for (int i = 0; i < tables.size(); ++i)
        indexByName.insert(tables.at(i)->name(), i);
    // The keys of each table to the other tables of the list.
    QVector<QList<const Field*>> parentKeys(tables.size());
    for (int i = 0; i < tables.size(); ++i) {
        for (const Field* key : tables.at(i)->foreignKeys()) {
            // A target outside the list gives -1. Neither it nor the table itself may count as a
            // parent, since the table would then wait forever.
            const int parent = indexByName.value(key->foreignTableName(), -1);
            if (parent >= 0 && parent != i)
                parentKeys[i] << key;
        }
    }
    QVector<bool> placed(tables.size(), false);
    bool progress = true;
    while (ordered.size() < tables.size() && progress) {
        progress = false;
        // The first table in the given order whose parents are all placed.
        for (int i = 0; i < tables.size(); ++i) {
            if (placed.at(i))
                continue;
            const bool ready = std::all_of(parentKeys.at(i).cbegin(), parentKeys.at(i).cend(), [&](const Field* key) {
                return placed.at(indexByName.value(key->foreignTableName()));
            });
            if (ready) {
                placed[i] = true;
                ordered << tables.at(i);
                progress = true;
                break;
            }
        }
    }
    if (ordered.size() == tables.size())
        return true;

    // Every table left has a key to another table left: follow such keys until one repeats.
    int current = int(std::find(placed.cbegin(), placed.cend(), false) - placed.cbegin());
    // The two lists grow in step: keys[i] is the key that leaves path[i]. A table left over has at
    // least one unplaced parent, or a round would have placed it, so each turn finds a next table
    // and the path must finally repeat.
    QList<int> path;
    QList<const Field*> keys;
    while (!path.contains(current)) {
        path << current;
        for (const Field* key : parentKeys.at(current)) {
            const int parent = indexByName.value(key->foreignTableName());
            if (!placed.at(parent)) {
                keys << key;
                current = parent;
                break;
            }
        }
    }
    QStringList cycle;
    // Leaves out tables that only lead into the cycle. With keys from X to A, A to B and B to A,
    // the path is X, A, B and current is A again, so the report starts at index 1, with the key
    // from A to B.
    for (int i = path.indexOf(current); i < keys.size(); ++i)
        cycle << keyText(keys.at(i));
    ordered.clear();
    return failOn(error, tr("The keys of these tables make a cycle, so no table can come before the others: %1.")
                           .arg(cycle.join(QStringLiteral(", "))));
}

bool ForeignKeyWalker::synchronisedTablesParentFirst(const NetSqlDatabase* model, QList<const NetSqlTable*>& ordered,
                                                     Errorable* error)
{
    ordered.clear();
    QList<const Table*> tables;
    for (const NetSqlTable* table : model ? model->nsTables() : QList<NetSqlTable*>()) {
        if (table->isDatasSynchronizableOnWebServer())
            tables << table;
    }
    QList<const Table*> sorted;
    if (!tablesParentFirst(tables, sorted, error))
        return false;
    // The cast holds because every table in sorted was taken from nsTables().
    for (const Table* table : qAsConst(sorted))
        ordered << static_cast<const NetSqlTable*>(table);
    return true;
}

// Fills local lists and replaces ids only at the end, so a failed read leaves the caller's list as
// it was.
bool ForeignKeyWalker::rowsParentFirst(SqlSession* session, const NetSqlTable* table, QList<long long>& ids,
                                       Errorable* error)
{
    const QList<const Field*> keys = selfKeys(table);
    if (keys.isEmpty() || ids.size() < 2)
        return true;
    QList<long long> unique;
    QSet<long long> given;
    for (long long id : qAsConst(ids)) {
        if (!given.contains(id)) {
            given.insert(id);
            unique << id;
        }
    }
    // The parents each row names among the given rows. Ids are numbers: they are written
    // into the statement, a chunk at a time.
    QHash<long long, QList<long long>> parents;
    // Column 0 is the row's id and the columns from 1 on are its self keys in the order of keys;
    // the reading loop relies on this.
    QString select = QStringLiteral("SELECT ") + table->fieldId()->sqlName();
    for (const Field* key : keys)
        select += QStringLiteral(", ") + key->sqlName();
    select += QStringLiteral(" FROM ") + table->sqlName() + QStringLiteral(" WHERE ") + table->fieldId()->sqlName()
        + QStringLiteral(" IN (");
    // Bounds the length of a statement: 1200 ids take three of them, with 500, 500 and 200
    // numbers.
    const int chunk = 500;
    for (int from = 0; from < unique.size(); from += chunk) {
        QStringList numbers;
        for (int i = from; i < qMin(unique.size(), from + chunk); ++i)
            numbers << QString::number(unique.at(i));
        QSqlQuery query(session->database()->database());
        if (!query.exec(select + numbers.join(QLatin1Char(',')) + QLatin1Char(')')))
            return failOn(error, QStringLiteral("can't read the parents of rows of %1: %2")
                                   .arg(table->name(), query.lastError().text()));
        while (query.next()) {
            const long long id = query.value(0).toLongLong();
            for (int k = 1; k <= keys.size(); ++k) {
                if (query.value(k).isNull())
                    continue;
                const long long parent = query.value(k).toLongLong();
                // A parent outside the list will not be placed, so it isn't waited for. A row that
                // names itself is treated as a root, and two keys naming the same parent count
                // once.
                if (parent != id && given.contains(parent) && !parents.value(id).contains(parent))
                    parents[id] << parent;
            }
        }
    }
    // Kahn's order: a row once every parent of the list is placed.
    QHash<long long, int> waiting;
    QHash<long long, QList<long long>> children;
    for (long long id : qAsConst(unique)) {
        const QList<long long> own = parents.value(id);
        waiting.insert(id, own.size());
        for (long long parent : own)
            children[parent] << id;
    }
    QList<long long> ordered;
    QSet<long long> placed;
    for (long long id : qAsConst(unique)) {
        if (waiting.value(id) == 0 && !placed.contains(id)) {
            placed.insert(id);
            ordered << id;
        }
    }
    // The list is the queue as well. For ids 5, 3, 8, where 5 names 8 and 8 names 3, only 3 starts
    // in it; placing 3 frees 8 and placing 8 frees 5, which gives 3, 8, 5.
    for (int next = 0; next < ordered.size(); ++next) {
        for (long long child : children.value(ordered.at(next))) {
            if (--waiting[child] == 0 && !placed.contains(child)) {
                placed.insert(child);
                ordered << child;
            }
        }
    }
    QStringList looped;
    // A row still waiting here is in a loop or below one, so its count could not reach 0.
    for (long long id : qAsConst(unique)) {
        if (!placed.contains(id)) {
            placed.insert(id);
            ordered << id;
            looped << QString::number(id);
        }
    }
    // Done before a loop is reported, so the caller has every row in the list even when the result
    // is false.
    ids = ordered;
    if (looped.isEmpty())
        return true;
    return failOn(error, tr("The rows %1 of the table %2 are their own parents through their keys.")
                           .arg(looped.join(QStringLiteral(", ")), table->name()));
}
