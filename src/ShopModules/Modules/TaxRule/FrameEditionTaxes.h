#pragma once
// The tax rules frame, opened from the dashboard's tax tile: the shop's tax rules and how the
// storefront shows prices.
#include "FrameMarketBaseDialog.h"

class WidgetEditionTaxes;

class FrameEditionTaxes : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionTaxes(QWidget* parent = nullptr);

    WidgetEditionTaxes* page() const { return mPage; }
    static QString messageLeaveUnsaved();

public slots:
    // Saves the page first; when that fails the frame closes only if the merchant agrees.
    void done(int result) override;

private:
    WidgetEditionTaxes* mPage;
};
