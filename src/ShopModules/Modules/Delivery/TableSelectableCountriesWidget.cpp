/*
 * Shows delivery zones as rows of two cells, the type and the label, and lets the user add, edit
 * and remove them. retrieveDatas() turns a selection into rows, and saveDatas() turns the rows
 * back into a selection; in between, changes stay in the table. The text stored in a row is its
 * actual content, and the visible labels are derived from it by refreshLine(). Additions and edits
 * run EditZoneDialog on a local item, which reaches the table when the dialog is accepted.
 */
#include "TableSelectableCountriesWidget.h"

#include "CountryDeliverySelection.h"
#include "EditZoneDialog.h"
#include "MessageBoxDravo.h"
#include "RecordsTableLook.h"

#include <QHeaderView>

TableSelectableCountriesWidget::TableSelectableCountriesWidget(QWidget* parent)
    : QTableWidget(parent)
{
    initTableWidget();
    connect(this, &QTableWidget::itemSelectionChanged, this,
            [this]() { emit selectionCountChanged(selectedRow() >= 0 ? 1 : 0); });
}

void TableSelectableCountriesWidget::initTableWidget()
{
    clearAllRows();
    applyRecordsTableLook(this);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows keep the order in which they are added: no column is ever sorted.
    setSortingEnabled(false);
}

// Drops the columns too; addLine() creates them again, with their headers, along with the first
// row.
void TableSelectableCountriesWidget::clearAllRows()
{
    setRowCount(0);
    setColumnCount(0);
}

void TableSelectableCountriesWidget::retrieveDatas(const CountryDeliverySelection* selection)
{
    clearAllRows();
    if (!selection)
        return;
    for (const CountrySetItem& item : selection->set())
        addLine(this, &item, true);
}

void TableSelectableCountriesWidget::saveDatas(CountryDeliverySelection* selection) const
{
    if (!selection)
        return;
    // Has to be a reference: the entries are replaced inside the caller's selection.
    QList<CountrySetItem>& set = selection->set();
    set.clear();
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem* cell = item(row, 0);
        CountrySetItem entry;
        // A row whose text can't be read back is skipped, so the set can end up shorter than the
        // table.
        if (cell && entry.fromString(cell->data(Qt::UserRole).toString()))
            set.append(entry);
    }
}

void TableSelectableCountriesWidget::addLine(QTableWidget* table, const CountrySetItem* item, bool editable)
{
    const bool sorting = table->isSortingEnabled();
    // With sorting on, filling a cell could move the row, and `row` would then point to another
    // one.
    table->setSortingEnabled(false);
    const int row = table->rowCount();
    table->insertRow(row);
    // The columns must exist before the cells are set.
    if (row == 0) {
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels({tr("Zone"), QString()});
    }
    for (int column = 0; column < 2; ++column) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(editable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
        table->setItem(row, column, cell);
    }
    table->setSortingEnabled(sorting);
    refreshLine(table, row, item);
}

void TableSelectableCountriesWidget::refreshLine(QTableWidget* table, int row, const CountrySetItem* item)
{
    QTableWidgetItem* first = table->item(row, 0);
    QTableWidgetItem* second = table->item(row, 1);
    if (!item || !first || !second)
        return;
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    first->setData(Qt::UserRole, item->toString());
    CountrySetItem stored;
    // The labels come from the text read back, not from `item`, so the row shows what saveDatas()
    // will get. If the text can't be read, the old labels stay.
    if (stored.fromString(first->data(Qt::UserRole).toString())) {
        const QString type = DeliveryZoneIdentifier::typeZoneToString(stored.zone.typeZone());
        first->setText(type);
        first->setToolTip(type);
        const QString label = stored.zone.friendlyLabel();
        second->setText(label);
        second->setToolTip(label);
    }
    table->setSortingEnabled(sorting);
}

int TableSelectableCountriesWidget::selectedRow() const
{
    const QList<QTableWidgetItem*> cells = selectedItems();
    // Whichever cell is selected stands for its whole row.
    return cells.isEmpty() ? -1 : cells.first()->row();
}

void TableSelectableCountriesWidget::addNewElement()
{
    CountrySetItem item;
    EditZoneDialog dialog(this, false, &item.zone);
    if (dialog.exec() != QDialog::Accepted)
        return;
    addLine(this, &item, true);
    emit modified();
}

void TableSelectableCountriesWidget::removeSelectedElements()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // No is the default button, so a hasty Enter removes nothing.
    if (MessageBoxDravo::question(this, QString(), tr("Are you sure you want to remove this rule ?"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    removeRow(row);
    emit modified();
}

void TableSelectableCountriesWidget::editSelectedElements()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    CountrySetItem item;
    // `this->` is needed because the local `item` hides the table's item() method. Reading the
    // stored text opens the dialog on the row's present zone; unreadable text ends the edit.
    if (!item.fromString(this->item(row, 0)->data(Qt::UserRole).toString()))
        return;
    EditZoneDialog dialog(this, false, &item.zone);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Rewrites the row in place, so it keeps its position in the saved order.
    refreshLine(row, &item);
    emit modified();
}
