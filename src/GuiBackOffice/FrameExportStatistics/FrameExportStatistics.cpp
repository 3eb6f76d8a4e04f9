/*
 * Builds the export page, fixes its width and styles it before handing it to the frame as content.
 */
#include "FrameExportStatistics.h"

#include "WidgetExportStatistics.h"

FrameExportStatistics::FrameExportStatistics(QWidget* parent) : FrameMarketBaseDialog(parent, QString())
{
    mPage = new WidgetExportStatistics(this);
    mPage->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mPage);
    setContentWidget(mPage);
}
