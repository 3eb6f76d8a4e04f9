#pragma once
#include "NetSqlTable.h"

// The shop's global parameters: one row.
class TableGlobalShopParameters : public NetSqlTable
{
public:
    static const QString TABLE_NAME;
    static const QString F_CURRENCY;
    static const QString F_SHOP_ZONE_CODE;
    static const QString F_CONTACT_EMAIL;
    static const QString F_SHOP_OFFICIAL_NAME_FOR_CONTACT;
    static const QString F_ADDRESS_PAGE_LEGAL;
    static const QString F_SHOP_INTERNET_ADDRESS;
    // Placeholder of the contact name in the general settings.
    static const QString DEFAULT_SHOP_NAME_FOR_CONTACT;

    explicit TableGlobalShopParameters(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    // "fk_system_gencode_id": the default tax rule, a tax-rule module record.
    Field* fieldFkDefaultTaxRule() const { return mFieldFkDefaultTaxRule; }

private:
    Field* mFieldFkDefaultTaxRule;
};
