#include "AttributesManager.h"

#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"

#include <algorithm>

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

bool AttributesManager::getGroupAttributeDocuments(QList<DocumentAttributeGroup>& groups, qint64 language) const
{
    groups.clear();
    QList<Document> documents;
    if (!getDocuments(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, documents, language, false)) {
        LOG_STREAM(2) << "getGroupAttributeDocuments";
        return false;
    }
    for (const Document& document : qAsConst(documents)) {
        DocumentAttributeGroup group(database(), language);
        group.copyDoc(document);
        groups.append(group);
    }
    std::sort(groups.begin(), groups.end(),
              [](const DocumentAttributeGroup& a, const DocumentAttributeGroup& b) { return a.position() < b.position(); });
    return true;
}
