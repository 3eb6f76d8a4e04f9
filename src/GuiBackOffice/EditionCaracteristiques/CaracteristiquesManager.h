#pragma once
#include "DocumentCaracteristic.h"
#include "DocumentCaracteristicValue.h"
#include "GenericDocumentManager.h"

// Characteristics and characteristic values of one local database, in position order.
class CaracteristiquesManager : public GenericDocumentManager
{
public:
    explicit CaracteristiquesManager(const LocalSqlDatabase* database);

    // Every characteristic in `idLang`, by position (`out` is emptied first).
    bool getGroupDocuments(QList<DocumentCaracteristic>& out, long long idLang) const;
    // Appends the values of `caract` in its language, then sorts the whole list by position.
    bool getChildrenDocuments(const DocumentCaracteristic& caract, QList<DocumentCaracteristicValue>& out) const;
    // Appends the characteristics related to `doc`, in the framework's order.
    bool getGroupDocuments(const DocumentID& doc, QList<DocumentCaracteristic>& out, long long idLang) const;
    // The SQL ids of the characteristics related to `doc` (`ids` is emptied first).
    bool getGroupDocuments(const DocumentID& doc, QList<long long>& ids, long long idLang) const;

    static bool compareDocByPosition(const Document& a, const Document& b);
    static bool compareDocGroupByPosition(const DocumentCaracteristic& a, const DocumentCaracteristic& b);
};
