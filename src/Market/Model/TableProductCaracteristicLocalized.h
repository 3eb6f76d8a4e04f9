#pragma once
#include "NetSqlTableLocalized.h"

// Per-language custom text of a product's characteristic.
class TableProductCaracteristicLocalized : public NetSqlTableLocalized
{
public:
    explicit TableProductCaracteristicLocalized(Database* db);

    QVariant tableIdentifier() const override;
};
