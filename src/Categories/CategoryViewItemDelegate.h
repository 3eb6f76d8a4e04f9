#pragma once
#include <QStyledItemDelegate>

class QTreeView;

// Paints the rows of the category tree: the selected row black on white, a category without
// a name as "Unlabelled item".
class CategoryViewItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CategoryViewItemDelegate(QObject* parent = nullptr);

    // Gives the view the palette of the tree (selection drawn black on white).
    void initCustomTreeWidget(QTreeView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
