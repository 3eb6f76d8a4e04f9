/*
 * Shows one address as text beside a button that opens its editor. updateAddress() is the single
 * place that sets the text, the button and the SQL id, and editAddress() later uses that id. After
 * a save the box does not refresh itself: it emits a signal, and the owner is expected to call
 * updateAddress() again.
 */
#include "WidgetDisplayAddress.h"

#include "CommonMessages.h"
#include "Document.h"
#include "EditionAddressDialog.h"
#include "MarketDatabaseModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

WidgetDisplayAddress::WidgetDisplayAddress(QWidget* parent, const LocalSqlDatabase* database, const QString& title)
    : QGroupBox(parent), mDatabase(database)
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    auto* titleLabel = new QLabel(title, this);
    QFont bold = titleLabel->font();
    bold.setWeight(75);
    titleLabel->setFont(bold);
    row->addWidget(titleLabel);
    row->addStretch(1);
    mModifyButton = new QToolButton(this);
    mModifyButton->setText(CommonMessages::labelButtonModify());
    row->addWidget(mModifyButton);
    layout->addLayout(row);
    mAddressLabel = new QLabel(this);
    mAddressLabel->setTextFormat(Qt::PlainText);
    mAddressLabel->setWordWrap(true);
    mAddressLabel->setTextInteractionFlags(Qt::TextInteractionFlags(13));
    layout->addWidget(mAddressLabel);
    connect(mModifyButton, &QToolButton::clicked, this, &WidgetDisplayAddress::editAddress);
    // Starts in the state without an address, with the Modify button visible but disabled, until
    // the owner passes one.
    updateAddress(nullptr, true);
}

void WidgetDisplayAddress::updateAddress(const Document* address, bool enabled)
{
    // -1 stands for no address. A document whose own SQL id is negative is treated in the same
    // way, since there is no record to edit.
    mSqlId = address ? address->sqlId() : -1;
    mEnabled = enabled;
    // Two separate conditions: `enabled` decides whether the button is there at all, the id
    // whether it can be pressed. An address passed with `enabled` false is still shown, greyed.
    mModifyButton->setVisible(enabled);
    // Nothing to modify without an address.
    mModifyButton->setEnabled(mSqlId >= 0);
    mAddressLabel->setText(mSqlId >= 0 ? EditionAddressDialog::stringAddress(address) : tr("No address"));
    mAddressLabel->setEnabled(enabled);
}

void WidgetDisplayAddress::editAddress()
{
    // Emits after a successful edit and save; when editAndSave() returns false the owner has
    // nothing to reload.
    if (EditionAddressDialog::editAndSave(this, mDatabase, MarketDatabaseModel::DOCUMENT_ORDER_ADDRESS, mSqlId))
        emit addressChanged();
}
