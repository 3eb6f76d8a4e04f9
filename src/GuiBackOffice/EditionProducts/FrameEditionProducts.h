#pragma once
// The products frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionProducts : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionProducts(QWidget* parent = nullptr);
};
