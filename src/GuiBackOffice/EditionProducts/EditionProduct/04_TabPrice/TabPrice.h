#pragma once
#include "TabEditionCommon.h"

class PriceFieldSynchronizerAccordingTax;
class QLabel;
class Ui_TabPrice;

// The prices page of the product editor: the price excluding or including tax (kept in step
// by the synchroniser; only the excluding-tax price is stored), the product's tax rule, and
// the text shown instead of a null price. While the shop has tax rules but no fiscal country,
// the price with tax is shown as unknown, with the reason.
class TabPrice : public TabEditionCommon
{
    Q_OBJECT
public:
    TabPrice(QWidget* parent, Document* product);
    ~TabPrice() override;

    void retrieveProperties() override;
    void saveProperties() override;
    void showSavedProperties() override;
    // Refuses (shown) a price with tax typed with more decimals than the currency has, and a
    // price at which a catalogue promotion still to run, by a fixed amount, would sell the
    // product (or its cheapest combination) below zero.
    bool validate() override;

    // Whether the tax rules could be read when the page was built; when not, the product's
    // tax rule is left as it is.
    bool taxRulesRead() const { return mTaxRulesRead; }
    PriceFieldSynchronizerAccordingTax* priceSynchronizer() const { return mPriceSynchronizer; }

public slots:
    void updateWidgetNullPricing();
    void onTaxRuleChange();

private:
    // The name of the product's tax-rule column (empty when the document is not a product).
    QString taxRuleField() const;
    void writeTaxRule();
    // The rate of the product's rule in the shop's country, or unknown without a country.
    void updateTaxRate();

    Ui_TabPrice* ui;
    PriceFieldSynchronizerAccordingTax* mPriceSynchronizer;
    QLabel* mLabelTaxUnknown = nullptr;
    bool mTaxRulesRead = false;
    bool mTaxRulesExist = false;
};
