/*
 * Closing goes through done(), which stores the page first and reaches the base class only when
 * that worked or the merchant agrees to leave without saving.
 */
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
    if (!mPage->saveProperties()
        && !askLeaveUnsaved(
            tr("The general settings could not be saved (%1). Leave without saving them?").arg(mPage->errorString())))
        return;
    FrameMarketBaseDialog::done(result);
}
