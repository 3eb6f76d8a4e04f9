#include "TriggerFamily.h"

#include <QSqlError>
#include <QSqlQuery>

bool TriggerFamily::triggersInStep(const QHash<QString, QString>& inFile) const
{
    for (const Trigger& trigger : triggers) {
        if (inFile.value(trigger.first) != SqliteDialect::createTriggerSql(trigger))
            return false;
    }
    return true;
}

bool TriggerFamily::makeTriggers(QSqlQuery& query, const QHash<QString, QString>* inFile, QString* problem) const
{
    return SqliteDialect::replaceTriggers(query, triggers, inFile, problem);
}

bool TriggerFamily::readTriggers(QSqlQuery& query, const QString& prefix, QHash<QString, QString>& inFile, QString* problem)
{
    const QString sql = prefix.isEmpty()
        ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'")
        : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, ")
            + QString::number(prefix.size()) + QStringLiteral(") = '") + prefix + QLatin1Char('\'');
    if (!query.exec(sql)) {
        if (problem)
            *problem = query.lastError().text() + QStringLiteral(" in ") + sql;
        return false;
    }
    while (query.next())
        inFile.insert(query.value(0).toString(), query.value(1).toString());
    query.finish();
    return true;
}

QString TriggerFamily::ownMarksOff(const QString& name, const QString& table, const QStringList& key)
{
    QStringList same;
    for (const QString& column : key)
        same << column + QStringLiteral(" = NEW.") + column;
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS ") + name + QStringLiteral(" AFTER INSERT ON main.") + table
        + QStringLiteral(" BEGIN DELETE FROM ") + table + QStringLiteral(" WHERE ") + same.join(QStringLiteral(" AND "))
        + QStringLiteral("; END");
}
