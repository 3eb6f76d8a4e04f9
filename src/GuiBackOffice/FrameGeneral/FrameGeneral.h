#pragma once
// The general shop settings frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameGeneral : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameGeneral(QWidget* parent = nullptr);
};
