#pragma once
// The local project database (SQLite). Column types as FieldTypeDef::sqliteType() declares
// them: INTEGER for ids, integers, booleans and date-times (msecs since epoch, UTC), REAL for
// decimal numbers, TEXT, VARCHAR(N). The row id is "INTEGER PRIMARY KEY AUTOINCREMENT" (ids
// never reused). No REFERENCES clause: see LocalSqlDatabase for why keys are not enforced.
// Index names are fullIndexName() (SQLite has no length limit) and are created with
// IF NOT EXISTS, so a schema update creates only the missing ones.
#include "SqlDialect.h"

class SqliteDialect : public SqlDialect
{
public:
    NetSqlManager::SqlFormat format() const override { return NetSqlManager::LOCAL_DB_FORMAT; }
    bool holdsTable(const Table*) const override { return true; }
    QString quoted(const QString& identifier) const override;
    QString columnType(const Field* field) const override;
    QString createIndexSql(const Table* table, const Table::Index& index,
                           const SqlSynchroContext* context = nullptr) const override;

protected:
    QString primaryKeyClause() const override { return QStringLiteral(" PRIMARY KEY AUTOINCREMENT"); }
};
