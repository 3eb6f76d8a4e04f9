#pragma once
#include "Document.h"

// A product as a document (type MarketDatabaseModel::DOCUMENT_PRODUCT).
class DocumentProduct : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentProduct(const LocalSqlDatabase* database, long long languageId);
    ~DocumentProduct() override;
};
