/*
 * Compares the triggers stored in a database file with those a family describes, and prepares the
 * SQL and settings that let a connection work with the file's own triggers off. readTriggers loads
 * the statements by name from sqlite_master; stepOf judges that hash, makeTriggers passes it on to
 * replace what differs, and fileTriggerCopies rewrites the same statements as temporary triggers.
 * Nothing is kept between calls: the caller holds the hash, the query and the handle.
 */
#include "TriggerFamily.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

TriggerFamily::Step TriggerFamily::stepOf(const QHash<QString, QString>& inFile, const QHash<QString, QString>& previous) const
{
    // Behind is only noted while the loop goes on, because a later trigger may still prove
    // Changed, which outranks it and returns at once. Triggers of the file that the family does
    // not list have no influence.
    Step step = Step::InStep;
    for (const Trigger& trigger : triggers) {
        const auto found = inFile.constFind(trigger.first);
        if (found == inFile.constEnd()) {
            step = Step::Behind;
        } else if (*found != SqliteDialect::createTriggerSql(trigger)) {
            // `previous` holds the second half of a Trigger pair, not a whole statement, so
            // createTriggerSql completes it before the comparison. A name absent from it counts as
            // Changed.
            const auto before = previous.constFind(trigger.first);
            if (before == previous.constEnd() || *found != SqliteDialect::createTriggerSql(qMakePair(trigger.first, *before)))
                return Step::Changed;
            step = Step::Behind;
        }
    }
    return step;
}

bool TriggerFamily::makeTriggers(QSqlQuery& query, const QHash<QString, QString>* inFile, QString* problem) const
{
    return SqliteDialect::replaceTriggers(query, triggers, inFile, problem);
}

bool TriggerFamily::readTriggers(QSqlQuery& query, const QString& prefix, QHash<QString, QString>& inFile, QString* problem)
{
    // substr compares the prefix literally; with LIKE an underscore in it would match any
    // character.
    const QString sql = prefix.isEmpty()
        ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'")
        : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, ")
            + QString::number(prefix.size()) + QStringLiteral(") = '") + prefix + QLatin1Char('\'');
    if (!query.exec(sql)) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    // Adds to `inFile` without clearing it: entries of other names stay.
    while (query.next())
        inFile.insert(query.value(0).toString(), query.value(1).toString());
    query.finish();
    return true;
}

QString TriggerFamily::ownMarksOff(const QString& name, const QString& table, const QStringList& key)
{
    // Key columns a and b give "a = NEW.a AND b = NEW.b". The key needs at least one column, or
    // the WHERE would have no condition.
    QStringList same;
    for (const QString& column : key)
        same << column + QStringLiteral(" = NEW.") + column;
    // The DELETE names its table without "main.", since SQLite refuses a qualified table name
    // there inside a trigger.
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ") + name + QStringLiteral(" AFTER INSERT ON main.") + table
        + QStringLiteral(" BEGIN DELETE FROM ") + table + QStringLiteral(" WHERE ") + same.join(QStringLiteral(" AND "))
        + QStringLiteral("; END");
}

bool TriggerFamily::fileTriggerCopies(QSqlQuery& query, const QSet<QString>& skipped, QMap<QString, QString>& copies,
                                      QString* problem)
{
    copies.clear();
    QHash<QString, QString> inFile;
    if (!readTriggers(query, QString(), inFile, problem))
        return false;
    const SqliteDialect dialect;
    for (auto trigger = inFile.constBegin(); trigger != inFile.constEnd(); ++trigger) {
        if (skipped.contains(trigger.key()))
            continue;
        // SQLite keeps the statement from the name on, as written (bare or quoted in one of its
        // four ways), after "CREATE TRIGGER ".
        const QString& sql = trigger.value();
        const QString& name = trigger.key();
        const QString head = QStringLiteral("CREATE TRIGGER ");
        int end = -1;
        if (sql.startsWith(head, Qt::CaseInsensitive)) {
            const QStringList written{QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                                          + QLatin1Char('"'),
                                      QLatin1Char('[') + name + QLatin1Char(']'), QLatin1Char('`') + name + QLatin1Char('`'),
                                      QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''"))
                                          + QLatin1Char('\''),
                                      name};
            for (const QString& form : written) {
                if (QStringRef(&sql, head.size(), qMin(form.size(), sql.size() - head.size())).compare(form, Qt::CaseInsensitive) != 0)
                    continue;
                // The bare name is recognised by its address in the list. Without the check on
                // what follows, name t1 would match the start of "t10 AFTER ...".
                const int after = head.size() + form.size();
                // A bare name ends where the statement goes on.
                if (&form == &written.last() && (after >= sql.size() || !sql.at(after).isSpace()))
                    continue;
                end = after;
                break;
            }
        }
        // One unread statement fails the whole call, and `copies` may then be only partly filled.
        if (end < 0) {
            if (problem)
                *problem = QStringLiteral("the statement of trigger %1 is not read as CREATE TRIGGER %1").arg(name);
            return false;
        }
        // For "CREATE TRIGGER t1 AFTER ..." `end` is 15 + 2 = 17, so the copy is the new head, the
        // quoted tm_copy_t1 and " AFTER ..." unchanged.
        const QString copy = QStringLiteral("tm_copy_") + trigger.key();
        copies.insert(copy, QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ") + dialect.quoted(copy) + sql.mid(end));
    }
    return true;
}

int TriggerFamily::schemaVersion(sqlite3* handle)
{
    sqlite3_stmt* statement = nullptr;
    if (!handle || sqlite3_prepare_v2(handle, "PRAGMA main.schema_version", -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    // The column is read before sqlite3_finalize, which destroys the row.
    const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return version;
}

bool TriggerFamily::connectionsSkipFileTriggers()
{
    return sqlite3_libversion_number() >= 3035000;
}

bool TriggerFamily::setFileTriggers(sqlite3* handle, bool on)
{
    // `now` receives the setting in force after the call, so success means the switch really took
    // effect, not just that the call was accepted.
    int now = -1;
    return handle && sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, on ? 1 : 0, &now) == SQLITE_OK
        && now == (on ? 1 : 0);
}
