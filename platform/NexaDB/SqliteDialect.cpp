#include "SqliteDialect.h"

QString SqliteDialect::quoted(const QString& identifier) const
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString SqliteDialect::columnType(const Field* field) const
{
    return field->sqliteType();
}

QString SqliteDialect::createIndexSql(const Table* table, const Table::Index& index, const SqlSynchroContext* context) const
{
    QStringList columns;
    for (const Field* field : index.fields)
        columns << quoted(columnName(field));
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(fullIndexName(table, index)),
             quoted(tableName(table, context)), columns.join(QStringLiteral(", ")));
}
