#include "FrameEditionReglesFraisPort.h"

#include "MessageBoxDravo.h"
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
    if (!mPage->saveProperties()
        && MessageBoxDravo::question(this, QString(),
                                     tr("The delivery settings could not be saved. Leave without saving them?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;
    FrameMarketBaseDialog::done(result);
}
