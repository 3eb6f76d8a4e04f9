#include "AttributesManager.h"

#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "MarketDatabaseModel.h"

AttributesManager::AttributesManager(const LocalSqlDatabase* database)
    : GenericDocumentManager(database)
{
}

bool AttributesManager::getAttributeDocuments(const DocumentAttributeGroup* group, QList<DocumentAttribute>& attributes) const
{
    if (!group)
        return false;
    QList<Document> documents;
    if (!getDocsRelyToDoc(group->id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, documents, group->id_lang()))
        return false;
    for (const Document& document : qAsConst(documents)) {
        DocumentAttribute attribute(database(), group->id_lang());
        attribute.copyDoc(document);
        attributes.append(attribute);
    }
    return true;
}
