#pragma once
#include "NetSqlTableLocalized.h"

// Per-language name of an attribute group.
class TableAttributeGroupLocalized : public NetSqlTableLocalized
{
public:
    static const QString FIELD_LOCAL_NAME;

    explicit TableAttributeGroupLocalized(Database* db);

    QVariant tableIdentifier() const override;
};
