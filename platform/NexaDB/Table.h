#pragma once
#include "DescriptionSqlObject.h"
#include "Field.h"
#include "ForeignKey.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariant>

class Database;
class SqlSynchroContext;
class SqlValidationInfos;

// A table of the schema. Built with its database as parent: the database registers it in
// declaration order, owns it and deletes it. Fields are declared by building Field objects
// on the table (or through the helpers below) and are owned by it.
class Table : public DescriptionSqlObject
{
public:
    struct Index
    {
        QList<Field*> fields;
        bool unique = false;
    };

    Table(const QString& name, Database* database);
    ~Table() override;

    Database* database() const { return mDatabase; }

    virtual QJsonObject toJsonObject() const;
    void freeSqlChildren() override;
    // PHP constants describing the table to the server code; empty by default.
    virtual QMap<QString, QVariant> phpDefinition() const;
    virtual bool isStructureSynchronizableOnWebServer() const { return false; }
    virtual bool isDatasSynchronizableOnWebServer() const { return false; }
    virtual void computeTableIdentifier(SqlValidationInfos*) {}
    // Fixed identifier of the table; invalid by default.
    virtual QVariant tableIdentifier() const { return QVariant(); }

    QString sqlName(NetSqlManager::SqlFormat format = NetSqlManager::LOCAL_DB_FORMAT) const;
    // In the server dialect with a context: "<database id>_<name>" (the context's id or its
    // placeholder); otherwise as above.
    QString sqlName(NetSqlManager::SqlFormat format, const SqlSynchroContext* context) const;

    const QList<Field*>& fields() const { return mFields; }
    Field* getField(const QString& name) const;
    // The first foreign key on the given table (null when none).
    Field* foreignKeyOnTable(const QString& tableName) const;
    QList<Field*> foreignKeys() const;

    // Adds "fk_" + table + "_id" (or `name` when given) referencing that table's row id.
    Field* addFieldForeignKeyOnTable(const QString& tableName, int options, const QString& name = QString());
    void addIndex(Field* field, bool unique);
    void addIndex(const QList<Field*>& fields, bool unique);
    const QList<Index>& indexes() const { return mIndexes; }

    // A text computed from other rows that lists sort by, kept as its collation key in `column`
    // of this table (SortKeys): `expression` gives the text of the row whose id is %id%; the
    // writes of each source (a table, and its column naming this table's row) make it again.
    struct ComputedSortKey
    {
        QString column;
        QString expression;
        QList<QPair<const Table*, const Field*>> sources;
        // Sources reached through another row: a table, and the id of this table's row that its
        // row %row% (NEW or OLD in a trigger) feeds.
        QList<QPair<const Table*, QString>> sourceRows;
        // Sources feeding many rows of this table: a table, the statement selecting the ids of
        // the rows its row %row% feeds, and the columns whose update changes them (none: any).
        struct SourceSet
        {
            const Table* table;
            QString rows;
            QStringList columns;
        };
        QList<SourceSet> sourceSets;
        // Columns of this table's row that the expression reads: their update makes it again.
        QStringList ownColumns;
        // The value kept as it is (a number, in a NUMERIC column), not as a collation key.
        bool numeric = false;
    };
    void addComputedSortKey(const ComputedSortKey& key) { mComputedSortKeys << key; }
    const QList<ComputedSortKey>& computedSortKeys() const { return mComputedSortKeys; }

    // The row id column, when the table has one (NetSqlTable and its subclasses).
    virtual Field* fieldId() const { return nullptr; }

protected:
    friend class Field;
    friend class Database;
    void registerField(Field* field);

private:
    Database* mDatabase;
    QList<Field*> mFields;
    QList<ComputedSortKey> mComputedSortKeys;
    // The first field of each name: looked up on every value a record reads or writes.
    QHash<QString, Field*> mFieldsByName;
    QList<Index> mIndexes;
};
