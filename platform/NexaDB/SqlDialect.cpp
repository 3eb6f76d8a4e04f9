/*
 * Builds, as plain strings, the SQL that creates a model's schema; nothing here runs a statement.
 * schemaStatements() walks the model's tables, skips those holdsTable() refuses, and puts each
 * CREATE TABLE ahead of that table's indexes, since an index needs its table to exist. Both table
 * creation and column addition go through columnDefinition(), so a column is declared the same way
 * by either route, save for the primary key clause. The optional context is passed along to
 * tableName(), which lets the table decide its name.
 */
#include "SqlDialect.h"

#include "Database.h"

QString SqlDialect::tableName(const Table* table, const SqlSynchroContext* context) const
{
    return table->sqlName(format(), context);
}

QString SqlDialect::columnDefinition(const Field* field, bool primaryKey) const
{
    QString sql = quoted(columnName(field)) + QLatin1Char(' ') + columnType(field);
    if (primaryKey)
        sql += primaryKeyClause();
    // The default is converted to its stored form first, and a null result leaves the DEFAULT
    // clause out altogether.
    const QVariant defaultValue = FieldTypeDef::toSqlValue(field->type(), field->defaultValue());
    if (!defaultValue.isNull())
        sql += QStringLiteral(" DEFAULT ") + literal(defaultValue);
    return sql;
}

QString SqlDialect::createTableSql(const Table* table, const SqlSynchroContext* context) const
{
    QStringList columns;
    for (const Field* field : table->fields())
        columns << columnDefinition(field, field == table->fieldId());
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(tableName(table, context)), columns.join(QStringLiteral(", ")));
}

QString SqlDialect::addColumnSql(const Field* field, const SqlSynchroContext* context) const
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
        .arg(quoted(tableName(field->table(), context)), columnDefinition(field, false));
}

QStringList SqlDialect::schemaStatements(const Database* model, const SqlSynchroContext* context) const
{
    QStringList statements;
    for (const Table* table : model->tables()) {
        if (!holdsTable(table))
            continue;
        statements << createTableSql(table, context);
        for (const Table::Index& index : indexesOf(table))
            statements << createIndexSql(table, index, context);
    }
    return statements;
}

// Completes the declared indexes with one per foreign key that leads none of them, and a unique
// one per Unid field. With a declared index (a, b), foreign key a is covered, but b gets its own,
// as an index serves lookups by its leading column. Every declared index must have at least one
// field, because first() is called on it.
QList<Table::Index> SqlDialect::indexesOf(const Table* table)
{
    QList<Table::Index> indexes = table->indexes();
    for (const Field* key : table->foreignKeys()) {
        bool covered = false;
        for (const Table::Index& index : table->indexes())
            covered = covered || index.fields.first() == key;
        if (covered)
            continue;
        Table::Index index;
        index.fields << const_cast<Field*>(key);
        indexes << index;
    }
    for (Field* field : table->fields()) {
        if (field->role() != FieldRole::Unid)
            continue;
        Table::Index index;
        index.fields << field;
        index.unique = true;
        bool declared = false;
        // A plain index on the same field doesn't count: only a unique one enforces uniqueness.
        for (const Table::Index& other : table->indexes())
            declared = declared || (other.fields == index.fields && other.unique);
        if (!declared)
            indexes << index;
    }
    return indexes;
}

bool SqlDialect::isUnidIndex(const Table::Index& index)
{
    return index.unique && index.fields.size() == 1 && index.fields.first()->role() == FieldRole::Unid;
}

QString SqlDialect::fullIndexName(const Table* table, const Table::Index& index)
{
    QStringList columns;
    for (const Field* field : index.fields)
        columns << field->sqlName();
    // A unique index on a and b of table t gives uidx_t_a_b; the prefix keeps it distinct from a
    // plain index on the same columns.
    return (index.unique ? QStringLiteral("uidx_") : QStringLiteral("idx_")) + table->sqlName() + QLatin1Char('_') +
           columns.join(QLatin1Char('_'));
}

QString SqlDialect::literal(const QVariant& value) const
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("NULL");
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits let any double be read back exactly; 0.1 becomes
        // 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    default:
        // Doubling quotes keeps the text one literal: it's becomes 'it''s'.
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}
