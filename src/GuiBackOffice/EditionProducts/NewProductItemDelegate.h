#pragma once
// Paints the tiles of the product-type chooser (icon and description; white text on blue
// while hovered or selected) and knows which product types may be created.

#include "FormProduct.h"

#include <QColor>
#include <QItemDelegate>
#include <QMap>
#include <QPixmap>
#include <QSize>

class NewProductItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit NewProductItemDelegate(QObject* parent = nullptr);

    // False for the types not offered yet and for any value outside the known types.
    static bool productIsEnabled(FormProduct::TypeProduct type);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int TYPE_COUNT = 4;

private:
    QPixmap mPixmaps[TYPE_COUNT];
    QSize mIconSize;
    QColor mColorEnabled;
    QColor mColorDisabled;

    static QMap<int, bool> mProductEnabled;
};
