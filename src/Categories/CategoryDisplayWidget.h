#pragma once
#include <QPointer>
#include <QVariant>
#include <QWidget>

class CategoryDisplayWidgetItem;
class TreeCategoriesWidget;

// The checked categories of a category tree as chips; one chip carries the default mark.
class CategoryDisplayWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CategoryDisplayWidget(QWidget* parent = nullptr);

    // The chips follow the tree's checkedElementChanged().
    void connectTreeView(TreeCategoriesWidget* tree);
    // Marks the chip of `id` as default; emits nothing.
    void setDefaultCategory(const QVariant& id);
    QVariant defaultCategory() const { return mDefaultCategory; }
    // The chips, in row order.
    QList<CategoryDisplayWidgetItem*> items() const;

signals:
    // The user marked another chip as default (then modified() follows).
    void defaultCategoryChanged(QVariant val);
    void modified();

public slots:
    void refresh();
    // Unchecks the category in the tree, clears the default when it was this one.
    void onRemoveItem(QVariant val);
    void onPutDefaultItem(QVariant val, bool b_dispatch_signals = true);

private:
    QPointer<TreeCategoriesWidget> mTree;
    QVariant mDefaultCategory;
};
