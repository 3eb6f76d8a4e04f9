#pragma once
// The editor of one postal address (an order's or a customer's): full name, two street lines,
// city, state, zip code and phone. It works on a copy of the address: OK checks each changed
// text (blanks simplified) against its column's length, refusing with a message that names the
// field, and only then copies the changed texts into the caller's address (an untouched line
// keeps its stored text); Cancel leaves it untouched.
// The dialog saves nothing: editAndSave() loads, edits and saves an address in one go.

#include "Dialog.h"
#include "Document.h"
#include "DocumentID.h"

#include <QMap>

class LocalSqlDatabase;
class QLineEdit;
namespace Ui {
class EditionAddressDialog;
}

class EditionAddressDialog : public Dialog
{
    Q_OBJECT
public:
    EditionAddressDialog(QWidget* parent, Document* address);
    ~EditionAddressDialog() override;

    // The address as shown on the sheets: full name, street lines, zip code, city, state,
    // country name and phone, the empty ones left out, one per line.
    static QString stringAddress(const Document* address);
    static QString label_Fullname();

    // Loads the address of `type` with that SQL id and edits it; once accepted, saves it for
    // the next synchronisation. True when an edited address was saved (then in `saved` when
    // given); a failed save is shown to the user and leaves the stored address as it was.
    static bool editAndSave(QWidget* parent, const LocalSqlDatabase* database, DocumentID::TypeDocument type,
                            long long sqlId, Document* saved = nullptr);

    QLineEdit* lineEdit(const QString& fieldName) const;

public slots:
    void accept() override;

private:
    struct AddressLine
    {
        QString field;
        QLineEdit* edit;
        QString label;
    };
    QList<AddressLine> lines() const;

    Ui::EditionAddressDialog* mUi;
    Document mAddress;
    Document* mCallerAddress;
    // The text each line showed when the dialog opened, by field.
    QMap<QString, QString> mShownTexts;
};
