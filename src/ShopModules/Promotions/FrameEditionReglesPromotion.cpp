/*
 * Hosts the promotions page at a fixed width and decides in done() whether the frame may close. A
 * refused duration is settled first, then pending changes are saved; returning before the base
 * done() keeps the frame open.
 */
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

QString FrameEditionReglesPromotion::messageLeaveDuration()
{
    return tr("Leave without it? The days stay as they were stored.");
}

void FrameEditionReglesPromotion::done(int result)
{
    // A refused duration was never saved: said, and kept to be mended unless the merchant leaves it.
    const QString duration = mPage->durationProblem();
    if (!duration.isEmpty()) {
        if (!askLeaveUnsaved(duration + QStringLiteral("\n\n") + messageLeaveDuration()))
            return;
        mPage->dropTypedDuration();
    }
    // Evaluated left to right: saving is tried only when something is pending, and the merchant is
    // asked only when that save fails.
    if (mPage->hasUnsavedChanges() && !mPage->saveProperties()
        && !askLeaveUnsaved(messageLeaveUnsaved()))
        return;
    FrameMarketBaseDialog::done(result);
}
