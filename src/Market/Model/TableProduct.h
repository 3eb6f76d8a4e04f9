#pragma once
#include "ColumnSpec.h"
#include "NetSqlTable.h"

// Products. Columns: the single-language entries of columnSpecs(), the import columns, the
// default category and tax rule, the date of the "new product" flag.
class TableProduct : public NetSqlTable
{
public:
    // Value stored in "type_product".
    enum TypeProduct {
        TYPE_PRODUCT_STANDARD = 0,
        TYPE_PRODUCT_PACK = 1,
        TYPE_PRODUCT_COURSE_SERVICE = 2,
        TYPE_PRODUCT_DEMATERIALIZED = 3
    };

    static const QString TABLE_NAME;             // "product"
    // Key of the product's downloadable files among its attached files ("demat_files").
    static const QString KEY_DEMAT_FILES;
    static const QString F_REFERENCE;            // "reference"
    static const QString F_DEMAT_CODE;           // "demat_txt_code"
    static const QString F_VAL_STOCK_ENABLED;    // "stock_enabled"
    static const QString F_NEW_PRODUCT_DATETIME; // "new_flag_datetime"
    static const QString F_TYPE_PRODUCT;                                  // "type_product"
    static const QString F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON; // "force_display_first_img"
    static const QString F_LOC_NAME;                                      // "loc_name"
    static const QString F_PRICE;                                         // "price"
    static const QString F_PRODUCT_OFFLINE;                               // "product_offline"
    static const QString F_LABEL_WHEN_PRICE_IS_NULL;                      // "alt_label_null_price"
    static const QString F_URL_REWRITING;                                 // "url_rewriting"
    static const QString F_META_TITLE;                                    // "meta_title"
    static const QString F_META_DESCRIPTION;                              // "meta_description"

    static constexpr int TABLE_IDENTIFIER = 100;

    // The product's columns of this table and of its localized table (localized entries), in
    // order; the product editor's fields are built from the same list.
    static const QList<ColumnSpec>& columnSpecs();
    // "dim_width", "dim_height", "dim_depth" and "weight" (decimals, 0 by default).
    static QList<ColumnSpec> dimensionAndWeightSpecs();
    // The columns shared by products and combinations ("reference").
    static QList<ColumnSpec> commonSpecs();

    explicit TableProduct(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    // "fk_category_id": the product's default category.
    Field* fieldDefaultCategory() const { return mFieldDefaultCategory; }
    // "fk_system_gencode_id": the product's tax rule (a tax-rule module record).
    Field* fieldTaxRule() const { return mFieldTaxRule; }

    // The products list's "Total stock" (physical stock of the combinations, or the product's own
    // when it has none; NULL when the stock is not managed) and number of combinations, of the
    // product whose id is %id%; each kept in its column of this table, the list sorts by it.
    static QString sqlTotalStock();
    static QString sqlCombinationCount();
    static const QString TOTAL_STOCK_SORTKEY;  // "total_stock_sortkey"
    static const QString COMBINATIONS_SORTKEY; // "combinations_sortkey"
    // Keeps these two columns in step with the stock and combination tables of `db`'s model.
    void addListSortKeys(Database* db);

private:
    Field* mFieldDefaultCategory = nullptr;
    Field* mFieldTaxRule = nullptr;
};
