/*
 * Keeps the tables of a schema in declaration order, the order in which they are listed and
 * exported to JSON. A table enters through registerTable() and leaves through unregisterTable(),
 * or is deleted here with the schema.
 */
#include "Database.h"

#include "LogUtils.h"
#include "Table.h"

#include <QJsonArray>

#include <typeinfo>

Database::Database(const QString& name, QObject* parent) : QObject(parent), DescriptionSqlObject(name)
{
}

Database::~Database()
{
    freeSqlChildren();
}

QJsonObject Database::toJsonObject() const
{
    QJsonArray tables;
    for (const Table* table : mTables)
        tables.append(table->toJsonObject());
    QJsonObject json;
    json.insert(QStringLiteral("name"), name());
    json.insert(QStringLiteral("tables"), tables);
    return json;
}

void Database::freeSqlChildren()
{
    // Tables unregister themselves when deleted: work on a detached copy.
    const QList<Table*> tables = mTables;
    mTables.clear();
    for (Table* table : tables) {
        // The back pointer is cleared before the deletion, so that the table no longer refers to a
        // schema that has already let it go.
        table->mDatabase = nullptr;
        delete table;
    }
}

Table* Database::getTable(const QString& name) const
{
    for (Table* table : mTables) {
        if (table->name() == name)
            return table;
    }
    return nullptr;
}

void Database::registerTable(Table* table)
{
    if (Table* previous = getTable(table->name())) {
        // Called from the new table's base constructor: its dynamic type is not final yet.
        LOG_STREAM(4) << "table " << table->name() << " declared again, the new declaration replaces the first";
        // With A, B held, a second A leaves B, A: the old one goes first, since lookups by name
        // return the first match.
        mTables.removeOne(previous);
        previous->mDatabase = nullptr;
        delete previous;
    }
    mTables << table;
}

bool Database::moveTableToEnd(const QString& name)
{
    Table* table = getTable(name);
    if (!table)
        return false;
    mTables.removeOne(table);
    mTables << table;
    return true;
}

void Database::unregisterTable(Table* table)
{
    mTables.removeOne(table);
}
