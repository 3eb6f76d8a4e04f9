#pragma once
// The tax rules frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionTaxes : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionTaxes(QWidget* parent = nullptr);
};
