/*
 * Declares the translated counterpart of the characteristic table, with a constant for its name
 * column.
 */
#pragma once
#include "NetSqlTableLocalized.h"

// Per-language name of a characteristic.
class TableCaracteristicLocalized : public NetSqlTableLocalized
{
public:
    static const QString FIELD_LOCAL_NAME;

    explicit TableCaracteristicLocalized(Database* db);

    QVariant tableIdentifier() const override;
};
