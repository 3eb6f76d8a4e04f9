/*
 * Shows a customer's details as label and value lines, and the postal addresses in two tabs. The
 * constructor reads the linked addresses once and remembers the SQL id of the delivery and of the
 * billing one; the edit slots later pass these ids to editAddress(). That method updates the tab
 * from the saved document, without reading the database again. The customer document belongs to
 * the caller and is used again at each edit, so it must live as long as the sheet can be used.
 */
#include "WidgetEditionCustomer.h"
#include "ui_WidgetEditionCustomer.h"

#include "Document.h"
#include "EditionAddressDialog.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "TableCustomer.h"
#include "TablePostalAddress.h"
#include "WidgetEditionOrder.h"

#include <QDateTime>
#include <QLocale>

WidgetEditionCustomer::WidgetEditionCustomer(QWidget* parent, Document* customer)
    : QWidget(parent), mUi(new Ui::WidgetEditionCustomer), mCustomer(customer)
{
    mUi->setupUi(this);
    // The table serves just to name the VAT field. Without a project, a local database or its
    // model it is null, and the raw field name becomes the label.
    const LocalSqlDatabase* local = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    const NetSqlTable* table = local && local->base_modele() ? local->base_modele()->getNsTable(TableCustomer::TABLE_NAME)
                                                             : nullptr;
    addInfoOrder(tr("Account creation"), creationText(customer));
    addInfoOrder(EditionAddressDialog::label_Fullname(), customer->valueString(TableCustomer::F_FULLNAME));
    addInfoOrder(tr("Email"), customer->valueString(TableCustomer::F_EMAIL));
    addInfoOrder(table ? table->labelField(TableCustomer::F_VAT_NUMBER) : TableCustomer::F_VAT_NUMBER,
                 customer->valueString(TableCustomer::F_VAT_NUMBER));

    // The tab titles are taken from the order sheet's labels, so both sheets name the addresses
    // alike.
    mUi->tabWidgetAddress->setTabText(mUi->tabWidgetAddress->indexOf(mUi->tab_delivery),
                                      WidgetEditionOrder::label_OrderDeliveryAddress());
    mUi->tabWidgetAddress->setTabText(mUi->tabWidgetAddress->indexOf(mUi->tab_billing),
                                      WidgetEditionOrder::label_OrderBillingAddress());
    mUi->tabWidgetAddress->setCurrentWidget(mUi->tab_delivery);

    QList<Document> addresses;
    GenericDocumentManager manager(customer->activeSqlDatabase());
    // If the read fails, both ids stay at -1 and the buttons below are set up as for a customer
    // without addresses.
    if (manager.getDocsRelyToDoc(customer->id(), MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, addresses, -1)) {
        for (const Document& address : qAsConst(addresses)) {
            // Addresses of another type are passed over. If several have the same type, the last
            // one read gives both the text and the id, so the button edits the address that is
            // shown.
            const long long type = address.intValue(TablePostalAddress::F_TYPE_ADDRESS, -1);
            if (type == TablePostalAddress::TYPE_ADRESS_DELIVERY) {
                mIdDeliveryAddress = address.sqlId();
                mUi->edit_delivery_address->setText(EditionAddressDialog::stringAddress(&address));
            } else if (type == TablePostalAddress::TYPE_ADRESS_BILLING) {
                mIdBillingAddress = address.sqlId();
                mUi->edit_billing_address->setText(EditionAddressDialog::stringAddress(&address));
            }
        }
    }
    mUi->tab_delivery->setFixedHeight(200);
    mUi->tab_billing->setFixedHeight(200);

    connect(mUi->bt_edit_delivery_address, &QToolButton::clicked, this, &WidgetEditionCustomer::editDeliveryAddress);
    // Nothing to modify without an address.
    mUi->bt_edit_delivery_address->setEnabled(mIdDeliveryAddress >= 0);
    // Billing differs from delivery here: without an address its button is hidden and left
    // unconnected, not shown disabled.
    if (mIdBillingAddress < 0)
        mUi->bt_edit_billing_address->hide();
    else
        connect(mUi->bt_edit_billing_address, &QToolButton::clicked, this, &WidgetEditionCustomer::editBillingAddress);
}

// mCustomer is not deleted: it belongs to whoever created the sheet.
WidgetEditionCustomer::~WidgetEditionCustomer()
{
    delete mUi;
}

QString WidgetEditionCustomer::label_EmailCustomer()
{
    return tr("Email");
}

// Also used by the order sheet. A null record or a NULL time gives an empty string, not the date
// of the epoch. A stored 86400000 is one day after the epoch, 2 January 1970 at 00:00 UTC, shown
// in local time in the system's short format.
QString WidgetEditionCustomer::creationText(const Document* record)
{
    const QVariant time = record ? record->value(NetSqlTable::RESERVED_TIME_CREATION) : QVariant();
    if (time.isNull())
        return QString();
    return QLocale::system().toString(QDateTime::fromMSecsSinceEpoch(time.toLongLong()), QLocale::ShortFormat);
}

// The lines appear in the order of the calls, so the sequence in the constructor is the sequence
// on screen. Both labels are children of the sheet and are freed with it.
void WidgetEditionCustomer::addInfoOrder(const QString& label, const QString& value)
{
    auto* name = new QLabel(label, this);
    QFont bold = name->font();
    bold.setWeight(75);
    name->setFont(bold);
    // The customer's own texts, never read as markup.
    auto* text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    text->setText(value);
    text->setTextInteractionFlags(Qt::TextInteractionFlags(13));
    mUi->layoutInfos->addWidget(name);
    mUi->layoutInfos->addWidget(text);
}

// `saved` receives the address as written, and the tab's text is built from it. When editAndSave()
// returns false the label keeps its text. `label` is tested after the save, so a null one skips
// the display and not the edit.
void WidgetEditionCustomer::editAddress(long long addressId, QLabel* label)
{
    Document saved;
    if (EditionAddressDialog::editAndSave(this, mCustomer->activeSqlDatabase(),
                                          MarketDatabaseModel::DOCUMENT_CUSTOMER_ADDRESS, addressId, &saved)
        && label)
        label->setText(EditionAddressDialog::stringAddress(&saved));
}

void WidgetEditionCustomer::editDeliveryAddress()
{
    editAddress(mIdDeliveryAddress, mUi->edit_delivery_address);
}

void WidgetEditionCustomer::editBillingAddress()
{
    editAddress(mIdBillingAddress, mUi->edit_billing_address);
}
