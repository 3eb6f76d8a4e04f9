#pragma once
// The delivery rules frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameEditionReglesFraisPort : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameEditionReglesFraisPort(QWidget* parent = nullptr);
};
