/*
 * Hosts the design page at a fixed width and holds back closing while the typed stock threshold is
 * unsettled. done() reaches the base class only once that value has been taken or given up, or
 * when the page has no controls.
 */
#include "FrameEditionPersonalisation.h"

#include "WidgetCustomLevel1.h"
#include "WidgetEditionPersonalisation.h"

#include <QComboBox>

FrameEditionPersonalisation::FrameEditionPersonalisation(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    mPage = new WidgetEditionPersonalisation(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}

void FrameEditionPersonalisation::done(int result)
{
    WidgetCustomLevel1* controls = mPage->controls();
    const QString problem = controls ? controls->typedStockProblem() : QString();
    if (!problem.isEmpty()) {
        if (!askLeaveUnsaved(tr("%1\n\nLeave without it? The stock threshold stays as it was stored.").arg(problem))) {
            controls->stockBox()->setFocus(Qt::OtherFocusReason);
            return;
        }
        controls->showStoredStock();
    } else if (controls && !controls->takeTypedStock()) {
        // A threshold that can't be taken keeps the frame open, whatever the result passed in.
        return;
    }
    FrameMarketBaseDialog::done(result);
}
