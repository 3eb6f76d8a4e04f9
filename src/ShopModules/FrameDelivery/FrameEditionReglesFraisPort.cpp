/*
 * Wraps the page in a frame and places the page's save ahead of the base class's closing step.
 */
#include "FrameEditionReglesFraisPort.h"

#include "WidgetEditionReglesFraisPort.h"

FrameEditionReglesFraisPort::FrameEditionReglesFraisPort(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    enableMultilang();
    mPage = new WidgetEditionReglesFraisPort(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}

void FrameEditionReglesFraisPort::done(int result)
{
    // Asked only after a failed save; a refusal returns before the base call, so the frame stays
    // open.
    if (!mPage->saveProperties()
        && !askLeaveUnsaved(tr("The delivery settings could not be saved. Leave without saving them?")))
        return;
    FrameMarketBaseDialog::done(result);
}
