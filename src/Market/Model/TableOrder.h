#pragma once
#include <QStringList>
#include "NetSqlTable.h"

#include <QColor>
#include <QList>

// Orders received by the online shop.
class TableOrder : public NetSqlTable
{
public:
    // Stored in F_STATUT_ORDER.
    enum OrderStatus {
        NEW_UNDEFINED = -2,
        CANCELED = 1,
        WAITING_PAYMENT = 2,
        PAYMENT_SUCCESS = 3,
        PAYMENT_ERROR = 4,
        PREPARING_ORDER = 5,
        SHIPPED = 6,
        DELIVERED = 7,
        REFUNDED = 8,
        READY_IN_PICKUP_POINT = 9
    };

    static const QString TABLE_NAME;
    // The collation key of the order's customer's full name (the orders list sorts by it).
    static const QString CUSTOMER_NAME_SORTKEY; // "customer_name_sortkey"
    static const QString F_STATUT_ORDER;
    static const QString F_CURRENCY;
    static const QString F_TOTAL_PAID;
    static const QString F_TOTAL_PRODUCTS;
    static const QString F_TOTAL_TAX;
    static const QString F_TOTAL_SHIPPING;
    static const QString F_TOTAL_DISCOUNT;
    static const QString F_EMAIL;
    static const QString F_TYPE_PAYMENT;
    static const QString F_TYPE_DELIVERY;
    static const QString F_ORDER_IDENTIFIER;
    static const QString F_ORDER_INVOICE_REF;
    static const QString F_ORDER_INVOICE_TVA_NUMBER;
    static const QString F_ORDER_RECEIPT_AVAILABLE;
    static const QString F_ORDER_INVOICE_AVAILABLE;
    static const QString F_ORDER_EXTRA_INFOS_VENDOR;

    explicit TableOrder(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;
    QString labelField(const QString& fieldName) const override;

    // "fk_customer_account_id".
    Field* fieldFkCustomer() const { return mFieldFkCustomer; }
    // "fk_system_gencode_id": the payment module.
    Field* fieldFkPayment() const { return mFieldFkPayment; }

    // Statuses offered when changing an order's status from `current` (current included).
    static QList<OrderStatus> orderStatusWorkflout(OrderStatus current);
    static QColor orderStatusColor(OrderStatus status);
    static QString orderStatusTranlation(OrderStatus status);
    // The codes of the payments the shop offers, each with its words (orderTypePaymentTranlation).
    static QStringList paymentCodes();
    // Translated name of a payment type code ("check", "wire", "paymentwhendelivery").
    static QString orderTypePaymentTranlation(const QString& code);

private:
    Field* mFieldFkCustomer;
    Field* mFieldFkPayment;
};
