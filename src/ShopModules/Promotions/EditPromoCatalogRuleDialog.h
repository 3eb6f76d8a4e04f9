#pragma once
#include "DocumentID.h"
#include "EditPromoCommonDialog.h"
#include "PromotionCatalog.h"

#include <QList>

class ProductSelectionWidget;
class Ui_EditPromoCatalogRuleDialog;

// Edits a catalogue rule: the common discount and interval and the discounted products, chosen
// in the product picker. A rule whose products were all removed discounts nothing.
class EditPromoCatalogRuleDialog : public EditPromoCommonDialog
{
    Q_OBJECT
public:
    EditPromoCatalogRuleDialog(QWidget* parent, PromotionCatalog* rule, bool newRule);
    ~EditPromoCatalogRuleDialog() override;

    ProductSelectionWidget* selectionWidget() const { return mSelectionWidget; }

public slots:
    void onSelectionChange(const QList<DocumentID>& ids);
    void accept() override;

private:
    // False, shown, when the working rule's fixed amount would sell one of its products below
    // zero (its price, or its cheapest combination's, as stored).
    bool checkAmountAgainstPrices();

    PromotionCatalog* mCallerRule;
    PromotionCatalog mWorkingRule;
    QList<DocumentID> mSelection;
    ProductSelectionWidget* mSelectionWidget = nullptr;
    Ui_EditPromoCatalogRuleDialog* ui;
};
