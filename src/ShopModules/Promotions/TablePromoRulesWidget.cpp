/*
 * Lists the promotion rules of one kind and lets the merchant add, edit and remove them. No rule
 * object is kept: the first cell of a row holds its rule as text, and ruleAt() builds a fresh
 * object from it when one is needed. An edit therefore runs from text to object, through the
 * dialog, and back to text in refreshLine(). modified() is emitted after the table is up to date,
 * and saveDatas() turns the rows back into rules for the settings.
 */
#include "TablePromoRulesWidget.h"

#include "ColorUtils.h"
#include "EditPromoCartRuleDialog.h"
#include "EditPromoCatalogRuleDialog.h"
#include "MessageBoxDravo.h"
#include "RecordsTableLook.h"
#include "StringUtils.h"
#include "ModulePromotionSerializable.h"
#include "ModulePromotionSerializableSettings.h"

#include <QHeaderView>

#include <memory>

namespace {

// A new rule of that kind with its construction values.
PromotionRule* newPromotionRule(PromotionRule::TypePromoRule type)
{
    if (type == PromotionRule::TYPE_RULE_CART)
        return new PromotionCart();
    if (type == PromotionRule::TYPE_RULE_CATALOG)
        return new PromotionCatalog();
    // Null for any other kind; addNewElement() and ruleAt() check for it. Otherwise the caller
    // owns the new rule.
    return nullptr;
}

const int PROMO_RULES_COLUMNS = 3;

// Two rules' texts in the file's order; a text that can't be read stands for a new rule.
template <typename Rule>
bool rulesTextLessThan(const QString& a, const QString& b, bool (*lessThan)(const Rule*, const Rule*))
{
    Rule first;
    Rule second;
    first.fromString(a);
    second.fromString(b);
    return lessThan(&first, &second);
}

} // namespace

// The kind is kept in each cell because operator< needs it to choose the class that reads the
// texts.
TablePromoRulesWidgetItem::TablePromoRulesWidgetItem(PromotionRule::TypePromoRule type)
    : QTableWidgetItem(QTableWidgetItem::Type)
    , mType(type)
{
}

bool TablePromoRulesWidgetItem::operator<(const QTableWidgetItem& other) const
{
    // Rows sort by their first cells, which hold the rules.
    const QString mine = data(Qt::UserRole).toString();
    const QString theirs = other.data(Qt::UserRole).toString();
    if (mType == PromotionRule::TYPE_RULE_CART)
        return rulesTextLessThan(mine, theirs, ModulePromotionSerializable::lessThanPromotionCart);
    if (mType == PromotionRule::TYPE_RULE_CATALOG)
        return rulesTextLessThan(mine, theirs, ModulePromotionSerializable::lessThanPromotionCatalog);
    // For any other kind no row comes before another, so sorting has nothing to order by.
    return false;
}

TablePromoRulesWidget::TablePromoRulesWidget(QWidget* parent, PromotionRule::TypePromoRule type)
    : QTableWidget(parent)
    , mType(type)
{
    initTableWidget();
    connect(this, &QTableWidget::itemSelectionChanged, this,
            [this]() { emit selectionCountChanged(selectionModel()->selectedRows().size()); });
    // A double click edits the rule.
    connect(this, &QTableWidget::itemDoubleClicked, this, &TablePromoRulesWidget::editSelectedElements);
}

void TablePromoRulesWidget::clearAllRows()
{
    // Removes the headers as well as the cells. addLine() sets the columns and labels again with
    // the first row, so an empty list shows no columns.
    clear();
    clearContents();
    setColumnCount(0);
    setRowCount(0);
}

void TablePromoRulesWidget::initTableWidget()
{
    clearAllRows();
    applyRecordsTableLook(this);
    horizontalHeader()->setCascadingSectionResizes(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSortIndicatorShown(false);
    // Rows stand in the order of the PHP file: no cell is edited, no header clicked.
    setSortingEnabled(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
}

// Replaces the whole content; null settings leave the table empty. Each rule is copied into its
// row as text, so the table keeps no pointer into the settings.
void TablePromoRulesWidget::retrieveDatas(const ModulePromotionSerializableSettings* settings)
{
    initTableWidget();
    if (!settings)
        return;
    if (mType == PromotionRule::TYPE_RULE_CART) {
        for (const PromotionCart* rule : settings->cartRules)
            addLine(this, rule, true);
    } else if (mType == PromotionRule::TYPE_RULE_CATALOG) {
        for (const PromotionCatalog* rule : settings->catalogRules)
            addLine(this, rule, true);
    }
    sortRules();
}

void TablePromoRulesWidget::addLine(QTableWidget* table, const PromotionRule* rule, bool enabled)
{
    if (!table || !rule)
        return;
    // Sorting would move the row while it is filled.
    table->setSortingEnabled(false);
    // The old count is the index of the new last row: with two rows, the new one is row 2 and the
    // count becomes 3.
    const int row = table->rowCount();
    table->setRowCount(row + 1);
    if (row == 0) {
        table->setColumnCount(PROMO_RULES_COLUMNS);
        table->setHorizontalHeaderLabels({tr("Description"), tr("Discount value"), tr("Validity")});
        // Sorting, switched on again below, follows the first column upwards.
        table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    }
    for (int column = 0; column < PROMO_RULES_COLUMNS; ++column) {
        auto* item = new TablePromoRulesWidgetItem(mType);
        item->setFlags(enabled ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
        table->setItem(row, column, item);
    }
    // refreshLine() switches sorting on again, which can move the new row at once. After this call
    // the index may point to another rule.
    if (table == this)
        refreshLine(row, rule);
    table->setSortingEnabled(true);
}

// Rewrites the text, tooltip and colour of a row and the rule stored in it. The remaining time and
// the colour are worked out at this moment and don't follow the clock until the row is refreshed
// again.
void TablePromoRulesWidget::refreshLine(int row, const PromotionRule* rule)
{
    if (!rule || !item(row, 0) || !item(row, 1) || !item(row, 2))
        return;
    // Storing the rule in the first cell changes what the rows are sorted by. With sorting on, the
    // row could move there and the loop would write the other cells into another rule's row.
    setSortingEnabled(false);
    const QStringList texts = {rule->descriptionRule(), rule->descriptionRuleValue(), rule->remainingTime()};
    // This text is the table's only copy of the rule: sorting, ruleAt() and saveDatas() all depend
    // on it.
    item(row, 0)->setData(Qt::UserRole, rule->toString(QString()));
    for (int column = 0; column < PROMO_RULES_COLUMNS; ++column) {
        QTableWidgetItem* cell = item(row, column);
        cell->setText(texts.at(column));
        // The discount's amounts as stored, where they have more decimals than the currency.
        cell->setToolTip(StringUtils::plainToolTip(column == 1 ? rule->descriptionRuleValue(true) : texts.at(column)));
        refreshBgItem(cell, rule);
    }
    setSortingEnabled(true);
}

void TablePromoRulesWidget::refreshBgItem(QTableWidgetItem* item, const PromotionRule* rule)
{
    if (!item || !rule)
        return;
    // A valid rule keeps the row's own colour (Base or AlternateBase wherever sorting puts it).
    if (rule->isDateIntervalValid())
        item->setData(Qt::BackgroundRole, QVariant());
    else
        item->setData(Qt::BackgroundRole, QBrush(ColorUtils::bootstrapColorBackground(2), Qt::SolidPattern));
}

void TablePromoRulesWidget::sortRules()
{
    sortItems(0, Qt::AscendingOrder);
}

int TablePromoRulesWidget::selectedRow() const
{
    // Gives -1 when no row or more than one is selected; editing and removing then do nothing.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

PromotionRule* TablePromoRulesWidget::newRule() const
{
    return newPromotionRule(mType);
}

// Builds a new object on each call, owned by the caller. Changing it has no effect on the table
// until refreshLine() stores it. Null when the cell is missing or its text can't be read.
PromotionRule* TablePromoRulesWidget::ruleAt(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    std::unique_ptr<PromotionRule> rule(newRule());
    if (!cell || !rule || !rule->fromString(cell->data(Qt::UserRole).toString()))
        return nullptr;
    return rule.release();
}

// Collects the codes already taken by other cart rules. The row being edited is left out so that
// it can keep its own code: with A on row 0 and B on row 1, editing row 1 gives only A. A new rule
// passes -1, which excludes no row.
QStringList TablePromoRulesWidget::promoCodes(int exceptRow) const
{
    QStringList codes;
    if (mType != PromotionRule::TYPE_RULE_CART)
        return codes;
    for (int row = 0; row < rowCount(); ++row) {
        std::unique_ptr<PromotionRule> rule(ruleAt(row));
        // An unreadable row gives a null rule, the cast then gives null too, and the row is
        // skipped.
        const auto* cart = dynamic_cast<const PromotionCart*>(rule.get());
        if (row != exceptRow && cart && cart->hasPromoCode())
            codes << cart->codePromo();
    }
    return codes;
}

QString TablePromoRulesWidget::messageLineUnreadable(int line)
{
    return tr("The promotion rule on line %1 can't be read: remove it.").arg(line);
}

// Picks the dialog from the rule's actual class. True means that the merchant accepted and `rule`
// may have changed; the table itself is not touched here.
bool TablePromoRulesWidget::runDialog(PromotionRule* rule, bool newRule, int row)
{
    if (auto* cart = dynamic_cast<PromotionCart*>(rule)) {
        EditPromoCartRuleDialog dialog(this, cart, newRule);
        dialog.setCodesInUse(promoCodes(row));
        return dialog.exec() == QDialog::Accepted;
    }
    if (auto* catalog = dynamic_cast<PromotionCatalog*>(rule)) {
        EditPromoCatalogRuleDialog dialog(this, catalog, newRule);
        return dialog.exec() == QDialog::Accepted;
    }
    return false;
}

void TablePromoRulesWidget::addNewElement()
{
    // Lives only for this call: addLine() stores the rule as text, so the object can be freed on
    // return.
    std::unique_ptr<PromotionRule> rule(newRule());
    if (!rule || !runDialog(rule.get(), true, -1))
        return;
    addLine(this, rule.get(), true);
    sortRules();
    emit modified();
}

void TablePromoRulesWidget::editSelectedElements()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    std::unique_ptr<PromotionRule> rule(ruleAt(row));
    if (!rule) {
        MessageBoxDravo::warning(this, QString(), messageLineUnreadable(row + 1), QMessageBox::Ok);
        return;
    }
    if (!runDialog(rule.get(), false, row))
        return;
    // The row index is still valid here because nothing has been sorted since it was read. Both
    // this call and sortRules() can move the row, so it must not be used afterwards.
    refreshLine(row, rule.get());
    sortRules();
    emit modified();
}

void TablePromoRulesWidget::removeSelectedElements()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Named as the list shows it: its description and discount.
    const QString rule = item(row, 0)->text() + QStringLiteral(" (") + item(row, 1)->text() + QLatin1Char(')');
    // No is the default button, and any answer other than Yes keeps the rule.
    if (MessageBoxDravo::question(this, QString(), tr("Remove the rule \"%1\"?").arg(rule),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    removeRow(row);
    // The selection would pass to a neighbour the merchant did not choose.
    clearSelection();
    // The current cell is separate from the selection, so it is reset as well.
    setCurrentIndex(QModelIndex());
    emit modified();
}

// Rebuilds the settings' list for this kind from the rows, in the order shown. False without a
// message means null settings; an unreadable row gives false with its line number in `error`.
bool TablePromoRulesWidget::saveDatas(ModulePromotionSerializableSettings* settings, QString* error) const
{
    if (!settings)
        return false;
    // Every row is read before the settings are changed. If the third of five can't be read, the
    // two rules already built are freed and the settings keep their former list.
    QList<PromotionRule*> rules;
    for (int row = 0; row < rowCount(); ++row) {
        PromotionRule* rule = ruleAt(row);
        if (!rule) {
            qDeleteAll(rules);
            if (error)
                *error = messageLineUnreadable(row + 1);
            return false;
        }
        rules << rule;
    }
    if (mType == PromotionRule::TYPE_RULE_CART) {
        settings->cartRules.clear();
        // The casts rely on ruleAt() creating the class that matches mType. The pointers go into
        // the settings' list and are not freed here.
        for (PromotionRule* rule : qAsConst(rules))
            settings->cartRules.append(static_cast<PromotionCart*>(rule));
    } else {
        settings->catalogRules.clear();
        for (PromotionRule* rule : qAsConst(rules))
            settings->catalogRules.append(static_cast<PromotionCatalog*>(rule));
    }
    return true;
}
