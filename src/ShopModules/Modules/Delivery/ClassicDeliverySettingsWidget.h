#pragma once
// The settings form of one delivery way: charged by order price or by order weight, the price
// grid of each kind (only the chosen one shown, both kept), and the tax rule applied to the
// delivery amount.
#include "ModuleSettingsWidget.h"

class QComboBox;
class WidgetDeliveryZoneSetting;

class ClassicDeliverySettingsWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    explicit ClassicDeliverySettingsWidget(QWidget* parent);

    void retrieveValues(ModuleSettings* settings) override;
    bool saveValues(ModuleSettings* settings) override;

    QComboBox* chargingTypeCombo() const { return mChargingType; }
    QComboBox* taxRuleCombo() const { return mTaxRule; }
    WidgetDeliveryZoneSetting* weightGrid() const { return mWeightGrid; }
    WidgetDeliveryZoneSetting* priceGrid() const { return mPriceGrid; }

public slots:
    // Shows the grid of the chosen charging type, hides the other.
    void onTypeDeliveryChargingChange();

private:
    // Whether the tax rules could be listed; when not, the stored rule is left as it is.
    bool mTaxRulesListed = false;
    WidgetDeliveryZoneSetting* mWeightGrid;
    WidgetDeliveryZoneSetting* mPriceGrid;
    QComboBox* mChargingType;
    QComboBox* mTaxRule;
};
