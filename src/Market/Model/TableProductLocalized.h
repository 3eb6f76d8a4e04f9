#pragma once
#include "NetSqlTableLocalized.h"

// Per-language texts of products: the localized entries of TableProduct::columnSpecs().
class TableProductLocalized : public NetSqlTableLocalized
{
public:
    static constexpr int TABLE_IDENTIFIER = 104;

    explicit TableProductLocalized(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;
};
