#pragma once
#include "NetSqlTable.h"

// Declared payment table; the database model does not create it.
class TablePayment : public NetSqlTable
{
public:
    explicit TablePayment(Database* db);

    QVariant tableIdentifier() const override;
};
