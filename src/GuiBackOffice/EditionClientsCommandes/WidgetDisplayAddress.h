#pragma once
// A titled box of the order sheet showing one order address, with a Modify button that edits
// and saves it (EditionAddressDialog::editAndSave) and then emits addressChanged(); the box's
// owner reloads what it shows. Without an address it says so and Modify is disabled.

#include <QGroupBox>

class Document;
class LocalSqlDatabase;
class QLabel;
class QToolButton;

class WidgetDisplayAddress : public QGroupBox
{
    Q_OBJECT
public:
    WidgetDisplayAddress(QWidget* parent, const LocalSqlDatabase* database, const QString& title);

    // Shows `address`; `enabled`: with its Modify button, else greyed without it.
    void updateAddress(const Document* address, bool enabled);

    QLabel* addressLabel() const { return mAddressLabel; }
    QToolButton* modifyButton() const { return mModifyButton; }

signals:
    void addressChanged();

public slots:
    void editAddress();

private:
    QLabel* mAddressLabel;
    QToolButton* mModifyButton;
    bool mEnabled = true;
    const LocalSqlDatabase* mDatabase;
    long long mSqlId = -1;
};
