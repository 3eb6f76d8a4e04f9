/*
 * Converts between a set of delivery-way ids and the ticks of the list, and turns each item change
 * into one modified() signal.
 */
#include "ListProductDeliveryWays.h"

ListProductDeliveryWays::ListProductDeliveryWays(QWidget* parent)
    : QListWidget(parent)
{
    // itemChanged also fires for changes made in code, so setCheckedIds() can emit modified() as
    // well; a caller that loads ticks must clear the modified state afterwards.
    connect(this, &QListWidget::itemChanged, this, &ListProductDeliveryWays::onItemChange);
}

void ListProductDeliveryWays::setCheckedIds(const QSet<long long>& ids)
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* entry = item(row);
        const long long id = entry->data(Qt::UserRole).toLongLong();
        entry->setData(Qt::CheckStateRole, ids.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
}

QSet<long long> ListProductDeliveryWays::checkedIds() const
{
    QSet<long long> ids;
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem* entry = item(row);
        if (entry->data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ids.insert(entry->data(Qt::UserRole).toLongLong());
    }
    return ids;
}

void ListProductDeliveryWays::onItemChange()
{
    emit modified();
}
