#pragma once
// Reading and writing rows of a project's local database in tests, by SQL column name.
#include "LocalSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

// The rows of a local query, columns joined by tabs, sorted ("ERROR ..." when it fails).
inline QStringList localRows(const LocalSqlDatabase* database, const QString& sql)
{
    QSqlQuery query(database->database());
    QStringList rows;
    if (!query.exec(sql))
        return {QStringLiteral("ERROR ") + query.lastError().text()};
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString();
        rows << columns.join(QLatin1Char('\t'));
    }
    rows.sort();
    return rows;
}

// Every row of every table of the database, each prefixed by its table's name: what a GUI
// path wrote shows as a difference.
inline QStringList allDatabaseRows(const LocalSqlDatabase* database)
{
    QStringList rows;
    for (const QString& table :
         localRows(database, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        for (const QString& row : localRows(database, QStringLiteral("SELECT * FROM \"%1\"").arg(table)))
            rows << table + QLatin1Char('\t') + row;
    }
    return rows;
}

// Sets the field of `record` whose SQL column is `sqlName`.
inline void setColumn(NetSqlRecord& record, const QString& sqlName, const QVariant& value)
{
    for (const Field* field : record.table()->fields()) {
        if (field->sqlName() == sqlName) {
            record.setValue(field->name(), value);
            return;
        }
    }
    QFAIL(qPrintable("no column " + sqlName));
}
