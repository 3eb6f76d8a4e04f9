#pragma once
#include "Document.h"
#include "DocumentComputation.h"
#include "RelationRecord.h"
#include "RelationRecordComputation.h"

#include <QList>

class Errorable;
class LocalSqlDatabase;
class NetSqlDatabase;
class Table;
class TableRelation;

// Reads documents and relation records of a database and writes sets of changes.
//
// Documents related to a document D (getDocsRelyToDoc), looked up in this order:
//  1. documents whose main table has a foreign key on D's main table holding D's id;
//  2. documents linked to D through the relation table between the two main tables;
//  3. the document D's own foreign key on their main table points to;
//  4. documents joined to D through a table that has a foreign key on both main tables.
// Lists come in position order (relation position first, then the documents' own) when
// the tables have one, then by SQL id.
class GenericDocumentManager
{
public:
    explicit GenericDocumentManager(const LocalSqlDatabase* database);
    virtual ~GenericDocumentManager();

    const LocalSqlDatabase* database() const { return mDatabase; }

    // Appends every document of `type`, localized fields in `langId` (or, with
    // `allLanguages`, every language the documents have).
    bool getDocuments(DocumentID::TypeDocument type, QList<Document>& documents, long long langId,
                      bool allLanguages = false, Errorable* error = nullptr) const;
    // Appends the documents of `type` related to `doc` (see above). False when the query
    // fails or nothing in the model relates the two types.
    bool getDocsRelyToDoc(const DocumentID& doc, DocumentID::TypeDocument type, QList<Document>& documents,
                          long long langId, Errorable* error = nullptr) const;
    // Appends the rows of the relation table between `doc`'s main table and the main table
    // of `type` (or `relatedTable`) that link `doc`.
    bool getRelationsToDoc(const DocumentID& doc, DocumentID::TypeDocument type, QList<RelationRecord>& relations,
                           Errorable* error = nullptr) const;
    bool getRelationsToDoc(const DocumentID& doc, const Table* relatedTable, QList<RelationRecord>& relations,
                           Errorable* error = nullptr) const;

    // Writes the difference in one transaction (all or nothing): removed links are
    // trashed, added ones saved (a link already stored is reused), updated ones saved.
    bool commitChangements(const RelationRecordComputation& computation, Errorable* error = nullptr);
    // Removed documents are trashed, added and updated ones saved, in one transaction.
    bool commitChangements(const DocumentComputation& computation, Errorable* error = nullptr);

    // The relation table between two tables, declared in either order (null when none).
    static TableRelation* searchTableRelation(const NetSqlDatabase* model, const Table* table1, const Table* table2);
    // The relation table between the main tables of two document types.
    static TableRelation* searchTableRelation(const NetSqlDatabase* model, DocumentID::TypeDocument type1,
                                              DocumentID::TypeDocument type2);
    static TableRelation* searchTableRelation(const LocalSqlDatabase* database, DocumentID::TypeDocument type1,
                                              DocumentID::TypeDocument type2);
    // True when a comes before b by position.
    static bool compareDocByPositionField(const Document& a, const Document& b);

protected:
    const NetSqlTable* mainTableOfType(DocumentID::TypeDocument type) const;

private:
    // Runs a document query built by buildDocumentQuery and appends its documents.
    bool readDocuments(DocumentID::TypeDocument type, const QString& joinsAndWhere, const QString& orderBy,
                       const QVariantList& params, QList<Document>& documents, long long langId, bool allLanguages,
                       Errorable* error) const;
    bool readRelations(const TableRelation* relation, const Table* docTable, long long docId,
                       QList<RelationRecord>& relations, Errorable* error) const;
    bool reportFailure(Errorable* error, const QString& message) const;

    const LocalSqlDatabase* mDatabase;
};
