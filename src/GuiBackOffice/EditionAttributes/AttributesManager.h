#pragma once
#include "DocumentID.h"
#include "GenericDocumentManager.h"

class DocumentAttribute;
class DocumentAttributeGroup;

// Attribute groups and attributes of one local database, as typed documents appended to the
// caller's list. Groups come in ascending position. False when the query fails; the list is
// then left as the failing step left it.
class AttributesManager : public GenericDocumentManager
{
public:
    explicit AttributesManager(const LocalSqlDatabase* database);

    static bool compareDocGroupByPosition(const DocumentAttributeGroup& a, const DocumentAttributeGroup& b);

    // Every attribute group of the shop in `language`.
    bool getGroupAttributeDocuments(QList<DocumentAttributeGroup>& groups, qint64 language) const;
    // The groups attached to the product.
    bool getGroupAttributeDocuments(const DocumentID& product, QList<DocumentAttributeGroup>& groups,
                                    qint64 language) const;
    // The SQL ids of the groups attached to the product (the list is emptied first).
    bool getGroupAttributeDocuments(const DocumentID& product, QList<qint64>& ids, qint64 language) const;
    // The attributes of the group, in the group's language, in the order they are read.
    bool getAttributeDocuments(const DocumentAttributeGroup& group, QList<DocumentAttribute>& attributes) const;

private:
    // Appends the documents as groups in `language`, then sorts the whole list by position.
    void appendGroupsSorted(const QList<Document>& documents, QList<DocumentAttributeGroup>& groups,
                            qint64 language) const;
};
