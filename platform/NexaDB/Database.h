#pragma once
#include "DescriptionSqlObject.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

class Table;

// A schema: tables in declaration order. Owns its tables.
class Database : public QObject, public DescriptionSqlObject
{
    Q_OBJECT
public:
    explicit Database(const QString& name = QString(), QObject* parent = nullptr);
    ~Database() override;

    virtual QJsonObject toJsonObject() const;
    void freeSqlChildren() override;

    const QList<Table*>& tables() const { return mTables; }
    // By logical name (null when absent).
    Table* getTable(const QString& name) const;

protected:
    // Moves a declared table to the end of the declaration order: a model places one of the
    // framework's tables among its own. False when no table has that name.
    bool moveTableToEnd(const QString& name);

private:
    friend class Table;
    // A second table of the same name replaces the first one (deleted), at the new place; a
    // model that means to move a table uses moveTableToEnd().
    void registerTable(Table* table);
    void unregisterTable(Table* table);
    QList<Table*> mTables;
};
