/*
 * Reads characteristics and their values through the generic document manager and sorts them by
 * position, since callers rely on that order, for instance to preselect a first value. A failed
 * read is logged and reported as false.
 */
#include "CaracteristiquesManager.h"

#include "LogUtils.h"
#include "MarketDatabaseModel.h"

#include <algorithm>

CaracteristiquesManager::CaracteristiquesManager(const LocalSqlDatabase* database)
    : GenericDocumentManager(database)
{
}

bool CaracteristiquesManager::getGroupDocuments(QList<Document>& characteristics, long long idLang) const
{
    characteristics.clear();
    if (!getDocuments(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, characteristics, idLang, false)) {
        LOG_STREAM(2) << "getAttributeDocuments";
        return false;
    }
    std::sort(characteristics.begin(), characteristics.end(), compareDocByPosition);
    return true;
}

bool CaracteristiquesManager::getChildrenDocuments(const Document& characteristic, QList<Document>& values) const
{
    // Read into a separate list so that a failure leaves the caller's `values` untouched.
    QList<Document> read;
    if (!getDocsRelyToDoc(characteristic.id(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, read,
                          characteristic.id_lang())) {
        LOG_STREAM(2) << "getAttributeDocuments getDocsRelyToToDoc";
        return false;
    }
    values.append(read);
    // Sorts the whole list, earlier content included: a list holding position 3 that receives 2
    // and 1 ends as 1, 2, 3.
    std::sort(values.begin(), values.end(), compareDocByPosition);
    return true;
}

// Strictly less, as std::sort requires; the order of documents with equal positions is not
// guaranteed.
bool CaracteristiquesManager::compareDocByPosition(const Document& a, const Document& b)
{
    return a.position() < b.position();
}
