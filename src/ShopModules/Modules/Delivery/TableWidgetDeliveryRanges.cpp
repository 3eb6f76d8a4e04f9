/*
 * Keeps an editable table in step with a private copy of a delivery grid. Zones and bounds live in
 * that copy and the headers are rebuilt from it by refreshHeaders(), while prices live in the
 * table cells and return to the copy when saveProperties() runs. Loading goes copy, sort, headers,
 * then cells, because the headers set the table's size. Operations that add or remove a range or a
 * zone must change both sides, since isLaidOut() compares their sizes before cells are read in
 * bulk.
 */
#include "TableWidgetDeliveryRanges.h"

#include "CurrencyUtils.h"
#include "EditZoneDialog.h"
#include "MessageBoxDravo.h"
#include "TableWidgetDeliveryDelegate.h"

#include <QHash>
#include <QHeaderView>

namespace {
// Width of a new range: the first one ends at 100, the next at 200 if that bound was not edited.
const double RANGE_STEP = 100.0;
}

TableWidgetDeliveryRanges::TableWidgetDeliveryRanges(QWidget* parent)
    : QTableWidget(parent)
{
    connect(this, &QTableWidget::itemSelectionChanged, this, &TableWidgetDeliveryRanges::onSelectionChange);
    initTableWidget();
    refreshHeaders();
}

TableWidgetDeliveryRanges::~TableWidgetDeliveryRanges() = default;

void TableWidgetDeliveryRanges::initTableWidget()
{
    horizontalHeader()->setVisible(true);
    verticalHeader()->setVisible(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    verticalHeader()->setSectionsClickable(true);
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &TableWidgetDeliveryRanges::onSectionDoubleClicked);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed);
    // setItemDelegate() does not take ownership, so the table is made the delegate's parent. The
    // pointer is kept because setCellProperty() needs its currency symbol.
    mDelegate = new TableWidgetDeliveryDelegate(this);
    setItemDelegate(mDelegate);
}

bool TableWidgetDeliveryRanges::isLaidOut() const
{
    // With two ranges the table must have three columns, the last for prices beyond them. A grid
    // without zones counts as not laid out, so its cells are not read.
    return !mGrid.rows.isEmpty() && rowCount() == mGrid.rows.count() && columnCount() == mGrid.columns.count() + 1;
}

TableDeliveryCellProperty TableWidgetDeliveryRanges::cellProperty(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? TableDeliveryCellProperty::fromVariant(cell->data(TableDeliveryCellProperty::ROLE))
                : TableDeliveryCellProperty();
}

void TableWidgetDeliveryRanges::setCellProperty(int row, int column, const TableDeliveryCellProperty& property)
{
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        // The item has to be in the table before indexFromItem() is called below, which otherwise
        // gives an invalid index and leaves the price nowhere to go.
        setItem(row, column, cell);
    }
    property.writeInto(model(), indexFromItem(cell), mDelegate->currencySymbol());
}

QString TableWidgetDeliveryRanges::formatHeaderValueNumeric(double value) const
{
    const QString amount = (mAmounts ? CurrencyUtils::formatAmount(value, mDecimals)
                                     : CurrencyUtils::formatExactAmount(value, mDecimals))
        + QLatin1Char(' ') + mUnity;
    // A right-to-left unit (an Arabic currency sign) would carry the numbers around it across
    // the " - " of a range: the amount is isolated left to right, number then unit.
    if (!mUnity.isRightToLeft())
        return amount;
    return QChar(0x2066) + amount + QChar(0x2069);
}

bool TableWidgetDeliveryRanges::getColumnHeaderValues(int column, double& low, double& high) const
{
    // `column` must be the position of an existing range, as it is not checked here;
    // formatColumnHeaderValue() tests it before calling.
    low = column > 0 ? mGrid.columns.at(column - 1)->max : 0.0;
    high = mGrid.columns.at(column)->max;
    return true;
}

QString TableWidgetDeliveryRanges::formatColumnHeaderValue(int column) const
{
    if (column < mGrid.columns.count()) {
        double low = 0.0;
        double high = 0.0;
        getColumnHeaderValues(column, low, high);
        return formatHeaderValueNumeric(low) + QStringLiteral(" - ") + formatHeaderValueNumeric(high);
    }
    // With bounds 100 and 200, column 2 is past the ranges and reads " > " and 200; without any
    // range, column 0 reads " > " and 0.
    const double last = column > 0 && column - 1 < mGrid.columns.count() ? mGrid.columns.at(column - 1)->max : 0.0;
    return QStringLiteral(" > ") + formatHeaderValueNumeric(last);
}

void TableWidgetDeliveryRanges::setDecimals(int decimals)
{
    mDecimals = decimals;
    // From here on headers show rounded amounts; nothing in this class goes back to quantities.
    mAmounts = true;
    refreshHeaders();
}

void TableWidgetDeliveryRanges::setUnity(const QString& unit)
{
    mUnity = unit;
    refreshHeaders();
}

void TableWidgetDeliveryRanges::sortColumns()
{
    mGrid.columns.sort(DeliveryRangeSettings::compareColumnByVisualIndex);
    for (int c = 0; c < mGrid.columns.count(); ++c)
        mGrid.columns.at(c)->index = c;
}

// Sizes the table to the working copy and rewrites its headers; cells that still fit are kept
// where they are. Without zones it returns at once and leaves the table as it was, so a range
// added then is in the copy but not on screen.
void TableWidgetDeliveryRanges::refreshHeaders()
{
    if (mGrid.rows.isEmpty())
        return;
    const int ranges = mGrid.columns.count();
    setRowCount(mGrid.rows.count());
    setColumnCount(ranges + 1);
    // Setting one empty label per section makes Qt create the missing header items, so the
    // horizontalHeaderItem() and verticalHeaderItem() calls below do not return null.
    setHorizontalHeaderLabels(QStringList(QVector<QString>(ranges + 1).toList()));
    setVerticalHeaderLabels(QStringList(QVector<QString>(mGrid.rows.count()).toList()));
    for (int c = 0; c < ranges; ++c) {
        QTableWidgetItem* header = horizontalHeaderItem(c);
        header->setText(formatColumnHeaderValue(c));
        // The selection handler of the surrounding widget reads the bound back from this role, so
        // it must follow each change of max.
        header->setData(ROLE_RANGE_MAX, mGrid.columns.at(c)->max);
    }
    for (int r = 0; r < mGrid.rows.count(); ++r) {
        const DeliveryZoneIdentifier& zone = mGrid.rows.at(r)->zone_id;
        QTableWidgetItem* header = verticalHeaderItem(r);
        header->setText(zone.labels().join(QLatin1Char('\n')));
        header->setData(ROLE_ZONE, zone.toString(QString()));
    }
    horizontalHeaderItem(ranges)->setText(formatColumnHeaderValue(ranges));
}

void TableWidgetDeliveryRanges::retrieveProperties(const DeliveryRangeSettings* grid)
{
    clear();
    setRowCount(0);
    setColumnCount(0);
    mGrid.copy(grid);
    // Prices are stored per range with a zone, not a row number, so rows are looked up by zone
    // key. If two rows share a key, the later one is found.
    QHash<QString, int> rowByKey;
    for (int r = 0; r < mGrid.rows.count(); ++r)
        rowByKey.insert(mGrid.rows.at(r)->zone_id.key(), r);
    // Ranges follow their index; bounds stored out of order are put back in ascending order.
    mGrid.columns.sort([](const ColumnDeliveryRange* a, const ColumnDeliveryRange* b) {
        // sortColumns() would not do here, as it trusts the stored index. Bounds 200 (index 0) and
        // 100 (index 1) become 100 and 200, then are renumbered 0 and 1; equal bounds keep the
        // order of their index.
        return a->max < b->max || (a->max == b->max && a->index < b->index);
    });
    for (int c = 0; c < mGrid.columns.count(); ++c)
        mGrid.columns.at(c)->index = c;
    // Must come before the cells are filled: it gives the table its rows and columns, and
    // setItem() ignores positions outside them.
    refreshHeaders();
    for (int c = 0; c < mGrid.columns.count(); ++c) {
        for (const DeliveryRangeItem* cell : mGrid.columns.at(c)->items) {
            // A stored price whose zone has no row is not shown.
            const auto found = rowByKey.constFind(cell->zone_id.key());
            if (found != rowByKey.constEnd())
                setCellProperty(found.value(), c, TableDeliveryCellProperty(cell->price));
        }
    }
    for (int r = 0; r < mGrid.rows.count(); ++r)
        setCellProperty(r, outRangeColumn(), TableDeliveryCellProperty(mGrid.rows.at(r)->out_range_value));
    // Only a grid empty on both sides is seeded; one that has zones but no range, or ranges but no
    // zone, is left as loaded.
    if (mGrid.columns.isEmpty() && mGrid.rows.isEmpty()) {
        auto* row = new RowDeliveryZone();
        row->zone_id = DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, QString());
        mGrid.rows.append(row);
        auto* column = new ColumnDeliveryRange();
        column->max = RANGE_STEP;
        mGrid.columns.append(column);
        refreshHeaders();
    }
}

void TableWidgetDeliveryRanges::saveProperties(DeliveryRangeSettings* grid)
{
    // The price being typed is still in the editor, not in the cell, so it is committed before the
    // cells are read.
    closeEditionCell();
    // If the table does not match the copy, the cells are not read and the copy is handed over
    // with the prices it already holds.
    if (isLaidOut()) {
        for (int c = 0; c < mGrid.columns.count(); ++c) {
            ColumnDeliveryRange* column = mGrid.columns.at(c);
            column->items.clear();
            column->index = horizontalHeader()->visualIndex(c);
            for (int r = 0; r < mGrid.rows.count(); ++r) {
                auto* cell = new DeliveryRangeItem();
                cell->zone_id = mGrid.rows.at(r)->zone_id;
                cell->price = cellProperty(r, c).price();
                column->items.append(cell);
            }
        }
        for (int r = 0; r < mGrid.rows.count(); ++r)
            mGrid.rows.at(r)->out_range_value = cellProperty(r, outRangeColumn()).price();
    }
    grid->copy(&mGrid);
}

void TableWidgetDeliveryRanges::closeEditionCell()
{
    // Commit runs the delegate's setModelData() at once, so on return the price is in the cell or
    // a refusal is waiting in takeRefusal(). Closing first would lose the text.
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

int TableWidgetDeliveryRanges::selectedRow() const
{
    // selectedRows() reports rows whose cells are all selected, so a lone cell gives -1 as long as
    // the table has more than one column.
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    return rows.size() == 1 ? rows.first().row() : -1;
}

int TableWidgetDeliveryRanges::selectedColumn() const
{
    // Only columns selected from top to bottom are reported. In a grid with one zone, clicking a
    // single cell is therefore enough to select its range.
    const QModelIndexList columns = selectionModel()->selectedColumns(0);
    if (columns.size() != 1)
        return -1;
    const int column = columns.first().column();
    return column < mGrid.columns.count() ? column : -1;
}

RowDeliveryZone* TableWidgetDeliveryRanges::getZoneRow(int row) const
{
    return row >= 0 && row < mGrid.rows.count() ? mGrid.rows.at(row) : nullptr;
}

ColumnDeliveryRange* TableWidgetDeliveryRanges::getRangeColumn(int column) const
{
    return column >= 0 && column < mGrid.columns.count() ? mGrid.columns.at(column) : nullptr;
}

// Zones are compared by key. An edit passes its own row as `exceptRow`, so that confirming a zone
// unchanged is not taken for a duplicate.
bool TableWidgetDeliveryRanges::checkZoneExists(const DeliveryZoneIdentifier& zone, int exceptRow)
{
    const QString key = zone.key();
    for (int r = 0; r < mGrid.rows.count(); ++r) {
        if (r != exceptRow && mGrid.rows.at(r)->zone_id.key() == key) {
            MessageBoxDravo::warning(this, QString(), tr("Zone already exists !"));
            return true;
        }
    }
    return false;
}

bool TableWidgetDeliveryRanges::isValidRangeMax(int column, double value) const
{
    if (!getRangeColumn(column))
        return false;
    const double low = column > 0 ? mGrid.columns.at(column - 1)->max : 0.0;
    const ColumnDeliveryRange* next = getRangeColumn(column + 1);
    // Both limits are excluded: with bounds 100, 200 and 300, the middle one may move to 100.5 or
    // 299 but not to 100 or 300. The last range has no upper limit.
    return value > low && (!next || value < next->max);
}

bool TableWidgetDeliveryRanges::hasAnyPrice() const
{
    if (!isLaidOut())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (cellProperty(r, c).hasPrice())
                return true;
        }
    }
    return false;
}

void TableWidgetDeliveryRanges::addRange()
{
    // The prices shown beyond the last range: the new column takes their place in the table.
    QVector<TableDeliveryCellProperty> beyond;
    if (isLaidOut()) {
        for (int r = 0; r < mGrid.rows.count(); ++r)
            beyond.append(cellProperty(r, outRangeColumn()));
    }
    auto* column = new ColumnDeliveryRange();
    // Take bounds 100 and 200, with the prices beyond 200 in column 2. The new range ends at 300
    // and takes over column 2, which is emptied below, while the prices set aside move to column
    // 3.
    column->max = mGrid.columns.isEmpty() ? RANGE_STEP : mGrid.columns.last()->max + RANGE_STEP;
    column->index = mGrid.columns.count();
    mGrid.columns.append(column);
    sortColumns();
    // addGeographicZone() calls addRange() when there is no range, and this calls it when there is
    // no zone. Each appends its own entry first, which keeps the two from calling each other
    // endlessly.
    if (mGrid.rows.isEmpty())
        addGeographicZone();
    refreshHeaders();
    // The zone dialog was cancelled: the range stays in the copy, and there are no cells to fill.
    if (mGrid.rows.isEmpty())
        return;
    const int ranges = mGrid.columns.count();
    for (int r = 0; r < mGrid.rows.count(); ++r) {
        setCellProperty(r, ranges - 1, TableDeliveryCellProperty());
        setCellProperty(r, ranges, r < beyond.size() ? beyond.at(r) : TableDeliveryCellProperty());
    }
    // Cleared first: a cell already selected in that column would hide the change.
    clearSelection();
    selectColumn(ranges - 1);
}

void TableWidgetDeliveryRanges::addGeographicZone()
{
    DeliveryZoneIdentifier zone;
    EditZoneDialog dialog(this, false, &zone);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The copy is still untouched here, so a cancelled dialog or a duplicate zone changes nothing.
    if (checkZoneExists(zone, -1))
        return;
    auto* row = new RowDeliveryZone();
    row->zone_id = zone;
    mGrid.rows.append(row);
    if (mGrid.columns.isEmpty())
        addRange();
    refreshHeaders();
    clearSelection();
    selectRow(mGrid.rows.count() - 1);
}

void TableWidgetDeliveryRanges::editSelectedZone()
{
    const int r = selectedRow();
    RowDeliveryZone* row = getZoneRow(r);
    if (!row)
        return;
    // The dialog edits a local copy, so the row keeps its zone on cancel or duplicate. Prices stay
    // in the row's cells and go to the new zone on saving.
    DeliveryZoneIdentifier zone = row->zone_id;
    EditZoneDialog dialog(this, true, &zone);
    if (dialog.exec() != QDialog::Accepted || checkZoneExists(zone, r))
        return;
    row->zone_id = zone;
    refreshHeaders();
}

void TableWidgetDeliveryRanges::removeSelectedRange()
{
    const int c = selectedColumn();
    if (c < 0)
        return;
    if (MessageBoxDravo::question(this, QString(), tr("Are you sure you remove selected range ?"))
        != QMessageBox::Yes)
        return;
    mGrid.columns.removeAt(c);
    // The column has to be removed by position: left to refreshHeaders(), the table would shrink
    // from the right and lose the prices beyond the last range instead.
    removeColumn(c);
    sortColumns();
    // The following range now starts lower: removing 200 from 100, 200 and 300 turns "200 - 300"
    // into "100 - 300".
    refreshHeaders();
}

void TableWidgetDeliveryRanges::removeSelectedZone()
{
    const int r = selectedRow();
    if (r < 0 || r >= mGrid.rows.count())
        return;
    if (MessageBoxDravo::question(this, QString(), tr("Are you sure you remove selected zone ?"))
        != QMessageBox::Yes)
        return;
    mGrid.rows.removeAt(r);
    // The row leaves with its cells and its header, and the other headers do not depend on it, so
    // no refresh follows.
    removeRow(r);
}

void TableWidgetDeliveryRanges::onSelectionChange()
{
    selectedRow();
    selectedColumn();
}

void TableWidgetDeliveryRanges::onCurrentRangeChange(double value)
{
    const int c = selectedColumn();
    // A bound that is not strictly between its neighbours is dropped without a message; the field
    // that sends it does its own warning.
    if (c >= 0 && horizontalHeaderItem(c) && isValidRangeMax(c, value)) {
        mGrid.columns.at(c)->max = value;
        horizontalHeaderItem(c)->setText(formatColumnHeaderValue(c));
        horizontalHeaderItem(c)->setData(ROLE_RANGE_MAX, value);
    }
    // The next range shows this bound as its start: moving 100 to 150 also turns "100 - 200" into
    // "150 - 200".
    refreshHeaders();
}

void TableWidgetDeliveryRanges::onSectionDoubleClicked(int section)
{
    // Editing works on the selected row, so the double-clicked header must be that row; with
    // several rows selected nothing opens.
    const int r = selectedRow();
    if (r != -1 && r == section)
        editSelectedZone();
}
