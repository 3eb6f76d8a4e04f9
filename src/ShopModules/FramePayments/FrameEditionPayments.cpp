/*
 * Hosts the payments page and lets the base class close the frame once the page's save has been
 * dealt with.
 */
#include "FrameEditionPayments.h"

#include "WidgetEditionPayments.h"

FrameEditionPayments::FrameEditionPayments(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    enableMultilang();
    mPage = new WidgetEditionPayments(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}

void FrameEditionPayments::done(int result)
{
    // The second test runs only if the save failed; staying skips the base call.
    if (!mPage->saveProperties()
        && !askLeaveUnsaved(tr("The payment settings could not be saved. Leave without saving them?")))
        return;
    FrameMarketBaseDialog::done(result);
}
