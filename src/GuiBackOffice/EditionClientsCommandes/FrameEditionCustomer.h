#pragma once
// The frame of one customer account, opened from the customers list: its sheet
// (WidgetEditionCustomer) under the title "View customer <name> / <e-mail>".

#include "FrameMarketBaseDialog.h"

class Document;
class WidgetEditionCustomer;

class FrameEditionCustomer : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    FrameEditionCustomer(QWidget* parent, Document* customer);

    WidgetEditionCustomer* sheet() const { return mSheet; }

private:
    WidgetEditionCustomer* mSheet;
};
