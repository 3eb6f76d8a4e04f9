#pragma once
// The payments frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionPayments : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionPayments(QWidget* parent = nullptr);
};
