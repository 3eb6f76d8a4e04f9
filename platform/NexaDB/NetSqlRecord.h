#pragma once
#include "NetSqlId.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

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
    // and the field changed only when the value changes.
    void setValue(const QString& fieldName, const QVariant& value);
    bool contains(const QString& fieldName) const;
    const QMap<QString, QVariant>& values() const { return mValues; }
    bool isModified() const { return mModified; }
    bool modified() const { return mModified; }
    // Forces (or waives) a write; the set of changed fields is left as it is.
    void setModified(bool modified) { mModified = modified; }
    // Fields set with a new value since the record was loaded or last written: what an
    // update writes (see saveAndMarkAsUpdated).
    const QSet<QString>& changedFields() const { return mChanged; }

    // The row's local SQL id (-1 when not stored yet).
    NetSqlId nsId() const;
    long long sqlId() const { return nsId().sqlId(); }
    void setSqlId(long long id);
    // The unique id made when the row was created (empty before).
    QString unid() const;

    bool load(long long sqlId, Errorable* error = nullptr);
    // Whether the table holds the row `sqlId` (in `found`); false when the query fails.
    bool exists(long long sqlId, bool& found, Errorable* error = nullptr) const;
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
    // one transaction: on failure nothing is written, the record is unchanged and false is
    // returned. An insert writes every column and sets the unique id and the creation time.
    // An update writes only the changed fields whose role ordinary saves write
    // (FieldRoles::isWrittenBySave), so a copy loaded earlier never puts back columns
    // others wrote since; it never writes the unique id, the server id or the server
    // version. Every write sets the modification time. A stored record without
    // modification is not written (true).
    bool saveAndMarkAsUpdated(Errorable* error = nullptr);
    // Deletes the row and records the removal, replacing any pending update; same guarantee.
    // The record then counts as not stored (sql id -1, no unique id).
    bool removeAndMarkAsTrashed(Errorable* error = nullptr);

    static bool readBoolFromVariant(const QVariant& value, bool defaultValue = false);

    // What the server knows of a row: its server id and server version, written by local
    // row id in one transaction (nested in the caller's when one is open), without a change
    // log entry. The only writer of these columns: ordinary saves never write them. False
    // (nothing written) when the row does not exist or the write fails.
    static bool writeServerState(const LocalSqlDatabase* database, const NetSqlTable* table, long long rowId,
                                 const QVariant& serverId, const QVariant& serverVersion, Errorable* error = nullptr);
    // The same for many rows of one table, in one transaction (nested in the caller's), in the
    // order given; a row that no longer exists is skipped, `written` (when given) counts the rows
    // written. False (nothing written) when a write fails.
    struct ServerState
    {
        long long rowId = -1;
        QVariant serverId;
        QVariant serverVersion;
    };
    static bool writeServerStates(const LocalSqlDatabase* database, const NetSqlTable* table,
                                  const QVector<ServerState>& states, int* written = nullptr, Errorable* error = nullptr);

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
    // The table's statement reading the row `sqlId`, run, on that row when it exists (`found`);
    // the caller finishes it. Null (error set) when it can't be run.
    QSqlQuery* queryById(long long sqlId, bool& found, Errorable* error) const;
    // The stored row's unique id when the record does not hold it; false when the query fails.
    bool readStoredUnid(SqlSession* session, Errorable* error);
    // Takes back the values and change state of `before` (a failed write).
    void restoreFrom(const NetSqlRecord& before);

    friend class Document;
    friend class GenericDocumentManager;
    friend class TrashLogManager;

    const NetSqlTable* mTable = nullptr;
    const LocalSqlDatabase* mDatabase = nullptr;
    QMap<QString, QVariant> mValues;
    // Names of the fields changed since the last load or write (setValue, or a direct write
    // into mValues by a friend that means an edit).
    QSet<QString> mChanged;
    bool mModified = false;
};
