#pragma once
#include "NetSqlTableLocalized.h"

// Per-language texts of categories: the fields of FormCategory.
class TableCategoryLocalized : public NetSqlTableLocalized
{
public:
    static const QString F_LOC_NAME;         // "loc_name"
    static const QString F_META_TITLE;       // "meta_title"
    static const QString F_META_DESCRIPTION; // "meta_description"

    static constexpr int TABLE_IDENTIFIER = 109;

    explicit TableCategoryLocalized(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;
};
