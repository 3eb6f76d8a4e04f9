#pragma once
// Settings of the orders and customers frame kept between openings, per project: the header
// state (column order and widths, each column capped) of the customers list and of the orders
// list.

#include "UserCustomSettingsListFrame.h"

class UserCustomSettingsFrameClientsCommandes : public UserCustomSettingsListFrame
{
public:
    UserCustomSettingsFrameClientsCommandes();
    ~UserCustomSettingsFrameClientsCommandes() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    void sync() override;
    void copy(const Serializable* other) override;

    // Only for the orders and customers frame: restores both lists' header states.
    void restoreGeometry(QWidget* widget) override;
    // Only for the orders and customers frame: keeps both lists' header states.
    void saveGeometry(QWidget* widget) override;

    QByteArray headerGeometryCustomers() const { return mHeaderGeometryCustomers; }
    QByteArray headerGeometryOrders() const { return mHeaderGeometryOrders; }

private:
    QByteArray mHeaderGeometryCustomers;
    QByteArray mHeaderGeometryOrders;
};
