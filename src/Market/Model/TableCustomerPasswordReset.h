#pragma once
#include "Table.h"

// Password-reset codes of customer accounts; kept on the server only (not synchronised).
class TableCustomerPasswordReset : public Table
{
public:
    static const QString TABLE_NAME;
    static const QString F_RANDOM_CODE;
    static const QString F_TIME_EXPIRATION;

    static constexpr int RANDOM_CODE_SIZE = 64;

    explicit TableCustomerPasswordReset(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;

    Field* fieldFkCustomer() const { return mFieldFkCustomer; }

private:
    Field* mFieldFkCustomer;
};
