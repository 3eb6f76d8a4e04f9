/*
 * Builds a dialog around a header-less tree and gives subclasses a helper to add rows that carry a
 * database id.
 */
#include "ManagementTreeDialog.h"

#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QVBoxLayout>

ManagementTreeDialog::ManagementTreeDialog(QWidget* parent, const QString& title)
    : Dialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    mList = new QTreeWidget(this);
    mList->setHeaderHidden(true);
    layout->addWidget(mList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(500, 600);
}

QTreeWidgetItem* ManagementTreeDialog::addItem(QTreeWidgetItem* parent, const QString& text, long long sqlId)
{
    // The item's constructor attaches it to its parent or to the tree, which then owns it, so
    // callers must not delete the returned pointer while it is attached.
    auto* item = parent ? new QTreeWidgetItem(parent, QStringList(text))
                        : new QTreeWidgetItem(mList, QStringList(text));
    item->setData(0, Qt::UserRole, QVariant(sqlId));
    return item;
}
