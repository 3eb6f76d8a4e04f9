#include "DBViewItemDelegate.h"

#include "DBListStyle.h"
#include "DBViewModel.h"
#include "KeptForProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QtMath>

#include <climits>
#include <cstring>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

namespace {
// Kept texts beyond this number are dropped all at once (a list shows a few hundred cells,
// and the lists share them).
const int KEPT_TEXTS_MAX = 4096;
// Widths a text is kept laid out at (the oldest made is laid out again beyond).
const int KEPT_WIDTHS_MAX = 4;
// A line width no text reaches (the largest a text layout takes).
const int UNBOUNDED_WIDTH = INT_MAX / 256;
}

DBViewItemDelegate::DBViewItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

DBViewItemDelegate::~DBViewItemDelegate() = default;

QHash<DBViewItemDelegate::TextKey, QVector<DBViewItemDelegate::KeptText>>& DBViewItemDelegate::keptTexts()
{
    return keptForProgram<TextKey, QVector<KeptText>>();
}

bool DBViewItemDelegate::drawsItself(const QStyleOptionViewItem& option) const
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // The lists' own style draws items as Fusion does.
    return (qobject_cast<const DBListStyle*>(style) || style->inherits("QFusionStyle")) && !(option.features & QStyleOptionViewItem::HasCheckIndicator)
        && !(option.features & QStyleOptionViewItem::WrapText) && option.decorationPosition == QStyleOptionViewItem::Left
        && option.showDecorationSelected && !(option.state & (QStyle::State_Editing | QStyle::State_HasFocus))
        && (option.direction == Qt::LeftToRight || option.direction == Qt::RightToLeft)
        && !option.text.contains(QLatin1Char('\x9c'));
}

const DBViewItemDelegate::KeptText& DBViewItemDelegate::keptText(const QStyleOptionViewItem& option, int width) const
{
    const int alignment = int(QStyle::visualAlignment(option.direction, option.displayAlignment));
    const TextKey key {option.text, option.font, alignment, option.direction, option.textElideMode};
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(Qt::Alignment(alignment));
    // Laid out as the style lays out an item's text: lines of the text area's width, one
    // under the other (laid out again, a layout keeps its shaped text).
    const auto layOut = [](QTextLayout& layout, int lineWidth) {
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    };
    QHash<TextKey, QVector<KeptText>>& texts = keptTexts();
    auto found = texts.find(key);
    if (found == texts.end()) {
        if (texts.size() >= KEPT_TEXTS_MAX)
            texts.clear();
        found = texts.insert(key, QVector<KeptText>());
    }
    // One layout per width the text is drawn at: a text shown in two columns (a stock and a
    // count of 3) is not laid out again for each cell in turn. A measure takes any of them
    // (its lines and their widths do not depend on the width); a paint the one at its width,
    // else the one laid out for a measure only, else a new one.
    QVector<KeptText>& layouts = *found;
    if (width < 0 && !layouts.isEmpty())
        return layouts.first();
    KeptText* kept = nullptr;
    for (KeptText& candidate : layouts) {
        if (candidate.width == width)
            return candidate;
        if (candidate.width == UNBOUNDED_WIDTH)
            kept = &candidate;
    }
    if (kept) {
        kept->width = width;
        layOut(*kept->whole, width);
        kept->elided.reset();
        kept->runsMade = false;
        kept->id = 0;
        kept->paintedOnce = false;
    } else {
        if (layouts.size() >= KEPT_WIDTHS_MAX)
            layouts.removeLast();
        layouts.append(KeptText());
        kept = &layouts.last();
        kept->whole.reset(new QTextLayout(option.text, option.font));
        kept->whole->setTextOption(textOption);
        // A width no text reaches until the cell's is known.
        kept->width = width < 0 ? UNBOUNDED_WIDTH : width;
        layOut(*kept->whole, kept->width);
        const int lines = kept->whole->lineCount();
        kept->naturalWidth = lines == 1 ? kept->whole->lineAt(0).naturalTextWidth() : 0;
        kept->height = kept->whole->boundingRect().size().toSize().height();
        kept->lineHeight = lines > 0 ? kept->whole->lineAt(0).height() : 0;
    }
    // Too wide: the style draws the text elided to the area, placed as the whole text.
    if (kept->whole->lineCount() == 1 && kept->naturalWidth > kept->width) {
        kept->elided.reset(new QTextLayout(QFontMetrics(option.font).elidedText(option.text, option.textElideMode, kept->width),
                                           option.font));
        kept->elided->setTextOption(textOption);
        layOut(*kept->elided, kept->width);
    }
    return *kept;
}

void DBViewItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const DBViewModel*>(index.model());
    DBViewModel::ShownCell cell;
    if (!model || !model->shownCell(index, cell)) {
        QStyledItemDelegate::initStyleOption(option, index);
        return;
    }
    // The model gives no font, check state or background of its own.
    option->displayAlignment = Qt::Alignment(cell.alignment);
    if (cell.foreground->canConvert<QBrush>())
        option->palette.setBrush(QPalette::Text, qvariant_cast<QBrush>(*cell.foreground));
    option->index = index;
    const QVariant& decoration = *cell.decoration;
    if (decoration.isValid() && !decoration.isNull()) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        switch (decoration.userType()) {
        case QMetaType::QIcon: {
            option->icon = qvariant_cast<QIcon>(decoration);
            QIcon::Mode mode = QIcon::Normal;
            if (!(option->state & QStyle::State_Enabled))
                mode = QIcon::Disabled;
            else if (option->state & QStyle::State_Selected)
                mode = QIcon::Selected;
            const QIcon::State state = option->state & QStyle::State_Open ? QIcon::On : QIcon::Off;
            const QSize actual = option->icon.actualSize(option->decorationSize, mode, state);
            option->decorationSize = option->decorationSize.boundedTo(actual);
            break;
        }
        case QMetaType::QColor: {
            QPixmap pixmap(option->decorationSize);
            pixmap.fill(qvariant_cast<QColor>(decoration));
            option->icon = QIcon(pixmap);
            break;
        }
        case QMetaType::QImage: {
            const QImage image = qvariant_cast<QImage>(decoration);
            option->icon = QIcon(QPixmap::fromImage(image));
            option->decorationSize = image.size() / image.devicePixelRatio();
            break;
        }
        case QMetaType::QPixmap: {
            const QPixmap pixmap = qvariant_cast<QPixmap>(decoration);
            option->icon = QIcon(pixmap);
            option->decorationSize = pixmap.size() / pixmap.devicePixelRatio();
            break;
        }
        default:
            break;
        }
    }
    const QVariant& display = *cell.display;
    if (display.isValid() && !display.isNull()) {
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = displayText(display, option->locale);
    }
    option->backgroundBrush = QBrush();
    option->styleObject = nullptr;
}

namespace {
// What a text's image is kept by: the text, the pen, the raw pixel under it, the image format
// and the painter's hints.
struct TextImageKey
{
    quint64 text;
    QRgb pen;
    QRgb behind;
    int format;
    int hints;
    bool operator==(const TextImageKey& other) const
    {
        return text == other.text && pen == other.pen && behind == other.behind && format == other.format
            && hints == other.hints;
    }
};
uint qHash(const TextImageKey& key, uint seed)
{
    return ::qHash(key.text, seed) ^ key.pen ^ (key.behind * 31) ^ uint(key.format << 8) ^ uint(key.hints << 16);
}
// Bytes of the kept images beyond which they are all dropped (a list shows about a hundred
// texts of a few kilobytes each, in a few states).
const qint64 KEPT_IMAGE_BYTES_MAX = 16 * 1024 * 1024;
qint64 gKeptImageBytes = 0;
quint64 gLastTextId = 0;
} // namespace

bool DBViewItemDelegate::drawKeptImage(QPainter* painter, const KeptText& text, const QColor& color, const QPoint& origin,
                                       const QRect& clip)
{
    if (text.ink.isEmpty())
        return false;
    const QRect target = text.ink.translated(origin) & clip;
    const QImage::Format format = DBListStyle::exactFormat(target, painter);
    if (format == QImage::Format_Invalid || painter->paintEngine()->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto* device = static_cast<const QImage*>(painter->paintEngine()->paintDevice());
    const QTransform transform = painter->deviceTransform();
    const QRect onDevice = target.translated(qRound(transform.dx()), qRound(transform.dy()));
    if (!device->rect().contains(onDevice))
        return false;
    // Every pixel the glyphs may touch holds the same value (the cell's panel or the list's
    // background under the text).
    const QRgb behind = reinterpret_cast<const QRgb*>(device->constScanLine(onDevice.top()))[onDevice.left()];
    static QVector<QRgb> plain;
    if (plain.size() < onDevice.width() || plain.first() != behind)
        plain.fill(behind, qMax(onDevice.width(), plain.size()));
    const size_t lineBytes = size_t(onDevice.width()) * sizeof(QRgb);
    for (int y = onDevice.top(); y <= onDevice.bottom(); ++y) {
        if (std::memcmp(reinterpret_cast<const QRgb*>(device->constScanLine(y)) + onDevice.left(), plain.constData(), lineBytes) != 0)
            return false;
    }
    if (!text.id)
        text.id = ++gLastTextId;
    QHash<TextImageKey, QImage>& images = keptForProgram<TextImageKey, QImage>();
    const TextImageKey key {text.id, color.rgba(), behind, int(format), int(painter->renderHints())};
    auto found = images.constFind(key);
    if (found == images.constEnd()) {
        // The glyphs drawn over that value as the painter draws them: at the same fraction of
        // a pixel (whole pixels apart), with its pen and hints.
        QImage image(text.ink.size(), format);
        image.fill(uint(behind));
        QPainter drawn(&image);
        drawn.setRenderHints(~painter->renderHints(), false);
        drawn.setRenderHints(painter->renderHints());
        drawn.setPen(color);
        for (const QGlyphRun& run : text.runs)
            drawn.drawGlyphRun(-text.ink.topLeft(), run);
        drawn.end();
        // A glyph reaching the image's edge may have been cut: that text is drawn as glyphs.
        const auto untouched = [&image, behind](int x, int y) {
            return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] == behind;
        };
        for (int x = 0; x < image.width(); ++x) {
            if (!untouched(x, 0) || !untouched(x, image.height() - 1)) {
                text.ink = QRect();
                return false;
            }
        }
        for (int y = 0; y < image.height(); ++y) {
            if (!untouched(0, y) || !untouched(image.width() - 1, y)) {
                text.ink = QRect();
                return false;
            }
        }
        const qint64 bytes = image.sizeInBytes();
        if (gKeptImageBytes + bytes > KEPT_IMAGE_BYTES_MAX) {
            images.clear();
            gKeptImageBytes = 0;
        }
        gKeptImageBytes += bytes;
        found = images.insert(key, image);
    }
    // Replaces the pixels (inside the paint region), as the glyphs drawn over them did.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(target.topLeft(), *found, target.translated(-origin - text.ink.topLeft()));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

int DBViewItemDelegate::widthHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!drawsItself(opt) || index.data(Qt::SizeHintRole).isValid())
        return sizeHint(option, index).width();
    // As the style measures an item: the text's width and the decoration's, each with a
    // margin on both sides.
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
    int width = 0;
    if (opt.features & QStyleOptionViewItem::HasDisplay) {
        qreal text = 0;
        if (!opt.text.isEmpty()) {
            const KeptText& kept = keptText(opt, -1);
            if (kept.whole->lineCount() != 1)
                return sizeHint(option, index).width();
            text = kept.naturalWidth;
        }
        width += qCeil(text) + 2 * margin;
    }
    const QSize decorationSize = opt.features & QStyleOptionViewItem::HasDecoration ? opt.decorationSize : QSize(0, 0);
    if (QRect(QPoint(0, 0), decorationSize).isValid())
        width += decorationSize.width() + 2 * margin;
    return width;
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
    const KeptText* text = opt.text.isEmpty() ? nullptr : &keptText(opt, textRect.width());
    if (text && text->whole->lineCount() != 1) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The panel fills the cell and a kept text image is cut to it: the painter is clipped to the
    // cell only for what may reach past it (an icon larger than the cell, glyphs drawn as such).
    const QPen pen = painter->pen();
    bool clipped = false;
    const auto clipToCell = [painter, &cell, &clipped]() {
        if (clipped)
            return;
        painter->save();
        painter->setClipRect(cell);
        clipped = true;
    };
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (hasDecoration) {
        QIcon::Mode mode = QIcon::Normal;
        if (!(opt.state & QStyle::State_Enabled))
            mode = QIcon::Disabled;
        else if (opt.state & QStyle::State_Selected)
            mode = QIcon::Selected;
        if (!cell.contains(iconRect))
            clipToCell();
        opt.icon.paint(painter, iconRect, opt.decorationAlignment, mode, opt.state & QStyle::State_Open ? QIcon::On : QIcon::Off);
    }
    // The text's colour is the pen's only for glyphs drawn as such (a kept image is drawn in it).
    bool penSet = false;
    if (text) {
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QColor& color = opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        const auto usePen = [painter, &color, &penSet]() {
            if (!penSet) {
                painter->setPen(color);
                penSet = true;
            }
        };
        // Centred (or placed) by the height of the whole text; a line entirely above the area
        // is not drawn.
        const int top = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, QSize(0, text->height), textRect).top();
        if (text->lineHeight + top > textRect.top()) {
            // Painted again: the layout's glyphs drawn as QTextLayout::draw() draws them,
            // without placing the text's items again at each paint.
            const QPointF origin(textRect.x(), top);
            if (!text->runsMade && !text->paintedOnce) {
                text->paintedOnce = true;
                usePen();
                clipToCell();
                text->drawn().draw(painter, origin);
            } else {
                if (!text->runsMade) {
                    text->runs = text->drawn().glyphRuns();
                    text->runsMade = true;
                    QRectF ink;
                    for (const QGlyphRun& run : qAsConst(text->runs))
                        ink |= run.boundingRect();
                    // Antialiasing and hinting may reach a pixel or two past the glyphs' boxes.
                    text->ink = ink.toAlignedRect().adjusted(-2, -2, 2, 2);
                }
                if (!drawKeptImage(painter, *text, color, QPoint(textRect.x(), top), cell)) {
                    usePen();
                    clipToCell();
                    for (const QGlyphRun& run : qAsConst(text->runs))
                        painter->drawGlyphRun(origin, run);
                }
            }
        }
    }
    if (clipped)
        painter->restore();
    if (penSet)
        painter->setPen(pen);
}
