#include "FrameEditionReglesPromotion.h"

#include "MessageBoxDravo.h"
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
        && MessageBoxDravo::question(this, QString(), messageLeaveUnsaved(), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No)
               != QMessageBox::Yes)
        return;
    FrameMarketBaseDialog::done(result);
}
