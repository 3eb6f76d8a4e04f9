#pragma once
// The list of the shop's customer accounts: creation date, e-mail, full name, and the street,
// city and zip code of the delivery and of the billing address. A customer opens in the
// customer sheet; removal asks first. The keyword search also finds a customer by the text of
// their addresses; the advanced search filters by creation date.

#include "NexaDBView.h"

class DBViewCustomers : public NexaDBView
{
    Q_OBJECT
public:
    explicit DBViewCustomers(QWidget* parent = nullptr);
    ~DBViewCustomers() override;

    using NexaDBView::editSelectedDocuments;
    // Runs the customer sheet on `document`; true when the customer exists in the database.
    bool editSelectedDocuments(Document& document) override;
    void initViewColumns() override;

    // The sub-request of an address column: street, city and zip code of the customer's
    // ("%id%") address of that type (TablePostalAddress::TYPE_ADRESS_...), separated by blanks;
    // the last one when there are several. Empty without a project model.
    QString sqlRequestAddress(int typeAddress) const;

public slots:
    // Asks first (naming how many customers, what goes with them and what becomes of their
    // orders); removes only on an explicit Yes.
    void removeSelectedDocuments() override;

protected:
    AdvancedSearchDialog* newAdvancedSearchDialog() override;

private:
    // The orders of these customers; -1 when they can't be counted.
    int countOrdersOf(const QList<DocumentID>& customers) const;
};
