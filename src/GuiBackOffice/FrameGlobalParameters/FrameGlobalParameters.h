#pragma once
// The languages and currencies frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameGlobalParameters : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameGlobalParameters(QWidget* parent = nullptr);
};
