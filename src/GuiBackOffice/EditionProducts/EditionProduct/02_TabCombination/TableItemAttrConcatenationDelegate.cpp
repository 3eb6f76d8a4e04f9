/*
 * Draws a cell's attributes in two passes over a list parsed from the model's text. The first pass
 * adds blanks and separators to the texts and sums their widths; the second draws the items from
 * left to right, starting at an offset that centres the whole run. Both passes measure with
 * itemWidth(), so the texts must be complete before the first measure, or the run would be off
 * centre.
 */
#include "TableItemAttrConcatenationDelegate.h"

#include "TableAttributeInfos.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

const QString SEPARATOR = QStringLiteral(" , ");

int itemWidth(const TableAttributeInfoItem& item, const QFontMetrics& metrics)
{
    if (item.isTexture()) {
        return TableItemAttrConcatenationDelegate::COLOR_ITEM_WIDTH
               + (item.hasExtraInfo() ? metrics.horizontalAdvance(item.mExtra) : 0);
    }
    return metrics.horizontalAdvance(item.mLabel);
}

} // namespace

TableItemAttrConcatenationDelegate::TableItemAttrConcatenationDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TableItemAttrConcatenationDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    painter->save();
    painter->setClipRect(option.rect);

    QPalette::ColorRole textRole = QPalette::NoRole;
    // The highlight needs both states. Otherwise the role stays NoRole, with which drawItemText()
    // keeps the painter's current pen.
    if (option.state.testFlag(QStyle::State_Selected) && option.state.testFlag(QStyle::State_Active)) {
        painter->fillRect(option.rect, option.palette.brush(QPalette::Current, QPalette::Highlight).color());
        textRole = QPalette::HighlightedText;
    }

    TableAttributeInfos infos;
    infos.fromString(index.data(Qt::UserRole + 5).toString());
    // This is a local list, so the blanks and separators added below never reach the model.
    QList<TableAttributeInfoItem> items = infos.items();

    // Separators go at the end of every item but the last; a colour's text gets a blank in front.
    const QFontMetrics metrics = painter->fontMetrics();
    int total = 0;
    for (int i = 0; i < items.count(); ++i) {
        TableAttributeInfoItem& item = items[i];
        const bool last = i == items.count() - 1;
        if (item.isTexture()) {
            if (item.hasExtraInfo())
                item.mExtra.prepend(QLatin1Char(' '));
            if (!last)
                item.mExtra.append(SEPARATOR);
        } else if (!last) {
            item.mLabel.append(SEPARATOR);
        }
        total += itemWidth(item, metrics);
    }

    // In a cell 200 wide, a run of 120 starts at 40. A run of 260 would give -30 and is held at 0:
    // its start stays visible and the clip cuts its end.
    int offset = qMax(0, (option.rect.width() - total) / 2);
    const int centre = (option.rect.top() + option.rect.bottom()) / 2;
    QStyle* style = QApplication::style();
    for (const TableAttributeInfoItem& item : qAsConst(items)) {
        const int width = itemWidth(item, metrics);
        const QRect itemRect(option.rect.left() + offset, option.rect.top(), width, option.rect.height());
        if (width > 0) {
            if (item.isTexture()) {
                // With rows 0 to 29 the centre is 14, and the square covers rows 5 to 24.
                const QRect square(itemRect.left(), centre - 9, COLOR_ITEM_WIDTH, COLOR_ITEM_WIDTH);
                painter->fillRect(square, item.mColor);
                painter->drawRect(square);
                if (item.hasExtraInfo()) {
                    QRect textRect = itemRect;
                    // setLeft() keeps the right edge, so the text gets its measured width plus one
                    // pixel shared with the square.
                    textRect.setLeft(itemRect.left() + COLOR_ITEM_WIDTH - 1);
                    style->drawItemText(painter, textRect, Qt::AlignCenter, option.palette, true, item.mExtra, textRole);
                }
            } else {
                style->drawItemText(painter, itemRect, Qt::AlignCenter, option.palette, true, item.mLabel, textRole);
            }
        }
        offset += width;
    }
    painter->restore();
}
