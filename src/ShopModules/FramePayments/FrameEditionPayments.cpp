#include "FrameEditionPayments.h"

#include "FrameDashboard.h"

FrameEditionPayments::FrameEditionPayments(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
