/*
 * Keeps the fields and indexes of one table and derives names, lookups and a JSON description from
 * them. Fields enter through registerField, which fills both the ordered list and the by-name hash
 * that getField reads. Indexes hold plain pointers to those fields, so they are dropped before the
 * fields are deleted. A table built without a database works the same way but is registered
 * nowhere.
 */
#include "Table.h"

#include "Database.h"
#include "LogUtils.h"
#include "SqlSynchroContext.h"

#include <QJsonArray>

Table::Table(const QString& name, Database* database) : DescriptionSqlObject(name), mDatabase(database)
{
    // Runs before any field exists and before the subclass part is built, so registration can't
    // yet see columns or subclass overrides.
    if (mDatabase)
        mDatabase->registerTable(this);
}

Table::~Table()
{
    freeSqlChildren();
    if (mDatabase)
        mDatabase->unregisterTable(this);
}

QJsonObject Table::toJsonObject() const
{
    QJsonArray fields;
    for (const Field* field : mFields) {
        QJsonObject f;
        f.insert(QStringLiteral("name"), field->name());
        f.insert(QStringLiteral("sql_name"), field->sqlName());
        f.insert(QStringLiteral("type"), int(field->type()));
        // Optional keys are left out, not written empty: a field of size 0 with no foreign key and
        // no full-text index gives just name, sql_name and type.
        if (field->size() > 0)
            f.insert(QStringLiteral("size"), field->size());
        if (field->isForeignKey()) {
            f.insert(QStringLiteral("foreign_table"), field->foreignTableName());
            f.insert(QStringLiteral("foreign_options"), field->foreignKeyOptions());
        }
        if (field->isIndexedFT())
            f.insert(QStringLiteral("ft_split_mode"), field->ftSplitMode());
        fields.append(f);
    }
    QJsonArray indexes;
    for (const Index& index : mIndexes) {
        QJsonArray names;
        for (const Field* field : index.fields)
            names.append(field->name());
        QJsonObject i;
        i.insert(QStringLiteral("fields"), names);
        i.insert(QStringLiteral("unique"), index.unique);
        indexes.append(i);
    }
    QJsonObject json;
    json.insert(QStringLiteral("name"), name());
    json.insert(QStringLiteral("sql_name"), sqlName());
    json.insert(QStringLiteral("fields"), fields);
    json.insert(QStringLiteral("indexes"), indexes);
    return json;
}

void Table::freeSqlChildren()
{
    mIndexes.clear();
    // The members are emptied before the deletion, so a lookup made while a field is being
    // destroyed can't return a dangling pointer.
    const QList<Field*> fields = mFields;
    mFields.clear();
    mFieldsByName.clear();
    qDeleteAll(fields);
}

QMap<QString, QVariant> Table::phpDefinition() const
{
    return QMap<QString, QVariant>();
}

QString Table::sqlName(NetSqlManager::SqlFormat) const
{
    return name();
}

QString Table::sqlName(NetSqlManager::SqlFormat format, const SqlSynchroContext* context) const
{
    // With database id "12", table "customer" becomes "12_customer"; a null context or an empty id
    // falls back to the plain name.
    if (format == NetSqlManager::SERVER_DB_FORMAT && context && !context->databaseId().isEmpty())
        return context->databaseId() + QLatin1Char('_') + name();
    return sqlName(format);
}

Field* Table::getField(const QString& name) const
{
    return mFieldsByName.value(name);
}

Field* Table::foreignKeyOnTable(const QString& tableName) const
{
    for (Field* field : mFields) {
        if (field->isForeignKey() && field->foreignTableName() == tableName)
            return field;
    }
    return nullptr;
}

QList<Field*> Table::foreignKeys() const
{
    QList<Field*> keys;
    for (Field* field : mFields) {
        if (field->isForeignKey())
            keys << field;
    }
    return keys;
}

Field* Table::addFieldForeignKeyOnTable(const QString& tableName, int options, const QString& name)
{
    const QString fieldName = name.isEmpty() ? QStringLiteral("fk_") + tableName + QStringLiteral("_id") : name;
    // The field already there is returned unchanged: the options of the second call are ignored.
    if (Field* existing = getField(fieldName)) {
        LOG_STREAM(4) << "table " << this->name() << ": foreign key " << fieldName << " declared twice";
        return existing;
    }
    Field* field = new Field(this, fieldName, FieldTypeDef::TypeId);
    field->setForeignKey(tableName, options);
    return field;
}

void Table::addIndex(Field* field, bool unique)
{
    addIndex(QList<Field*>() << field, unique);
}

void Table::addIndex(const QList<Field*>& fields, bool unique)
{
    Index index;
    for (Field* field : fields) {
        if (!field)
            continue;
        // One field of another table drops the whole index, whereas null entries are just skipped.
        if (field->table() != this) {
            LOG_STREAM(4) << "table " << name() << ": index on a field of another table " << field->name();
            return;
        }
        index.fields << field;
    }
    if (index.fields.isEmpty())
        return;
    index.unique = unique;
    // Field order counts: (a, b) and (b, a) are two indexes, and so are a unique and a non-unique
    // one on the same fields.
    for (const Index& other : qAsConst(mIndexes)) {
        if (other.fields == index.fields && other.unique == unique)
            return;
    }
    mIndexes << index;
}

void Table::registerField(Field* field)
{
    // A duplicate stays out of the hash but still joins the list, so it is deleted with the table
    // and shows up in fields().
    if (getField(field->name()))
        LOG_STREAM(4) << "table " << name() << ": field " << field->name() << " declared twice";
    else
        mFieldsByName.insert(field->name(), field);
    mFields << field;
}
