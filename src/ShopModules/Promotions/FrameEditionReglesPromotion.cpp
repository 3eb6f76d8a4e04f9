#include "FrameEditionReglesPromotion.h"

#include "WidgetGlobalPromotion.h"

FrameEditionReglesPromotion::FrameEditionReglesPromotion(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    mPage = new WidgetGlobalPromotion(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}

QString FrameEditionReglesPromotion::messageLeaveUnsaved()
{
    return tr("The promotions could not be saved. Leave without saving them?");
}

void FrameEditionReglesPromotion::done(int result)
{
    if (mPage->hasUnsavedChanges() && !mPage->saveProperties()
        && !askLeaveUnsaved(messageLeaveUnsaved()))
        return;
    FrameMarketBaseDialog::done(result);
}
