#pragma once
// Settings of the orders and customers frame kept between openings, per project: the header
// state (column order and widths) of the customers list and of the orders list.

#include "UserCustomPropertyDialog.h"

class QTableView;

class UserCustomSettingsFrameClientsCommandes : public UserCustomPropertyDialog
{
public:
    UserCustomSettingsFrameClientsCommandes();
    ~UserCustomSettingsFrameClientsCommandes() override;

    static Serializable* newInstance();
    static bool mClassCanBeDynamicalyLoaded;

    QString className() const override;
    QString classNameForInstMap() const override;
    bool isPolyUse() const override { return true; }
    void sync() override;
    const char* classNameLowLevel() const override;
    void copy(const Serializable* other) override;

    // Only for the orders and customers frame: restores both lists' header states.
    void restoreGeometry(QWidget* widget) override;
    // Only for the orders and customers frame: keeps both lists' header states.
    void saveGeometry(QWidget* widget) override;

    // The widest a column may be, by fitting, by the merchant or by a kept state: a long text
    // never takes the whole list.
    static const int MAX_COLUMN_WIDTH = 480;
    static void capColumnWidths(QTableView* table);

    // One table's horizontal header state (widths capped); nothing for a null table or header.
    static void restoreHeaderGeometry(QTableView* table, const QByteArray& state);
    static void saveHeaderGeometry(QTableView* table, QByteArray& state);

    QByteArray headerGeometryCustomers() const { return mHeaderGeometryCustomers; }
    QByteArray headerGeometryOrders() const { return mHeaderGeometryOrders; }

private:
    QByteArray mHeaderGeometryCustomers;
    QByteArray mHeaderGeometryOrders;
};
