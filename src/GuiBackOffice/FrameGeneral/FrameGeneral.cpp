#include "FrameGeneral.h"

#include "WidgetGeneral.h"

FrameGeneral::FrameGeneral(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    mPage = new WidgetGeneral(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}

void FrameGeneral::done(int result)
{
    mPage->saveProperties();
    FrameMarketBaseDialog::done(result);
}
