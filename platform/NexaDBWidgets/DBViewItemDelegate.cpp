#include "DBViewItemDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace {
// Kept texts beyond this number are dropped all at once (a list shows a few hundred cells).
const int KEPT_TEXTS_MAX = 4096;
}

DBViewItemDelegate::DBViewItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

DBViewItemDelegate::~DBViewItemDelegate() = default;

bool DBViewItemDelegate::drawsItself(const QStyleOptionViewItem& option) const
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->inherits("QFusionStyle") && !(option.features & QStyleOptionViewItem::HasCheckIndicator)
        && !(option.features & QStyleOptionViewItem::WrapText) && option.decorationPosition == QStyleOptionViewItem::Left
        && option.showDecorationSelected && !(option.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        && (option.direction == Qt::LeftToRight || option.direction == Qt::RightToLeft)
        && !option.text.contains(QLatin1Char('\x9c'));
}

const DBViewItemDelegate::KeptText& DBViewItemDelegate::keptText(const QModelIndex& index, const QStyleOptionViewItem& option,
                                                                  int width) const
{
    const quint64 key = (quint64(quint32(index.row())) << 32) | quint32(index.column());
    const int alignment = int(QStyle::visualAlignment(option.direction, option.displayAlignment));
    auto found = mKept.find(key);
    if (found != mKept.end() && found->width == width && found->alignment == alignment
        && found->direction == option.direction && found->text == option.text && found->font == option.font)
        return *found;
    if (found == mKept.end() && mKept.size() >= KEPT_TEXTS_MAX)
        mKept.clear();

    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(Qt::Alignment(alignment));
    // Laid out as the style lays out an item's text: lines of the text area's width, one
    // under the other.
    const auto layOut = [&](const QString& text) {
        QSharedPointer<QTextLayout> layout(new QTextLayout(text, option.font));
        layout->setTextOption(textOption);
        qreal height = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout->endLayout();
        return layout;
    };
    KeptText kept;
    kept.text = option.text;
    kept.font = option.font;
    kept.width = width;
    kept.alignment = alignment;
    kept.direction = option.direction;
    kept.layout = layOut(option.text);
    kept.height = kept.layout->boundingRect().size().toSize().height();
    kept.lineHeight = kept.layout->lineCount() > 0 ? kept.layout->lineAt(0).height() : 0;
    // Too wide: the style draws the text elided to the area, placed as the whole text.
    if (kept.layout->lineCount() == 1 && kept.layout->lineAt(0).naturalTextWidth() > width)
        kept.layout = layOut(QFontMetrics(option.font).elidedText(option.text, option.textElideMode, width));
    return *mKept.insert(key, kept);
}

void DBViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!drawsItself(opt)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    // The decoration at the left (at the right from right to left) with a margin on each side,
    // the text in the rest of the cell.
    const QSize decorationSize = opt.features & QStyleOptionViewItem::HasDecoration ? opt.decorationSize : QSize(0, 0);
    const bool hasDecoration = QRect(QPoint(0, 0), decorationSize).isValid();
    const int decorationWidth =
        hasDecoration ? decorationSize.width() + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1) : 0;
    const QRect& cell = opt.rect;
    QRect decoration;
    QRect display;
    if (opt.direction == Qt::LeftToRight) {
        decoration.setRect(cell.x(), cell.y(), decorationWidth, cell.height());
        display.setRect(decoration.right() + 1, cell.y(), cell.width() - decorationWidth, cell.height());
    } else {
        display.setRect(cell.x(), cell.y(), cell.width() - decorationWidth, cell.height());
        decoration.setRect(display.right() + 1, cell.y(), decorationWidth, cell.height());
    }
    const QRect iconRect = QStyle::alignedRect(opt.direction, opt.decorationAlignment, decorationSize, decoration);
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = display.adjusted(textMargin, 0, -textMargin, 0);
    const KeptText* text = opt.text.isEmpty() ? nullptr : &keptText(index, opt, textRect.width());
    if (text && text->layout->lineCount() != 1) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    painter->save();
    painter->setClipRect(cell);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QIcon::Mode mode = QIcon::Normal;
    if (!(opt.state & QStyle::State_Enabled))
        mode = QIcon::Disabled;
    else if (opt.state & QStyle::State_Selected)
        mode = QIcon::Selected;
    opt.icon.paint(painter, iconRect, opt.decorationAlignment, mode, opt.state & QStyle::State_Open ? QIcon::On : QIcon::Off);
    if (text) {
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Centred (or placed) by the height of the whole text; a line entirely above the area
        // is not drawn.
        const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, QSize(0, text->height), textRect).top();
        if (text->lineHeight + top > textRect.top())
            text->layout->draw(painter, QPointF(textRect.x(), top));
    }
    painter->restore();
}
