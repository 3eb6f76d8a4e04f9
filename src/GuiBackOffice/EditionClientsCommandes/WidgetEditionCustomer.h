#pragma once
// The sheet of one customer account: creation date, full name, e-mail and VAT number, and the
// delivery and billing addresses in two tabs, each with a Modify button that edits and saves
// that address (EditionAddressDialog::editAndSave); the tab then shows the new text at once.
// The customer record itself is never written here.

#include <QWidget>

class Document;
class QLabel;
namespace Ui {
class WidgetEditionCustomer;
}

class WidgetEditionCustomer : public QWidget
{
    Q_OBJECT
public:
    WidgetEditionCustomer(QWidget* parent, Document* customer);
    ~WidgetEditionCustomer() override;

    static QString label_EmailCustomer();
    // The creation time of a record (msecs since the epoch) as the sheets show it.
    static QString creationText(const Document* record);

    // Appends an information line: the label in bold above the selectable value.
    void addInfoOrder(const QString& label, const QString& value);
    // Edits and saves the customer address with that SQL id; on success `label` (when given)
    // shows its new text.
    void editAddress(long long addressId, QLabel* label);

    long long deliveryAddressId() const { return mIdDeliveryAddress; }
    long long billingAddressId() const { return mIdBillingAddress; }
    Ui::WidgetEditionCustomer* form() const { return mUi; }

public slots:
    void editDeliveryAddress();
    void editBillingAddress();

private:
    Ui::WidgetEditionCustomer* mUi;
    Document* mCustomer;
    long long mIdDeliveryAddress = -1;
    long long mIdBillingAddress = -1;
};
