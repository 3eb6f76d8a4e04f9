#pragma once
// The promotions frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionReglesPromotion : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionReglesPromotion(QWidget* parent = nullptr);
};
