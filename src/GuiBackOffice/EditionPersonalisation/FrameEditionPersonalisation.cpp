#include "FrameEditionPersonalisation.h"

#include "WidgetEditionPersonalisation.h"

FrameEditionPersonalisation::FrameEditionPersonalisation(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    mPage = new WidgetEditionPersonalisation(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}
