#include "FrameGlobalParameters.h"

#include "FrameDashboard.h"

FrameGlobalParameters::FrameGlobalParameters(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
