#pragma once
#include "TablePostalAddress.h"

// Delivery and billing addresses of customer accounts.
class TableCustomerAddress : public TablePostalAddress
{
public:
    static const QString TABLE_NAME;

    explicit TableCustomerAddress(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkCustomer() const { return mFieldFkOwner; }
    // The text of a customer's newest address of a type (delivery, billing) as the customers
    // list shows it; %id% stands for the customer's id.
    QString newestAddressSql(int typeAddress) const;
    // The customers' column keeping the collation key of that text (the list sorts by it).
    static QString sortKeyColumn(int typeAddress);

private:
    Field* mFieldFkOwner;
};
