#pragma once
#include "DocumentID.h"
#include "NetSqlRecord.h"

class TableRelation;
class Field;
class Table;

// A row of a TableRelation: a link between a row of its first table and a row of its
// second table. Built on a relation table, or on a database alone and then linked with
// linkDocToDoc, which finds the relation table between the two documents' main tables.
class RelationRecord : public NetSqlRecord
{
public:
    RelationRecord();
    explicit RelationRecord(const LocalSqlDatabase* database);
    RelationRecord(const TableRelation* relation, const LocalSqlDatabase* database);
    ~RelationRecord() override;

    const TableRelation* tableRelation() const;

    // Links two documents (either order): finds the relation table between their types'
    // main tables when the record has none, and sets both link fields. False (record
    // unchanged) when no relation table joins them.
    bool linkDocToDoc(const DocumentID& doc1, const DocumentID& doc2);
    bool linkDocToDoc(DocumentID::TypeDocument type1, long long id1, DocumentID::TypeDocument type2, long long id2);
    // Sets the link field toward the main table of `doc`'s type (false when none).
    bool setLinkToDoc(const DocumentID& doc);
    // Sets link field 1.
    void setLinkToDoc(long long id1);

    long long link_id1() const;
    long long link_id2() const;
    // The id linked on the side of documents of `type` (-1 when none).
    long long link_idToDoc(DocumentID::TypeDocument type) const;
    // True when both records join the same two rows of the same relation table.
    bool sameLink(const RelationRecord& other) const;

private:
    const Table* mainTableOfType(DocumentID::TypeDocument type) const;
    long long linkValue(const Field* field) const;
};
