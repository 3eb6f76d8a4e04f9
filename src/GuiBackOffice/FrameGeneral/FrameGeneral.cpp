#include "FrameGeneral.h"

#include "FrameDashboard.h"

FrameGeneral::FrameGeneral(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
