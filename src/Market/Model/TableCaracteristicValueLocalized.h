#pragma once
#include "NetSqlTableLocalized.h"

// Per-language text of a characteristic value.
class TableCaracteristicValueLocalized : public NetSqlTableLocalized
{
public:
    static const QString FIELD_LOCAL_VALUE;

    explicit TableCaracteristicValueLocalized(Database* db);

    QVariant tableIdentifier() const override;
};
