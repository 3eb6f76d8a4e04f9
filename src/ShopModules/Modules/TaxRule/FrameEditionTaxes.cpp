/*
 * Puts a WidgetEditionTaxes page into the market dialog frame and tries to save that page whenever
 * done() is called.
 */
#include "FrameEditionTaxes.h"

#include "WidgetEditionTaxes.h"

FrameEditionTaxes::FrameEditionTaxes(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    mPage = new WidgetEditionTaxes(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    FrameMarketBaseDialog::applySettingsStyle(mPage);
    setContentWidget(mPage);
}

void FrameEditionTaxes::done(int result)
{
    // The question is asked only after a failed save; a refusal returns before the base done()
    // runs.
    if (!mPage->saveProperties()
        && !askLeaveUnsaved(messageLeaveUnsaved()))
        return;
    FrameMarketBaseDialog::done(result);
}

QString FrameEditionTaxes::messageLeaveUnsaved()
{
    return tr("The default tax rule and the price display could not be saved. Leave without saving them?");
}
