/*
 * Relays what happens on an entry, or on the list itself, as the list's own signals, with the
 * entry's string under ROLE_DATA as the only thing passed on. Entries come in through
 * addRemovableItem(), which ties an entry to its button widget; the selection and double-click
 * handlers then find that widget again through removableItemWidget().
 */
#include "ListWithRemovableItemWidget.h"

#include "ListWidgetRemovableItem.h"

#include <QKeyEvent>

ListWithRemovableItemWidget::ListWithRemovableItemWidget(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemSelectionChanged, this, &ListWithRemovableItemWidget::onSelectionChange);
    connect(this, &QListWidget::itemDoubleClicked, this, &ListWithRemovableItemWidget::onItemDoubleClicked);
}

void ListWithRemovableItemWidget::addRemovableItem(QListWidgetItem* item)
{
    item->setData(Qt::SizeHintRole, QSize(1, 25));
    // The entry must be in the list before setItemWidget() below, which finds its place by the
    // entry's index. The list then owns both the entry and the widget.
    addItem(item);
    auto* widget = new ListWidgetRemovableItem(item);
    connect(widget, &ListWidgetRemovableItem::itemRemoved, this, &ListWithRemovableItemWidget::onItemRemoved);
    connect(widget, &ListWidgetRemovableItem::itemButtonClicked, this,
            &ListWithRemovableItemWidget::onItemButtonClicked);
    setItemWidget(item, widget);
}

QString ListWithRemovableItemWidget::currentItemData() const
{
    const QListWidgetItem* item = currentItem();
    return item ? item->data(ROLE_DATA).toString() : QString();
}

// Without a match the current entry stays as it was.
void ListWithRemovableItemWidget::setCurrentItem(const QString& data)
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        if (entry->data(ROLE_DATA).toString() == data)
            QListWidget::setCurrentItem(entry);
    }
}

ListWidgetRemovableItem* ListWithRemovableItemWidget::removableItemWidget(QListWidgetItem* item) const
{
    return qobject_cast<ListWidgetRemovableItem*>(itemWidget(item));
}

void ListWithRemovableItemWidget::onItemButtonClicked(const QString& data)
{
    emit itemButtonClicked(data);
}

void ListWithRemovableItemWidget::onSelectionChange()
{
    // Goes through all rows, since the entry that lost the selection has to hide its button too.
    for (int row = 0; row < count(); ++row) {
        if (ListWidgetRemovableItem* widget = removableItemWidget(item(row)))
            widget->updateVisibilityOpenButton();
    }
}

void ListWithRemovableItemWidget::onItemRemoved(const QString& data)
{
    emit itemRemoved(data);
    emit listItemsChanged();
}

void ListWithRemovableItemWidget::onItemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    if (ListWidgetRemovableItem* widget = removableItemWidget(item)) {
        widget->setOvered(true);
        widget->activeButtons(true);
    }
    // Sent last: a receiver may open the project and close the dialog on it.
    emit itemSelected(item->data(ROLE_DATA).toString());
}

void ListWithRemovableItemWidget::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return;
    // Without a current entry the string sent is empty.
    if (isReturn)
        emit itemSelected(currentItemData());
    QListWidget::keyPressEvent(event);
    // Handled here: passed on, the dialog's default button would ask for the same opening again.
    if (isReturn)
        event->accept();
}
