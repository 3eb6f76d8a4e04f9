#pragma once
#include "ColumnSpec.h"
#include "NetSqlTableLocalized.h"

// Per-language texts of categories: the columns of columnSpecs().
class TableCategoryLocalized : public NetSqlTableLocalized
{
public:
    static const QString F_LOC_NAME;         // "loc_name"
    static const QString F_META_TITLE;       // "meta_title"
    static const QString F_META_DESCRIPTION; // "meta_description"

    static constexpr int TABLE_IDENTIFIER = 109;

    // A category's columns, all per language; the category editor's fields are built from
    // the same list.
    static const QList<ColumnSpec>& columnSpecs();

    explicit TableCategoryLocalized(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;
};
