#include "DBViewOrders.h"

#include "AdvancedSearchPropertiesOrders.h"
#include "ColumnDef.h"
#include "CurrencyUtils.h"
#include "DBView.h"
#include "Document.h"
#include "DocumentOrdersRequester.h"
#include "EditionAddressDialog.h"
#include "FrameEditionOrder.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ModelViewIndexDef.h"
#include "SqliteDialect.h"
#include "SqliteQueryMultiThread.h"
#include "NetSqlDatabase.h"
#include "TableCustomer.h"
#include "TableOrder.h"

DBViewOrders::DBViewOrders(QWidget* parent)
    : NexaDBView(parent, MarketDatabaseModel::DOCUMENT_ORDER, new AdvancedSearchPropertiesOrders())
{
    setDocumentRequester(new DocumentOrdersRequester(SynchroConstant::SQL_FORMAT_LOCAL, this));
}

DBViewOrders::~DBViewOrders() = default;

AdvancedSearchDialog* DBViewOrders::newAdvancedSearchDialog()
{
    auto* filter = dynamic_cast<AdvancedSearchPropertiesOrders*>(searchProperties());
    return filter ? filter->newInstanceSearchDialog(this) : nullptr;
}

QString DBViewOrders::sqlRequestFullname() const
{
    const LocalSqlDatabase* db = database();
    const NetSqlTable* customers = db && db->base_modele() ? db->base_modele()->getNsTable(TableCustomer::TABLE_NAME)
                                                           : nullptr;
    const Field* fullname = customers ? customers->getField(TableCustomer::F_FULLNAME) : nullptr;
    if (!fullname)
        return QString();
    return QStringLiteral("select ") + fullname->sqlNameWithTable() + QStringLiteral(" from ") + customers->sqlName()
        + QStringLiteral(" where ") + customers->syncId()->sqlNameWithTable() + QStringLiteral(" = %result%");
}

namespace {

// The alias of the order a column's request reads (see sqlRequestTotalPaid).
const QString ORDER_ALIAS = QStringLiteral("the_order.");

// The words of the payment whose code `code` reads (the code itself when unknown).
QString paymentWords(const QString& code)
{
    const SqliteDialect dialect;
    QString sql = QStringLiteral("CASE ") + code;
    for (const QString& known : TableOrder::paymentCodes())
        sql += QStringLiteral(" WHEN ") + dialect.literal(known) + QStringLiteral(" THEN ")
            + dialect.literal(TableOrder::orderTypePaymentTranlation(known));
    return sql + QStringLiteral(" ELSE ") + code + QStringLiteral(" END");
}

// The amount paid and its currency, as sqlRequestTotalPaid() reads them; false for none.
bool totalPaid(const QVariant& value, double* amount, QString* code)
{
    const QString text = value.toString();
    const int space = text.indexOf(QLatin1Char(' '));
    if (space < 0)
        return false;
    *amount = text.left(space).toDouble();
    *code = text.mid(space + 1);
    return true;
}

} // namespace

QString DBViewOrders::sqlRequestPayment() const
{
    const LocalSqlDatabase* db = database();
    const NetSqlTable* orders = db && db->base_modele() ? db->base_modele()->getNsTable(TableOrder::TABLE_NAME) : nullptr;
    const Field* payment = orders ? orders->getField(TableOrder::F_TYPE_PAYMENT) : nullptr;
    if (!payment)
        return QString();
    return QStringLiteral("select ") + paymentWords(ORDER_ALIAS + payment->sqlName()) + QStringLiteral(" from ")
        + orders->sqlName() + QStringLiteral(" AS the_order where ") + ORDER_ALIAS + orders->fieldId()->sqlName()
        + QStringLiteral(" = %id%");
}

QString DBViewOrders::sqlRequestTotalPaid() const
{
    const LocalSqlDatabase* db = database();
    const NetSqlTable* orders = db && db->base_modele() ? db->base_modele()->getNsTable(TableOrder::TABLE_NAME) : nullptr;
    const Field* total = orders ? orders->getField(TableOrder::F_TOTAL_PAID) : nullptr;
    const Field* currency = orders ? orders->getField(TableOrder::F_CURRENCY) : nullptr;
    if (!total || !currency || !orders->fieldId())
        return QString();
    // "amount code": the amount to six decimals and its currency (read by totalPaid()).
    // The order read under an alias of its own: a sort puts the list's own order's id in place
    // of %id%, which the table's name would take for the inner row's.
    const QString amount = ORDER_ALIAS + total->sqlName();
    return QStringLiteral("select CASE WHEN ") + amount + QStringLiteral(" IS NULL THEN NULL ELSE printf('%.6f', ")
        + amount + QStringLiteral(") || ' ' || upper(trim(") + ORDER_ALIAS + currency->sqlName()
        + QStringLiteral(")) END from ") + orders->sqlName() + QStringLiteral(" AS the_order where ") + ORDER_ALIAS
        + orders->fieldId()->sqlName() + QStringLiteral(" = %id%");
}

void DBViewOrders::initViewColumns()
{
    const DocumentID::TypeDocument type = typeDocument();
    const LocalSqlDatabase* db = database();
    const NetSqlTable* orders = db && db->base_modele() ? db->base_modele()->getNsTable(TableOrder::TABLE_NAME) : nullptr;
    const auto label = [orders](const QString& field) { return orders ? orders->labelField(field) : field; };
    auto* model = new ModelViewIndexDef(false);
    const auto addField = [&](const QString& field, int code) {
        auto* column = new ColumnDef();
        column->addField(type, label(field), field, code);
        model->appendColumn(column);
    };
    const auto addRef = [model](const QString& header, const FieldRef& ref) {
        auto* column = new ColumnDef();
        auto* value = new ColumnDefForField(header);
        value->appendFieldRef(ref);
        column->appendFieldDef(value);
        model->appendColumn(column);
    };

    addField(NetSqlTable::RESERVED_TIME_CREATION, FormatingValueProperty::DISPLAY_DATETIME);
    // Its words come from the request; the column sorts by them, made from the order's own row
    // (the request's lookup of each order took seconds at a million).
    FieldRef payment(type, QString(), sqlRequestPayment(), FormatingValueProperty::DISPLAY_TEXT, nullptr,
                     [](const QVariant& text) -> QVariant { return text.toString(); });
    if (const Field* code = orders ? orders->getField(TableOrder::F_TYPE_PAYMENT) : nullptr) {
        payment.setSortKey(QStringLiteral("(") + paymentWords(code->sqlNameWithTable()) + QStringLiteral(") COLLATE ")
                           + QLatin1String(SqliteQueryMultiThread::LOCALE_COLLATION));
        // Few codes: each one's orders read by the codes' index.
        payment.setSortSource(code->sqlNameWithTable());
    }
    addRef(label(TableOrder::F_TYPE_PAYMENT), payment);
    FieldRef status(type, TableOrder::F_STATUT_ORDER, QString(), FormatingValueProperty::DISPLAY_DEFAULT, nullptr,
                    [](const QVariant& value) -> QVariant {
                        return TableOrder::orderStatusTranlation(TableOrder::OrderStatus(value.toInt()));
                    });
    status.setColorFunction(
        [](const QVariant& value) { return TableOrder::orderStatusColor(TableOrder::OrderStatus(value.toInt())); });
    addRef(label(TableOrder::F_STATUT_ORDER), status);
    addField(TableOrder::F_ORDER_IDENTIFIER, FormatingValueProperty::DISPLAY_TEXT);
    const auto* table = dynamic_cast<const TableOrder*>(orders);
    FieldRef fullname(type, table ? table->fieldFkCustomer()->name() : QString(), sqlRequestFullname(),
                      FormatingValueProperty::DISPLAY_TEXT);
    // Sorted by the order's kept key of its customer's name.
    if (table)
        fullname.setSortKey(table->sqlName() + QLatin1Char('.') + TableOrder::CUSTOMER_NAME_SORTKEY);
    addRef(EditionAddressDialog::label_Fullname(), fullname);
    addField(TableOrder::F_EMAIL, FormatingValueProperty::DISPLAY_TEXT);
    // Money in double precision, as everywhere else; the currency has its own column. Sorted by
    // the amount, read by its index.
    FieldRef total(type, QString(), sqlRequestTotalPaid(), FormatingValueProperty::DISPLAY_AMOUNT, nullptr,
                   [](const QVariant& value) -> QVariant {
                       double amount = 0.0;
                       QString code;
                       // The currency has its own column.
                       return totalPaid(value, &amount, &code)
                           ? CurrencyUtils::formatAmount(amount, CurrencyUtils::currencyDecimals(code))
                           : QString();
                   });
    // An amount with more decimals than its currency (an import) as stored.
    total.setToolTipFunction([](const QVariant& value) {
        double amount = 0.0;
        QString code;
        return totalPaid(value, &amount, &code) ? CurrencyUtils::exactPriceToolTip(amount, code) : QString();
    });
    if (const Field* amount = orders ? orders->getField(TableOrder::F_TOTAL_PAID) : nullptr)
        total.setSortKey(amount->sqlNameWithTable());
    addRef(label(TableOrder::F_TOTAL_PAID), total);
    addField(TableOrder::F_CURRENCY, FormatingValueProperty::DISPLAY_TEXT);
    dbView()->setModelViewIndexDef(model);
}

void DBViewOrders::removeSelectedDocuments()
{
    // The rows asked about are those removed: a list reloaded while the question is open (a
    // synchronisation's change notice) may pass the selection to a neighbour.
    const QList<DocumentID> ids = dbView()->selectedDocIds();
    const int count = ids.size();
    if (count == 0)
        return;
    const QString question = tr("Are you sure you want to remove this order ?", nullptr, count) + QStringLiteral("\n\n")
        + tr("Its cart and addresses are removed with it, here and on the shop at the next synchronisation.", nullptr,
             count);
    const auto answer = MessageBoxDravo::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::No);
    if (answer == QMessageBox::Yes)
        removeDocuments(ids);
}

bool DBViewOrders::editSelectedDocuments(Document& document)
{
    FrameEditionOrder frame(this, &document);
    frame.exec();
    return document.id().isValid();
}
