#include "FrameEditionProducts.h"

#include "FrameDashboard.h"

FrameEditionProducts::FrameEditionProducts(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
