#pragma once
#include "IntValueFormBinder.h"
#include "StockDataRecord.h"
#include "TabEditionCommon.h"

#include <QButtonGroup>

class QuantityGroupBox;
class Ui_TabQuantity;

// The stock page of the product editor (standard products only): stock management and the
// physical quantity through the quantity box, the product's stock record loaded and saved
// with the product, and the out-of-stock ordering choice ("availability", kept hidden).
class TabQuantity : public TabEditionCommon
{
    Q_OBJECT
public:
    TabQuantity(QWidget* parent, Document* product);
    ~TabQuantity() override;

    void retrieveProperties() override;
    bool validate() override;
    void saveProperties() override;
    QString titleTab() const override;
    bool computeTabVisibility() override;

    // The box shows the per-combination notice instead of the stock editor when true.
    void updateHasDeclinaison(bool hasCombinations);

    QuantityGroupBox* quantityGroupBox() const;
    StockDataRecord& stockRecord() { return mStockRecord; }

private slots:
    void onAvailabilityChanged(int id);

private:
    Ui_TabQuantity* mForm;
    StockDataRecord mStockRecord;
    QButtonGroup mAvailabilityButtons;
    IntValueFormBinder mAvailabilityBinder;
};
