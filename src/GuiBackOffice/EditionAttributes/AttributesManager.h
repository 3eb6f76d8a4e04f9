#pragma once
#include "GenericDocumentManager.h"

class DocumentAttribute;
class DocumentAttributeGroup;

// Attribute groups and attributes of one local database.
class AttributesManager : public GenericDocumentManager
{
public:
    explicit AttributesManager(const LocalSqlDatabase* database);

    // Appends the attributes of `group`, in position order, in the group's language. False
    // when they cannot be read.
    bool getAttributeDocuments(const DocumentAttributeGroup* group, QList<DocumentAttribute>& attributes) const;
    // Every attribute group of the shop in `language`, by position (the list is emptied first).
    bool getGroupAttributeDocuments(QList<DocumentAttributeGroup>& groups, qint64 language) const;
};
