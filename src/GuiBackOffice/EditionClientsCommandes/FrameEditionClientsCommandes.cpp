#include "FrameEditionClientsCommandes.h"

#include "FrameDashboard.h"

FrameEditionClientsCommandes::FrameEditionClientsCommandes(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    setContentWidget(FrameDashboard::createNotAvailableNotice(this));
}
