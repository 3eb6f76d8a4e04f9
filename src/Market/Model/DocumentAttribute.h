#pragma once
#include "Document.h"

// An attribute as a document (type MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE).
class DocumentAttribute : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentAttribute(const LocalSqlDatabase* database, long long languageId);
    ~DocumentAttribute() override;
};
