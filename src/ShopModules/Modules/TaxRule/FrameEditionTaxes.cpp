#include "FrameEditionTaxes.h"

#include "MessageBoxDravo.h"
#include "Project.h"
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
    // Without an open shop there is nothing to store.
    const bool hasShop = Project::instance() && Project::instance()->activeLocalDB();
    if (hasShop && !mPage->saveProperties()) {
        MessageBoxDravo::warning(this, QString(), WidgetEditionTaxes::messageSaveFailed(), QMessageBox::Ok);
        return;
    }
    FrameMarketBaseDialog::done(result);
}
