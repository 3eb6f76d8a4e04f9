#pragma once
#include "Document.h"

// A predefined value of a characteristic as a document (type
// MarketDatabaseModel::DOCUMENT_CARACTERISTIC_VALUE); its text is in the localized row.
class DocumentCaracteristicValue : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentCaracteristicValue(const LocalSqlDatabase* database = nullptr, long long languageId = -1);
    ~DocumentCaracteristicValue() override;
};
