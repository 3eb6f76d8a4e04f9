/*
 * Offers the product list for picking and keeps the selected ids for the caller to read after the
 * dialog closes.
 */
#include "ProductsSelectorDialog.h"

#include "DBView.h"
#include "DBViewProducts.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

ProductsSelectorDialog::ProductsSelectorDialog(QWidget* parent)
    : Dialog(parent)
{
    enableAutoSaveGeometry(QString());
    setMinimumSize(600, 500);
    auto* layout = new QVBoxLayout(this);
    mView = new DBViewProducts(this);
    mView->enabledCentralAddButton(false);
    // Comes before the disconnect, which removes only connections that already exist.
    mView->initializeDocView();
    // A double click picks the product: the list's own editing on activation is taken off.
    disconnect(mView->dbView(), &DBView::rowActivated, mView, nullptr);
    connect(mView->dbView(), &DBView::rowActivated, this, &ProductsSelectorDialog::accept);
    layout->addWidget(mView);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connectDialogBox_OkCancel(buttons);
    layout->addWidget(buttons);
}

void ProductsSelectorDialog::accept()
{
    // Copied on acceptance only, so after a cancel selectedDocIds() is still empty.
    mSelectedIds = mView->dbView()->selectedDocIds();
    Dialog::accept();
}
