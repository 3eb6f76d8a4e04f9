#pragma once
#include "DocumentID.h"
#include "SynchroConstant.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class DocumentDef;
class LocalSqlDatabase;
class ModelViewIndexDef;
class NetSqlTable;
class SqlSynchroContext;
class TableResourceFile;

// Writes the SQL text that reads documents, in a dialect (SqlFormat 1 local, 2 server) and,
// for the server dialect, a synchronisation context. It builds text only; list views run it.
// The database, context, column model and restriction ids come from the constructor or,
// later, from initRequest(). The requester does not own the database, context or columns.
class DocumentRequester : public QObject
{
    Q_OBJECT
public:
    // In a localized join condition: the language id the caller substitutes (" = {{id_lang}}").
    static const QString PATTERN_LANG;
    // The server database id in generated server text (SqlSynchroContext::PLACEHOLDER_DATABASE_ID).
    static const QString PATTERN_NEXADBID;
    // The number of a keyword search in generated server text: the server fills its match
    // table under that number before it runs the search.
    static const QString PATTERN_ID_SEARCH; // "{{id_search}}"

    DocumentRequester(const LocalSqlDatabase* database, SynchroConstant::SqlFormat format,
                      const SqlSynchroContext* context, QObject* parent = nullptr);
    ~DocumentRequester() override;

    // Gives the requester its database, context, column model (may be null) and the ids
    // searches are restricted to (empty: no restriction).
    void initRequest(const LocalSqlDatabase* database, const SqlSynchroContext* context,
                     const ModelViewIndexDef* viewIndexDef, const QList<long long>& ids);

    const LocalSqlDatabase* database() const { return mDatabase; }
    SynchroConstant::SqlFormat sqlFormat() const { return mFormat; }
    const SqlSynchroContext* synchroContext() const { return mContext; }
    const ModelViewIndexDef* viewIndexDef() const { return mViewIndexDef; }
    const QList<long long>& restrictIds() const { return mIds; }
    // Restricts the searches to these ids even when the list is empty (then nothing is found),
    // until clearRestriction(); initRequest's ids then stand for the restriction's.
    void setRestriction(const QList<long long>& ids);
    void clearRestriction();
    // Whether setRestriction holds (an empty restriction then finds nothing).
    bool isRestricted() const { return mRestricted; }
    // The definition of a type in the database's model (null when none).
    const DocumentDef* documentDef(DocumentID::TypeDocument type) const;

    // The text the last builder stored.
    QString currentSqlRequest() const { return mCurrentSqlRequest; }
    void setCurrentSqlRequest(const QString& sql) { mCurrentSqlRequest = sql; }

    // "t.c AS t__f, ..." for every field of the tables, in order (readable by
    // Document::fromJsonSqlResult).
    QString buildRequestSelect(const QList<const NetSqlTable*>& tables) const;
    // "<type> AS <table>__type_doc": the document type as a result column.
    QString buildRequestSelectTypeDoc(DocumentID::TypeDocument type, const NetSqlTable* table) const;
    // " IS NULL" (the other half of a PATTERN_LANG condition).
    static QString sqlLangIsNull(SynchroConstant::SqlFormat format);

    // "SELECT DISTINCT <document columns>[, custom fields] FROM main LEFT JOIN localized ON
    // (main id and PATTERN_LANG)", then, for a search, the keyword join of `mode`
    // (buildSubRequestSql2 with the clause "match.id_search = PATTERN_ID_SEARCH"). DISTINCT:
    // rows stay single when the caller adds relation tables to filter. Stored as current request.
    virtual QString buildRequestSearch_select(DocumentID::TypeDocument type, bool forSearch, bool withCustomFields,
                                              int mode);
    // The keyword-search join of a list (none in this class).
    virtual QString buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode);

    // Files of one owner row under a key (the empty key: files without one, as images are),
    // ordered by position then id when `ordered`. `ownerId` is pasted as it stands (an id or a
    // placeholder). Stored as current request.
    QString buildRequestGetAttachFiles(const SqlSynchroContext* context, const TableResourceFile* table,
                                       const QString& ownerId, const QString& key, bool ordered);
    // The same for protected files, which always have a key of their own; empty without a key.
    QString buildRequestGetSecurizedAttachFiles(const SqlSynchroContext* context, const TableResourceFile* table,
                                                const QString& ownerId, const QString& key, bool ordered);
    // Files of a global table whose key is `keyExpression` pasted as it stands (a quoted
    // literal or a placeholder the server fills), ordered as above; " LIMIT n" when limit >= 1.
    QString buildRequestGetAttachFilesGlobal(const SqlSynchroContext* context, const TableResourceFile* table,
                                             const QString& keyExpression, bool ordered, int limit);
    // Extra computed columns of a list, each "(<select>) AS "<alias>"" (none by default).
    // The list reads them for the rows it fetches; their values are available by alias.
    virtual QStringList customSelectFields(DocumentID::TypeDocument type);

protected:
    const LocalSqlDatabase* mDatabase;
    SynchroConstant::SqlFormat mFormat;
    const SqlSynchroContext* mContext;
    const ModelViewIndexDef* mViewIndexDef = nullptr;
    QList<long long> mIds;
    bool mRestricted = false;
    QString mCurrentSqlRequest;
};
