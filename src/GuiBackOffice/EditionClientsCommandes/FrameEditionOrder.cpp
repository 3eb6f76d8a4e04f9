/*
 * Titles the window with the order's identifier and e-mail and puts the order's sheet in it. The
 * sheet keeps the order's pointer, so the order must stay alive while the frame is open.
 */
#include "FrameEditionOrder.h"

#include "Document.h"
#include "TableOrder.h"
#include "WidgetEditionOrder.h"

FrameEditionOrder::FrameEditionOrder(QWidget* parent, Document* order) : FrameMarketBaseDialog(parent, QString())
{
    setWindowTitle(tr("View order %1")
                       .arg(order->valueString(TableOrder::F_ORDER_IDENTIFIER) + QStringLiteral(" / ")
                            + order->valueString(TableOrder::F_EMAIL)));
    mSheet = new WidgetEditionOrder(this, order);
    mSheet->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mSheet);
    setContentWidget(mSheet);
}
