#pragma once
// The orders and customers frame, opened from a dashboard tile: the orders list and the
// customers list as two pages, switched by the toggles "View orders" and "View customers";
// each list has its Remove and Open buttons on the secondary toolbar, shown only with it. It
// opens on the orders. Both lists' column layouts are kept between openings
// (UserCustomSettingsFrameClientsCommandes).

#include "FrameMarketBaseDialog.h"

#include <QMultiMap>

class Button;
class DBViewCustomers;
class DBViewOrders;
class QButtonGroup;
class QLabel;
class QStackedLayout;

class FrameEditionClientsCommandes : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    // The number is the stack index, the toggle's id and the key of its toolbar items.
    enum TypeView { VIEW_CUSTOMERS = 0, VIEW_ORDERS = 1 };

    explicit FrameEditionClientsCommandes(QWidget* parent = nullptr);
    ~FrameEditionClientsCommandes() override;

    void showDBView(TypeView type);
    // Hides the toolbar items of both lists.
    void hideButtonsRemove();

    DBViewCustomers* viewCustomers() const { return mViewCustomers; }
    DBViewOrders* viewOrders() const { return mViewOrders; }
    QStackedLayout* stack() const { return mStack; }
    QLabel* titleLabel() const { return mTitle; }
    QButtonGroup* toggles() const { return mToggles; }
    // The toolbar items of one list: Remove, separator, Open, separator.
    QList<QWidget*> toolbarItems(TypeView type) const { return mToolbarItems.values(type); }

public slots:
    void showOrders();
    void showCustomers();

private:
    void buildViewCustomers();
    void buildViewOrders();
    // The list's button box and its Remove and Open buttons, registered under `type`.
    void addListButtons(TypeView type, QWidget* view);

    DBViewCustomers* mViewCustomers = nullptr;
    DBViewOrders* mViewOrders = nullptr;
    QStackedLayout* mStack;
    QButtonGroup* mToggles;
    QMultiMap<int, QWidget*> mToolbarItems;
    QLabel* mTitle = nullptr;
};
