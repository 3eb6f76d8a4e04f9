#pragma once
#include "ColumnSpec.h"
#include "NetSqlTable.h"

// Combinations of a product: the columns of columnSpecs() and the owning product.
class TableDeclinaison : public NetSqlTable
{
public:
    static const QString TABLE_NAME; // "combination"
    static const QString F_IS_DEFAULT;     // "is_default"
    static const QString F_PRICE_IMPACT;   // "price_impact"
    static const QString F_WEIGHT_IMPACT;  // "weight_impact"

    // A combination's columns, in order: the default flag, the impacts (signed decimal
    // numbers held as text), the columns shared with products. The combination editor's
    // fields are built from the same list.
    static const QList<ColumnSpec>& columnSpecs();

    static constexpr int TABLE_IDENTIFIER = 103;

    explicit TableDeclinaison(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    // "fk_product_id".
    Field* fieldProduct() const { return mFieldProduct; }

private:
    Field* mFieldProduct = nullptr;
};
