#include "FrameExportStatistics.h"

#include "FrameDashboard.h"

FrameExportStatistics::FrameExportStatistics(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
