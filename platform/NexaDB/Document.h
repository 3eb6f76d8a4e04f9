#pragma once
#include "DocumentID.h"
#include "NetSqlRecord.h"

#include <QList>
#include <QMap>

class Errorable;
class LocalSqlDatabase;
class NetSqlTable;
class NetSqlTableLocalized;
class QSqlQuery;

// A record seen as a document of a registered type: its main row and, when the type's
// main table has a localized companion, one localized row per language. A value type:
// copies are independent.
//
// A field name is routed to the table that declares it (the main table first); localized
// fields read and write the row of the document's current language (id_lang()), and
// switching language keeps the edits made in each language.
class Document
{
public:
    // An empty document: no database, type -1 (then filled with copyDoc).
    Document();
    Document(const LocalSqlDatabase* database, DocumentID::TypeDocument type, long long langId);
    virtual ~Document();

    // Makes this document a copy of `other` (database, type, language and rows).
    void copyDoc(const Document& other);

    DocumentID::TypeDocument typeDocument() const { return mType; }
    DocumentID id() const { return DocumentID(mType, sqlId()); }
    long long sqlId() const { return mMain.sqlId(); }
    NetSqlId mainRecordId() const { return mMain.nsId(); }
    const NetSqlRecord& mainRecord() const { return mMain; }
    const LocalSqlDatabase* activeSqlDatabase() const { return mDatabase; }
    const NetSqlTable* mainTable() const { return mMainTable; }
    // Null when the type has no localized table.
    const NetSqlTableLocalized* localizedTable() const { return mLocalizedTable; }
    // Bound to a database and a registered type, and stored.
    bool isValidDocumentObject() const;

    long long id_lang() const { return mIdLang; }
    // Switches the language of localized fields; a stored document loads that language's
    // row when it has not got it yet.
    void setIdLang(long long langId);
    // The languages whose localized row the document holds.
    QList<long long> loadedLangIds() const { return mLocalized.keys(); }

    QVariant value(const QString& fieldName) const;
    QString valueString(const QString& fieldName) const;
    // The value as an integer; `defaultValue` when absent, null or not a number.
    long long intValue(const QString& fieldName, long long defaultValue = 0) const;
    bool boolValue(const QString& fieldName, bool defaultValue = false) const;
    // Localized fields go to the current language's row (ignored, logged, when the
    // language is -1); fields no table of the type declares are ignored (logged).
    void setValue(const QString& fieldName, const QVariant& value);
    // The value of a localized field in a given language (null when that row is not held).
    QVariant localizedValue(const QString& fieldName, long long langId) const;

    // The main table's foreign key on the main table of documents of `type`: the SQL id it
    // holds (-1 when null or when there is no such key); setting -1 clears it.
    long long getIdToForeignKey(DocumentID::TypeDocument type) const;
    void setIdToForeignKey(DocumentID::TypeDocument type, long long id);

    int position() const;
    void setPosition(int position);
    bool modified() const;
    bool isModified() const { return modified(); }

    // Loads the main row and the localized row of the current language.
    bool load(long long sqlId, Errorable* error = nullptr);
    // Loads the localized rows of these languages (a language without a row gets an empty
    // one, written at the next save when edited).
    bool loadLocalizedDatas(const QList<long long>& langIds, Errorable* error = nullptr);
    // Loads the localized rows of every language the document has.
    bool loadAllLocalizedDatas(Errorable* error = nullptr);
    // Fills the document from the current row of a query whose columns carry SQL names
    // or "table__field" aliases of the main (and localized) table.
    bool fromJsonSqlResult(const QSqlQuery& query);

    // Writes the main row and every edited localized row (and, for a new document, the row
    // of its language) and records each change for the next synchronisation, in one
    // transaction: on failure nothing is written, the document is unchanged (a new one
    // keeps sql id -1) and false is returned.
    virtual bool saveAndMarkAsUpdated(Errorable* error = nullptr);
    // Deletes the main row and what hangs on it by the model's ON_DELETE rules (its
    // localized rows, cascaded rows, their stored files once committed: TrashLogManager) and
    // records the removals; same guarantee. The document then counts as not stored.
    bool removeAndMarkAsTrashed(Errorable* error = nullptr);

protected:
    NetSqlRecord* localizedRecord(long long langId, bool create);
    bool loadLocalizedRows(const QList<long long>& langIds, bool allLanguages, Errorable* error);
    bool reportFailure(Errorable* error, const QString& message) const;
    // Filled by GenericDocumentManager from one joined row.
    friend class GenericDocumentManager;

    const LocalSqlDatabase* mDatabase = nullptr;
    DocumentID::TypeDocument mType = -1;
    long long mIdLang = -1;
    const NetSqlTable* mMainTable = nullptr;
    const NetSqlTableLocalized* mLocalizedTable = nullptr;
    NetSqlRecord mMain;
    QMap<long long, NetSqlRecord> mLocalized;
};
