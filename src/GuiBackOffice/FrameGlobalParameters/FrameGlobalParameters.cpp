/*
 * Shows the settings page at a fixed width and, whatever the result it closes with, has the
 * project reload its languages before it checks the current one.
 */
#include "FrameGlobalParameters.h"

#include "Project.h"
#include "WidgetGlobalParameters.h"

FrameGlobalParameters::FrameGlobalParameters(QWidget* parent)
    : FrameMarketBaseDialog(parent)
{
    mPage = new WidgetGlobalParameters(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}

void FrameGlobalParameters::done(int result)
{
    FrameMarketBaseDialog::done(result);
    if (Project* project = Project::instance()) {
        project->loadLangObjects();
        project->checkCurrenLangValidity();
    }
}
