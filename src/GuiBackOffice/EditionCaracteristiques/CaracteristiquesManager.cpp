#include "CaracteristiquesManager.h"

#include "LogUtils.h"
#include "MarketDatabaseModel.h"

#include <algorithm>

CaracteristiquesManager::CaracteristiquesManager(const LocalSqlDatabase* database)
    : GenericDocumentManager(database)
{
}

bool CaracteristiquesManager::getGroupDocuments(QList<DocumentCaracteristic>& out, long long idLang) const
{
    out.clear();
    QList<Document> read;
    if (!getDocuments(MarketDatabaseModel::DOCUMENT_CARACTERISTIC, read, idLang, false)) {
        LOG_STREAM(2) << "getAttributeDocuments";
        return false;
    }
    for (const Document& document : qAsConst(read)) {
        DocumentCaracteristic caract(database(), idLang);
        caract.copyDoc(document);
        out.append(caract);
    }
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
    for (const Document& document : qAsConst(read)) {
        DocumentCaracteristicValue value(database(), document.id_lang());
        value.copyDoc(document);
        out.append(value);
    }
    std::sort(out.begin(), out.end(), compareDocByPosition);
    return true;
}

bool CaracteristiquesManager::getGroupDocuments(const DocumentID& doc, QList<DocumentCaracteristic>& out,
                                                long long idLang) const
{
    QList<Document> read;
    if (!getDocsRelyToDoc(doc, MarketDatabaseModel::DOCUMENT_CARACTERISTIC, read, idLang))
        return false;
    for (const Document& document : qAsConst(read)) {
        DocumentCaracteristic caract(database(), idLang);
        caract.copyDoc(document);
        out.append(caract);
    }
    return true;
}

bool CaracteristiquesManager::getGroupDocuments(const DocumentID& doc, QList<long long>& ids, long long idLang) const
{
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
    return a.position() < b.position();
}

bool CaracteristiquesManager::compareDocGroupByPosition(const DocumentCaracteristic& a, const DocumentCaracteristic& b)
{
    return a.position() < b.position();
}
