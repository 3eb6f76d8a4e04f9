/*
 * Builds the window of one customer: the title, then a sheet of fixed width as its content. The
 * sheet keeps the document's pointer, so the customer must stay alive while the frame is open.
 */
#include "FrameEditionCustomer.h"

#include "Document.h"
#include "TableCustomer.h"
#include "WidgetEditionCustomer.h"

FrameEditionCustomer::FrameEditionCustomer(QWidget* parent, Document* customer)
    : FrameMarketBaseDialog(parent, QString())
{
    setWindowTitle(tr("View customer %1")
                       .arg(customer->valueString(TableCustomer::F_FULLNAME) + QStringLiteral(" / ")
                            + customer->valueString(TableCustomer::F_EMAIL)));
    mSheet = new WidgetEditionCustomer(this, customer);
    mSheet->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME);
    applySettingsStyle(mSheet);
    setContentWidget(mSheet);
}
