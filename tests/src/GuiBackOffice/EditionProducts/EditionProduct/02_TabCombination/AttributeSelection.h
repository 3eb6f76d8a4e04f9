#pragma once
// Ticking rows of the attribute selection dialogs as a merchant does.
#include "SelectAttributesDialog.h"
#include "SelectGroupAttributesDialog.h"
#include "WidgetSelectionAttributeForGroup.h"

#include <QListWidget>
#include <QSet>
#include <QTableWidget>

namespace AttributeShop {

// Ticks the rows of the group dialog whose text is in `names` and unticks the others.
inline void tickGroups(SelectGroupAttributesDialog* dialog, const QStringList& names)
{
    QListWidget* list = dialog->listWidget();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

// Ticks, in each group of the attribute dialog, the attributes whose ids are given.
inline void tickAttributes(SelectAttributesDialog* dialog, const QSet<qint64>& ids)
{
    for (WidgetSelectionAttributeForGroup* group : dialog->groupWidgets()) {
        QTableWidget* table = group->tableWidget();
        for (int row = 0; row < table->rowCount(); ++row) {
            QTableWidgetItem* item = table->item(row, 0);
            item->setCheckState(ids.contains(item->data(Qt::UserRole).toLongLong()) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

} // namespace AttributeShop
