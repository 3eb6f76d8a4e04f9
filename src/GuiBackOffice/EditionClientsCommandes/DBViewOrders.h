#pragma once
// The list of the shop's orders: creation date, payment type, status (in its colour),
// identifier, the customer's full name, e-mail, total paid and currency. An order opens in
// the order sheet; removal asks first. The keyword search also finds an order by the text of
// its addresses; the advanced search filters by creation date, status and payment type.

#include "NexaDBView.h"

class DBViewOrders : public NexaDBView
{
    Q_OBJECT
public:
    explicit DBViewOrders(QWidget* parent = nullptr);
    ~DBViewOrders() override;

    using NexaDBView::editSelectedDocuments;
    // Runs the order sheet on `document`; true when the order exists in the database.
    bool editSelectedDocuments(Document& document) override;
    void initViewColumns() override;

    // The sub-request of the full-name column: the name of the customer whose id is the
    // order's customer key ("%result%"); empty without a project model.
    QString sqlRequestFullname() const;
    // The order's total paid to six decimals and its currency, "12.500000 EUR" (the list shows it in
    // the currency's decimals, the exact amount in the tooltip when it has more).
    QString sqlRequestTotalPaid() const;
    // The order's payment in the words shown for its code (the code itself when it has none),
    // which the list sorts by.
    QString sqlRequestPayment() const;

public slots:
    // Asks first (naming how many orders and what goes with them); removes only on an explicit Yes.
    void removeSelectedDocuments() override;

protected:
    AdvancedSearchDialog* newAdvancedSearchDialog() override;
};
