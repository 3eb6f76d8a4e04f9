#pragma once
// The statistics export frame, opened from a dashboard tile: the export page
// (WidgetExportStatistics) at the frames' common width.

#include "FrameMarketBaseDialog.h"

class WidgetExportStatistics;

class FrameExportStatistics : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    explicit FrameExportStatistics(QWidget* parent = nullptr);

    WidgetExportStatistics* page() const { return mPage; }

private:
    WidgetExportStatistics* mPage;
};
