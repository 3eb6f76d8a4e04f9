/*
 * Builds the SQL text that is specific to SQLite: quoted names, column types, indexes and
 * triggers. Names pass through quoted() before they enter a statement. Only replaceTriggers() runs
 * anything, on the caller's query, with the text createTriggerSql() gives.
 */
#include "SqliteDialect.h"

#include <QSqlError>
#include <QSqlQuery>

QString SqliteDialect::quoted(const QString& identifier) const
{
    // A quote inside the name is doubled, or it would end the identifier early: a"b becomes
    // "a""b".
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString SqliteDialect::columnType(const Field* field) const
{
    return field->sqliteType();
}

QString SqliteDialect::createIndexSql(const Table* table, const Table::Index& index, const SqlSynchroContext* context) const
{
    QStringList columns;
    for (const Field* field : index.fields)
        columns << quoted(columnName(field));
    // One arg() call fills all four places in a single pass, so a "%1" inside a name stays as it
    // is.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(fullIndexName(table, index)),
             quoted(tableName(table, context)), columns.join(QStringLiteral(", ")));
}

QString SqliteDialect::createTriggerSql(const Trigger& trigger)
{
    return QStringLiteral("CREATE TRIGGER ") + SqliteDialect().quoted(trigger.first) + QLatin1Char(' ') + trigger.second;
}

bool SqliteDialect::replaceTriggers(QSqlQuery& query, const QList<Trigger>& triggers, const QHash<QString, QString>* inFile,
                                    QString* problem)
{
    const SqliteDialect dialect;
    for (const Trigger& trigger : triggers) {
        const QString sql = createTriggerSql(trigger);
        // The texts must match exactly; a name absent from the file gives an empty string, which
        // never equals `sql`.
        if (inFile && inFile->value(trigger.first) == sql)
            continue;
        for (const QString& statement : {QStringLiteral("DROP TRIGGER IF EXISTS ") + dialect.quoted(trigger.first), sql}) {
            if (!query.exec(statement)) {
                if (problem)
                    *problem = query.lastError().text() + QStringLiteral(" in ") + statement;
                // Triggers replaced before the failure stay so until the caller rolls back.
                return false;
            }
        }
    }
    return true;
}
