/*
 * Paints list entries from pictures made in advance. The constructor renders one strip per preset
 * and stores it at the position of its number, so paint() only has to look up the number found
 * under Qt::UserRole and no design is rebuilt on a repaint.
 */
#include "PresetItemDelegate.h"

#include "CustomizationPreset.h"

#include <QPainter>

namespace {
const int SQUARE = 30;
const int SQUARES = 10;
} // namespace

PresetItemDelegate::PresetItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
    for (int index = 0; index < CustomizationPreset::PRESET_COUNT; ++index)
        mPictures << pixmapColorsPalette(CustomizationPreset::preset(index));
}

QPixmap PresetItemDelegate::pixmapColorsPalette(const ShopDesignCustomization& design)
{
    const QList<QColor> colors = design.listColors();
    QPixmap picture(SQUARE * SQUARES, SQUARE);
    QPainter painter(&picture);
    // listColors() sorts by descending key, so a design with just the twelve standard keys starts
    // with CC_DOMINANT_COLOR_INVERSE and its tenth square is CC_BG_LEVEL3; CC_BG_LEVEL2 and
    // CC_BG_LEVEL1 are not drawn.
    for (int index = 0; index < SQUARES; ++index)
        painter.fillRect(SQUARE * index, 0, SQUARE, SQUARE, index < colors.size() ? colors.at(index) : QColor(Qt::white));
    painter.setPen(QColor(Qt::lightGray));
    painter.drawRect(0, 0, picture.width() - 2, picture.height() - 2);
    return picture;
}

QSize PresetItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    return QSize(10, 36);
}

void PresetItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QItemDelegate::paint(painter, option, index);
    bool ok = false;
    const int preset = index.data(Qt::UserRole).toInt(&ok);
    // An entry without a valid preset number keeps the base class drawing only.
    if (!ok || preset < 0 || preset >= mPictures.size())
        return;
    const QPixmap& picture = mPictures.at(preset);
    const QRect& rect = option.rect;
    // Centres the strip: in an entry 400 wide starting at 0, the centre is 199 and the strip
    // starts at 199 - 149 = 50, leaving 50 on both sides.
    painter->drawPixmap(rect.center().x() - (picture.width() - 1) / 2, rect.center().y() - (picture.height() - 1) / 2, picture);
    if (option.state & QStyle::State_MouseOver) {
        QColor hover(Qt::blue);
        hover.setAlphaF(0.1);
        // Painted after the strip at a tenth of full opacity, so the colours still show through.
        painter->fillRect(rect, hover);
    }
    painter->setPen(QColor(Qt::gray));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}
