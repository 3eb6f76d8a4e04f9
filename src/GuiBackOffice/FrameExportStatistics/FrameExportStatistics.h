#pragma once
// The statistics export frame, opened from a dashboard tile: for now titled, with its toolbar
// and Back, telling that it is not available yet.
#include "FrameMarketBaseDialog.h"

class FrameExportStatistics : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameExportStatistics(QWidget* parent = nullptr);
};
