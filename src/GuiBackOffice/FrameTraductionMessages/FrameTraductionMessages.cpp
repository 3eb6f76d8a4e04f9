#include "FrameTraductionMessages.h"

#include "FrameDashboard.h"

FrameTraductionMessages::FrameTraductionMessages(QWidget* parent, int mode)
    : FrameMarketBaseDialog(parent)
    , mMode(mode)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
