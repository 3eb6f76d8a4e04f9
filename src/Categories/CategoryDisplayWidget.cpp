/*
 * Mirrors the checked categories of a tree as a flowing row of chips. When the tree's checks
 * change, refresh() throws the chips away and builds new ones, while mDefaultCategory outlives
 * them and puts the mark back. Chips only send requests; this widget unchecks the tree or moves
 * the mark, then emits modified().
 */
#include "CategoryDisplayWidget.h"

#include "CategoryDisplayWidgetItem.h"
#include "FlowLayout.h"
#include "StringUtils.h"
#include "TreeCategoriesWidget.h"

CategoryDisplayWidget::CategoryDisplayWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new FlowLayout(this, -1, -1);
    layout->setContentsMargins(0, 0, 0, 0);
    setMinimumHeight(60);
}

// Builds no chips itself: they appear at the tree's next change or at a call to refresh().
void CategoryDisplayWidget::connectTreeView(TreeCategoriesWidget* tree)
{
    mTree = tree;
    if (tree)
        connect(tree, &TreeCategoriesWidget::checkedElementChanged, this, &CategoryDisplayWidget::refresh);
}

QList<CategoryDisplayWidgetItem*> CategoryDisplayWidget::items() const
{
    QList<CategoryDisplayWidgetItem*> chips;
    const QLayout* flow = layout();
    for (int i = 0; i < flow->count(); ++i) {
        if (auto* chip = qobject_cast<CategoryDisplayWidgetItem*>(flow->itemAt(i)->widget()))
            chips.append(chip);
    }
    return chips;
}

void CategoryDisplayWidget::refresh()
{
    // Deleting a chip also takes it out of the layout. This happens before the tree is checked, so
    // a deleted tree, which turns the QPointer null, leaves no chips.
    qDeleteAll(findChildren<CategoryDisplayWidgetItem*>());
    if (!mTree)
        return;
    for (const DocumentCategory& category : mTree->checkedDocCategories()) {
        auto* chip = new CategoryDisplayWidgetItem(category.localizedName(), this);
        chip->setToolTip(
            StringUtils::plainToolTip(mTree->filDarianeCategory(category.sqlId()).join(QStringLiteral(" / "))));
        chip->setData(QVariant(qlonglong(category.sqlId())));
        connect(chip, QOverload<QVariant>::of(&CategoryDisplayWidgetItem::requestRemove), this,
                &CategoryDisplayWidget::onRemoveItem);
        // A lambda is needed because the slot's default argument is lost when its address is
        // taken.
        connect(chip, &CategoryDisplayWidgetItem::requestPutDefault, this,
                [this](const QVariant& val) { onPutDefaultItem(val); });
        chip->setDefaultCategory(mDefaultCategory.isValid() && chip->data() == mDefaultCategory);
        layout()->addWidget(chip);
    }
}

void CategoryDisplayWidget::onRemoveItem(QVariant val)
{
    if (mTree)
        mTree->setItemCheck(val.toLongLong(), false);
    if (val == mDefaultCategory)
        mDefaultCategory = QVariant();
    emit modified();
}

void CategoryDisplayWidget::setDefaultCategory(const QVariant& id)
{
    onPutDefaultItem(id, false);
}

void CategoryDisplayWidget::onPutDefaultItem(QVariant val, bool b_dispatch_signals)
{
    // Ids compare as 64-bit integers, whatever integer type the caller used.
    if (val.isValid() && !val.isNull())
        val = QVariant(val.toLongLong());
    else
        val = QVariant();
    // Asking for the present default again emits nothing. An int 5 was converted above, so it
    // equals a stored 64-bit 5.
    if (val == mDefaultCategory)
        return;
    for (CategoryDisplayWidgetItem* chip : items())
        chip->setDefaultCategory(val.isValid() && chip->data() == val);
    // Stored even when no chip has this id; refresh() marks the chip once its category is checked.
    mDefaultCategory = val;
    if (b_dispatch_signals) {
        emit defaultCategoryChanged(val);
        emit modified();
    }
}
