#pragma once
// The delivery frame, opened from a dashboard tile: the shipping-rules page
// (WidgetEditionReglesFraisPort), saved when the frame closes, whichever way it closes.
#include "FrameMarketBaseDialog.h"

class WidgetEditionReglesFraisPort;

class FrameEditionReglesFraisPort : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionReglesFraisPort(QWidget* parent = nullptr);

    WidgetEditionReglesFraisPort* page() const { return mPage; }

public slots:
    // Saves the page first; when that fails the merchant is told and may stay on the page.
    void done(int result) override;

private:
    WidgetEditionReglesFraisPort* mPage;
};
