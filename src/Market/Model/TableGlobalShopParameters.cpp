/*
 * Declares the table of shop-wide settings: currency, zone, contact details, shop address and a
 * default tax rule. The settings are columns rather than key and value rows, so a new one needs
 * its constant, a field in the constructor and an entry in phpDefinition().
 */
#include "TableGlobalShopParameters.h"
#include "SystemTables.h"

namespace {
// Longest e-mail address accepted (NetUtils::MAX_EMAIL_LENTGH): RFC 5321 path limit.
constexpr int MAX_EMAIL_LENGTH = 254;
}

const QString TableGlobalShopParameters::TABLE_NAME = QStringLiteral("global_shop_params");
const QString TableGlobalShopParameters::F_CURRENCY = QStringLiteral("currency");
const QString TableGlobalShopParameters::F_SHOP_ZONE_CODE = QStringLiteral("shop_zone_code");
const QString TableGlobalShopParameters::F_CONTACT_EMAIL = QStringLiteral("contact_email");
const QString TableGlobalShopParameters::F_SHOP_OFFICIAL_NAME_FOR_CONTACT = QStringLiteral("shop_name_contact");
const QString TableGlobalShopParameters::F_ADDRESS_PAGE_LEGAL = QStringLiteral("address_legal_page");
const QString TableGlobalShopParameters::F_SHOP_INTERNET_ADDRESS = QStringLiteral("shop_url");
// A text to show, not a table or column name like the constants above.
const QString TableGlobalShopParameters::DEFAULT_SHOP_NAME_FOR_CONTACT = QStringLiteral("My Tessaline Market");

TableGlobalShopParameters::TableGlobalShopParameters(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    // Three characters fit an ISO 4217 code such as "EUR".
    new Field(this, F_CURRENCY, FieldTypeDef::TypeVarchar, 3);
    new Field(this, F_SHOP_ZONE_CODE, FieldTypeDef::TypeVarchar, 16);
    // An SMTP path is at most 256 characters with its angle brackets, which leaves 254 for the
    // address.
    new Field(this, F_CONTACT_EMAIL, FieldTypeDef::TypeVarchar, MAX_EMAIL_LENGTH);
    new Field(this, F_SHOP_OFFICIAL_NAME_FOR_CONTACT, FieldTypeDef::TypeVarchar, 128);
    new Field(this, F_ADDRESS_PAGE_LEGAL, FieldTypeDef::TypeVarchar, 128);
    new Field(this, F_SHOP_INTERNET_ADDRESS, FieldTypeDef::TypeVarchar, 1024);
    // Deleting the tax rule leaves the settings row in place with a null key, so readers have to
    // accept that there is no default rule.
    mFieldFkDefaultTaxRule = addFieldForeignKeyOnTable(TableGeneratedCode::TABLE_NAME,
                                                       ForeignKey::ON_DELETE(ForeignKey::SET_NULL), QString());
}

QMap<QString, QVariant> TableGlobalShopParameters::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_CURRENCY"), F_CURRENCY);
    map.insert(QStringLiteral("F_SHOP_ZONE_CODE"), F_SHOP_ZONE_CODE);
    // This name comes from the field, as the foreign key column has no constant.
    map.insert(QStringLiteral("F_ID_DEFAULT_TAX_RULE"), mFieldFkDefaultTaxRule->name());
    map.insert(QStringLiteral("F_CONTACT_EMAIL"), F_CONTACT_EMAIL);
    map.insert(QStringLiteral("F_SHOP_OFFICIAL_NAME_FOR_CONTACT"), F_SHOP_OFFICIAL_NAME_FOR_CONTACT);
    map.insert(QStringLiteral("F_ADDRESS_PAGE_LEGAL"), F_ADDRESS_PAGE_LEGAL);
    map.insert(QStringLiteral("F_SHOP_INTERNET_ADDRESS"), F_SHOP_INTERNET_ADDRESS);
    // The one entry that carries a default value; the others carry column names.
    map.insert(QStringLiteral("DEFAULT_SHOP_NAME_FOR_CONTACT"), DEFAULT_SHOP_NAME_FOR_CONTACT);
    return map;
}

QVariant TableGlobalShopParameters::tableIdentifier() const
{
    return QVariant(125);
}
