#pragma once
// Paints a recent project: its name, the shop's web address (or why there is none) and the
// folder that holds it.

#include <QItemDelegate>

class ListProjectDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // Width of the strip at the left of an entry that holds the open button.
    static const int WIDTH_BUTTON = 40;

    explicit ListProjectDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
