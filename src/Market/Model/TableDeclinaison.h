#pragma once
#include "NetSqlTable.h"

// Combinations of a product: the fields of FormDeclinaison and the owning product.
class TableDeclinaison : public NetSqlTable
{
public:
    static const QString TABLE_NAME; // "combination"

    static constexpr int TABLE_IDENTIFIER = 103;

    explicit TableDeclinaison(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    // "fk_product_id".
    Field* fieldProduct() const { return mFieldProduct; }

private:
    Field* mFieldProduct = nullptr;
};
