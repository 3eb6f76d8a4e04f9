#pragma once
#include "NetSqlTable.h"

// The category tree: position among siblings and parent category. Names and meta texts are
// per language only (TableCategoryLocalized).
class TableCategory : public NetSqlTable
{
public:
    static const QString TABLE_NAME; // "category"

    static constexpr int TABLE_IDENTIFIER = 108;

    explicit TableCategory(Database* db);

    QVariant tableIdentifier() const override;

    // "fk_category_id": the parent category; null for the root category.
    Field* fieldParentCategory() const { return mFieldParentCategory; }

private:
    Field* mFieldParentCategory = nullptr;
};
