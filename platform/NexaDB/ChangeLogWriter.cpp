#include "ChangeLogWriter.h"

#include "Errorable.h"
#include "NetSqlTable.h"
#include "SqlSession.h"

#include <QDateTime>

QString ChangeLogWriter::upsertSql(SqlSession* session, const Table* changeLogTable)
{
    TableSqlInfo* info = session->tableInfo(changeLogTable);
    const QString key = QStringLiteral("changelog_upsert");
    QString sql = info->statements.value(key);
    if (!sql.isEmpty())
        return sql;
    auto column = [info](const QString& name) { return info->columns.value(info->indexOf(name)); };
    const QString table = column(TableChangeLog::F_TABLE);
    const QString rowId = column(TableChangeLog::F_ROW_ID);
    const QString unid = column(TableChangeLog::F_UNID);
    const QString operation = column(TableChangeLog::F_OPERATION);
    const QString time = column(TableChangeLog::F_TIME);
    sql = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?) "
                         "ON CONFLICT (%2, %3) DO UPDATE SET %4 = excluded.%4, %5 = excluded.%5, %6 = excluded.%6")
              .arg(info->sqlName, table, rowId, unid, operation, time);
    info->statements.insert(key, sql);
    return sql;
}

bool ChangeLogWriter::recordChange(SqlSession* session, const NetSqlTable* table, long long rowId, const QString& unid,
                                   TableChangeLog::Operation operation, Errorable* error)
{
    if (!table->isDatasSynchronizableOnWebServer())
        return true;
    const Table* changeLog = session->changeLogTable(table);
    if (!changeLog) {
        if (error)
            error->setError(QStringLiteral("the model has no change log table"));
        return false;
    }
    QSqlQuery* query = session->prepared(upsertSql(session, changeLog), error);
    if (!query)
        return false;
    query->bindValue(0, table->name());
    query->bindValue(1, rowId);
    query->bindValue(2, unid);
    query->bindValue(3, int(operation));
    query->bindValue(4, QDateTime::currentMSecsSinceEpoch());
    return SqlSession::exec(query, error, QStringLiteral("change log of ") + table->name());
}
