#include "FrameEditionPersonalisation.h"

#include "FrameDashboard.h"

FrameEditionPersonalisation::FrameEditionPersonalisation(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
