/*
 * Shows a set of tax rules as a two-column table whose lines themselves hold the data. A line of
 * this table keeps its rule as text under Qt::UserRole of the first cell; refreshLine() writes it
 * and ruleAt() parses it back, so no rule pointer is kept. retrieveValues() fills the table from a
 * set, the add and edit actions run EditionTaxRuleDialog on a local rule, and the set changes only
 * when saveValues() is called.
 */
#include "TableWidgetTaxRule.h"

#include "EditionTaxRuleDialog.h"
#include "EntityRuleTaxSettings.h"
#include "MessageBoxDravo.h"
#include "RecordsTableLook.h"
#include "RuleTaxItem.h"

#include <QHeaderView>

// Orders both columns by their displayed text, ignoring case.
bool TableWidgetTaxRuleItem::operator<(const QTableWidgetItem& other) const
{
    return text().compare(other.text(), Qt::CaseInsensitive) < 0;
}

TableWidgetTaxRule::TableWidgetTaxRule(QWidget* parent)
    : QTableWidget(parent)
{
    initTableWidget();
    // The first header click turns sorting on, and setSortingEnabled(true) sorts at once by the
    // indicator; setting that beforehand makes the first sort ascending in the clicked column.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (isSortingEnabled())
            return;
        horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
        setSortingEnabled(true);
    });
    connect(this, &QTableWidget::itemSelectionChanged, this,
            [this]() { emit selectionCountChanged(selectionModel()->selectedRows().size()); });
}

void TableWidgetTaxRule::clearAllRows()
{
    clear();
    clearContents();
    setRowCount(0);
    // With the columns gone too, addLine() sets up both columns and their headers again with the
    // first line.
    setColumnCount(0);
}

void TableWidgetTaxRule::initTableWidget()
{
    clearAllRows();
    applyRecordsTableLook(this);
    horizontalHeader()->setCascadingSectionResizes(true);
    // Lines keep the set's order until the user clicks a header; from then on the table
    // keeps them sorted.
    setSortingEnabled(false);
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsClickable(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
}

int TableWidgetTaxRule::selectedRow() const
{
    // Edit and remove act on a single line: no selection and several selected lines both give -1.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

void TableWidgetTaxRule::addLine(QTableWidget* table, const RuleTaxItem* rule, bool selectable)
{
    if (!table || !rule)
        return;
    // Sorting moves lines as their texts are set: it is held back while the line is filled.
    const bool sorting = table->isSortingEnabled();
    table->setSortingEnabled(false);
    const int row = table->rowCount();
    table->insertRow(row);
    if (row == 0) {
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels({ tr("Delivery location"), tr("Applied VAT") });
    }
    for (int column = 0; column < 2; ++column) {
        auto* item = new TableWidgetTaxRuleItem();
        item->setFlags(selectable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
        table->setItem(row, column, item);
    }
    // refreshLine() works on this table's own cells, so a line added to another table is left
    // without text.
    if (table == this)
        refreshLine(row, rule);
    // Turning sorting back on sorts at once, so from here on row may no longer be the index of the
    // new line.
    table->setSortingEnabled(sorting);
}

void TableWidgetTaxRule::refreshLine(int row, const RuleTaxItem* rule)
{
    QTableWidgetItem* zoneCell = item(row, 0);
    QTableWidgetItem* rateCell = item(row, 1);
    if (!rule || !zoneCell || !rateCell)
        return;
    const QString zone = rule->friendlyTaxZoneDescription();
    const QString rate = rule->friendlyTaxRateDescription(mShopZone);
    // Both cells are taken before either text changes: a sorted table may move the line.
    zoneCell->setData(Qt::UserRole, rule->toString(QString()));
    zoneCell->setText(zone);
    zoneCell->setToolTip(zone);
    rateCell->setText(rate);
    rateCell->setToolTip(rate);
}

bool TableWidgetTaxRule::ruleAt(int row, RuleTaxItem* rule) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell && rule && rule->fromString(cell->data(Qt::UserRole).toString());
}

QString TableWidgetTaxRule::messageLineUnreadable(int line)
{
    return tr("The tax rule on line %1 can't be read: edit it again or remove it.").arg(line);
}

void TableWidgetTaxRule::addNewElement()
{
    RuleTaxItem rule;
    rule.zone = DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, QString());
    QList<DeliveryZoneIdentifier> zonesInUse;
    // Zones are gathered from the lines, not from a saved set, so rules added but not yet saved
    // count too.
    for (int row = 0; row < rowCount(); ++row) {
        RuleTaxItem existing;
        if (ruleAt(row, &existing))
            zonesInUse << existing.zone;
    }
    // The dialog refuses a zone already in the table and stays open with the user's entries.
    EditionTaxRuleDialog dialog(this, mShopZone, &rule);
    dialog.setZonesInUse(zonesInUse);
    if (dialog.exec() != QDialog::Accepted)
        return;
    addLine(this, &rule, true);
}

void TableWidgetTaxRule::editSelectedElements()
{
    const int row = selectedRow();
    if (row == -1)
        return;
    RuleTaxItem rule;
    if (!ruleAt(row, &rule)) {
        MessageBoxDravo::warning(this, QString(), messageLineUnreadable(row + 1), QMessageBox::Ok);
        return;
    }
    EditionTaxRuleDialog dialog(this, mShopZone, &rule);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refreshLine(row, &rule);
}

void TableWidgetTaxRule::removeSelectedElements()
{
    const int row = selectedRow();
    if (row != -1)
        removeRow(row);
}

void TableWidgetTaxRule::retrieveValues(const EntityRuleTaxSettings* set)
{
    // Done before the null test, so a null set leaves an empty table.
    initTableWidget();
    if (!set)
        return;
    for (const RuleTaxItem* rule : set->rules.toList())
        addLine(this, rule, true);
}

bool TableWidgetTaxRule::saveValues(EntityRuleTaxSettings* set, QString* error) const
{
    if (!set)
        return false;
    QList<RuleTaxItem*> rules;
    for (int row = 0; row < rowCount(); ++row) {
        auto* rule = new RuleTaxItem();
        if (!ruleAt(row, rule)) {
            delete rule;
            qDeleteAll(rules);
            if (error)
                *error = messageLineUnreadable(row + 1);
            return false;
        }
        rules << rule;
    }
    set->rules.clear();
    // Rules are stored in the order shown, so sorting by a header also changes the stored order,
    // which decides between covering rules of the same kind of zone.
    for (RuleTaxItem* rule : qAsConst(rules))
        set->rules.append(rule);
    return true;
}
