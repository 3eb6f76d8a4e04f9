/*
 * Shows customer accounts in a database view with two computed address columns, and handles their
 * search, edition and removal. The columns combine plain fields with SQL supplied by the address
 * table. Before a removal, the orders of the selected customers are counted with a prepared query
 * so that the question can mention them. Lookups of the database model tolerate a missing database
 * or table and fall back to an empty or negative result.
 */
#include "DBViewCustomers.h"

#include "AdvancedSearchPropertiesCustomers.h"
#include "ColumnDef.h"
#include "DBView.h"
#include "Document.h"
#include "DocumentCustomerRequester.h"
#include "EditionAddressDialog.h"
#include "FrameEditionCustomer.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "MessageBoxDravo.h"
#include "ModelViewIndexDef.h"
#include "NetSqlDatabase.h"
#include "SqlSession.h"
#include "TableCustomer.h"
#include "TableCustomerAddress.h"
#include "TableOrder.h"
#include "WidgetEditionCustomer.h"

#include <QSqlQuery>

DBViewCustomers::DBViewCustomers(QWidget* parent)
    : NexaDBView(parent, MarketDatabaseModel::DOCUMENT_CUSTOMER_ACCOUNT, new AdvancedSearchPropertiesCustomers())
{
    setDocumentRequester(new DocumentCustomerRequester(SynchroConstant::SQL_FORMAT_LOCAL, this));
}

DBViewCustomers::~DBViewCustomers() = default;

AdvancedSearchDialog* DBViewCustomers::newAdvancedSearchDialog()
{
    // The cast gives access to the customers' own dialog factory; with another class of filter, or
    // none, the result is null.
    auto* filter = dynamic_cast<AdvancedSearchPropertiesCustomers*>(searchProperties());
    return filter ? filter->newInstanceSearchDialog(this) : nullptr;
}

// Returns the SQL that yields the newest address of the given type, or an empty string when the
// address table cannot be reached.
QString DBViewCustomers::sqlRequestAddress(int typeAddress) const
{
    const LocalSqlDatabase* db = database();
    const auto* addresses = dynamic_cast<const TableCustomerAddress*>(
        db && db->base_modele() ? db->base_modele()->getNsTable(TableCustomerAddress::TABLE_NAME) : nullptr);
    return addresses ? addresses->newestAddressSql(typeAddress) : QString();
}

void DBViewCustomers::initViewColumns()
{
    const DocumentID::TypeDocument type = typeDocument();
    auto* model = new ModelViewIndexDef(false);
    // Each plain column holds a single field of the customer document; the code selects how its
    // value is formatted.
    const auto addField = [&](const QString& header, const QString& field, int code) {
        auto* column = new ColumnDef();
        column->addField(type, header, field, code);
        model->appendColumn(column);
    };
    const LocalSqlDatabase* db = database();
    const NetSqlTable* customers =
        db && db->base_modele() ? db->base_modele()->getNsTable(TableCustomer::TABLE_NAME) : nullptr;
    // An address is not a field of the customer: the column takes its value from an SQL expression
    // and turns it into text with the lambda. Without the customers table the column is still
    // added, but gets no sort key.
    const auto addAddress = [&](const QString& header, int typeAddress) {
        auto* column = new ColumnDef();
        auto* value = new ColumnDefForField(header);
        FieldRef ref(type, QString(), sqlRequestAddress(typeAddress), FormatingValueProperty::DISPLAY_TEXT, nullptr,
                     [](const QVariant& text) -> QVariant { return text.toString(); });
        // Sorted by the address's kept key.
        if (customers)
            ref.setSortKey(customers->sqlName() + QLatin1Char('.') + TableCustomerAddress::sortKeyColumn(typeAddress));
        value->appendFieldRef(ref);
        column->appendFieldDef(value);
        model->appendColumn(column);
    };
    addField(tr("Creation"), NetSqlTable::RESERVED_TIME_CREATION, FormatingValueProperty::DISPLAY_DATETIME);
    addField(WidgetEditionCustomer::label_EmailCustomer(), TableCustomer::F_EMAIL, FormatingValueProperty::DISPLAY_TEXT);
    addField(EditionAddressDialog::label_Fullname(), TableCustomer::F_FULLNAME, FormatingValueProperty::DISPLAY_TEXT);
    addAddress(tr("Address"), TablePostalAddress::TYPE_ADRESS_DELIVERY);
    addAddress(tr("Billing column label"), TablePostalAddress::TYPE_ADRESS_BILLING);
    // Handed over once complete, so the view receives all five columns together.
    dbView()->setModelViewIndexDef(model);
}

// Adds up the orders of each customer, for instance 2 and 3 orders give 5. Returns -1 if the query
// cannot be prepared or fails for one of them, so a partial total is never returned.
int DBViewCustomers::countOrdersOf(const QList<DocumentID>& customers) const
{
    const LocalSqlDatabase* db = database();
    const auto* orders = dynamic_cast<const TableOrder*>(
        db && db->base_modele() ? db->base_modele()->getNsTable(TableOrder::TABLE_NAME) : nullptr);
    // Each step depends on the one before: without the table there is no session, and without a
    // session no query.
    SqlSession* session = orders ? SqlSession::get(db) : nullptr;
    QSqlQuery* query = session ? session->prepared(QStringLiteral("SELECT COUNT(*) FROM ") + orders->sqlName()
                                                   + QStringLiteral(" WHERE ") + orders->fieldFkCustomer()->sqlName()
                                                   + QStringLiteral(" = ?"))
                               : nullptr;
    if (!query)
        return -1;
    int count = 0;
    for (const DocumentID& customer : customers) {
        // Declared inside the loop so that its destructor runs after each customer, early return
        // included, before the shared query is bound again.
        QueryFinisher finisher(query);
        query->bindValue(0, customer.sqlId());
        if (!SqlSession::exec(query, nullptr, QStringLiteral("orders of a customer")) || !query->next())
            return -1;
        count += query->value(0).toInt();
    }
    return count;
}

void DBViewCustomers::removeSelectedDocuments()
{
    // The selection is copied once: the wording, the order count and the removal all work on this
    // same list, even if the view changes while the question is open.
    const QList<DocumentID> selected = dbView()->selectedDocIds();
    const int count = selected.size();
    if (count == 0)
        return;
    QString question = tr("Are you sure you want to remove this customer ?", nullptr, count) + QStringLiteral("\n\n")
        + tr("Their account and addresses are removed, here and on the shop at the next synchronisation.", nullptr,
             count);
    // Zero and the -1 of a failed count are treated alike: the sentence about orders is left out
    // and the question is still asked.
    const int orders = countOrdersOf(selected);
    if (orders > 0)
        question += QLatin1Char(' ') + tr("Their %n order(s) stay, no longer linked to a customer account.", nullptr, orders);
    // No is the default button, so pressing Enter at once removes nothing.
    const auto answer = MessageBoxDravo::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::No);
    if (answer == QMessageBox::Yes)
        removeDocuments(selected);
}

bool DBViewCustomers::editSelectedDocuments(Document& document)
{
    // The frame works on the caller's document directly. The result depends on that document
    // having a valid id once the frame is closed, not on the value exec() returns.
    FrameEditionCustomer frame(this, &document);
    frame.exec();
    return document.id().isValid();
}
