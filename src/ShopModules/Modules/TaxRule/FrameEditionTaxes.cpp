#include "FrameEditionTaxes.h"

#include "FrameDashboard.h"

FrameEditionTaxes::FrameEditionTaxes(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
