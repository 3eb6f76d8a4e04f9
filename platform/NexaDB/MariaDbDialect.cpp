/*
 * Turns the program's model of tables, fields, indexes and key options into MariaDB statements,
 * either as a flat list or as a JSON plan that pairs each object's name with its SQL. Both forms
 * go through forEachServerTable(), so they cover the same tables and indexes, and both put foreign
 * keys last because a key can only refer to a table that exists. The SQL names come from the model
 * and, where a context is given, its database id; nothing here runs a statement or keeps state
 * between calls.
 */
#include "MariaDbDialect.h"

#include "TableFTS_Match.h"

#include "Database.h"
#include "ForeignKey.h"
#include "SqlSynchroContext.h"

#include <QCryptographicHash>
#include <QJsonArray>

// Twenty digits in all, six of them after the point, which leaves fourteen before it; an exact
// type, so decimal amounts are not stored as binary approximations.
const QString MariaDbDialect::DECIMAL_TYPE = QStringLiteral("DECIMAL(20,6)");

namespace {

// InnoDB is needed for the foreign keys made below: an engine without them, such as MyISAM,
// accepts the clause and ignores it. The collation compares text without regard to case, which is
// why columnType() overrides it for unique columns.
const QString TABLE_OPTIONS = QStringLiteral(" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci");

// Membership is by pointer, so the field must be the model's own object and not a copy. A field
// attached to no table counts as not unique.
bool inUniqueIndex(const Field* field)
{
    if (!field->table())
        return false;
    for (const Table::Index& index : SqlDialect::indexesOf(field->table())) {
        if (index.unique && index.fields.contains(const_cast<Field*>(field)))
            return true;
    }
    return false;
}

} // namespace

// Accepts null, so the key methods can pass the result of a table lookup without checking it
// first.
bool MariaDbDialect::holdsTable(const Table* table) const
{
    return table && table->isStructureSynchronizableOnWebServer();
}

QString MariaDbDialect::quoted(const QString& identifier) const
{
    // A backtick inside the name is doubled so that it does not end the identifier: a`b becomes
    // `a``b`.
    return QLatin1Char('`') + QString(identifier).replace(QLatin1Char('`'), QStringLiteral("``")) + QLatin1Char('`');
}

QString MariaDbDialect::columnType(const Field* field) const
{
    // Under the table's case-insensitive collation a unique index would reject "abc" beside "ABC"
    // as a duplicate. The binary collation keeps such values distinct, and is added only to text
    // columns that belong to a unique index.
    const QString binary = QStringLiteral(" COLLATE utf8mb4_bin");
    switch (field->type()) {
    case FieldTypeDef::TypeId:
    case FieldTypeDef::TypeInt:
    case FieldTypeDef::TypeTimestamp:
    case FieldTypeDef::TypeDateTime:
        return QStringLiteral("BIGINT");
    case FieldTypeDef::TypeBool:
        return QStringLiteral("TINYINT(1)");
    case FieldTypeDef::TypeDouble:
        return DECIMAL_TYPE;
    case FieldTypeDef::TypeText:
        return QStringLiteral("LONGTEXT") + (inUniqueIndex(field) ? binary : QString());
    case FieldTypeDef::TypeVarchar:
        return QStringLiteral("VARCHAR(%1)").arg(field->size()) + (inUniqueIndex(field) ? binary : QString());
    case FieldTypeDef::TypeUndefined:
        break;
    }
    // An undefined type gives an empty string, not a usable column type.
    return QString();
}

QString MariaDbDialect::literal(const QVariant& value) const
{
    // A backslash starts an escape in MariaDB string literals.
    if (value.userType() == QMetaType::QString)
        return SqlDialect::literal(value.toString().replace(QLatin1Char('\\'), QStringLiteral("\\\\")));
    return SqlDialect::literal(value);
}

QString MariaDbDialect::createTableSql(const Table* table, const SqlSynchroContext* context) const
{
    return SqlDialect::createTableSql(table, context) + TABLE_OPTIONS;
}

// The columns keep the order of the index's field list, which decides what lookups the index can
// serve. The index name carries no database prefix, since MariaDB needs it to be unique only
// within its table.
QString MariaDbDialect::createIndexSql(const Table* table, const Table::Index& index, const SqlSynchroContext* context) const
{
    QStringList columns;
    for (const Field* field : index.fields)
        columns << quoted(columnName(field));
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(indexName(table, index)),
             quoted(tableName(table, context)), columns.join(QStringLiteral(", ")));
}

// The match table passed last is a local object, so the callback must take what it needs from its
// arguments and not keep the table pointer after it returns.
template <typename Call> void MariaDbDialect::forEachServerTable(const Database* model, Call call) const
{
    for (const Table* table : model->tables()) {
        if (holdsTable(table))
            call(table, serverIndexesOf(table));
    }
    // The keyword search's match table, a temporary table on the desktop, is a table of the
    // server's schema: the server's search fills it and the precompiled keyword requests join it.
    const TableFTS_Match match;
    Table::Index matchIndex;
    matchIndex.fields << match.fieldIdSearch() << match.fieldIdDoc() << match.fieldTypeDoc();
    call(&match, QList<Table::Index>{matchIndex});
}

// Adds an index on the server version field when no index starts with it. An index on (a, version)
// does not count, because it can't serve a search on version alone. Each index must have at least
// one field, as its first is read unchecked.
QList<Table::Index> MariaDbDialect::serverIndexesOf(const Table* table)
{
    QList<Table::Index> indexes = indexesOf(table);
    for (Field* field : table->fields()) {
        if (field->role() != FieldRole::ServerVersion)
            continue;
        bool declared = false;
        for (const Table::Index& index : qAsConst(indexes))
            declared = declared || index.fields.first() == field;
        if (!declared) {
            Table::Index index;
            index.fields << field;
            indexes << index;
        }
    }
    return indexes;
}

QStringList MariaDbDialect::schemaStatements(const Database* model, const SqlSynchroContext* context) const
{
    QStringList statements;
    // Held back until all tables are listed: a key may refer to a table that comes later in the
    // model, or two tables may refer to each other.
    QStringList keys;
    forEachServerTable(model, [&](const Table* table, const QList<Table::Index>& indexes) {
        statements << createTableSql(table, context);
        for (const Table::Index& index : indexes)
            statements << createIndexSql(table, index, context);
        for (const Field* key : table->foreignKeys()) {
            const QString sql = foreignKeySql(key, context);
            if (!sql.isEmpty())
                keys << sql;
        }
    });
    return statements + keys;
}

// The "keys" array holds the plain indexes first and the foreign keys after them, told apart by
// "kind"; its order is the order to apply them in. Each foreign key also carries the statement
// that clears the rows which would make adding it fail.
QJsonObject MariaDbDialect::structurePlan(const Database* model, const SqlSynchroContext* context) const
{
    QJsonArray tables;
    QJsonArray indexes;
    QJsonArray keys;
    forEachServerTable(model, [&](const Table* table, const QList<Table::Index>& tableIndexes) {
        const QString name = tableName(table, context);
        QJsonArray columns;
        for (const Field* field : table->fields()) {
            columns.append(QJsonObject{{QStringLiteral("name"), columnName(field)},
                                       {QStringLiteral("type"), columnType(field)},
                                       {QStringLiteral("add"), addColumnSql(field, context)}});
        }
        tables.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("create"), createTableSql(table, context)},
                                  {QStringLiteral("columns"), columns}});
        for (const Table::Index& index : tableIndexes) {
            indexes.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("index")}, {QStringLiteral("table"), name},
                                       {QStringLiteral("name"), indexName(table, index)},
                                       {QStringLiteral("sql"), createIndexSql(table, index, context)}});
        }
        for (const Field* key : table->foreignKeys()) {
            const QString sql = foreignKeySql(key, context);
            if (!sql.isEmpty()) {
                keys.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("foreign_key")}, {QStringLiteral("table"), name},
                                        {QStringLiteral("name"), foreignKeyName(key, context)}, {QStringLiteral("sql"), sql},
                                        {QStringLiteral("orphans"), orphanRowsSql(key, context)}});
            }
        }
    });
    // Foreign keys once every table and index is there.
    for (const QJsonValue& key : keys)
        indexes.append(key);
    const QString databaseId = context ? context->databaseId() : QString();
    // A database id "shop" gives the prefix "shop_"; without a context or an id the prefix is
    // empty.
    return QJsonObject{{QStringLiteral("prefix"), databaseId.isEmpty() ? QString() : databaseId + QLatin1Char('_')},
                       {QStringLiteral("tables"), tables}, {QStringLiteral("keys"), indexes}};
}

// Returns an empty string, which callers take as "no key here", unless the delete option is
// CASCADE or SET_NULL and the parent is a server table with an id field. The key field must belong
// to a table, as that is read unchecked.
QString MariaDbDialect::foreignKeySql(const Field* key, const SqlSynchroContext* context) const
{
    const ForeignKey::FKeyOption onDelete = ForeignKey::onDelete(key->foreignKeyOptions());
    if (onDelete != ForeignKey::CASCADE && onDelete != ForeignKey::SET_NULL)
        return QString();
    const Database* model = key->table()->database();
    const Table* parent = model ? model->getTable(key->foreignTableName()) : nullptr;
    if (!holdsTable(parent) || !parent->fieldId())
        return QString();
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5) %6")
        .arg(quoted(tableName(key->table(), context)), quoted(foreignKeyName(key, context)), quoted(columnName(key)),
             quoted(tableName(parent, context)), quoted(columnName(parent->fieldId())),
             ForeignKey::sqlClause(ForeignKey::ON_DELETE(onDelete)));
}

QString MariaDbDialect::orphanRowsSql(const Field* key, const SqlSynchroContext* context) const
{
    const ForeignKey::FKeyOption onDelete = ForeignKey::onDelete(key->foreignKeyOptions());
    const Database* model = key->table()->database();
    const Table* parent = model ? model->getTable(key->foreignTableName()) : nullptr;
    // The same conditions as in foreignKeySql(): keep the two in step, or a planned key could come
    // without its orphan statement.
    if ((onDelete != ForeignKey::CASCADE && onDelete != ForeignKey::SET_NULL) || !holdsTable(parent) || !parent->fieldId())
        return QString();
    const QString table = quoted(tableName(key->table(), context));
    const QString column = quoted(columnName(key));
    // The parent's ids through a derived table: a key to its own table (a category's parent)
    // may not read the table that the statement changes.
    const QString orphan = QStringLiteral(" WHERE %1 IS NOT NULL AND %1 NOT IN (SELECT id FROM (SELECT %3 AS id FROM %2) AS parent_ids)")
                               .arg(column, quoted(tableName(parent, context)), quoted(columnName(parent->fieldId())));
    // Orphans get what the key would have done had their parent been deleted under it: CASCADE
    // removes the row, SET_NULL keeps it and empties the column.
    return onDelete == ForeignKey::CASCADE ? QStringLiteral("DELETE FROM ") + table + orphan
                                           : QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column
                                                 + QStringLiteral(" = NULL") + orphan;
}

QString MariaDbDialect::indexName(const Table* table, const Table::Index& index)
{
    return shortName(fullIndexName(table, index));
}

// InnoDB constraint names must be unique across a database, not just a table, so projects sharing
// one are kept apart by the prefix. Only the part after the prefix is shortened: "shop_" takes 5
// characters and leaves the name MAX_IDENTIFIER_LENGTH - 5.
QString MariaDbDialect::foreignKeyName(const Field* key, const SqlSynchroContext* context)
{
    const QString name = QStringLiteral("fk_") + key->table()->sqlName() + QLatin1Char('_') + key->sqlName();
    if (!context || context->databaseId().isEmpty())
        return shortName(name);
    const QString prefix = context->databaseId() + QLatin1Char('_');
    return prefix + shortName(name, MAX_IDENTIFIER_LENGTH - prefix.length());
}

// The hash covers the whole name, so two long names with the same beginning stay different, and
// the same name gives the same result on each run. With a length of 64, a 70-character name
// becomes its first 55 characters, an underscore and 8 hex digits. The length must be at least 9
// to hold the suffix.
QString MariaDbDialect::shortName(const QString& name, int length)
{
    if (name.length() <= length)
        return name;
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    return name.left(length - hash.length() - 1) + QLatin1Char('_') + hash;
}
