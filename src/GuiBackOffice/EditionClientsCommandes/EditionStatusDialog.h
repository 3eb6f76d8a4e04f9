#pragma once
// The dialog in which the merchant moves an order on in its workflow and fills in what goes
// with it: the extra information for the customer, the invoice number and the VAT number.
// OK confirms a status change (a question), writes the order and saves it for the next
// synchronisation. Only a status of the workflow offered from the current one is ever
// written: with no entry chosen the status stays. Only the fields the merchant changed are
// written; with none changed nothing is saved. A refused save is shown, the order keeps its
// stored values and the dialog stays open.

#include "Dialog.h"
#include "TableOrder.h"

class Document;
namespace Ui {
class EditionStatusDialog;
}

class EditionStatusDialog : public Dialog
{
    Q_OBJECT
public:
    EditionStatusDialog(QWidget* parent, TableOrder::OrderStatus current, Document* order);
    ~EditionStatusDialog() override;

    // The current status; after an accepted dialog, the status written into the order.
    TableOrder::OrderStatus statusOrder() const { return mStatus; }
    // The sample invoice number shown for `date`: "yyyy_MM_dd" then "_0002".
    static QString sampleInvoiceNumber(const QDate& date);

public slots:
    void accept() override;

private:
    Ui::EditionStatusDialog* mUi;
    TableOrder::OrderStatus mStatus;
    Document* mOrder;
    // What the fields showed when the dialog opened, as OK would read them.
    QString mShownExtraInfos;
    QString mShownTvaNumber;
    QString mShownInvoiceNumber;
    bool mShownInvoiceAvailable = false;
};
