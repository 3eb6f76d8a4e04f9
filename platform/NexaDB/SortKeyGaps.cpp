/*
 * Keeps, in a table of its own, how many main rows lack a kept sort key in each language, so that
 * the number can be read without counting rows. Each kept key is described by a Gap, whose
 * triggers move the number by one as rows come, go or change. findMissing compares these
 * descriptions with what the database has; needsUpdate only reports the result, while update
 * creates what is missing in one transaction. A key whose triggers are incomplete has all its
 * counts made again, since changes may have gone by uncounted.
 */
#include "SortKeyGaps.h"

#include "Field.h"
#include "NetSqlTableLocalized.h"
#include "SortKeys.h"
#include "SqliteDialect.h"
#include "SystemTables.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// Named: a unity build joins the unnamed namespaces of several files.
namespace sortkeygaps {

// A kept key of a localized table: its name in the counts, and the SQL of its tables.
struct Gap
{
    // Stored as plain text in the name column of the counts; SortKeyGaps::count has to be given
    // the same text.
    QString name;
    // From here to mainId the names are already quoted by the dialect and go into the SQL as they
    // are.
    QString localized;
    QString key;
    QString mainRow;
    QString lang;
    QString main;
    QString mainId;
    // Triggers by name, with their statement; the statements the previous version wrote, by name,
    // where they differ.
    QList<QPair<QString, QString>> triggers;
    QHash<QString, QString> previousTriggers;
};

// The localized row `row` is keyed and its main row exists.
QString keyedRowOf(const Gap& gap, const QString& row)
{
    // `row` is an SQL name: the alias of a counting query, or NEW or OLD in a trigger.
    return QStringLiteral("%1.%2 IS NOT NULL AND EXISTS (SELECT 1 FROM %3 WHERE %4 = %1.%5)")
        .arg(row, gap.key, gap.main, gap.mainId, gap.mainRow);
}

// The columns and the row giving the count of language `lang` (an SQL expression) from the rows as
// they are.
QString countedRow(const Gap& gap, const QString& lang)
{
    // Main rows less keyed rows. Keyed rows whose main row is gone are left out, or they would
    // lower the result: with 10 main rows, 7 keyed rows that have one and 1 that has none, 3 are
    // missing, not 2.
    return QStringLiteral(" (name, lang, missing) SELECT '%1', %2, (SELECT COUNT(*) FROM %3) - (SELECT COUNT(*) FROM %4 "
                          "AS keyed WHERE keyed.%5 = %2 AND ")
               .arg(gap.name, lang, gap.main, gap.localized, gap.lang)
        + keyedRowOf(gap, QStringLiteral("keyed")) + QStringLiteral("); ");
}

// Sets the count of language `lang` in one statement.
QString countSql(const Gap& gap, const QString& lang)
{
    // The primary key is (name, lang), so OR REPLACE overwrites a count already there.
    return QStringLiteral("INSERT OR REPLACE INTO ") + QLatin1String(SortKeyGaps::TABLE) + countedRow(gap, lang);
}

// The same in a trigger: the count there removed and made again, without a conflict clause (the
// writing statement's own, INSERT OR ABORT, would apply to one in its trigger, and fail the write
// on a language whose count is left from a removed one).
QString countInTriggerSql(const Gap& gap, const QString& lang)
{
    const QString counts = QLatin1String(SortKeyGaps::TABLE);
    return QStringLiteral("DELETE FROM %1 WHERE name = '%2' AND lang = %3; INSERT INTO %1").arg(counts, gap.name, lang)
        + countedRow(gap, lang);
}

QList<Gap> gapsOf(const QList<const Table*>& tables)
{
    const SqliteDialect dialect;
    QList<Gap> gaps;
    for (const Table* table : tables) {
        const auto* localized = dynamic_cast<const NetSqlTableLocalized*>(table);
        if (!localized)
            continue;
        const Table* main = nullptr;
        // The main table is looked up in the same list: a localized table given without its main
        // table, or whose main table has no id field, is passed over.
        for (const Table* other : tables) {
            if (other->sqlName() == localized->mainTableName())
                main = other;
        }
        if (!main || !main->fieldId())
            continue;
        for (const Field* field : table->fields()) {
            if (!field->hasSortKey())
                continue;
            Gap gap;
            gap.name = SortKeys::keyColumnWithTable(field);
            gap.localized = dialect.quoted(table->sqlName());
            gap.key = dialect.quoted(SortKeys::keyColumn(field));
            gap.mainRow = dialect.quoted(localized->fieldMainId()->sqlName());
            gap.lang = dialect.quoted(localized->fieldLang()->sqlName());
            gap.main = dialect.quoted(main->sqlName());
            gap.mainId = dialect.quoted(main->fieldId()->sqlName());
            const QString counts = QLatin1String(SortKeyGaps::TABLE);
            const QString named = QStringLiteral("name = '") + gap.name + QLatin1Char('\'');
            // Changes the count of the row's language by `delta` when the row is keyed (its
            // main row there).
            const auto step = [&](const QString& row, const QString& delta) {
                // Touches only a count that exists: for a language without one the UPDATE matches
                // no row and changes nothing.
                return QStringLiteral("UPDATE %1 SET missing = missing %2 WHERE %3 AND lang = %4.%5 AND ")
                           .arg(counts, delta, named, row, gap.lang)
                    + keyedRowOf(gap, row) + QStringLiteral("; ");
            };
            // A main row counts as missing in each language where it has no keyed row.
            const auto mainStep = [&](const QString& row, const QString& delta) {
                // With counts for languages 1, 2 and 3 and a keyed row in language 2 only, a main
                // row moves the counts of 1 and 3. A main row deleted before its keyed row thus
                // changes nothing in that language, and neither does the later deletion of the
                // localized row, whose main row is gone by then.
                return QStringLiteral("UPDATE %1 SET missing = missing %2 WHERE %3 AND lang NOT IN (SELECT %4 FROM %5 "
                                      "WHERE %6 = %7.%8 AND %9 IS NOT NULL); ")
                    .arg(counts, delta, named, gap.lang, gap.localized, gap.mainRow, row, gap.mainId, gap.key);
            };
            // findMissing recognises the triggers by these names, so changing the scheme would
            // make every key look as if it had none.
            const QString prefix = table->sqlName() + QLatin1Char('_') + SortKeys::keyColumn(field) + QStringLiteral("_gap_");
            // An inserted keyed row takes 1 off the count of its language and a deleted one gives
            // it back. An update does both, OLD then NEW: a keyed row moved from language 1 to 2
            // adds 1 to the first and takes 1 from the second, while a key filled in from NULL
            // only takes 1 off, as the OLD row was not keyed. The WHEN clause lets a mere change
            // of the key's text pass without work; IS NOT compares NULLs as values.
            gap.triggers << qMakePair(prefix + QStringLiteral("insert"),
                                      QStringLiteral("AFTER INSERT ON ") + gap.localized + QStringLiteral(" BEGIN ")
                                          + step(QStringLiteral("NEW"), QStringLiteral("- 1")) + QStringLiteral("END"))
                         << qMakePair(prefix + QStringLiteral("delete"),
                                      QStringLiteral("AFTER DELETE ON ") + gap.localized + QStringLiteral(" BEGIN ")
                                          + step(QStringLiteral("OLD"), QStringLiteral("+ 1")) + QStringLiteral("END"))
                         << qMakePair(prefix + QStringLiteral("update"),
                                      QStringLiteral("AFTER UPDATE OF %1, %2, %3 ON %4 WHEN (OLD.%1 IS NULL) != (NEW.%1 IS "
                                                     "NULL) OR OLD.%2 IS NOT NEW.%2 OR OLD.%3 IS NOT NEW.%3 BEGIN ")
                                              .arg(gap.key, gap.lang, gap.mainRow, gap.localized)
                                          + step(QStringLiteral("OLD"), QStringLiteral("+ 1"))
                                          + step(QStringLiteral("NEW"), QStringLiteral("- 1")) + QStringLiteral("END"))
                         << qMakePair(prefix + QStringLiteral("main_insert"),
                                      QStringLiteral("AFTER INSERT ON ") + gap.main + QStringLiteral(" BEGIN ")
                                          + mainStep(QStringLiteral("NEW"), QStringLiteral("+ 1")) + QStringLiteral("END"))
                         << qMakePair(prefix + QStringLiteral("main_delete"),
                                      QStringLiteral("AFTER DELETE ON ") + gap.main + QStringLiteral(" BEGIN ")
                                          + mainStep(QStringLiteral("OLD"), QStringLiteral("- 1")) + QStringLiteral("END"))
                         // A new language counted at once.
                         << qMakePair(prefix + QStringLiteral("lang_insert"),
                                      QStringLiteral("AFTER INSERT ON ") + dialect.quoted(TableLang::TABLE_NAME)
                                          + QStringLiteral(" BEGIN ") + countInTriggerSql(gap, QStringLiteral("NEW.rowid"))
                                          + QStringLiteral("END"));
            // Differs from the current trigger only in using countSql, with its OR REPLACE, in
            // place of countInTriggerSql.
            gap.previousTriggers.insert(prefix + QStringLiteral("lang_insert"),
                                        QStringLiteral("AFTER INSERT ON ") + dialect.quoted(TableLang::TABLE_NAME)
                                            + QStringLiteral(" BEGIN ") + countSql(gap, QStringLiteral("NEW.rowid"))
                                            + QStringLiteral("END"));
            gaps << gap;
        }
    }
    return gaps;
}

// What is missing: the triggers of a key, the languages without a count; the triggers the previous
// version wrote (their counts right), to replace.
struct MissingGaps
{
    QList<QPair<Gap, bool>> triggers;
    QList<QPair<Gap, long long>> counts;
    QList<QPair<QString, QString>> previous;
};

// Only reads the database. On failure it returns false with the SQL error in `problem`, and
// `missing` may be partly filled.
bool findMissing(QSqlQuery& query, const QList<const Table*>& tables, MissingGaps& missing, QString* problem)
{
    const SqliteDialect dialect;
    const auto fail = [&](const QString& sql) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    };
    // Names of every kind of object, tables as well as triggers: the table of counts is looked up
    // here too.
    QSet<QString> objects;
    QHash<QString, QString> fileTriggers;
    const QString master = QStringLiteral("SELECT name, type, sql FROM sqlite_master");
    if (!query.exec(master))
        return fail(master);
    while (query.next()) {
        objects.insert(query.value(0).toString());
        if (query.value(1).toString() == QLatin1String("trigger"))
            fileTriggers.insert(query.value(0).toString(), query.value(2).toString());
    }
    const QList<Gap> gaps = gapsOf(tables);
    QList<long long> langs;
    // Without a kept key the language table is not read, so a database that lacks it does not fail
    // here.
    if (!gaps.isEmpty()) {
        // The rowid is the language's id in the counts, as in the lang_insert trigger, which uses
        // NEW.rowid.
        const QString languages = QStringLiteral("SELECT rowid FROM ") + dialect.quoted(TableLang::TABLE_NAME);
        if (!query.exec(languages))
            return fail(languages);
        while (query.next())
            langs << query.value(0).toLongLong();
    }
    const bool counted = objects.contains(QLatin1String(SortKeyGaps::TABLE));
    for (const Gap& gap : gaps) {
        // The key's column made first (SortKeys).
        const QString info = QStringLiteral("SELECT 1 FROM pragma_table_info('%1') WHERE name = '%2'")
                                 .arg(QString(gap.localized).remove(QLatin1Char('"')), QString(gap.key).remove(QLatin1Char('"')));
        if (!query.exec(info))
            return fail(info);
        // A key whose column does not exist yet is not reported as missing; a later call finds it
        // once the column is there.
        if (!query.next())
            continue;
        // Tested by name only. One absent trigger is enough to have all those of the key made
        // again.
        bool triggers = true;
        for (const auto& trigger : gap.triggers)
            triggers = triggers && objects.contains(trigger.first);
        // Counts made before the triggers would not be kept: all made again.
        if (!triggers || !counted) {
            missing.triggers << qMakePair(gap, true);
            for (long long lang : qAsConst(langs))
                missing.counts << qMakePair(gap, lang);
            continue;
        }
        for (const auto& trigger : gap.triggers) {
            const auto previous = gap.previousTriggers.constFind(trigger.first);
            // Replaced only when the statement in the file is exactly the one written before; the
            // counts of the key stay.
            if (previous != gap.previousTriggers.constEnd()
                && fileTriggers.value(trigger.first) == SqliteDialect::createTriggerSql(qMakePair(trigger.first, *previous)))
                missing.previous << trigger;
        }
        QSet<long long> known;
        const QString kept = QStringLiteral("SELECT lang FROM %1 WHERE name = '%2'").arg(QLatin1String(SortKeyGaps::TABLE), gap.name);
        if (!query.exec(kept))
            return fail(kept);
        while (query.next())
            known.insert(query.value(0).toLongLong());
        // With languages 1, 2 and 3 and counts for 1 and 3, only language 2 is noted.
        for (long long lang : qAsConst(langs)) {
            if (!known.contains(lang))
                missing.counts << qMakePair(gap, lang);
        }
    }
    // Ends the last SELECT, so that no open read remains on the query when the caller goes on to
    // write.
    query.finish();
    return true;
}

} // namespace sortkeygaps

long long SortKeyGaps::count(const QSqlDatabase& db, const QString& keyColumn, long long lang)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT missing FROM ") + QLatin1String(TABLE) + QStringLiteral(" WHERE name = ? AND lang = ?"));
    query.addBindValue(keyColumn);
    query.addBindValue(lang);
    // -1 means unknown, as opposed to 0, nothing missing: no count for this key and language, or a
    // query that failed, for instance because the table does not exist yet.
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool SortKeyGaps::needsUpdate(const QSqlDatabase& db, const QList<const Table*>& tables, bool& needed, QString* problem)
{
    QSqlQuery query(db);
    sortkeygaps::MissingGaps missing;
    if (!sortkeygaps::findMissing(query, tables, missing, problem))
        return false;
    // Set only on success; after a failure `needed` keeps the caller's value.
    needed = !missing.triggers.isEmpty() || !missing.counts.isEmpty() || !missing.previous.isEmpty();
    return true;
}

// To be called outside a transaction, as SQLite refuses a BEGIN inside one. Either everything is
// made or, through `fail`, all of it is rolled back.
bool SortKeyGaps::update(const QSqlDatabase& db, const QList<const Table*>& tables,
                         const std::function<void(long long, long long)>& progress, QString* problem)
{
    QSqlQuery query(db);
    // An empty `sql`: the problem told already.
    const auto fail = [&](const QString& sql) {
        if (problem && !sql.isEmpty())
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        // A query of its own, so that the rollback does not disturb the one whose error was just
        // read.
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        return false;
    };
    const auto run = [&](const QString& sql) { return query.exec(sql) || fail(sql); };
    // IMMEDIATE takes the write lock at once: no other connection can change rows between the
    // search for what is missing and the counts made from it.
    if (!run(QStringLiteral("BEGIN IMMEDIATE"))
        || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(TABLE)
                + QStringLiteral(" (name TEXT NOT NULL, lang INTEGER NOT NULL, missing INTEGER NOT NULL, "
                                 "PRIMARY KEY (name, lang))")))
        return false;
    // Searched after the table is created, so a table that was absent shows up as languages
    // without a count.
    sortkeygaps::MissingGaps missing;
    if (!sortkeygaps::findMissing(query, tables, missing, problem))
        return fail(QString());
    // One step for each key and one for each count: 2 new keys in 3 languages make 2 + 6 = 8.
    // Replacing previous triggers is not reported.
    const long long total = missing.triggers.size() + missing.counts.size();
    long long done = 0;
    for (const auto& made : qAsConst(missing.triggers)) {
        const sortkeygaps::Gap& gap = made.first;
        // Also clears counts of languages that no longer exist, which the counting below would not
        // overwrite.
        if (!run(QStringLiteral("DELETE FROM ") + QLatin1String(TABLE) + QStringLiteral(" WHERE name = '") + gap.name
                 + QLatin1Char('\'')))
            return false;
        if (!SqliteDialect::replaceTriggers(query, gap.triggers, nullptr, problem))
            return fail(QString());
        if (progress)
            progress(++done, total);
    }
    if (!SqliteDialect::replaceTriggers(query, missing.previous, nullptr, problem))
        return fail(QString());
    for (const auto& counted : qAsConst(missing.counts)) {
        const sortkeygaps::Gap& gap = counted.first;
        if (!run(sortkeygaps::countSql(gap, QString::number(counted.second))))
            return false;
        if (progress)
            progress(++done, total);
    }
    // A COMMIT that fails goes through `fail` as well and is rolled back.
    return run(QStringLiteral("COMMIT"));
}
