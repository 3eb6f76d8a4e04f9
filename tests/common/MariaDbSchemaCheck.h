#pragma once
// Applies the whole MariaDB schema of a model to a fresh database of a private server and
// checks what the server made of it.
#include "Database.h"
#include "MariaDbDialect.h"
#include "TableFTS_Match.h"
#include "MariaDbServer.h"
#include "NetSqlTable.h"
#include "SqlSynchroContext.h"

#include <QSet>

// Creates `database`, runs every statement of the model's schema there, then checks that the
// server holds exactly the tables the dialect holds, that no index or constraint name is longer
// than 64 characters, that every unid index is unique and that every server version column
// starts an index. Empty when all is well, else what
// went wrong.
inline QString applyAndCheckMariaDbSchema(const MariaDbServer& server, const Database& model, const QString& database,
                                          const SqlSynchroContext* context)
{
    const MariaDbDialect dialect;
    QString problem;
    if (!server.runStatements({QStringLiteral("CREATE DATABASE ") + database}, QString(), &problem))
        return problem;
    if (!server.runStatements(dialect.schemaStatements(&model, context), database, &problem))
        return QStringLiteral("schema refused: ") + problem;

    const QString schema = QStringLiteral("TABLE_SCHEMA = '%1'").arg(database);
    // The model's server tables and the server's keyword-search match table.
    const TableFTS_Match match;
    QStringList expected{dialect.tableName(&match, context)};
    for (const Table* table : model.tables()) {
        if (dialect.holdsTable(table))
            expected << dialect.tableName(table, context);
    }
    QStringList tables = server.rows(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE ") + schema);
    expected.sort();
    tables.sort();
    if (tables != expected)
        return QStringLiteral("tables on the server: %1; expected %2").arg(tables.join(','), expected.join(','));

    const QStringList longNames = server.rows(
        QStringLiteral("SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE %1 AND CHAR_LENGTH(INDEX_NAME) > 64 "
                       "UNION SELECT CONSTRAINT_NAME FROM information_schema.TABLE_CONSTRAINTS WHERE CONSTRAINT_%1 "
                       "AND CHAR_LENGTH(CONSTRAINT_NAME) > 64")
            .arg(schema));
    if (!longNames.isEmpty())
        return QStringLiteral("names longer than 64 characters: ") + longNames.join(',');

    // Each table with a unid column: one unique index on exactly that column.
    for (const Table* table : model.tables()) {
        const auto* synchronised = dynamic_cast<const NetSqlTable*>(table);
        if (!synchronised || !dialect.holdsTable(table))
            continue;
        const QStringList unique = server.rows(
            QStringLiteral("SELECT INDEX_NAME FROM information_schema.STATISTICS s WHERE %1 AND TABLE_NAME = '%2' "
                           "AND COLUMN_NAME = '%3' AND NON_UNIQUE = 0 AND (SELECT COUNT(*) FROM "
                           "information_schema.STATISTICS o WHERE o.TABLE_SCHEMA = s.TABLE_SCHEMA AND "
                           "o.TABLE_NAME = s.TABLE_NAME AND o.INDEX_NAME = s.INDEX_NAME) = 1")
                .arg(schema, dialect.tableName(table, context), dialect.columnName(synchronised->fieldUnid())));
        if (unique.size() != 1)
            return QStringLiteral("no unique unid index on ") + dialect.tableName(table, context);
        // The receive reads each table by server version.
        if (!synchronised->fieldVersionServer())
            continue;
        const QStringList byVersion = server.rows(
            QStringLiteral("SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE %1 AND TABLE_NAME = '%2' "
                           "AND COLUMN_NAME = '%3' AND SEQ_IN_INDEX = 1")
                .arg(schema, dialect.tableName(table, context), dialect.columnName(synchronised->fieldVersionServer())));
        if (byVersion.isEmpty())
            return QStringLiteral("no index on the server version of ") + dialect.tableName(table, context);
    }
    return QString();
}
