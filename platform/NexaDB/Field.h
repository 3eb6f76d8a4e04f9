#pragma once
#include "DescriptionSqlObject.h"
#include "FieldTypeDef.h"
#include "NetSqlManager.h"

class SqlSynchroContext;
class Table;

// A column of a table. Built with its table as owner; the table registers and deletes it.
class Field : public DescriptionSqlObject
{
public:
    Field(Table* table, const QString& name, FieldTypeDef::FieldType type, int size = -1);
    ~Field() override = default;

    Table* table() const { return mTable; }
    FieldTypeDef::FieldType type() const { return mType; }
    int size() const { return mSize; }

    // "int_stock_physical", "vc_32_fullname" (see FieldTypeDef.h for the rule).
    QString sqlName(NetSqlManager::SqlFormat format = NetSqlManager::LOCAL_DB_FORMAT) const;
    // "table.column".
    QString sqlNameWithTable(NetSqlManager::SqlFormat format = NetSqlManager::LOCAL_DB_FORMAT) const;
    // With the table named as Table::sqlName(format, context) writes it.
    QString sqlNameWithTable(NetSqlManager::SqlFormat format, const SqlSynchroContext* context) const;
    // "table.column AS table__name", for select lists read back by logical name.
    QString sqlAliasForRequest(NetSqlManager::SqlFormat format = NetSqlManager::LOCAL_DB_FORMAT) const;
    // Declared SQLite type of the column.
    QString sqliteType() const;

    // Foreign key: the logical name of the referenced table (empty when not a key).
    QString foreignTableName() const { return mForeignTable; }
    int foreignKeyOptions() const { return mForeignOptions; }
    bool isForeignKey() const { return !mForeignTable.isEmpty(); }
    // A key column made by the framework (exports leave these out).
    bool computedForeignKey() const { return isForeignKey(); }
    void setForeignKey(const QString& tableName, int options);

    // Full-text indexing of the column's words (split mode, minimum word length).
    void setEnabledIndexationFT(int splitMode, int minimumLength);
    bool isIndexedFT() const { return mFtSplitMode > 0; }
    int ftSplitMode() const { return mFtSplitMode; }
    int ftMinimumLength() const { return mFtMinimumLength; }

    // The value this column holds when a row is created; null by default.
    QVariant defaultValue() const { return mDefault; }
    void setDefaultValue(const QVariant& value) { mDefault = value; }

private:
    Table* mTable;
    FieldTypeDef::FieldType mType;
    int mSize;
    QString mForeignTable;
    int mForeignOptions = 0;
    int mFtSplitMode = 0;
    int mFtMinimumLength = 0;
    QVariant mDefault;
};
