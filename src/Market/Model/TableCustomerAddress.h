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

private:
    Field* mFieldFkOwner;
};
