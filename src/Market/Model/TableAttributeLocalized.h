/*
 * Declares the table of translated attribute names, with its identifier as a constant usable
 * without an instance.
 */
#pragma once
#include "NetSqlTableLocalized.h"

// Per-language name of an attribute.
class TableAttributeLocalized : public NetSqlTableLocalized
{
public:
    static constexpr int TABLE_IDENTIFIER = 107;
    static const QString FIELD_LOCAL_NAME;

    explicit TableAttributeLocalized(Database* db);

    QVariant tableIdentifier() const override;
};
