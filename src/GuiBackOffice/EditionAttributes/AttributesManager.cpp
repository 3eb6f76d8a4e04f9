/*
 * Reads generic documents through the base class and copies them into typed groups or attributes
 * bound to the same database. Both group queries that return documents end in
 * appendGroupsSorted(), and the overload returning ids is built on the product one, so ids follow
 * the same order. Attributes take a separate path and keep the order of the query.
 */
#include "AttributesManager.h"

#include "DocumentAttribute.h"
#include "DocumentAttributeGroup.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"

#include <algorithm>

namespace {
const char* const SOURCE = "src/GuiBackOffice/EditionAttributes/AttributesManager";
}

AttributesManager::AttributesManager(const LocalSqlDatabase* database)
    : GenericDocumentManager(database)
{
}

bool AttributesManager::compareDocGroupByPosition(const DocumentAttributeGroup& a, const DocumentAttributeGroup& b)
{
    // Strictly less, as std::sort requires; groups that share a position may come out in either
    // order.
    return a.position() < b.position();
}

bool AttributesManager::getGroupAttributeDocuments(QList<DocumentAttributeGroup>& groups, qint64 language) const
{
    QList<Document> documents;
    if (!getDocuments(MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, documents, language, false)) {
        LOG_STREAM_SRC(2, SOURCE) << "getGroupAttributeDocuments";
        return false;
    }
    appendGroupsSorted(documents, groups, language);
    return true;
}

bool AttributesManager::getGroupAttributeDocuments(const DocumentID& product, QList<DocumentAttributeGroup>& groups,
                                                   qint64 language) const
{
    // The query fills a local list, so a failure leaves the caller's groups as they were.
    QList<Document> documents;
    if (!getDocsRelyToDoc(product, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, documents, language))
        return false;
    appendGroupsSorted(documents, groups, language);
    return true;
}

bool AttributesManager::getGroupAttributeDocuments(const DocumentID& product, QList<qint64>& ids,
                                                   qint64 language) const
{
    // Emptied before the query, so a failure leaves no old ids behind. The ids come in position
    // order: groups 5, 7 and 9 at positions 2, 0 and 1 give 7, 9, 5.
    ids.clear();
    QList<DocumentAttributeGroup> groups;
    if (!getGroupAttributeDocuments(product, groups, language))
        return false;
    for (const DocumentAttributeGroup& group : qAsConst(groups))
        ids.append(group.sqlId());
    return true;
}

bool AttributesManager::getAttributeDocuments(const DocumentAttributeGroup& group,
                                              QList<DocumentAttribute>& attributes) const
{
    QList<Document> documents;
    // The group must already carry its id and language, since both select what is read.
    if (!getDocsRelyToDoc(group.id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, documents, group.id_lang())) {
        LOG_STREAM_SRC(2, SOURCE) << "getAttributeDocuments getDocsRelyToToDoc";
        return false;
    }
    for (const Document& document : qAsConst(documents)) {
        DocumentAttribute attribute(database(), document.id_lang());
        attribute.copyDoc(document);
        attributes.append(attribute);
    }
    return true;
}

void AttributesManager::appendGroupsSorted(const QList<Document>& documents, QList<DocumentAttributeGroup>& groups,
                                           qint64 language) const
{
    for (const Document& document : documents) {
        DocumentAttributeGroup group(database(), language);
        group.copyDoc(document);
        groups.append(group);
    }
    // Sorts the caller's earlier entries along with the new ones: a list holding position 4 that
    // receives 6 and 1 ends as 1, 4, 6.
    std::sort(groups.begin(), groups.end(), compareDocGroupByPosition);
}
