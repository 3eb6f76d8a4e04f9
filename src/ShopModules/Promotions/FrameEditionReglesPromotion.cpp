#include "FrameEditionReglesPromotion.h"

#include "FrameDashboard.h"

FrameEditionReglesPromotion::FrameEditionReglesPromotion(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
