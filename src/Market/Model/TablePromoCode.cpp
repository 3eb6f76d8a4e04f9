/*
 * Declares the table of accepted promotion codes and gives its column names to PHP. Each row ties
 * a code and the identifier of its discount rule to a customer, with a date interval and a usage
 * count. The table only stores these values: neither the interval nor the count is checked here.
 */
#include "TablePromoCode.h"
#include "TableCustomer.h"

#include "ForeignKey.h"

const QString TablePromoCode::TABLE_NAME = QStringLiteral("promo_code_accepted");
const QString TablePromoCode::F_UNID_DISCOUNT_RULE = QStringLiteral("unid_discount_rule");
const QString TablePromoCode::F_PROMO_CODE = QStringLiteral("promo_code");
const QString TablePromoCode::F_INTERVAL_START = QStringLiteral("interval_start");
const QString TablePromoCode::F_INTERVAL_END = QStringLiteral("interval_end");
const QString TablePromoCode::F_COUNT_USAGE = QStringLiteral("count_usage");

TablePromoCode::TablePromoCode(Database* db)
    : NetSqlTable(TABLE_NAME, db)
    // A removed customer's uses of a code still count for the code, under no customer.
    , mFieldFkCustomer(addFieldForeignKeyOnTable(TableCustomer::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::SET_NULL), QString()))
{
    // The rule is held as plain text, not as a foreign key, so deleting a rule does not touch
    // these rows through the database.
    new Field(this, F_UNID_DISCOUNT_RULE, FieldTypeDef::TypeVarchar, 32);
    new Field(this, F_PROMO_CODE, FieldTypeDef::TypeVarchar, PROMO_CODE_MAX_LENGTH);
    new Field(this, F_INTERVAL_START, FieldTypeDef::TypeDateTime, -1);
    new Field(this, F_INTERVAL_END, FieldTypeDef::TypeDateTime, -1);
    new Field(this, F_COUNT_USAGE, FieldTypeDef::TypeInt, -1);
}

QMap<QString, QVariant> TablePromoCode::phpDefinition() const
{
    QMap<QString, QVariant> map;
    // Read from the field, because the key column has no name constant in this class.
    map.insert(QStringLiteral("F_ID_CUSTOMER"), mFieldFkCustomer->name());
    map.insert(QStringLiteral("F_UNID_DISCOUNT_RULE"), F_UNID_DISCOUNT_RULE);
    map.insert(QStringLiteral("F_PROMO_CODE"), F_PROMO_CODE);
    map.insert(QStringLiteral("F_INTERVAL_START"), F_INTERVAL_START);
    map.insert(QStringLiteral("F_INTERVAL_END"), F_INTERVAL_END);
    map.insert(QStringLiteral("F_COUNT_USAGE"), F_COUNT_USAGE);
    // PHP gets the column's width too, so both sides can apply the same limit.
    map.insert(QStringLiteral("PROMO_CODE_MAX_LENGTH"), PROMO_CODE_MAX_LENGTH);
    return map;
}

QVariant TablePromoCode::tableIdentifier() const
{
    return QVariant(130);
}
