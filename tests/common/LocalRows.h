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
