/*
 * Loads an order's status, invoice fields and extra information into a form, and on OK writes back
 * the differences. The constructor takes a snapshot of each editable field straight from its
 * widget after filling it; accept() reads the widgets in the same way and compares, so an
 * untouched field is equal to its snapshot. Changed values are set on the caller's order, which is
 * then saved, and the former values are put back if the save is refused. mStatus follows the new
 * status after a successful save, so the caller can read statusOrder() once exec() has returned.
 */
#include "EditionStatusDialog.h"
#include "ui_EditionStatusDialog.h"

#include "ApplicationUtils.h"
#include "Document.h"
#include "Errorable.h"
#include "MessageBoxDravo.h"
#include "SqliteFailure.h"
#include "TableCustomer.h"

#include <QStyledItemDelegate>
#include <QCoreApplication>
#include <QDate>
#include <QPixmap>

EditionStatusDialog::EditionStatusDialog(QWidget* parent, TableOrder::OrderStatus current, Document* order)
    : Dialog(parent), mUi(new Ui::EditionStatusDialog), mStatus(current), mOrder(order)
{
    mUi->setupUi(this);
    mUi->edit_extra_infos->setPlainText(order->valueString(TableOrder::F_ORDER_EXTRA_INFOS_VENDOR));
    // Read back from the editor, not from the order: the editor may normalise line ends ("\r\n"
    // comes back as "\n"), and a comparison with the stored string would then report a change that
    // nobody typed.
    mShownExtraInfos = mUi->edit_extra_infos->toPlainText();
    // The text is looked up under the context "WidgetEditionOrder"; tr() would search under this
    // dialog's own context instead.
    mUi->label_extra_info_description->setText(
        QCoreApplication::translate("WidgetEditionOrder", "Extra information description"));

    for (TableOrder::OrderStatus status : TableOrder::orderStatusWorkflout(current)) {
        QPixmap color(15, 15);
        color.fill(TableOrder::orderStatusColor(status));
        const QString name = TableOrder::orderStatusTranlation(status);
        // The status number travels as item data, which findData() and accept() read back. The
        // text is for display, so the "*" that marks the current status disturbs no lookup.
        mUi->cb_status->addItem(QIcon(color), status == current ? QStringLiteral("*") + name : name, int(status));
    }
    // If the workflow does not list the current status, findData() gives -1, the box has no
    // selection and accept() keeps mStatus.
    mUi->cb_status->setCurrentIndex(mUi->cb_status->findData(int(current)));
    // Every status name whole, in the box and in its list: the style's menu-like entries keep a
    // check column that the list's width does not count, and cut the longest names.
    mUi->cb_status->setItemDelegate(new QStyledItemDelegate(mUi->cb_status));
    mUi->cb_status->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    const NetSqlTable* table = order->mainTable();
    mUi->label_tva_number->setText(table ? table->labelField(TableOrder::F_ORDER_INVOICE_TVA_NUMBER)
                                         : TableOrder::F_ORDER_INVOICE_TVA_NUMBER);
    mUi->edit_tva_number->setMaxLength(TableCustomer::TVA_NUMBER_MAX_LENGTH);
    mUi->edit_tva_number->setPlaceholderText(QStringLiteral("FR40123456824"));
    mUi->edit_tva_number->setText(order->valueString(TableOrder::F_ORDER_INVOICE_TVA_NUMBER));
    // simplified() trims the ends and reduces inner runs of blanks to one: " FR 12  34 " becomes
    // "FR 12 34". accept() does the same, so a difference in spacing alone is no change. The
    // snapshot is taken after setMaxLength(), so a longer stored value is cut in both texts and
    // stays whole in the order unless the field is edited.
    mShownTvaNumber = mUi->edit_tva_number->text().simplified();
    mUi->edit_tva_number->setAttribute(Qt::WA_MacShowFocusRect, false);

    mUi->label_num_invoice->setText(tr("Invoice number : sample = %1").arg(sampleInvoiceNumber(QDate::currentDate())));
    mUi->edit_num_invoice->setMaxLength(64);
    mUi->edit_num_invoice->setText(order->valueString(TableOrder::F_ORDER_INVOICE_REF));
    mShownInvoiceNumber = mUi->edit_num_invoice->text().simplified();
    mUi->edit_num_invoice->setAttribute(Qt::WA_MacShowFocusRect, false);

    connectDialogBox_OkCancel(mUi->buttonBox);

    // Developers only; for everyone else OK writes the flag back unchanged.
    mUi->cb_enabled_invoice->setVisible(ApplicationUtils::detectDeveloperMachine());
    mShownInvoiceAvailable = order->boolValue(TableOrder::F_ORDER_INVOICE_AVAILABLE, false);
    mUi->cb_enabled_invoice->setChecked(mShownInvoiceAvailable);
}

EditionStatusDialog::~EditionStatusDialog()
{
    delete mUi;
}

QString EditionStatusDialog::sampleInvoiceNumber(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral("_0002");
}

// Works in three steps: settle the status, collect the differences, then apply and save them. The
// dialog closes on success or when there is nothing to write, and stays open on a refused save.
void EditionStatusDialog::accept()
{
    // Only a status the workflow offers from the current one; no choice keeps the status.
    TableOrder::OrderStatus status = mStatus;
    const int index = mUi->cb_status->currentIndex();
    if (index >= 0) {
        const auto chosen = TableOrder::OrderStatus(mUi->cb_status->itemData(index).toInt());
        if (TableOrder::orderStatusWorkflout(mStatus).contains(chosen))
            status = chosen;
    }
    // Answering No drops the status change alone: the other edited fields are still saved and the
    // dialog still closes.
    if (status != mStatus) {
        const auto answer = MessageBoxDravo::question(
            this, QString(), tr("Confirm change order status %1").arg(TableOrder::orderStatusTranlation(status)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            status = mStatus;
    }

    // Only what the merchant changed is written: an untouched field keeps its stored value,
    // NULL included, and a dialog left as it opened writes and sends nothing.
    QList<QPair<QString, QVariant>> changes;
    const auto changedText = [&](const QString& field, const QString& shown, const QString& typed) {
        if (typed != shown)
            changes << qMakePair(field, QVariant(typed));
    };
    changedText(TableOrder::F_ORDER_INVOICE_TVA_NUMBER, mShownTvaNumber, mUi->edit_tva_number->text().simplified());
    changedText(TableOrder::F_ORDER_INVOICE_REF, mShownInvoiceNumber, mUi->edit_num_invoice->text().simplified());
    if (status != mStatus)
        changes << qMakePair(TableOrder::F_STATUT_ORDER, QVariant(int(status)));
    if (mUi->cb_enabled_invoice->isChecked() != mShownInvoiceAvailable)
        changes << qMakePair(TableOrder::F_ORDER_INVOICE_AVAILABLE, QVariant(mUi->cb_enabled_invoice->isChecked()));
    changedText(TableOrder::F_ORDER_EXTRA_INFOS_VENDOR, mShownExtraInfos, mUi->edit_extra_infos->toPlainText());
    if (changes.isEmpty()) {
        Dialog::accept();
        return;
    }
    // Runs parallel to `changes`: stored.at(i) is the former value of the field
    // changes.at(i).first. Each value has to be read before setValue() replaces it.
    QVariantList stored;
    for (const auto& change : qAsConst(changes)) {
        stored << mOrder->value(change.first);
        mOrder->setValue(change.first, change.second);
    }
    Errorable error;
    if (!mOrder->saveAndMarkAsUpdated(&error)) {
        // The order is shared with the caller, so the refused values must not stay in it. A second
        // OK would also take them for the former values to put back.
        for (int i = 0; i < changes.size(); ++i)
            mOrder->setValue(changes.at(i).first, stored.at(i));
        MessageBoxDravo::warning(this, QString(), tr("The order could not be saved: %1").arg(SqliteFailure::why(error.lastError())));
        return;
    }
    // Moved after the save succeeded: until then the workflow check and a retry must start from
    // the status the order really has.
    mStatus = status;
    Dialog::accept();
}
