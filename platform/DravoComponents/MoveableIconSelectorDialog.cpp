/*
 * Keeps the whole choice in the check states of the list entries: each entry carries its key in
 * Qt::UserRole, and the ticked keys are read back from there. A changed entry makes the list emit
 * itemChanged, which decides again whether the empty-selection message shows.
 */
#include "MoveableIconSelectorDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

MoveableIconSelectorDialog::MoveableIconSelectorDialog(QWidget* parent, const QString& emptySelectionMessage)
    : Dialog(parent)
    , mList(new QListWidget(this))
    , mEmptyMessage(new QLabel(emptySelectionMessage, this))
{
    setObjectName(QStringLiteral("MoveableIconSelectorDialog"));
    setWindowTitle(tr("Choose images"));
    auto* layout = new QVBoxLayout(this);
    mList->setViewMode(QListView::IconMode);
    mList->setIconSize(QSize(100, 100));
    mList->setResizeMode(QListView::Adjust);
    mList->setMovement(QListView::Static);
    mEmptyMessage->setObjectName(QStringLiteral("emptySelectionMessage"));
    mEmptyMessage->setTextFormat(Qt::PlainText);
    connect(mList, &QListWidget::itemChanged, this, &MoveableIconSelectorDialog::updateEmptyMessage);
    layout->addWidget(mList);
    layout->addWidget(mEmptyMessage);
    addDialogBox_OkCancel(layout);
    resize(500, 400);
    updateEmptyMessage();
}

void MoveableIconSelectorDialog::addItem(const QString& key, const QString& imagePath)
{
    // The entry is filled before it joins the list, so itemChanged is not emitted for it. An image
    // that cannot be loaded leaves an entry without a picture; the tooltip still shows its path.
    auto* entry = new QListWidgetItem(QIcon(QPixmap(imagePath)), QString());
    entry->setData(Qt::UserRole, key);
    entry->setToolTip(imagePath);
    // Not selectable: only the check box expresses a choice.
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    mList->addItem(entry);
}

// Replaces the ticks as a whole: entries not in keys are unticked, and keys without an entry are
// ignored.
void MoveableIconSelectorDialog::setTickedKeys(const QStringList& keys)
{
    for (int row = 0; row < mList->count(); ++row) {
        QListWidgetItem* entry = mList->item(row);
        entry->setCheckState(keys.contains(entry->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList MoveableIconSelectorDialog::tickedKeys() const
{
    QStringList ticked;
    for (int row = 0; row < mList->count(); ++row) {
        if (mList->item(row)->checkState() == Qt::Checked)
            ticked << mList->item(row)->data(Qt::UserRole).toString();
    }
    return ticked;
}

void MoveableIconSelectorDialog::updateEmptyMessage()
{
    // Without a message text the label stays hidden, even with nothing ticked.
    mEmptyMessage->setVisible(!mEmptyMessage->text().isEmpty() && tickedKeys().isEmpty());
}
