/*
 * Fills a list with the types on offer, each row carrying its type number under Qt::UserRole,
 * where selection() and the delegate's painting both read it. A click or a keyboard activation
 * passes through onItemClicked() to accept(), which asks the delegate's table about the type
 * before it lets the dialog close.
 */
#include "NewProductDialog.h"
#include "ui_NewProductDialog.h"

#include "FormProduct.h"
#include "FrameDashboard.h"
#include "NewProductItemDelegate.h"

#include <QPushButton>

NewProductDialog::NewProductDialog(QWidget* parent)
    : Dialog(parent)
    , mUi(new Ui::NewProductDialog)
{
    mUi->setupUi(this);
    mUi->listWidget->setAttribute(Qt::WA_MacShowFocusRect, false);

    const auto addType = [this](const QString& description, int type) {
        // Given the list as parent, the item is appended to it and owned by it, so nothing here
        // deletes it.
        auto* item = new QListWidgetItem(description, mUi->listWidget);
        item->setData(Qt::UserRole, type);
    };
    addType(tr("Description Standard product"), FormProduct::TYPE_PRODUCT_STANDARD);
    addType(tr("Description Immat product"), FormProduct::TYPE_PRODUCT_DEMATERIALIZED);

    connect(mUi->buttonBox, &QDialogButtonBox::rejected, this, &NewProductDialog::reject);
    connect(mUi->listWidget, &QListWidget::itemClicked, this, &NewProductDialog::onItemClicked);
    // From the keyboard: the arrows pick a type and Return creates it, as a click does; Close
    // answers Escape and its own click, never Return.
    mUi->listWidget->setCurrentRow(0);
    mUi->listWidget->setFocus();
    connect(mUi->listWidget, &QListWidget::activated, this, [this](const QModelIndex& index) {
        // A style that activates on a click has already accepted through itemClicked.
        if (isVisible() && result() != QDialog::Accepted)
            onItemClicked(mUi->listWidget->item(index.row()));
    });
    // QDialog hands Return to an auto-default push button, so Close would otherwise answer it and
    // reject the dialog.
    for (QAbstractButton* button : mUi->buttonBox->buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    }

    mUi->listWidget->setItemDelegate(new NewProductItemDelegate(this));
    mUi->listWidget->setMouseTracking(true);
    setFixedSize(400, 350);
}

NewProductDialog::~NewProductDialog() = default;

int NewProductDialog::selection() const
{
    const QListWidgetItem* item = mUi->listWidget->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void NewProductDialog::accept()
{
    // Tested here rather than in onItemClicked(), so that every route into this virtual slot meets
    // the same check.
    const auto type = static_cast<FormProduct::TypeProduct>(selection());
    if (NewProductItemDelegate::productIsEnabled(type))
        QDialog::accept();
    else
        FrameDashboard::popupDeveloppementInProgress(this);
}

void NewProductDialog::onItemClicked(QListWidgetItem* item)
{
    // The item itself needs no passing on: the view has already made it current, and accept()
    // reads the current row.
    if (item && (item->flags() & Qt::ItemIsEnabled))
        accept();
}
