/*
 * Declares the table of promotion codes accepted for customers, with its column names and the
 * code's length limit.
 */
#pragma once
#include "NetSqlTable.h"

// Promotion codes accepted for a customer: one row per code and customer.
class TablePromoCode : public NetSqlTable
{
public:
    static const QString TABLE_NAME;
    static const QString F_UNID_DISCOUNT_RULE;
    static const QString F_PROMO_CODE;
    static const QString F_INTERVAL_START;
    static const QString F_INTERVAL_END;
    static const QString F_COUNT_USAGE;

    // Sets the width of the code column and is exported to PHP, so a change reaches both.
    static constexpr int PROMO_CODE_MAX_LENGTH = 20;

    explicit TablePromoCode(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkCustomer() const { return mFieldFkCustomer; }

private:
    Field* mFieldFkCustomer;
};
