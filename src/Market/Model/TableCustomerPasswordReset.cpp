/*
 * Declares the table of reset codes, linking a code to its customer account and giving it an
 * expiration time. It derives from Table, where TableCustomer derives from NetSqlTable.
 */
#include "TableCustomerPasswordReset.h"
#include "TableCustomer.h"

#include "ForeignKey.h"

const QString TableCustomerPasswordReset::TABLE_NAME = QStringLiteral("customer_pwd_reset");
const QString TableCustomerPasswordReset::F_RANDOM_CODE = QStringLiteral("random_code");
const QString TableCustomerPasswordReset::F_TIME_EXPIRATION = QStringLiteral("time_expiration");

TableCustomerPasswordReset::TableCustomerPasswordReset(Database* db)
    : Table(TABLE_NAME, db)
    // A reset code dies with its account.
    , mFieldFkCustomer(addFieldForeignKeyOnTable(TableCustomer::TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::CASCADE), QString()))
{
    // Sized by the same constant that PHP receives, so a code of 64 characters just fits.
    new Field(this, F_RANDOM_CODE, FieldTypeDef::TypeVarchar, RANDOM_CODE_SIZE);
    new Field(this, F_TIME_EXPIRATION, FieldTypeDef::TypeTimestamp, -1);
}

QMap<QString, QVariant> TableCustomerPasswordReset::phpDefinition() const
{
    QMap<QString, QVariant> map;
    // Read from the field, because the foreign key call makes the column and no constant here
    // holds its name.
    map.insert(QStringLiteral("F_ID_CUSTOMER"), mFieldFkCustomer->name());
    map.insert(QStringLiteral("F_RANDOM_CODE"), F_RANDOM_CODE);
    map.insert(QStringLiteral("F_TIME_EXPIRATION"), F_TIME_EXPIRATION);
    map.insert(QStringLiteral("RANDOM_CODE_SIZE"), RANDOM_CODE_SIZE);
    return map;
}

QVariant TableCustomerPasswordReset::tableIdentifier() const
{
    return QVariant(123);
}
