/*
 * Fills the line edits from a private copy of an address, remembers what each then showed, and on
 * OK writes back only the lines that differ. lines() ties each field to its widget and label; the
 * constructor, lineEdit() and accept() all go through it, so an editable field is added there.
 * editAndSave() puts loading and saving around the dialog, while stringAddress() formats an
 * address without one. The caller's document must outlive the dialog, which keeps a pointer to it
 * for accept().
 */
#include "EditionAddressDialog.h"
#include "ui_EditionAddressDialog.h"

#include "CountryChooserDialog.h"
#include "Errorable.h"
#include "MessageBoxDravo.h"
#include "NetSqlTable.h"
#include "SqliteFailure.h"
#include "TablePostalAddress.h"

EditionAddressDialog::EditionAddressDialog(QWidget* parent, Document* address)
    : Dialog(parent), mUi(new Ui::EditionAddressDialog), mCallerAddress(address)
{
    mUi->setupUi(this);
    enableAutoSaveGeometry(QString());
    if (address)
        mAddress.copyDoc(*address);
    for (const AddressLine& line : lines()) {
        line.edit->setText(mAddress.valueString(line.field));
        // Read back from the widget rather than the document: a line edit cuts text beyond its
        // maximum length, and that must not count as a change by the user.
        mShownTexts.insert(line.field, line.edit->text());
    }
    connectDialogBox_OkCancel(mUi->buttonBox);
    setMinimumSize(350, 450);
}

EditionAddressDialog::~EditionAddressDialog()
{
    delete mUi;
}

QString EditionAddressDialog::label_Fullname()
{
    return tr("Fullname");
}

// In the order the texts are written on OK.
QList<EditionAddressDialog::AddressLine> EditionAddressDialog::lines() const
{
    // Both street lines share one label, so in the length warning only the focus tells them apart.
    return {{TablePostalAddress::F_FULLNAME, mUi->edit_fullname, mUi->label->text()},
            {TablePostalAddress::F_STREET1, mUi->edit_street1, mUi->label_2->text()},
            {TablePostalAddress::F_STREET2, mUi->edit_street2, mUi->label_2->text()},
            {TablePostalAddress::F_ZIPCODE, mUi->edit_zipcode, mUi->label_6->text()},
            {TablePostalAddress::F_CITY, mUi->edit_city, mUi->label_4->text()},
            {TablePostalAddress::F_STATE, mUi->edit_state, mUi->label_5->text()},
            {TablePostalAddress::F_PHONE, mUi->edit_phone, mUi->label_7->text()}};
}

QLineEdit* EditionAddressDialog::lineEdit(const QString& fieldName) const
{
    for (const AddressLine& line : lines()) {
        if (line.field == fieldName)
            return line.edit;
    }
    // Null for a field without a line, such as the country, which stringAddress() shows but this
    // dialog does not edit.
    return nullptr;
}

void EditionAddressDialog::accept()
{
    // Only the lines the merchant changed are written: the others keep their stored text as
    // it is (a line break the shop wrote included), and the address goes to the shop only
    // when something changed.
    QList<AddressLine> all;
    for (const AddressLine& line : lines()) {
        if (line.edit->text() != mShownTexts.value(line.field))
            all << line;
    }
    // Every changed text fits its column before anything is written.
    const NetSqlTable* table = mAddress.mainTable();
    for (const AddressLine& line : qAsConst(all)) {
        const Field* field = table ? table->getField(line.field) : nullptr;
        const int length = field && field->type() == FieldTypeDef::TypeVarchar ? field->size() : -1;
        // Measured on the simplified text, the same that is written below: "  12   Main St "
        // counts as "12 Main St", 10 characters. Columns other than varchar have length -1 and are
        // not checked.
        if (length > 0 && line.edit->text().simplified().size() > length) {
            MessageBoxDravo::warning(this, QString(),
                                     tr("\"%1\" is too long: %n characters at most.", nullptr, length).arg(line.label));
            line.edit->setFocus(Qt::OtherFocusReason);
            // Returning before Dialog::accept() keeps the dialog open with the typed texts; only
            // the first line that is too long is reported.
            return;
        }
    }
    for (const AddressLine& line : qAsConst(all))
        mAddress.setValue(line.field, line.edit->text().simplified());
    if (mCallerAddress)
        mCallerAddress->copyDoc(mAddress);
    // Comes last, so the caller's address is already filled when exec() returns Accepted.
    Dialog::accept();
}

QString EditionAddressDialog::stringAddress(const Document* address)
{
    if (!address)
        return QString();
    QStringList parts = {address->valueString(TablePostalAddress::F_FULLNAME),
                         address->valueString(TablePostalAddress::F_STREET1),
                         address->valueString(TablePostalAddress::F_STREET2),
                         address->valueString(TablePostalAddress::F_ZIPCODE),
                         address->valueString(TablePostalAddress::F_CITY),
                         address->valueString(TablePostalAddress::F_STATE)};
    const QString country = address->valueString(TablePostalAddress::F_COUNTRY);
    parts << (country.isEmpty() ? QString() : CountryChooserDialog::countryName(country));
    parts << address->valueString(TablePostalAddress::F_PHONE);
    // A null QString equals an empty one, so this drops the empty parts and join() leaves no blank
    // lines.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

bool EditionAddressDialog::editAndSave(QWidget* parent, const LocalSqlDatabase* database,
                                       DocumentID::TypeDocument type, long long sqlId, Document* saved)
{
    Document address(database, type, -1);
    // A negative id or a failed load returns false without a message; only a failed save warns.
    if (sqlId < 0 || !address.load(sqlId))
        return false;
    EditionAddressDialog dialog(parent, &address);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Errorable error;
    if (!address.saveAndMarkAsUpdated(&error)) {
        MessageBoxDravo::warning(parent, QString(), tr("The address could not be saved: %1").arg(SqliteFailure::why(error.lastError())));
        return false;
    }
    // Filled only after a successful save, so on false the caller's document is unchanged.
    if (saved)
        saved->copyDoc(address);
    return true;
}
