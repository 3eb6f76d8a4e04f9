/*
 * Paints a thumbnail cell in layers: the standard item, the image, an optional check mark, then
 * the image count. Later layers cover earlier ones, so the order of the calls decides what stays
 * visible. Path, count and default flag are read from the model at each paint, while the size hint
 * is fixed at construction.
 */
#include "TableItemImageDelegate.h"

#include "DrawGuiElement.h"
#include "WidgetKitFileResources.h"

#include <QPainter>
#include <QPixmap>

const QString TableItemImageDelegate::DEFAULT_IMAGE = QStringLiteral(":/edition_products/default_product_image.png");

TableItemImageDelegate::TableItemImageDelegate(QObject* parent, int size) : QStyledItemDelegate(parent), mSize(size) {}

void TableItemImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    QStyledItemDelegate::paint(painter, QStyleOptionViewItem(option), index);

    QString path = index.data(Qt::UserRole + 1).toString();
    if (path.isEmpty())
        path = DEFAULT_IMAGE;
    const int count = index.data(Qt::UserRole + 2).toInt();
    const bool isDefault = index.data(Qt::UserRole + 3).toBool();

    mImageLoader.paint(painter, path, option.rect);

    if (isDefault) {
        const QRect shrunk = option.rect.adjusted(3, 3, -3, -3);
        const QPixmap check = QPixmap(WidgetKitFileResources::iconCheck(true))
                                  .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // In a cell with rows 0 to 49, shrunk runs from 3 to 46, the centre is 24 and the mark
        // covers rows 17 to 31.
        const int centre = (shrunk.top() + shrunk.bottom()) / 2;
        painter->drawPixmap(QRect(shrunk.left(), centre - 7, 15, 15), check);
    }
    DrawGuiElement::drawCountIndicator(painter, option.rect, count);
    painter->restore();
}

QSize TableItemImageDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    return QSize(mSize, mSize);
}
