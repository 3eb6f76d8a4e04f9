/*
 * Keeps a category's name and its place in the tree, the parent being a foreign key to another
 * document of the same type.
 */
#include "DocumentCategory.h"

#include "DocumentInfos.h"
#include "TableCategoryLocalized.h"

DocumentCategory::DocumentCategory(const LocalSqlDatabase* database, long long languageId)
    : Document(database, DocumentInfos::DOCUMENT_CATEGORY, languageId)
{
}

DocumentCategory::~DocumentCategory() = default;

void DocumentCategory::setParentCategoryId(long long id)
{
    // Returning here keeps the parent already set, so passing -1 doesn't detach a category; 0 is
    // let through.
    if (id < 0)
        return;
    setIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY, id);
}

long long DocumentCategory::idParentCategory() const
{
    return getIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY);
}

QString DocumentCategory::localizedName() const
{
    return valueString(TableCategoryLocalized::F_LOC_NAME);
}

void DocumentCategory::setLocalizedName(const QString& name)
{
    setValue(TableCategoryLocalized::F_LOC_NAME, name);
}
