/*
 * Defines the table of shop orders: its columns, indexes and foreign keys, the constants handed to
 * PHP, and the labels, colours and words that present an order. The constructor creates the
 * columns through a small local helper and keeps pointers to the two foreign key fields, whose
 * names phpDefinition() reads back. The other columns are known by their F_ constants, which
 * labelField() compares one by one. The status and payment helpers are static and work on the
 * value they are given, so they need no table instance.
 */
#include "TableOrder.h"
#include "CommonMessages.h"
#include "TableCustomer.h"
#include "SystemTables.h"

#include <QCoreApplication>

const QString TableOrder::TABLE_NAME = QStringLiteral("shop_order");
const QString TableOrder::CUSTOMER_NAME_SORTKEY = QStringLiteral("customer_name_sortkey");
const QString TableOrder::F_STATUT_ORDER = QStringLiteral("statut");
const QString TableOrder::F_CURRENCY = QStringLiteral("currency");
const QString TableOrder::F_TOTAL_PAID = QStringLiteral("total_paid");
const QString TableOrder::F_TOTAL_PRODUCTS = QStringLiteral("total_products");
const QString TableOrder::F_TOTAL_TAX = QStringLiteral("total_tax");
const QString TableOrder::F_TOTAL_SHIPPING = QStringLiteral("total_shipping");
const QString TableOrder::F_TOTAL_DISCOUNT = QStringLiteral("total_discount");
const QString TableOrder::F_EMAIL = QStringLiteral("email");
const QString TableOrder::F_TYPE_PAYMENT = QStringLiteral("type_payment");
const QString TableOrder::F_TYPE_DELIVERY = QStringLiteral("type_delivery");
const QString TableOrder::F_ORDER_IDENTIFIER = QStringLiteral("order_identifier");
const QString TableOrder::F_ORDER_INVOICE_REF = QStringLiteral("invoice_identifier");
const QString TableOrder::F_ORDER_INVOICE_TVA_NUMBER = QStringLiteral("tva_number");
const QString TableOrder::F_ORDER_RECEIPT_AVAILABLE = QStringLiteral("order_receipt_available");
const QString TableOrder::F_ORDER_INVOICE_AVAILABLE = QStringLiteral("order_invoice_available");
const QString TableOrder::F_ORDER_EXTRA_INFOS_VENDOR = QStringLiteral("extra_infos_vendor");

TableOrder::TableOrder(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    // Creates a column and returns it, so that a call can be chained with addIndex() or
    // setSortKey(). The varchar columns below give a length, the other types pass -1.
    auto field = [this](const QString& name, FieldTypeDef::FieldType type, int size, bool fullText) {
        Field* f = new Field(this, name, type, size);
        // Asked for by the email, the order identifier, the invoice reference and the VAT number.
        if (fullText)
            f->setEnabledIndexationFT(2, 1);
        return f;
    };
    // The orders list sorts by status, email, identifier and currency: read by index.
    addIndex(field(F_STATUT_ORDER, FieldTypeDef::TypeInt, -1, false), false);
    // Deleting a customer leaves the order in place with a null customer. The email is a column of
    // the order itself, so it remains.
    mFieldFkCustomer = addFieldForeignKeyOnTable(TableCustomer::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::SET_NULL), QString());
    // A customer renamed makes its orders' kept name keys again: found by index.
    addIndex(mFieldFkCustomer, false);
    // This key also becomes null when the row it names is deleted, while F_TYPE_PAYMENT still
    // holds the payment's code on the order.
    mFieldFkPayment = addFieldForeignKeyOnTable(TableGeneratedCode::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::SET_NULL), QString());
    field(F_CURRENCY, FieldTypeDef::TypeVarchar, 3, false)->setSortKey(true);
    // The orders list sorts by the amount paid: read by index.
    addIndex(field(F_TOTAL_PAID, FieldTypeDef::TypeDouble, -1, false), false);
    field(F_TOTAL_PRODUCTS, FieldTypeDef::TypeDouble, -1, false);
    field(F_TOTAL_TAX, FieldTypeDef::TypeDouble, -1, false);
    field(F_TOTAL_SHIPPING, FieldTypeDef::TypeDouble, -1, false);
    field(F_TOTAL_DISCOUNT, FieldTypeDef::TypeDouble, -1, false);
    field(F_EMAIL, FieldTypeDef::TypeVarchar, 128, true)->setSortKey(true);
    // The orders list sorts by the payment's words, made from the codes its index holds.
    addIndex(field(F_TYPE_PAYMENT, FieldTypeDef::TypeVarchar, 25, false), false);
    field(F_TYPE_DELIVERY, FieldTypeDef::TypeVarchar, 50, false);
    // Kept in a variable because the same field gets a sort key and then an index.
    Field* identifier = field(F_ORDER_IDENTIFIER, FieldTypeDef::TypeVarchar, 32, true);
    identifier->setSortKey(true);
    addIndex(identifier, false);
    // The orders list shows the newest first: read in that order, page by page.
    addIndex(getField(RESERVED_TIME_CREATION), false);
    field(F_ORDER_INVOICE_REF, FieldTypeDef::TypeVarchar, 64, true);
    // Shares the length limit of the customer table, so a number that fits there fits here too.
    field(F_ORDER_INVOICE_TVA_NUMBER, FieldTypeDef::TypeVarchar, TableCustomer::TVA_NUMBER_MAX_LENGTH, true);
    field(F_ORDER_RECEIPT_AVAILABLE, FieldTypeDef::TypeBool, -1, false);
    field(F_ORDER_INVOICE_AVAILABLE, FieldTypeDef::TypeBool, -1, false);
    field(F_ORDER_EXTRA_INFOS_VENDOR, FieldTypeDef::TypeText, -1, false);
}

// The keys are the names of the PHP constants; the values are column names or, for the STATUS_
// entries, numbers. A column added to the constructor reaches PHP only if it is also added here.
QMap<QString, QVariant> TableOrder::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_STATUT_ORDER"), F_STATUT_ORDER);
    map.insert(QStringLiteral("F_EMAIL"), F_EMAIL);
    map.insert(QStringLiteral("F_CURRENCY"), F_CURRENCY);
    // Read from the field, as no F_ constant holds the name of a foreign key column.
    map.insert(QStringLiteral("F_ID_CUSTOMER"), mFieldFkCustomer->name());
    map.insert(QStringLiteral("F_TOTAL_PAID"), F_TOTAL_PAID);
    map.insert(QStringLiteral("F_TOTAL_PRODUCTS"), F_TOTAL_PRODUCTS);
    map.insert(QStringLiteral("F_TOTAL_TAX"), F_TOTAL_TAX);
    map.insert(QStringLiteral("F_TOTAL_SHIPPING"), F_TOTAL_SHIPPING);
    map.insert(QStringLiteral("F_TOTAL_DISCOUNT"), F_TOTAL_DISCOUNT);
    map.insert(QStringLiteral("F_ORDER_RECEIPT_AVAILABLE"), F_ORDER_RECEIPT_AVAILABLE);
    map.insert(QStringLiteral("F_ORDER_INVOICE_AVAILABLE"), F_ORDER_INVOICE_AVAILABLE);
    map.insert(QStringLiteral("F_TYPE_PAYMENT"), F_TYPE_PAYMENT);
    map.insert(QStringLiteral("F_TYPE_DELIVERY"), F_TYPE_DELIVERY);
    map.insert(QStringLiteral("F_ID_PAYMENT"), mFieldFkPayment->name());
    // Not a column of this table: the constructor declares no field of that name.
    map.insert(QStringLiteral("F_TYPE_DUMMY"), QStringLiteral("dummy"));
    map.insert(QStringLiteral("F_ORDER_IDENTIFIER"), F_ORDER_IDENTIFIER);
    map.insert(QStringLiteral("F_ORDER_INVOICE_REF"), F_ORDER_INVOICE_REF);
    map.insert(QStringLiteral("F_ORDER_INVOICE_TVA_NUMBER"), F_ORDER_INVOICE_TVA_NUMBER);
    map.insert(QStringLiteral("F_ORDER_EXTRA_INFOS_VENDOR"), F_ORDER_EXTRA_INFOS_VENDOR);
    // These are the numbers stored in F_STATUT_ORDER, so changing one in the enum would give
    // existing rows another meaning.
    map.insert(QStringLiteral("STATUS_NEW_UNDEFINED"), int(NEW_UNDEFINED));
    map.insert(QStringLiteral("STATUS_CANCELED"), int(CANCELED));
    map.insert(QStringLiteral("STATUS_WAITING_PAYMENT"), int(WAITING_PAYMENT));
    map.insert(QStringLiteral("STATUS_PAYMENT_SUCCESS"), int(PAYMENT_SUCCESS));
    map.insert(QStringLiteral("STATUS_PAYMENT_ERROR"), int(PAYMENT_ERROR));
    map.insert(QStringLiteral("STATUS_PREPARING_ORDER"), int(PREPARING_ORDER));
    map.insert(QStringLiteral("STATUS_READY_IN_PICKUP_POINT"), int(READY_IN_PICKUP_POINT));
    map.insert(QStringLiteral("STATUS_SHIPPED"), int(SHIPPED));
    map.insert(QStringLiteral("STATUS_DELIVERED"), int(DELIVERED));
    map.insert(QStringLiteral("STATUS_REFUNDED"), int(REFUNDED));
    return map;
}

QVariant TableOrder::tableIdentifier() const
{
    // Differs from the identifiers of the tables that hang on an order: 122 for cart rows and 124
    // for addresses.
    return QVariant(120);
}

// Returns at the first name that matches. The id and the two reserved times are left to the base
// class, and a name without a branch, such as that of the customer foreign key, comes back
// unchanged.
QString TableOrder::labelField(const QString& fieldName) const
{
    if (fieldName == ID_MAIN_NAME || fieldName == RESERVED_TIME_CREATION || fieldName == RESERVED_TIME_MODIFICATION)
        return NetSqlTable::labelField(fieldName);
    // The titles of the order and customer editors (WidgetEditionOrder::label_...(),
    // WidgetEditionCustomer::label_EmailCustomer()), read through their translation contexts.
    if (fieldName == F_CURRENCY)
        return CommonMessages::labelCurrency();
    // The context and the source text together form the lookup key. If either differs from the
    // translation files, translate() returns the source text, here "Email".
    if (fieldName == F_EMAIL)
        return QCoreApplication::translate("WidgetEditionCustomer", "Email");
    if (fieldName == F_ORDER_IDENTIFIER)
        return QCoreApplication::translate("WidgetEditionOrder", "Order identifier");
    if (fieldName == F_STATUT_ORDER)
        return QCoreApplication::translate("WidgetEditionOrder", "Order status");
    if (fieldName == F_TOTAL_PAID)
        return QCoreApplication::translate("WidgetEditionOrder", "Order total amount");
    if (fieldName == F_TYPE_PAYMENT)
        return QCoreApplication::translate("WidgetEditionOrder", "Type payment");
    if (fieldName == F_TOTAL_TAX)
        return QCoreApplication::translate("WidgetEditionOrder", "Order total Tax");
    if (fieldName == F_TOTAL_PRODUCTS)
        return QCoreApplication::translate("WidgetEditionOrder", "Order total products HT");
    if (fieldName == F_TOTAL_SHIPPING)
        return QCoreApplication::translate("WidgetEditionOrder", "Order total shipping");
    if (fieldName == F_TOTAL_DISCOUNT)
        return QCoreApplication::translate("WidgetEditionOrder", "Order total discount");
    // The source text is a key and not a phrase, so without a translation the user would read
    // F_ORDER_INVOICE_REF itself. The VAT number below works the same way.
    if (fieldName == F_ORDER_INVOICE_REF)
        return QCoreApplication::translate("WidgetEditionOrder", "F_ORDER_INVOICE_REF");
    if (fieldName == F_ORDER_INVOICE_TVA_NUMBER)
        return QCoreApplication::translate("TableCustomer", "F_VAT_NUMBER");
    if (fieldName == F_TYPE_DELIVERY)
        return QCoreApplication::translate("TableOrder", "Delivery type");
    if (fieldName == F_ORDER_RECEIPT_AVAILABLE)
        return QCoreApplication::translate("TableOrder", "Receipt available");
    if (fieldName == F_ORDER_INVOICE_AVAILABLE)
        return QCoreApplication::translate("TableOrder", "Invoice available");
    if (fieldName == F_ORDER_EXTRA_INFOS_VENDOR)
        return QCoreApplication::translate("TableOrder", "Information for the customer");
    return fieldName;
}

// Copies the workflow from the current status onwards, then adds the two closing statuses. SHIPPED
// gives SHIPPED, DELIVERED, CANCELED, REFUNDED; CANCELED, which is not in the workflow, gives just
// CANCELED and REFUNDED.
QList<TableOrder::OrderStatus> TableOrder::orderStatusWorkflout(OrderStatus current)
{
    // The order of this list is the order of progress, which the enum numbers do not follow:
    // READY_IN_PICKUP_POINT is 9 but comes before SHIPPED, which is 6. Comparing the numbers could
    // not replace the search below.
    static const QList<OrderStatus> workflow = {WAITING_PAYMENT, PAYMENT_SUCCESS, PREPARING_ORDER,
                                                READY_IN_PICKUP_POINT, SHIPPED, DELIVERED};
    QList<OrderStatus> result;
    bool reached = false;
    for (OrderStatus status : workflow) {
        if (status == current)
            reached = true;
        // Tested after the flag is set, so the current status is itself part of the result.
        if (reached)
            result << status;
    }
    // Added whatever the current status is. Neither is in the workflow list, so the result holds
    // no duplicate.
    result << CANCELED << REFUNDED;
    return result;
}

// PAYMENT_ERROR and REFUNDED share one colour, as do DELIVERED and READY_IN_PICKUP_POINT, so the
// colour alone does not identify a status.
QColor TableOrder::orderStatusColor(OrderStatus status)
{
    // There is no default label, so a compiler that checks switches over enums can warn when a new
    // status has no colour.
    switch (status) {
    case CANCELED: return QColor(QStringLiteral("#dc143c"));
    case WAITING_PAYMENT: return QColor(QStringLiteral("#ff8c00"));
    case PAYMENT_SUCCESS: return QColor(QStringLiteral("#4169e1"));
    case PAYMENT_ERROR: return QColor(QStringLiteral("#ec2e15"));
    case PREPARING_ORDER: return QColor(QStringLiteral("#ff69b4"));
    case SHIPPED: return QColor(QStringLiteral("#8a2be2"));
    case DELIVERED: return QColor(QStringLiteral("#108510"));
    case REFUNDED: return QColor(QStringLiteral("#ec2e15"));
    case READY_IN_PICKUP_POINT: return QColor(QStringLiteral("#108510"));
    // Leaves the switch for the gray below, which also serves a number outside the enum, such as
    // one cast from a stored value.
    case NEW_UNDEFINED: break;
    }
    return QColor(Qt::gray);
}

// Uses the status number as a position in the array, whose order must therefore follow the enum:
// CANCELED is 1 and reads sources[0], READY_IN_PICKUP_POINT is 9 and reads sources[8].
// QT_TRANSLATE_NOOP only marks the strings for extraction; the translation happens in the call to
// translate(), so it follows the language in use at that moment.
QString TableOrder::orderStatusTranlation(OrderStatus status)
{
    // Indexed by status 1 to 9.
    static const char* const sources[] = {
        QT_TRANSLATE_NOOP("TableOrder", "CANCELED"),
        QT_TRANSLATE_NOOP("TableOrder", "WAITING_PAYMENT"),
        QT_TRANSLATE_NOOP("TableOrder", "PAYMENT_SUCCESS"),
        QT_TRANSLATE_NOOP("TableOrder", "PAYMENT_ERROR"),
        QT_TRANSLATE_NOOP("TableOrder", "PREPARING_ORDER"),
        QT_TRANSLATE_NOOP("TableOrder", "SHIPPED"),
        QT_TRANSLATE_NOOP("TableOrder", "DELIVERED"),
        QT_TRANSLATE_NOOP("TableOrder", "REFUNDED"),
        QT_TRANSLATE_NOOP("TableOrder", "STATUS_READY_IN_PICKUP_POINT"),
    };
    const int value = int(status);
    // The upper limit equals the number of entries, so a new status 10 needs both a tenth entry
    // and a higher limit. NEW_UNDEFINED is -2, fails the test and reads "Unknown status (-2)".
    if (value >= 1 && value <= 9)
        return QCoreApplication::translate("TableOrder", sources[value - 1]);
    // The number is put in after the translation, so a translated text must keep its %1.
    return QCoreApplication::translate("TableOrder", "Unknown status (%1)").arg(value);
}

// A code added here also needs a branch in orderTypePaymentTranlation(), or its raw code is
// displayed. It must fit the 25 characters of F_TYPE_PAYMENT; the longest one now,
// "paymentwhendelivery", takes 19.
QStringList TableOrder::paymentCodes()
{
    return {QStringLiteral("check"), QStringLiteral("wire"), QStringLiteral("paymentwhendelivery")};
}

QString TableOrder::orderTypePaymentTranlation(const QString& code)
{
    if (code == QLatin1String("check"))
        return QCoreApplication::translate("TableOrder", "Payment type check");
    if (code == QLatin1String("wire"))
        return QCoreApplication::translate("TableOrder", "Payment type wire");
    if (code == QLatin1String("paymentwhendelivery"))
        return QCoreApplication::translate("TableOrder", "Payment type PaymentWhenDelivery");
    // An unknown code is returned as it stands, so that it can still be read on screen.
    return code;
}
