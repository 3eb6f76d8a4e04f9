/*
 * Lays out one order: its values in a grid, its customer, its two addresses and its cart. The
 * constructor fills everything once; later changes come back through two slots, onChangeStatus()
 * after the status dialog and onAddressChange() after an address box has saved. The status dialog
 * works on the same order document, so the refresh reads the new values from memory, while the
 * addresses are read from the database again. mStatus is the sheet's own copy of the status and
 * has to be updated before updateLabelStatus() is called.
 */
#include "WidgetEditionOrder.h"
#include "ui_WidgetEditionOrder.h"

#include "CurrencyUtils.h"
#include "EditionStatusDialog.h"
#include "GenericDocumentManager.h"
#include "MarketDatabaseModel.h"
#include "TablePostalAddress.h"
#include "WidgetDisplayAddress.h"
#include "WidgetEditionCustomer.h"
#include "WidgetOrderCart.h"

#include <QLabel>

WidgetEditionOrder::WidgetEditionOrder(QWidget* parent, Document* order)
    : QWidget(parent), mUi(new Ui::WidgetEditionOrder), mOrder(order)
{
    mUi->setupUi(this);
    const NetSqlTable* table = order->mainTable();
    // Without a table the raw field name serves as the label.
    const auto label = [table](const QString& field) { return table ? table->labelField(field) : field; };
    const long long customerId = order->getIdToForeignKey(MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT);
    mStatus = TableOrder::OrderStatus(order->intValue(TableOrder::F_STATUT_ORDER));

    const QString currency = order->valueString(TableOrder::F_CURRENCY);
    // A NULL amount gives an empty text, so an unknown total is not shown as a price of zero.
    // `currency` is captured by reference, which holds because the lambda is not used beyond this
    // constructor.
    const auto amount = [order, &currency](const QString& field) {
        const QVariant value = order->value(field);
        return value.isNull() ? QString() : CurrencyUtils::formatPrice(value.toDouble(), currency);
    };
    addInfoOrder(label(NetSqlTable::RESERVED_TIME_CREATION), WidgetEditionCustomer::creationText(order), QString());
    for (const QString& field : {TableOrder::F_TOTAL_PAID, TableOrder::F_TOTAL_TAX, TableOrder::F_TOTAL_SHIPPING,
                                 TableOrder::F_TOTAL_DISCOUNT})
        addInfoOrder(label(field), amount(field), QString());
    addInfoOrder(label(TableOrder::F_EMAIL), order->valueString(TableOrder::F_EMAIL), QString());
    // Kept so that updateLabelStatus() can rewrite it. The cast is valid because addInfoOrder()
    // returns the value's QLabel, typed as a QWidget.
    mStatusLabel = static_cast<QLabel*>(
        addInfoOrder(tr("Order status"), TableOrder::orderStatusTranlation(mStatus), QString()));
    addInfoOrder(label(TableOrder::F_ORDER_IDENTIFIER), order->valueString(TableOrder::F_ORDER_IDENTIFIER), QString());
    addInfoOrder(label(TableOrder::F_TYPE_PAYMENT),
                 TableOrder::orderTypePaymentTranlation(order->valueString(TableOrder::F_TYPE_PAYMENT)), QString());
    // These two labels are remembered by field name because the status dialog can change both
    // fields; onChangeStatus() walks the map and reads each field again. Another grid value made
    // editable there would need an entry too.
    for (const QString& field : {TableOrder::F_ORDER_INVOICE_REF, TableOrder::F_ORDER_INVOICE_TVA_NUMBER})
        mValueLabels.insert(field, static_cast<QLabel*>(
                                       addInfoOrder(label(field), order->valueString(field), QStringLiteral("-"))));

    connect(mUi->bt_change_status, &QPushButton::clicked, this, &WidgetEditionOrder::onChangeStatus);

    if (customerId >= 0) {
        mCustomer = new Document(order->activeSqlDatabase(), MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, -1);
        // The sheet is created after a successful load. With no customer id, or when the load
        // fails, mCustomerSheet is left unset and the box shows "Undefined customer"; a document
        // that failed to load is still freed by the destructor.
        if (mCustomer->load(customerId))
            mCustomerSheet = new WidgetEditionCustomer(this, mCustomer);
    }
    auto* customerLayout = new QVBoxLayout(mUi->groupBox_customer);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    if (mCustomerSheet) {
        customerLayout->addWidget(mCustomerSheet);
    } else {
        auto* undefined = new QLabel(tr("Undefined customer"), mUi->groupBox_customer);
        undefined->setAlignment(Qt::AlignCenter);
        undefined->setWordWrap(true);
        customerLayout->addWidget(undefined);
    }
    // Wide enough for the customer's two address tabs side by side.
    mUi->groupBox_customer->setFixedWidth(340);

    mDeliveryBox = new WidgetDisplayAddress(this, order->activeSqlDatabase(), tr("Delivery address"));
    mUi->verticalLayout_addresses->addWidget(mDeliveryBox);
    connect(mDeliveryBox, &WidgetDisplayAddress::addressChanged, this, &WidgetEditionOrder::onAddressChange);
    mBillingBox = new WidgetDisplayAddress(this, order->activeSqlDatabase(), tr("Billing address"));
    mUi->verticalLayout_addresses->addWidget(mBillingBox);
    connect(mBillingBox, &WidgetDisplayAddress::addressChanged, this, &WidgetEditionOrder::onAddressChange);
    // Both boxes must exist by now, since one delivery address may fill the two of them.
    updateAddresses();

    mCart = new WidgetOrderCart(this, order);
    mUi->verticalLayout_cart->addWidget(mCart);
    mCart->updateCartInfos();

    // Besides the status it fills the extra information text, which has not been set before this
    // point.
    updateLabelStatus();
}

// The customer sheet is a child widget and is destroyed after this body has run, when mCustomer is
// already gone. That works because its destructor does not touch the document; it must stay so.
WidgetEditionOrder::~WidgetEditionOrder()
{
    delete mUi;
    delete mCustomer;
}

QString WidgetEditionOrder::label_OrderStatut()
{
    return tr("Order status");
}

QString WidgetEditionOrder::label_OrderTotalAmount()
{
    return tr("Order total amount");
}

QString WidgetEditionOrder::label_OrderTypePayment()
{
    return tr("Type payment");
}

QString WidgetEditionOrder::label_OrderIdentifier()
{
    return tr("Order identifier");
}

// Also the title of the delivery tab in the customer sheet, so a change here shows in both; the
// same holds for the billing label.
QString WidgetEditionOrder::label_OrderDeliveryAddress()
{
    return tr("Delivery address");
}

QString WidgetEditionOrder::label_OrderBillingAddress()
{
    return tr("Billing address");
}

// `defaultText` stands in for an empty value: an empty invoice number passed with "-" shows "-",
// while an empty e-mail passed with QString() leaves its cell blank.
QWidget* WidgetEditionOrder::addInfoOrder(const QString& label, const QString& value, const QString& defaultText)
{
    auto* name = new QLabel(label, this);
    QFont bold = name->font();
    bold.setWeight(75);
    name->setFont(bold);
    // The order's values come from the shop's customers: shown as typed, never as markup.
    auto* text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setText(value.isEmpty() ? defaultText : value);
    text->setTextInteractionFlags(Qt::TextInteractionFlags(13));
    return addInfoOrder(name, text);
}

// Puts the pair in columns 0 and 1 of row mRow and moves on to the next row. A line added to the
// grid without advancing mRow would share its cells with the next one.
QLabel* WidgetEditionOrder::addInfoOrder(QWidget* name, QLabel* value)
{
    mUi->gridLayout->addWidget(name, mRow, 0);
    mUi->gridLayout->addWidget(value, mRow, 1);
    ++mRow;
    return value;
}

// Reads mStatus and the order as they are now, so both must be up to date before the call.
void WidgetEditionOrder::updateLabelStatus()
{
    mStatusLabel->setText(TableOrder::orderStatusTranlation(mStatus));
    const QString extra = mOrder->valueString(TableOrder::F_ORDER_EXTRA_INFOS_VENDOR);
    mUi->label_extra_infos->setText(extra.isEmpty() ? QStringLiteral("-") : extra);
}

// Reads the order's addresses anew and passes them to the boxes. If the read fails, the boxes keep
// what they show.
void WidgetEditionOrder::updateAddresses()
{
    QList<Document> addresses;
    GenericDocumentManager manager(mOrder->activeSqlDatabase());
    if (!manager.getDocsRelyToDoc(mOrder->id(), MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, addresses, -1))
        return;
    // Found in a pass of its own, because the delivery address may come before the billing one in
    // the list. With a delivery address alone, both boxes show it and the billing box has no
    // Modify button; with both types, in either order, each box gets its own address and button.
    bool hasBilling = false;
    for (const Document& address : qAsConst(addresses))
        hasBilling = hasBilling
            || address.intValue(TablePostalAddress::F_TYPE_ADDRESS, -1) == TablePostalAddress::TYPE_ADRESS_BILLING;
    for (const Document& address : qAsConst(addresses)) {
        const long long type = address.intValue(TablePostalAddress::F_TYPE_ADDRESS, -1);
        if (type == TablePostalAddress::TYPE_ADRESS_DELIVERY) {
            mDeliveryAddress.copyDoc(address);
            mDeliveryBox->updateAddress(&mDeliveryAddress, true);
            // Billed to the delivery address, shown but edited through the delivery box.
            if (!hasBilling) {
                mBillingAddress.copyDoc(address);
                mBillingBox->updateAddress(&mBillingAddress, false);
            }
        } else if (type == TablePostalAddress::TYPE_ADRESS_BILLING) {
            mBillingAddress.copyDoc(address);
            mBillingBox->updateAddress(&mBillingAddress, true);
        }
    }
}

// Reloads both boxes whichever one was edited, since a changed delivery address may also be the
// one shown as billing address.
void WidgetEditionOrder::onAddressChange()
{
    updateAddresses();
}

// A cancelled dialog leaves the sheet as it is. After a refused save the dialog has put the former
// values back, so cancelling then needs no refresh either.
void WidgetEditionOrder::onChangeStatus()
{
    EditionStatusDialog dialog(this, mStatus, mOrder);
    if (!dialog.exec())
        return;
    // Taken over before updateLabelStatus() displays it; it is also the status from which the next
    // dialog starts.
    mStatus = dialog.statusOrder();
    for (auto it = mValueLabels.constBegin(); it != mValueLabels.constEnd(); ++it) {
        const QString value = mOrder->valueString(it.key());
        it.value()->setText(value.isEmpty() ? QStringLiteral("-") : value);
    }
    updateLabelStatus();
}
