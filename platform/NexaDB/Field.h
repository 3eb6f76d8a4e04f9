#pragma once
#include "DescriptionSqlObject.h"
#include "FieldTypeDef.h"
#include "NetSqlManager.h"

class SqlSynchroContext;
class Table;

// What a column is to the framework. The one definition of the "framework columns": the row
// writer, the duplicator, the relation diff, the search, the schema writers and the
// synchronisation read a column's role, never its name.
//
// Identity rule: local keys hold local row ids, the server id column holds the server's id,
// the wire carries unids, and only the synchronisation writes the server id and version.
enum class FieldRole {
    User,             // a column of the model, written by ordinary saves
    RowId,            // the local row id (AUTOINCREMENT, never reused)
    Unid,             // the row's identity on every machine, set once at creation
    ServerId,         // the server's row id; written by the synchronisation only
    ServerVersion,    // the server's version of the row; written by the synchronisation only
    TimeCreation,     // set by the row writer at insert
    TimeModification, // set by the row writer at every write
    Import,           // the row's identity in an imported foreign shop
    Position          // the user-defined order of the row among its siblings
};

namespace FieldRoles {
// Any role but User.
inline bool isFramework(FieldRole role) { return role != FieldRole::User; }
// Taken by a copy from its source (and compared between two versions of a link).
inline bool isCopied(FieldRole role) { return role == FieldRole::User || role == FieldRole::Position; }
// Written by an ordinary save when changed (the row writer sets unid and times itself).
inline bool isWrittenBySave(FieldRole role)
{
    return role == FieldRole::User || role == FieldRole::Position || role == FieldRole::Import;
}
// What the server knows of the row: written by the synchronisation only.
inline bool isServerState(FieldRole role) { return role == FieldRole::ServerId || role == FieldRole::ServerVersion; }
// Offered to searches and filters.
inline bool isSearchable(FieldRole role) { return role == FieldRole::User; }
} // namespace FieldRoles

// A column of a table. Built with its table as owner; the table registers and deletes it.
class Field : public DescriptionSqlObject
{
public:
    Field(Table* table, const QString& name, FieldTypeDef::FieldType type, int size = -1);
    ~Field() override = default;

    Table* table() const { return mTable; }
    FieldTypeDef::FieldType type() const { return mType; }
    int size() const { return mSize; }
    FieldRole role() const { return mRole; }
    void setRole(FieldRole role) { mRole = role; }
    bool isFrameworkColumn() const { return FieldRoles::isFramework(mRole); }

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

    // `value` as the column can hold it: a text longer than a sized column (VARCHAR) is cut
    // (cutToLength); anything else as given.
    QVariant fitted(const QVariant& value) const;
    // `text` cut to at most `length` characters as the shop's database counts them (code
    // points), at the end of the last whole character as the reader sees it (a grapheme: a
    // letter keeps its accents, an emoji its surrogate pair).
    static QString cutToLength(const QString& text, int length);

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

    // A value the server keeps to itself (a customer's password hash): the data exchange
    // never asks for it and never sends it.
    bool isSecret() const { return mSecret; }
    void setSecret(bool secret) { mSecret = secret; }

    // A text that lists sort by in the user's locale: the table keeps its collation key beside it
    // (SortKeys), indexed, so that such a sort reads by index.
    bool hasSortKey() const { return mSortKey; }
    void setSortKey(bool keyed) { mSortKey = keyed; }

private:
    Table* mTable;
    FieldTypeDef::FieldType mType;
    int mSize;
    FieldRole mRole = FieldRole::User;
    QString mForeignTable;
    int mForeignOptions = 0;
    bool mSecret = false;
    bool mSortKey = false;
    int mFtSplitMode = 0;
    int mFtMinimumLength = 0;
    QVariant mDefault;
};
