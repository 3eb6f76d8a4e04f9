/*
 * Fills and reads a row of a relation table by document rather than by column. A document's type
 * leads through the database's model to its main table, and the relation tells which of its link
 * fields points to that table. The linked ids are ordinary values of the record, stored under the
 * names of those fields. The id readers return -1 when the record has no relation table.
 */
#include "RelationRecord.h"

#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "TableRelation.h"

RelationRecord::RelationRecord() = default;

RelationRecord::RelationRecord(const LocalSqlDatabase* database)
    : NetSqlRecord(nullptr, database)
{
}

RelationRecord::RelationRecord(const TableRelation* relation, const LocalSqlDatabase* database)
    : NetSqlRecord(relation, database)
{
}

RelationRecord::~RelationRecord() = default;

const TableRelation* RelationRecord::tableRelation() const
{
    // Null both without a table and with one that is not a relation, so callers test the result.
    return dynamic_cast<const TableRelation*>(mTable);
}

const Table* RelationRecord::mainTableOfType(DocumentID::TypeDocument type) const
{
    const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
    const DocumentDef* def = model ? model->documentInfos().documentDef(type) : nullptr;
    return def ? def->mainTable() : nullptr;
}

long long RelationRecord::linkValue(const Field* field) const
{
    if (!field)
        return -1;
    const QVariant v = value(field->name());
    bool ok = false;
    const long long id = v.toLongLong(&ok);
    // The null test is needed beside ok: a typed null converts to 0 successfully and would pass
    // for an id.
    return v.isNull() || !ok ? -1 : id;
}

bool RelationRecord::linkDocToDoc(const DocumentID& doc1, const DocumentID& doc2)
{
    const Table* table1 = mainTableOfType(doc1.typeDocument());
    const Table* table2 = mainTableOfType(doc2.typeDocument());
    const TableRelation* relation = tableRelation();
    if (!relation && mDatabase && table1 && table2)
        relation = GenericDocumentManager::searchTableRelation(mDatabase->base_modele(), table1, table2);
    if (!relation || !table1 || !table2) {
        LOG_STREAM(4) << "no relation table between the documents " << doc1.toString() << " and " << doc2.toString();
        return false;
    }
    const Field* link1 = relation->fieldLinkTable(table1);
    const Field* link2 = relation->fieldLinkTable(table2);
    // For a relation of a table with itself, a lookup by table can't tell the two sides apart. The
    // order of the arguments decides then: linking 5 to 8 gives link_id1 5 and link_id2 8.
    if (table1 == table2) {
        link1 = relation->fieldLinkTable1();
        link2 = relation->fieldLinkTable2();
    }
    if (!link1 || !link2)
        return false;
    // Assigned only after every check has passed, so a refused call leaves the record as it was.
    mTable = relation;
    setValue(link1->name(), doc1.sqlId());
    setValue(link2->name(), doc2.sqlId());
    return true;
}

bool RelationRecord::linkDocToDoc(DocumentID::TypeDocument type1, long long id1, DocumentID::TypeDocument type2,
                                  long long id2)
{
    return linkDocToDoc(DocumentID(type1, id1), DocumentID(type2, id2));
}

bool RelationRecord::setLinkToDoc(const DocumentID& doc)
{
    const TableRelation* relation = tableRelation();
    const Field* link = relation ? relation->fieldLinkTable(mainTableOfType(doc.typeDocument())) : nullptr;
    if (!link)
        return false;
    setValue(link->name(), doc.sqlId());
    return true;
}

void RelationRecord::setLinkToDoc(long long id1)
{
    if (const TableRelation* relation = tableRelation())
        setValue(relation->fieldLinkTable1()->name(), id1);
}

long long RelationRecord::link_id1() const
{
    const TableRelation* relation = tableRelation();
    return relation ? linkValue(relation->fieldLinkTable1()) : -1;
}

long long RelationRecord::link_id2() const
{
    const TableRelation* relation = tableRelation();
    return relation ? linkValue(relation->fieldLinkTable2()) : -1;
}

long long RelationRecord::link_idToDoc(DocumentID::TypeDocument type) const
{
    const TableRelation* relation = tableRelation();
    return relation ? linkValue(relation->fieldLinkTable(mainTableOfType(type))) : -1;
}

bool RelationRecord::sameLink(const RelationRecord& other) const
{
    // The sides count: in a relation of a table with itself, 5 to 8 is not the same link as 8 to
    // 5. Records without a table never match, not even each other.
    return mTable && mTable == other.mTable && link_id1() == other.link_id1() && link_id2() == other.link_id2();
}
