#pragma once
#include "DocumentRequester.h"
#include "TableFTS_Match.h"

#include <QVariantList>


class AdvancedSearchProperties;
class Errorable;

// The SQL of a list view: the documents of a type, filtered by the advanced search filter
// (extra FROM tables and WHERE text from the virtual hooks below) and by a keyword search.
//
// Keyword search: the documents whose searchable values contain the text, ignoring case
// (any letter), are read from the full-text index (FullTextIndexerRequester; the text is
// bound, never pasted) and written to the match table (TableFTS_Match, a TEMP table) under
// the requester's search number (taken once, unique in the process; a search first removes
// the rows of the one before), for each type of keywordSearchTypes(); the list joins it with the
// text of buildSubRequestSql2(definition, "(<match.id_search> = <n>)", 3). The matches are
// written by the connection that reads the list's ids (matchStatements(), on a reading
// thread); the list's own connection holds those of documents changed since (refreshMatches).
//
// Criteria values: numbers written by the code are pasted; any other value of a criterion
// (a choice) is a '?' in the WHERE text whose value whereValues() gives, in order.
//
// List query shape (built by buildListSql; the view runs it):
//   FROM <additional tables> <main> [LEFT JOIN <localized> ON (main id, language = ?)]
//        <keyword join> [WHERE <advanced where>]
// counted with COUNT, read a page at a time by id, ORDER BY <sort>, main id (see DBViewModel).
class DocumentFilteringRequester : public DocumentRequester
{
    Q_OBJECT
public:
    // Keyword search mode of buildSubRequestSql2.
    static const int MODE_KEYWORD_SEARCH = 3;

    DocumentFilteringRequester(const LocalSqlDatabase* database, SynchroConstant::SqlFormat format,
                               const SqlSynchroContext* context, QObject* parent = nullptr);
    ~DocumentFilteringRequester() override;

    // Extra tables for the FROM clause, written before the main table ("t1 , t2 , ").
    virtual void computeAdvancedSearchAdditionnalTableFiltering(AdvancedSearchProperties* properties,
                                                                DocumentID::TypeDocument type, QString& tables);
    // The WHERE text of a search (without "WHERE"); left unchanged when nothing filters. The
    // base: the id restriction and the base criteria joined with " AND ".
    virtual void computeAdvancedSearchWhere(AdvancedSearchProperties* properties, const DocumentDef* definition,
                                            QList<long long> ids, QString& where);
    // Join of a keyword search (mode 3): INNER JOIN of the match table on `clause` and the
    // match of the definition's main id and type; empty for other modes.
    QString buildSubRequestSql2(const DocumentDef* definition, const QString& clause, int mode) override;
    // The document types whose hits a keyword search writes to the match table: the listed
    // type alone in the base. A requester that finds a document through others (an order
    // through its addresses) adds their types and maps them in its join.
    virtual QList<DocumentID::TypeDocument> keywordSearchTypes(const DocumentDef* definition) const;

    // " (<main id> IN (1,2,3)) "; for no ids, empty, or " (0 = 1) " (nothing) when the
    // requester is restricted (setRestriction with an empty list).
    QString buildWhereClauseRestrictIds(const NetSqlTable* table, const QList<long long>& ids) const;
    // Appends the SQL of the base filter's criteria to `clauses`, one clause per criterion on
    // a field of the type's tables (others are ignored): "(col >= min AND col <= max)" for an
    // interval, "(col = ?)" for a choice, whose value (of the field's type) is appended to
    // whereValues().
    void computeAdvancedSearchCriterias(AdvancedSearchProperties* properties, const DocumentDef* definition,
                                        QStringList& clauses);
    // The values of the '?' of the WHERE text built since the last buildListSql() (or
    // clearWhereValues()), in order.
    const QVariantList& whereValues() const { return mWhereValues; }
    void clearWhereValues() { mWhereValues.clear(); }

    const TableFTS_Match* tableFTS_Match() const { return &mMatchTable; }

    // The keyword search text (empty: no keyword search). Trimmed.
    QString searchText() const { return mSearchText; }
    void setSearchText(const QString& text);

    // The pieces of the list of `type`. Makes the match table ready for a new search (its rows
    // written where the ids are read) when there is a search text. False (error set) when the type is unknown or the search
    // fails. The list query is "FROM " + tablesAndMain + [localizedJoin] + keywordJoin + where.
    struct ListSql
    {
        QString tablesAndMain;     // additional tables, then the main table
        bool hasAdditionalTables = false; // rows may repeat: count and page DISTINCT ids
        QString localizedJoin;     // " LEFT JOIN loc ON (... AND lang = ?)"; empty when no localized table
        QString localizedTable;    // SQL name of the localized table (empty when none)
        QString keywordJoin;       // join of the keyword search (empty without one)
        QString where;             // " WHERE ..." or empty
        QVariantList whereValues;  // bound, in order, to the '?' of `where`
        QString mainIdColumn;      // "product.sqlid_reserved_id"
        const DocumentDef* definition = nullptr;
    };
    bool buildListSql(DocumentID::TypeDocument type, AdvancedSearchProperties* properties, ListSql& out,
                      Errorable* error = nullptr);
    // The matches of the last keyword search for these documents of the listed type (`ids`,
    // their SQL ids; nulls stand for none) made again from their texts as they are now, so that
    // the list's query finds them as a new search would. Nothing without a search. False
    // (error set) when it fails.
    bool refreshMatches(const DocumentDef* definition, const QVariantList& ids, Errorable* error = nullptr);
    // The searchable columns of a type (FullTextIndexerRequester::searchableFields).
    QList<const Field*> searchableFields(const DocumentDef* definition) const;
    // The statements (with their values) that make the last keyword search's matches on another
    // connection of the database, a reading thread's (the match table is each connection's
    // own): the rows the list's query joins there, as on the list's connection. Empty without
    // a search.
    // A connection kept for the next reads first removes the rows it made under this
    // requester's number (also the first of matchStatements(), after the table's creation).
    QList<QPair<QString, QVariantList>> matchStatements(const DocumentDef* definition) const;
    QPair<QString, QVariantList> matchRemoval() const;
    // A condition true when the document whose main id is `idColumn` matches the keyword search,
    // read from its keyword index row alone (what the match table would hold for it), with its
    // values: the first page of a large result found by walking the list's order. Empty when
    // there is no search, or when it finds documents of other types than the listed one.
    virtual QPair<QString, QVariantList> matchTest(const DocumentDef* definition, const QString& idColumn) const;

protected:
    // A condition true when the keyword index row of the document of `type` whose id is
    // `idExpression` holds the search's text, with its values.
    QPair<QString, QVariantList> indexRowTest(DocumentID::TypeDocument type, const QString& idExpression) const;

private:
    bool fillMatchTable(const DocumentDef* definition, Errorable* error);
    // The statement writing the search's matches of a type, and its values for `type`.
    QString matchInsertSql() const;
    QVariantList matchInsertValues(DocumentID::TypeDocument type) const;

    TableFTS_Match mMatchTable;
    QVariantList mWhereValues;
    QString mSearchText;
    // This requester's search number (0: none taken yet), and whether rows are written under it.
    int mSearchNumber = 0;
    bool mMatchRowsWritten = false;
};
