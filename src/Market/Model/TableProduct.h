#pragma once
#include "NetSqlTable.h"

// Products. Columns: the single-language fields of FormProduct, the import columns, the
// default category and tax rule, the date of the "new product" flag.
class TableProduct : public NetSqlTable
{
public:
    static const QString TABLE_NAME;             // "product"
    static const QString F_REFERENCE;            // "reference"
    static const QString F_DEMAT_CODE;           // "demat_txt_code"
    static const QString F_VAL_STOCK_ENABLED;    // "stock_enabled"
    static const QString F_NEW_PRODUCT_DATETIME; // "new_flag_datetime"

    static constexpr int TABLE_IDENTIFIER = 100;

    explicit TableProduct(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    // "fk_category_id": the product's default category.
    Field* fieldDefaultCategory() const { return mFieldDefaultCategory; }
    // "fk_system_gencode_id": the product's tax rule (a tax-rule module record).
    Field* fieldTaxRule() const { return mFieldTaxRule; }

private:
    Field* mFieldDefaultCategory = nullptr;
    Field* mFieldTaxRule = nullptr;
};
