#pragma once
#include "NetSqlId.h"

#include <QMap>
#include <QString>
#include <QVariant>

class Errorable;
class LocalSqlDatabase;
class NetSqlTable;
class QSqlQuery;
class QSqlRecord;
class SqlSession;

// One row of a NetSqlTable, its values by logical field name. A value type: copies are
// independent. Valid once bound to a table and a database.
//
// Values are kept as the program sees them (FieldTypeDef::fromSqlValue): integers and
// date-times (msecs since epoch) as qint64, booleans as bool, texts as QString.
class NetSqlRecord
{
public:
    NetSqlRecord();
    NetSqlRecord(const NetSqlTable* table, const LocalSqlDatabase* database);
    virtual ~NetSqlRecord();

    void init(const LocalSqlDatabase* database);
    void setTable(const NetSqlTable* table);
    const NetSqlTable* table() const { return mTable; }
    const LocalSqlDatabase* database() const { return mDatabase; }
    bool isValid() const;

    QVariant value(const QString& fieldName) const;
    // `defaultValue` when the field is absent or null.
    QVariant value(const QString& fieldName, const QVariant& defaultValue) const;
    // Fields the table does not declare are ignored (logged). Marks the record modified
    // only when the value changes.
    void setValue(const QString& fieldName, const QVariant& value);
    bool contains(const QString& fieldName) const;
    const QMap<QString, QVariant>& values() const { return mValues; }
    bool isModified() const { return mModified; }
    bool modified() const { return mModified; }
    void setModified(bool modified) { mModified = modified; }

    // The row's local SQL id (-1 when not stored yet).
    NetSqlId nsId() const;
    long long sqlId() const { return nsId().sqlId(); }
    void setSqlId(long long id);
    // The unique id made when the row was created (empty before).
    QString unid() const;

    bool load(long long sqlId, Errorable* error = nullptr);
    // Loads the first row whose foreign key on `owner`'s table holds owner's id. With
    // `keepOwnerWhenAbsent`, a missing row leaves an unsaved record already keyed to it.
    // An owner that does not know its table uses the first foreign key that does not
    // reference the languages; with `languageId` >= 0 the row of that language is taken.
    bool loadByForeignKey(const NetSqlId& owner, long long languageId = -1, bool keepOwnerWhenAbsent = true,
                          Errorable* error = nullptr);
    // Fills the record from a query row whose columns carry SQL names of its table (or
    // "table__field" aliases, or logical names). False when no column belongs to the table.
    bool fromSqlRecord(const QSqlRecord& row);
    // The current row of `query`, as fromSqlRecord.
    bool fromJsonSqlResult(const QSqlQuery& query);

    void setImportID(const QString& importId);
    void setImportID(long long importId);
    void setPosition(int position);
    int position() const;

    // Inserts or updates the row and records the change for the next synchronisation, in
    // one transaction: on failure nothing is written and false is returned. An insert sets
    // the unique id and the creation time, every write the modification time. A stored
    // record without modification is not written (true).
    bool saveAndMarkAsUpdated(Errorable* error = nullptr);
    // Deletes the row and records the removal, replacing any pending update; same guarantee.
    // The record then counts as not stored (sql id -1, no unique id).
    bool removeAndMarkAsTrashed(Errorable* error = nullptr);

    static bool readBoolFromVariant(const QVariant& value, bool defaultValue = false);

protected:
    // Writes the row and its change entry inside the caller's transaction, updating the
    // record (id, unique id, times). The caller restores the record when it rolls back.
    bool writeRow(SqlSession* session, Errorable* error);
    // Deletes the row and records the removal inside the caller's transaction.
    bool deleteRow(SqlSession* session, Errorable* error);
    // Fills the values from `count` columns of the current row starting at `offset`, in the
    // table's field order.
    void fillFromQuery(const QSqlQuery& query, int offset);
    bool reportFailure(Errorable* error, const QString& message) const;

    friend class Document;
    friend class GenericDocumentManager;
    friend class TrashLogManager;

    const NetSqlTable* mTable = nullptr;
    const LocalSqlDatabase* mDatabase = nullptr;
    QMap<QString, QVariant> mValues;
    bool mModified = false;
};
