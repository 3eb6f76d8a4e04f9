#pragma once
#include "Document.h"

// A category of the category tree as a document (the framework's category type, 4).
class DocumentCategory : public Document
{
public:
    // languageId: the language of the localized fields (the edition language, or -1).
    DocumentCategory(const LocalSqlDatabase* database, long long languageId);
    ~DocumentCategory() override;

    // A negative id is ignored.
    void setParentCategoryId(long long id);
    // -1 for the root category.
    long long idParentCategory() const;

    // position() and setPosition(): the framework's ordered-element position.

    QString localizedName() const;
    void setLocalizedName(const QString& name);
};
