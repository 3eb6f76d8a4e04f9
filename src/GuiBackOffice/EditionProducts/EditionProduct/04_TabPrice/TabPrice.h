#pragma once
#include "TabEditionCommon.h"

class PriceFieldSynchronizerAccordingTax;
class Ui_TabPrice;

// The prices page of the product editor: the price excluding or including tax (kept in step
// by the synchroniser; only the excluding-tax price is stored), the product's tax rule, and
// the text shown instead of a null price.
class TabPrice : public TabEditionCommon
{
    Q_OBJECT
public:
    TabPrice(QWidget* parent, Document* product);
    ~TabPrice() override;

    void retrieveProperties() override;
    void saveProperties() override;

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

    Ui_TabPrice* ui;
    PriceFieldSynchronizerAccordingTax* mPriceSynchronizer;
    bool mTaxRulesRead = false;
};
