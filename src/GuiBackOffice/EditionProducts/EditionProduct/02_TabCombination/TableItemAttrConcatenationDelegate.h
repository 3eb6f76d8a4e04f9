#pragma once
#include <QStyledItemDelegate>

// Paints a cell's attributes (a TableAttributeInfos in text form under Qt::UserRole + 5) side
// by side and centred: text attributes as text, colour attributes as a square followed by
// their name, separated by " , ".
class TableItemAttrConcatenationDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TableItemAttrConcatenationDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Side of a colour square and the room it takes before its text.
    static constexpr int COLOR_ITEM_WIDTH = 20;
};
