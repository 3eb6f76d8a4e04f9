#pragma once
// The listing of the shop's delivery ways (delivery module rows), one tile each with the
// module's icon, the way's name in the editing language and the module's description.
#include "MainIconItem.h"
#include "WidgetListingEditModule.h"

class QLabel;

class WidgetListingDelivery : public WidgetListingEditModule
{
    Q_OBJECT
public:
    explicit WidgetListingDelivery(QWidget* parent);

    MainIconItem* newInstanceOfMainItem(MainItemDocView* view) override;
};

class WidgetDeliveryItem : public MainIconItem
{
    Q_OBJECT
public:
    explicit WidgetDeliveryItem(MainItemDocView* view);

    void load() override;

    QString text() const;

private:
    QLabel* mIcon;
    QLabel* mText;
};
