#pragma once
// The shop's server database (MariaDB, InnoDB, utf8mb4). Holds the tables whose structure is
// synchronised (Table::isStructureSynchronizableOnWebServer()), named as the server names
// them (Table::sqlName(SERVER_DB_FORMAT, context)).
//
// Type map:
//   row id            BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY
//   foreign key       BIGINT (NULL when the row has no parent)
//   integer           BIGINT (local integers are 64-bit)
//   timestamp         BIGINT (msecs since epoch, as the framework stores it)
//   date and time     BIGINT (msecs since epoch, UTC, as the framework stores it)
//   boolean           TINYINT(1)
//   decimal number    DECIMAL(20,6): prices and amounts exact on the server, 14 digits before
//                     the point and 6 after (unit prices of bulk goods, tax rates, weights)
//   text              LONGTEXT
//   string of N       VARCHAR(N)
// Text columns compare with utf8mb4_unicode_ci, except those of a unique index: utf8mb4_bin,
// byte for byte as the local database compares them, so the server refuses no pair of
// values the local database holds.
//
// Foreign keys: a key whose ON DELETE rule is CASCADE or SET NULL gets a FOREIGN KEY
// constraint with that rule, so a row removed on the server takes its dependants with it or
// clears their key. Keys without a rule (or RESTRICT) stay unenforced, as locally, and keys
// on a table the server does not hold get no constraint. The constraints are added after
// every table is created; a key value must then be NULL or the server id of an existing row.
//
// Indexes: those of every dialect (SqlDialect::indexesOf), and one on the server version
// column of each synchronised table (serverIndexesOf), which only the server reads by.
//
// Identifiers are at most 64 characters: an index or constraint name that would be longer
// keeps its first characters and ends with "_" and 8 hex digits of a hash of its full name
// (see shortName()), deterministic and unique within the schema.
#include "SqlDialect.h"

#include <QJsonObject>

class MariaDbDialect : public SqlDialect
{
public:
    static const int MAX_IDENTIFIER_LENGTH = 64;
    static const QString DECIMAL_TYPE; // "DECIMAL(20,6)"

    NetSqlManager::SqlFormat format() const override { return NetSqlManager::SERVER_DB_FORMAT; }
    bool holdsTable(const Table* table) const override;
    QString quoted(const QString& identifier) const override;
    QString columnType(const Field* field) const override;
    QString literal(const QVariant& value) const override;
    QString createTableSql(const Table* table, const SqlSynchroContext* context = nullptr) const override;
    QString createIndexSql(const Table* table, const Table::Index& index,
                           const SqlSynchroContext* context = nullptr) const override;
    // The tables and their indexes, then the foreign key constraints.
    QStringList schemaStatements(const Database* model, const SqlSynchroContext* context = nullptr) const override;
    // The same schema as a plan that the server compares with its own and applies additively
    // (NXDB\db\StructureUpdate): {"prefix": "<id>_", "tables": [{"name", "create", "columns":
    // [{"name", "type", "add"}]}], "keys": [{"kind": "index" | "foreign_key", "table", "name", "sql"}]};
    // a foreign key also carries "orphans", run before it is made: the rows it would refuse
    // (their key names no row, left by a shop made before the key) are removed or cleared as
    // its delete rule would have done.
    QJsonObject structurePlan(const Database* model, const SqlSynchroContext* context = nullptr) const;

    // indexesOf(), and one on the server version column of a table that has one: the receive
    // reads each table's rows changed since a version, lowest first, a page at a time.
    static QList<Table::Index> serverIndexesOf(const Table* table);
    // Index name of the table: fullIndexName(), shortened. Index names are per table, so the
    // server's database id is not part of them.
    static QString indexName(const Table* table, const Table::Index& index);
    // Name of the constraint of a foreign key: "fk_<table>_<column>" behind the database id of
    // the context ("<id>_"), shortened (constraint names are per database).
    static QString foreignKeyName(const Field* key, const SqlSynchroContext* context);
    // `name` when it fits in `length` characters; else its first characters, "_" and 8 hex
    // digits of the SHA-1 of the whole name, `length` characters in all.
    static QString shortName(const QString& name, int length = MAX_IDENTIFIER_LENGTH);

protected:
    QString primaryKeyClause() const override { return QStringLiteral(" NOT NULL AUTO_INCREMENT PRIMARY KEY"); }

private:
    QString foreignKeySql(const Field* key, const SqlSynchroContext* context) const;
    // DELETE (cascading key) or UPDATE ... SET key = NULL (key set to null) of the rows whose
    // key names no row of its table; empty for a key the server does not make.
    QString orphanRowsSql(const Field* key, const SqlSynchroContext* context) const;
    // The tables of the server's schema: the model's, then the keyword search's match table.
    template <typename Call> void forEachServerTable(const Database* model, Call call) const;
};
