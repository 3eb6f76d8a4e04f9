#pragma once
// The listing of the shop's payment methods, each shown with its icon, name, description and
// whether its settings are complete.
#include "MainIconItem.h"
#include "WidgetListingEditModule.h"

class QLabel;

class WidgetListingPayment : public WidgetListingEditModule
{
    Q_OBJECT
public:
    explicit WidgetListingPayment(QWidget* parent);

    MainIconItem* newInstanceOfMainItem(MainItemDocView* view) override;
};

class WidgetPaymentItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit WidgetPaymentItem(MainItemDocView* view);

    // Fills the item from its row.
    void load() override;

    QLabel* textLabel() const { return mLabelText; }
    QLabel* statusLabel() const { return mLabelStatus; }
    // Whether the row's settings were complete at the last load.
    bool isComplete() const { return mComplete; }

private:
    QLabel* mLabelIcon;
    QLabel* mLabelText;
    QLabel* mLabelStatusIcon;
    QLabel* mLabelStatus;
    QColor mGreyColor;
    bool mComplete = false;
};
