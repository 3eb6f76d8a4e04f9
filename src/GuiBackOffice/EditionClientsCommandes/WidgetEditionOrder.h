#pragma once
// The sheet of one order that came back from the shop: dates, amounts (in the order's own
// currency), e-mail, status, identifier, payment type, invoice and VAT numbers, the merchant's
// extra information, the delivery and billing addresses, the cart and the customer. It is
// read-only but for the status dialog and the address editor, which save at once; the sheet
// itself never writes the order, and showing it writes nothing.

#include "Document.h"
#include "TableOrder.h"

#include <QMap>
#include <QWidget>

class QLabel;
class WidgetDisplayAddress;
class WidgetEditionCustomer;
class WidgetOrderCart;
namespace Ui {
class WidgetEditionOrder;
}

class WidgetEditionOrder : public QWidget
{
    Q_OBJECT
public:
    WidgetEditionOrder(QWidget* parent, Document* order);
    ~WidgetEditionOrder() override;

    static QString label_OrderStatut();
    static QString label_OrderTotalAmount();
    static QString label_OrderTypePayment();
    static QString label_OrderIdentifier();
    static QString label_OrderDeliveryAddress();
    static QString label_OrderBillingAddress();

    // Appends an information row (bold name, selectable value or `defaultText` when the value
    // is empty) and returns its value label.
    QWidget* addInfoOrder(const QString& label, const QString& value, const QString& defaultText);
    QLabel* addInfoOrder(QWidget* name, QLabel* value);
    // The status row and the extra information from the order.
    void updateLabelStatus();
    TableOrder::OrderStatus currentStatus() const { return mStatus; }

    WidgetDisplayAddress* deliveryBox() const { return mDeliveryBox; }
    WidgetDisplayAddress* billingBox() const { return mBillingBox; }
    WidgetOrderCart* cart() const { return mCart; }
    // Null when the order names no customer that loads.
    WidgetEditionCustomer* customerSheet() const { return mCustomerSheet; }
    QLabel* statusLabel() const { return mStatusLabel; }
    // The value label of the row of a field (invoice and VAT numbers only).
    QLabel* valueLabel(const QString& field) const { return mValueLabels.value(field); }
    Ui::WidgetEditionOrder* form() const { return mUi; }

public slots:
    void updateAddresses();
    void onAddressChange();
    void onChangeStatus();

private:
    Ui::WidgetEditionOrder* mUi;
    Document* mOrder;
    Document* mCustomer = nullptr;
    WidgetEditionCustomer* mCustomerSheet = nullptr;
    TableOrder::OrderStatus mStatus;
    int mRow = 0;
    WidgetDisplayAddress* mDeliveryBox;
    WidgetDisplayAddress* mBillingBox;
    WidgetOrderCart* mCart;
    Document mDeliveryAddress;
    Document mBillingAddress;
    QMap<QString, QLabel*> mValueLabels;
    QLabel* mStatusLabel = nullptr;
};
