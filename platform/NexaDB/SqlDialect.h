#pragma once
// How the schema of a model is written in one SQL dialect: column types, quoting, CREATE
// TABLE, added columns and indexes. SqliteDialect writes the local project database,
// MariaDbDialect the shop's server database. Table and column names are those of the
// dialect's SqlFormat (Table::sqlName(format, context), Field::sqlName(format)).
#include "NetSqlManager.h"
#include "Table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class SqlSynchroContext;

class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    virtual NetSqlManager::SqlFormat format() const = 0;
    // Whether a table of the model has its place in a database of this dialect.
    virtual bool holdsTable(const Table* table) const = 0;
    virtual QString quoted(const QString& identifier) const = 0;
    // Declared type of a column ("INTEGER", "VARCHAR(32)", "DECIMAL(20,6)").
    virtual QString columnType(const Field* field) const = 0;

    QString tableName(const Table* table, const SqlSynchroContext* context = nullptr) const;
    QString columnName(const Field* field) const { return field->sqlName(format()); }
    // "name TYPE [key] [DEFAULT value]"; the row id column as the table's primary key.
    QString columnDefinition(const Field* field, bool primaryKey) const;
    // "CREATE TABLE" with every column of the table.
    virtual QString createTableSql(const Table* table, const SqlSynchroContext* context = nullptr) const;
    QString addColumnSql(const Field* field, const SqlSynchroContext* context = nullptr) const;
    virtual QString createIndexSql(const Table* table, const Table::Index& index,
                                   const SqlSynchroContext* context = nullptr) const = 0;
    // The whole schema of a model in this dialect, for an empty database: its statements in
    // the order they must run.
    virtual QStringList schemaStatements(const Database* model, const SqlSynchroContext* context = nullptr) const;

    // The indexes a table gets in every dialect: the declared ones, one per foreign key that
    // no declared index starts with (rows are read by parent), and a unique index on the
    // unid column of a table that has one (synchronised rows are found by unid).
    static QList<Table::Index> indexesOf(const Table* table);
    static bool isUnidIndex(const Table::Index& index);
    // "idx_<table>_<columns>" or "uidx_<table>_<columns>" (local SQL names, any length).
    static QString fullIndexName(const Table* table, const Table::Index& index);
    // A value written as an SQL literal of this dialect.
    virtual QString literal(const QVariant& value) const;

protected:
    // What follows the type of the row id column.
    virtual QString primaryKeyClause() const = 0;
};
