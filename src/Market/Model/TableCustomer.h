#pragma once
#include "NetSqlTable.h"

// Customer accounts of the online shop.
class TableCustomer : public NetSqlTable
{
public:
    static const QString TABLE_NAME;
    static const QString F_PWD;
    static const QString F_EMAIL;
    static const QString F_PREFERED_LANG;
    static const QString F_FULLNAME;
    static const QString F_VAT_NUMBER;
    static const QString F_DATA_BASKET;
    static const QString F_CONSENT_IP_ADDRESS;
    static const QString F_CONSENT_DATETIME;
    static const QString F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME;
    static const QString F_CONSENT_VERSION;

    static constexpr int TVA_NUMBER_MAX_LENGTH = 16;

    explicit TableCustomer(Database* db);

    QMap<QString, QVariant> phpDefinition() const override;
    QVariant tableIdentifier() const override;
    QString labelField(const QString& fieldName) const override;

    // Columns whose values are never shown, logged or exported: F_PWD holds the
    // server's password hash, which the program only receives and keeps.
    static bool isSecretField(const QString& fieldName);
};
