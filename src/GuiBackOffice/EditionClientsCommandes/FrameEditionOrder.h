#pragma once
// The frame of one order, opened from the orders list: its sheet (WidgetEditionOrder) under
// the title "View order <identifier> / <e-mail>". Closing it saves nothing.

#include "FrameMarketBaseDialog.h"

class Document;
class WidgetEditionOrder;

class FrameEditionOrder : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    FrameEditionOrder(QWidget* parent, Document* order);

    WidgetEditionOrder* sheet() const { return mSheet; }

private:
    WidgetEditionOrder* mSheet;
};
