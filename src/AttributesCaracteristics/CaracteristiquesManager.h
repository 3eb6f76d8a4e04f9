#pragma once
#include "GenericDocumentManager.h"

// Characteristics and characteristic values of one local database, in position order.
class CaracteristiquesManager : public GenericDocumentManager
{
public:
    explicit CaracteristiquesManager(const LocalSqlDatabase* database);

    // Every characteristic in `idLang`, by position (`characteristics` is emptied first).
    bool getGroupDocuments(QList<Document>& characteristics, long long idLang) const;
    // Appends the values of `characteristic` in its language, then sorts the list by position.
    bool getChildrenDocuments(const Document& characteristic, QList<Document>& values) const;

    static bool compareDocByPosition(const Document& a, const Document& b);
};
