/*
 * Reads generic documents through the base class, turns them into typed ones with appendTyped()
 * and, for two of the queries, sorts the result by position. The full list of characteristics
 * replaces the caller's list, while values and related characteristics are added to it. The
 * overload returning ids is built on the related characteristics, so it shares their order.
 */
#include "CaracteristiquesManager.h"

#include "LogUtils.h"
#include "MarketDatabaseModel.h"

#include <algorithm>

namespace {

// Appends each generic document as a `T` on `database`, in `idLang` (-1: the document's own).
template <typename T>
void appendTyped(const QList<Document>& read, QList<T>& out, const LocalSqlDatabase* database, long long idLang)
{
    for (const Document& document : read) {
        // With `idLang` 2 every copy is created in language 2; with -1 a document in language 3
        // gives a copy in language 3.
        T typed(database, idLang < 0 ? document.id_lang() : idLang);
        typed.copyDoc(document);
        out.append(typed);
    }
}

} // namespace

CaracteristiquesManager::CaracteristiquesManager(const LocalSqlDatabase* database)
    : GenericDocumentManager(database)
{
}

bool CaracteristiquesManager::getGroupDocuments(QList<DocumentCaracteristic>& out, long long idLang) const
{
    // Emptied before the query, so a failure leaves an empty list, not the former one.
    out.clear();
    QList<Document> read;
    if (!getDocuments(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, read, idLang, false)) {
        LOG_STREAM(2) << "getAttributeDocuments";
        return false;
    }
    appendTyped(read, out, database(), idLang);
    std::sort(out.begin(), out.end(), compareDocGroupByPosition);
    return true;
}

bool CaracteristiquesManager::getChildrenDocuments(const DocumentCaracteristic& caract,
                                                   QList<DocumentCaracteristicValue>& out) const
{
    QList<Document> read;
    if (!getDocsRelyToDoc(caract.id(), MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE, read, caract.id_lang())) {
        LOG_STREAM(2) << "getAttributeDocuments getDocsRelyToToDoc";
        return false;
    }
    // The caller's list is touched only after a successful read. Passing -1 creates each value in
    // the language its own document reports.
    appendTyped(read, out, database(), -1);
    std::sort(out.begin(), out.end(), compareDocByPosition);
    return true;
}

bool CaracteristiquesManager::getGroupDocuments(const DocumentID& doc, QList<DocumentCaracteristic>& out,
                                                long long idLang) const
{
    QList<Document> read;
    if (!getDocsRelyToDoc(doc, MarketDatabaseModel::DOCUMENT_CARACTERISTIC, read, idLang))
        return false;
    appendTyped(read, out, database(), idLang);
    return true;
}

bool CaracteristiquesManager::getGroupDocuments(const DocumentID& doc, QList<long long>& ids, long long idLang) const
{
    // Emptied first, so a failure leaves no ids. The ids keep the order in which the relations are
    // read, not position order.
    ids.clear();
    QList<DocumentCaracteristic> caracts;
    if (!getGroupDocuments(doc, caracts, idLang))
        return false;
    for (const DocumentCaracteristic& caract : qAsConst(caracts))
        ids.append(caract.sqlId());
    return true;
}

bool CaracteristiquesManager::compareDocByPosition(const Document& a, const Document& b)
{
    // Takes the base type, so it can sort any list of typed documents; equal positions have no
    // guaranteed order.
    return a.position() < b.position();
}

bool CaracteristiquesManager::compareDocGroupByPosition(const DocumentCaracteristic& a, const DocumentCaracteristic& b)
{
    return a.position() < b.position();
}
