#pragma once
#include "FormDocument.h"
#include "TableProduct.h"

class InputValidator;

// The fields of the product editor, built from the columns of the product tables
// (TableProduct::columnSpecs()) with their labels and validators. Also holds the shop's
// default currency.
class FormProduct : public FormDocument
{
    Q_OBJECT
public:
    // Value stored in "type_product".
    using TypeProduct = TableProduct::TypeProduct;
    static constexpr TypeProduct TYPE_PRODUCT_STANDARD = TableProduct::TYPE_PRODUCT_STANDARD;
    static constexpr TypeProduct TYPE_PRODUCT_PACK = TableProduct::TYPE_PRODUCT_PACK;
    static constexpr TypeProduct TYPE_PRODUCT_COURSE_SERVICE = TableProduct::TYPE_PRODUCT_COURSE_SERVICE;
    static constexpr TypeProduct TYPE_PRODUCT_DEMATERIALIZED = TableProduct::TYPE_PRODUCT_DEMATERIALIZED;

    // The column names of TableProduct.
    static const QString& F_TYPE_PRODUCT;
    static const QString& F_DISPLAY_FIRST_IMAGE_IN_LISTING_FOR_DECLINAISON;
    static const QString& F_LOC_NAME;
    static const QString& F_PRICE;
    static const QString& F_PRODUCT_OFFLINE;
    static const QString& F_LABEL_WHEN_PRICE_IS_NULL;
    static const QString& F_URL_REWRITING;
    static const QString& F_META_TITLE;
    static const QString& F_META_DESCRIPTION;

    explicit FormProduct(Document* product, QObject* parent = nullptr);
    ~FormProduct() override;

    // Labels and validator of the dimension and weight fields of `form`.
    static void decorateProductDimensionAndWeight(Form* form);
    // Labels and validator of the fields shared by products and combinations ("reference").
    static void decorateProductCommonFields(Form* form);

    // Number of decimals of product amounts.
    static int doublePrecision() { return 6; }
    // The highest price a product takes.
    static double amountMax() { return 100000000.0; }
    // The decimals of an amount in the shop's currency (0 for JPY): a price with tax, an
    // amount typed; stored amounts keep theirs, up to doublePrecision(), and show them.
    static int priceDecimals();
    // An amount field in the shop's currency named `fieldLabel`: InputValidator::numberValidator
    // with priceDecimals(), its message naming the field, the range and the currency.
    static InputValidator* amountValidator(const QString& fieldLabel, double bottom, double top);
    // `amount` as an amount field shows it: in the currency's decimals at least ("29.00"), with
    // the stored ones beyond them ("12.3456", up to doublePrecision()), so that showing it never
    // changes it.
    static QString amountText(double amount);
    // The number `text` written as amountText() writes it; any other text left as it is.
    static void writeAsAmount(QString& text);
    static QString labelAmount();
    static QString labelAmountHT();
    // Shown for a product without a name in the editing language.
    static QString labelNameMissing();
    // The short labels of the name and reference fields (list column titles).
    static QString labelNameShort();
    static QString labelReferenceShort();
    static QString labelAmountTTC();

    // The rate in percent of the edited product's tax rule in the shop's fiscal zone; 0 when
    // the rule cannot be read or does not cover that zone.
    double currentLocalTaxRate() const;
    // The rate in percent and the name of the shop's default tax rule in the shop's fiscal
    // zone, on the open project's database; false when there is no open project, no default
    // rule, or the rule does not cover that zone. `idLang`: the language id handed to the
    // rule's document (-1 for the default language).
    bool getTaxRateForShopZone(QString& name, double& rate, long long idLang) const;

    // The shop's default currency code; empty until a project's data are ready.
    static QString defaultCurrency();
    static void setDefaultCurrency(const QString& currency);

    // One line of at most maxLength characters; pasted line breaks are made blanks and white
    // space collapsed before the check (meta descriptions).
    static InputValidator* oneLineValidator(int maxLength);

private:
    static QString mDefaultCurrency;
    static int mPriceDecimals;
};
