#pragma once
// Paints an entry of the new-project dialog's list of starting shops: preview picture, title
// and description.

#include <QItemDelegate>

class DemoProjectDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit DemoProjectDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
