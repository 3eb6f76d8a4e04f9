/*
 * Declares the customer account columns, names them for PHP and supplies their labels. The
 * constructor also reaches into the orders table and gives it a sort key computed from the
 * customer's full name. That happens only if the database already knows the orders table at this
 * moment, so orders have to come before customers. TableCustomerAddress looks up customers in the
 * same way and has to come after them.
 */
#include "TableCustomer.h"
#include "TableOrder.h"

#include "Database.h"

#include <QCoreApplication>

const QString TableCustomer::TABLE_NAME = QStringLiteral("customer_account");
const QString TableCustomer::F_PWD = QStringLiteral("pwd");
const QString TableCustomer::F_EMAIL = QStringLiteral("email");
const QString TableCustomer::F_PREFERED_LANG = QStringLiteral("prefered_lang");
const QString TableCustomer::F_FULLNAME = QStringLiteral("fullname");
// The constant says VAT while the column is "tva_number"; SQL needs the latter.
const QString TableCustomer::F_VAT_NUMBER = QStringLiteral("tva_number");
const QString TableCustomer::F_DATA_BASKET = QStringLiteral("data_basket");
const QString TableCustomer::F_CONSENT_IP_ADDRESS = QStringLiteral("consent_ip_address");
const QString TableCustomer::F_CONSENT_DATETIME = QStringLiteral("consent_datetime");
const QString TableCustomer::F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME = QStringLiteral("auto_remove_private_datetime");
const QString TableCustomer::F_CONSENT_VERSION = QStringLiteral("consent_version");

TableCustomer::TableCustomer(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    (new Field(this, F_PWD, FieldTypeDef::TypeVarchar, 64))->setSecret(true);
    Field* email = new Field(this, F_EMAIL, FieldTypeDef::TypeVarchar, 128);
    email->setEnabledIndexationFT(2, 1);
    addIndex(email, true);
    // The customers list sorts by email and full name: read by index.
    email->setSortKey(true);
    // The customers list shows the newest first: read in that order, page by page.
    addIndex(getField(RESERVED_TIME_CREATION), false);
    new Field(this, F_PREFERED_LANG, FieldTypeDef::TypeVarchar, 5);
    Field* fullname = new Field(this, F_FULLNAME, FieldTypeDef::TypeVarchar, 32);
    fullname->setEnabledIndexationFT(2, 1);
    fullname->setSortKey(true);
    // PHP receives the same limit, 16, from phpDefinition(), so both sides can agree on the
    // longest number.
    Field* vatNumber = new Field(this, F_VAT_NUMBER, FieldTypeDef::TypeVarchar, TVA_NUMBER_MAX_LENGTH);
    vatNumber->setEnabledIndexationFT(2, 1);
    new Field(this, F_DATA_BASKET, FieldTypeDef::TypeText, -1);
    // The longest text form of an IPv6 address is 45 characters, so 64 leaves room.
    new Field(this, F_CONSENT_IP_ADDRESS, FieldTypeDef::TypeVarchar, 64);
    new Field(this, F_CONSENT_DATETIME, FieldTypeDef::TypeDateTime, -1);
    new Field(this, F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME, FieldTypeDef::TypeDateTime, -1);
    new Field(this, F_CONSENT_VERSION, FieldTypeDef::TypeInt, -1);

    // The orders list sorts by their customer's name: each order keeps its key, made again by
    // every change of its customer and of that customer's name.
    if (auto* orders = dynamic_cast<TableOrder*>(db ? db->getTable(TableOrder::TABLE_NAME) : nullptr)) {
        // Qualified with the alias the_order so that the subquery on customers can refer to the
        // order row outside it.
        const QString customer = QStringLiteral("the_order.") + orders->fieldFkCustomer()->sqlName();
        const QString orderId = QStringLiteral("the_order.") + orders->syncId()->sqlName();
        // For order 7 of customer 3, %id% is 7: the outer select finds that order and the inner
        // one reads the full name of customer 3. With a null customer key the CASE has no ELSE to
        // fall back on and yields NULL.
        ComputedSortKey name;
        name.column = TableOrder::CUSTOMER_NAME_SORTKEY;
        // As the list sorts the column: NULL without a customer.
        name.expression = QStringLiteral("select CASE WHEN ") + customer + QStringLiteral(" THEN (select ")
            + fullname->sqlNameWithTable() + QStringLiteral(" from ") + sqlName() + QStringLiteral(" where ")
            + syncId()->sqlNameWithTable() + QStringLiteral(" = ") + customer + QStringLiteral(") END from ")
            + orders->sqlName() + QStringLiteral(" AS the_order where ") + orderId + QStringLiteral(" = %id%");
        // The order's own column behind the key: moving an order to another customer changes the
        // name it sorts by.
        name.ownColumns = QStringList(orders->fieldFkCustomer()->sqlName());
        // The reverse path, from a customer row to the orders it affects. If customer 3 is
        // renamed, %row% is that customer's row and the select returns the ids of the orders
        // pointing to 3. The last list names the customer columns the key depends on: the full
        // name it reads and the id it is matched by.
        name.sourceSets = {{this,
                            QStringLiteral("select ") + orderId + QStringLiteral(" from ") + orders->sqlName()
                                + QStringLiteral(" AS the_order where ") + customer + QStringLiteral(" = %row%.")
                                + syncId()->sqlName(),
                            {fullname->sqlName(), syncId()->sqlName()}}};
        orders->addComputedSortKey(name);
    }
}

// Maps constant names to column names, except TVA_NUMBER_MAX_LENGTH, whose value is the number 16.
QMap<QString, QVariant> TableCustomer::phpDefinition() const
{
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("F_PREFERED_LANG"), F_PREFERED_LANG);
    map.insert(QStringLiteral("F_PWD"), F_PWD);
    map.insert(QStringLiteral("F_EMAIL"), F_EMAIL);
    map.insert(QStringLiteral("F_FULLNAME"), F_FULLNAME);
    map.insert(QStringLiteral("F_VAT_NUMBER"), F_VAT_NUMBER);
    map.insert(QStringLiteral("F_DATA_BASKET"), F_DATA_BASKET);
    map.insert(QStringLiteral("F_CONSENT_IP_ADDRESS"), F_CONSENT_IP_ADDRESS);
    map.insert(QStringLiteral("F_CONSENT_DATETIME"), F_CONSENT_DATETIME);
    map.insert(QStringLiteral("F_CONSENT_VERSION"), F_CONSENT_VERSION);
    map.insert(QStringLiteral("F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME"), F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME);
    map.insert(QStringLiteral("TVA_NUMBER_MAX_LENGTH"), TVA_NUMBER_MAX_LENGTH);
    return map;
}

QVariant TableCustomer::tableIdentifier() const
{
    return QVariant(119);
}

// Turns an exact column name into a translated title. translate() returns its source text when it
// finds no translation, so "F_VAT_NUMBER" itself would then be shown.
QString TableCustomer::labelField(const QString& fieldName) const
{
    if (fieldName == ID_MAIN_NAME || fieldName == RESERVED_TIME_CREATION || fieldName == RESERVED_TIME_MODIFICATION)
        return NetSqlTable::labelField(fieldName);
    if (fieldName == F_PREFERED_LANG)
        return QCoreApplication::translate("TableCustomer", "F_PREFERED_LANG");
    if (fieldName == F_VAT_NUMBER)
        return QCoreApplication::translate("TableCustomer", "F_VAT_NUMBER");
    // The titles of the address and customer editors (EditionAddressDialog::label_Fullname(),
    // WidgetEditionCustomer::label_EmailCustomer()), read through their translation contexts.
    if (fieldName == F_FULLNAME)
        return QCoreApplication::translate("EditionAddressDialog", "Fullname");
    if (fieldName == F_EMAIL)
        return QCoreApplication::translate("WidgetEditionCustomer", "Email");
    if (fieldName == F_CONSENT_IP_ADDRESS)
        return QCoreApplication::translate("TableCustomer", "Consent IP address");
    if (fieldName == F_CONSENT_DATETIME)
        return QCoreApplication::translate("TableCustomer", "Consent date");
    if (fieldName == F_CONSENT_VERSION)
        return QCoreApplication::translate("TableCustomer", "Consent version");
    if (fieldName == F_AUTOMATIC_REMOVE_PRIVATE_INFOS_DATETIME)
        return QCoreApplication::translate("TableCustomer", "Private data removal date");
    if (fieldName == F_DATA_BASKET)
        return QCoreApplication::translate("TableCustomer", "Basket");
    // Columns without a title, such as F_PWD, come back under their raw name.
    return fieldName;
}

// Exact, case-sensitive match. The constructor marks the same column with setSecret(true), so
// another secret column has to be handled in both places.
bool TableCustomer::isSecretField(const QString& fieldName)
{
    return fieldName == F_PWD;
}
