#pragma once
#include "FormDocument.h"

class InputValidator;

// Field model of a product: the columns of the product tables and the fields of the product
// editor. Also holds the shop's default currency and the product types.
class FormProduct : public FormDocument
{
    Q_OBJECT
public:
    // Value stored in "type_product".
    enum TypeProduct {
        TYPE_PRODUCT_STANDARD = 0,
        TYPE_PRODUCT_PACK = 1,
        TYPE_PRODUCT_COURSE_SERVICE = 2,
        TYPE_PRODUCT_DEMATERIALIZED = 3
    };

    static const QString F_TYPE_PRODUCT;                                  // "type_product"
    static const QString F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON; // "force_display_first_img"
    static const QString F_LOC_NAME;                                      // "loc_name"
    static const QString F_PRICE;                                         // "price"
    static const QString F_PRODUCT_OFFLINE;                               // "product_offline"
    static const QString F_LABEL_WHEN_PRICE_IS_NULL;                      // "alt_label_null_price"
    static const QString F_URL_REWRITING;                                 // "url_rewriting"
    static const QString F_META_TITLE;                                    // "meta_title"
    static const QString F_META_DESCRIPTION;                              // "meta_description"

    // The document may be null (tables build a form only to declare their columns).
    explicit FormProduct(Document* product, QObject* parent = nullptr);
    ~FormProduct() override;

    // Appends "dim_width", "dim_height", "dim_depth" and "weight" to `form`.
    void addProductDimensionAndWeight(Form* form);
    // Appends the fields shared by products and combinations ("reference") to `form`.
    static void addProductCommonFields(Form* form);

    // Number of decimals of product amounts.
    static int doublePrecision() { return 6; }
    static QString labelAmount();
    static QString labelAmountHT();
    static QString labelAmountTTC();

    // The rate in percent of the edited product's tax rule in the shop's fiscal zone; 0 when
    // the rule cannot be read or does not cover that zone.
    double currentLocalTaxRate() const;

    // The shop's default currency code; empty until a project's data are ready.
    static QString defaultCurrency();
    static void setDefaultCurrency(const QString& currency);

    // One line of at most maxLength characters; pasted line breaks are made blanks and white
    // space collapsed before the check (meta descriptions).
    static InputValidator* oneLineValidator(int maxLength);

private:
    static QString mDefaultCurrency;
};
