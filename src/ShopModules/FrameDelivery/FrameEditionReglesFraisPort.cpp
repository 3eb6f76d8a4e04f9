#include "FrameEditionReglesFraisPort.h"

#include "FrameDashboard.h"

FrameEditionReglesFraisPort::FrameEditionReglesFraisPort(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
