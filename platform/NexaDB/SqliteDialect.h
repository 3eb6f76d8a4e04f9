#pragma once
// The local project database (SQLite). Column types as FieldTypeDef::sqliteType() declares
// them: INTEGER for ids, integers, booleans and date-times (msecs since epoch, UTC), REAL for
// decimal numbers, TEXT, VARCHAR(N). The row id is "INTEGER PRIMARY KEY AUTOINCREMENT" (ids
// never reused). No REFERENCES clause: see LocalSqlDatabase for why keys are not enforced.
// Index names are fullIndexName() (SQLite has no length limit) and are created with
// IF NOT EXISTS, so a schema update creates only the missing ones.
#include "SqlDialect.h"

#include <QHash>
#include <QList>
#include <QPair>

class QSqlQuery;

class SqliteDialect : public SqlDialect
{
public:
    NetSqlManager::SqlFormat format() const override { return NetSqlManager::LOCAL_DB_FORMAT; }
    bool holdsTable(const Table*) const override { return true; }
    QString quoted(const QString& identifier) const override;
    QString columnType(const Field* field) const override;
    QString createIndexSql(const Table* table, const Table::Index& index,
                           const SqlSynchroContext* context = nullptr) const override;

    // A trigger of the file: its name, and its statement after the name ("AFTER INSERT ON t ...").
    using Trigger = QPair<QString, QString>;
    // "CREATE TRIGGER "name" statement": the SQL the file keeps of it (sqlite_master.sql).
    static QString createTriggerSql(const Trigger& trigger);
    // Drops and makes again, on `query`'s connection (in the caller's transaction), those of
    // `triggers` whose SQL in the file (`inFile`, sqlite_master.sql by name; null: none known)
    // is not theirs. False with `problem` set on a failure.
    static bool replaceTriggers(QSqlQuery& query, const QList<Trigger>& triggers, const QHash<QString, QString>* inFile,
                                QString* problem);

protected:
    QString primaryKeyClause() const override { return QStringLiteral(" PRIMARY KEY AUTOINCREMENT"); }
};
