#pragma once
#include "DocumentCategory.h"
#include "GenericDocumentManager.h"

// Category documents of one local database.
class CategoryManager : public GenericDocumentManager
{
public:
    explicit CategoryManager(const LocalSqlDatabase* database);

    // The SQL id of the root category (the category without parent) into `id`, -1 when there
    // is none or the query fails (then false).
    bool retrieveRootCategoryItemId(long long& id) const;
    // Every category in `idLang` (the list is emptied first); false when the read fails.
    bool getAllCategories(QList<DocumentCategory>& categories, long long idLang) const;
    // Strictly by position.
    static bool compareDocByPosition(const DocumentCategory& a, const DocumentCategory& b);
};
