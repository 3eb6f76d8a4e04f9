/*
 * Draws list frames, headers, panels, scroll bars and tool buttons as the base style does, but
 * reuses earlier results instead of drawing them again. Each drawing method first checks that the
 * painter allows exact pixel copies, then looks for a kept result under a key made of what the
 * drawing depends on, and falls back to the base style when either condition cannot be met. Item
 * backgrounds are filled directly, without a cache. They depend on two file-level pointers that
 * tell which alternate rows are painted already, set through setAlternateRowsFilled() before the
 * items are painted and cleared afterwards.
 */
#include "DBListStyle.h"

#include "KeptForProgram.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cstring>

namespace {
// Only compared with the widget being painted, not dereferenced; null whenever gRowsFilled is
// null.
const QWidget* gRowsFilledView = nullptr;
// Borrowed (top, bottom) spans, both ends inclusive. The binary search needs them sorted downwards
// and without overlap.
const QVector<QPair<int, int>>* gRowsFilled = nullptr;

// Whether `rect`, an item of `view`, lies in a row whose alternate colour is filled already.
bool alternateRowFilled(const QWidget* view, const QRect& rect)
{
    if (!gRowsFilled || view != gRowsFilledView)
        return false;
    // Finds the first span that ends at or below the item's top. With spans (0, 19) and (40, 59),
    // an item from 45 to 59 finds the second and lies inside it; an item from 25 to 39 finds the
    // same span, which starts too low, so it counts as not filled.
    const auto row = std::lower_bound(gRowsFilled->cbegin(), gRowsFilled->cend(), rect.top(),
                                      [](const QPair<int, int>& span, int top) { return span.second < top; });
    return row != gRowsFilled->cend() && row->first <= rect.top() && rect.bottom() <= row->second;
}
} // namespace

// The vector is not copied: the caller keeps it alive until it passes null rows, which also
// forgets the view. A second call replaces the first, so one view at a time can be registered.
void DBListStyle::setAlternateRowsFilled(const QWidget* view, const QVector<QPair<int, int>>* rows)
{
    gRowsFilledView = rows ? view : nullptr;
    gRowsFilled = rows;
}

// Returns null while the application's style is not Fusion, so callers must handle that; the test
// is repeated at the next call. Once Fusion is seen, creation is tried a single time. The
// application owns the style, and the QPointer turns null when it is destroyed, after which no
// second one is made.
DBListStyle* DBListStyle::shared()
{
    static QPointer<DBListStyle> style;
    static bool made = false;
    if (!made && QApplication::style()->inherits("QFusionStyle")) {
        made = true;
        // A separate base instance is created because QProxyStyle takes ownership of the style it
        // wraps, and the application's own style must keep its owner.
        if (QStyle* base = QStyleFactory::create(QApplication::style()->objectName())) {
            style = new DBListStyle(base);
            style->setParent(qApp);
        }
    }
    return style;
}

// Adds the palette's conditions to those of the painter: a translucent button colour would let the
// background show through, and a window gradient can vary with the place, so neither gives pixels
// that can be reused elsewhere.
QImage::Format DBListStyle::exactFormat(const QPalette& palette, const QRect& rect, QPainter* painter)
{
    if (palette.button().color().alpha() != 255 || palette.window().gradient())
        return QImage::Format_Invalid;
    return exactFormat(rect, painter);
}

// Returns the device's pixel format when a picture drawn apart can be put at `rect` pixel for
// pixel, or Format_Invalid as the signal to draw normally. Opacity, blending, scaling and rotation
// would each alter the copied pixels.
QImage::Format DBListStyle::exactFormat(const QRect& rect, QPainter* painter)
{
    if (!painter->isActive() || !painter->paintEngine() || painter->paintEngine()->type() != QPaintEngine::Raster
        || painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver || rect.isEmpty())
        return QImage::Format_Invalid;
    const QTransform transform = painter->deviceTransform();
    // Only a shift by whole pixels passes: (10, 30) is accepted, (10.5, 30) is not, since half
    // pixels would have to be rounded or blended.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != qRound(transform.dx())
        || transform.dy() != qRound(transform.dy()))
        return QImage::Format_Invalid;
    const QPaintDevice* device = painter->paintEngine()->paintDevice();
    if (!device || device->devicePixelRatioF() != 1.0)
        return QImage::Format_Invalid;
    // A QPixmap does not tell its format, so it is inferred from its alpha channel; an image's own
    // format is read directly.
    QImage::Format format = QImage::Format_Invalid;
    if (device->devType() == QInternal::Image)
        format = static_cast<const QImage*>(device)->format();
    else if (device->devType() == QInternal::Pixmap)
        format = static_cast<const QPixmap*>(device)->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                         : QImage::Format_RGB32;
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? format
                                                                                             : QImage::Format_Invalid;
}

namespace {
// Collects what a frame's look is looked up by. Widget and parent count by class, through their
// meta-objects, so two widgets of one class share an entry. The size is included but the position
// is not, so an equal frame elsewhere finds the same entry.
template <typename Key>
Key frameKey(const QStyleOptionFrame& frame, const QPainter* painter, const QWidget* widget)
{
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    return Key {frame.palette,
                {qintptr(frame.state), qintptr(frame.frameShape), qintptr(frame.lineWidth), qintptr(frame.midLineWidth),
                 qintptr(frame.features), qintptr(frame.direction), qintptr(painter->renderHints()),
                 reinterpret_cast<qintptr>(widget ? widget->metaObject() : nullptr),
                 reinterpret_cast<qintptr>(parent ? parent->metaObject() : nullptr), qintptr(frame.rect.width()),
                 qintptr(frame.rect.height())}};
}
} // namespace

// Sends each element to its shortcut and everything else to the base style. A false result from a
// helper means that it painted nothing, so the drawing continues below. Frames under 3 pixels a
// side are left to the base, as the side bands need at least one pixel between the top and bottom
// ones.
void DBListStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element == PE_PanelLineEdit && drawKeptPanel(option, painter, widget))
        return;
    if ((element == PE_PanelItemViewRow || element == PE_PanelItemViewItem) && drawItemPanel(element, option, painter, widget))
        return;
    const QRect& rect = option ? option->rect : QRect();
    if (element != PE_Frame || !qstyleoption_cast<const QStyleOptionFrame*>(option) || rect.width() < 3
        || rect.height() < 3 || exactFormat(option->palette, rect, painter) == QImage::Format_Invalid) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // An invalid colour means the base style's frame is more than a plain one-colour outline.
    const QColor colour = frameColour(*option, painter, widget);
    if (!colour.isValid()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The outline's pixels, each filled once. Under a paint region of several rectangles (the
    // table's own region is the frame around its opaque children), the raster engine fills a
    // band line by line (a tenth of a millisecond for each side of a list): each band is then
    // filled clipped to itself, which the engine fills as one rectangle.
    const QRect bands[] {QRect(rect.left(), rect.top(), rect.width(), 1), QRect(rect.left(), rect.bottom(), rect.width(), 1),
                         QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2),
                         QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2)};
    const bool clipped = painter->paintEngine()->systemClip().rectCount() > 1;
    // For a rectangle of 10 by 5 the bands hold 10 + 10 + 3 + 3 = 26 pixels, so no corner is
    // filled twice.
    for (const QRect& band : bands) {
        if (clipped) {
            painter->save();
            painter->setClipRect(band, Qt::IntersectClip);
        }
        painter->fillRect(band, colour);
        if (clipped)
            painter->restore();
    }
}

namespace {
// What a header section's size is kept by.
struct SectionSizeKey
{
    QString title;
    QFont font;
    QSize contents;
    // Whether an arrow is shown, not which way it points: both directions share one kept size.
    bool sortShown;
    Qt::Orientation orientation;
    // The resolution counts because a font set in points changes its pixel size with it.
    int dpiX;
    int dpiY;
    bool operator==(const SectionSizeKey& other) const
    {
        return sortShown == other.sortShown && orientation == other.orientation && dpiX == other.dpiX && dpiY == other.dpiY
            && contents == other.contents && title == other.title && font == other.font;
    }
};
// Leaves out the contents size and the resolution. Equal keys still hash alike, as the map
// requires, and operator== separates keys that differ only there.
uint qHash(const SectionSizeKey& key, uint seed)
{
    return ::qHash(key.title, seed) ^ ::qHash(key.font, seed) ^ uint(key.sortShown) ^ (uint(key.orientation) << 1);
}
// Kept sizes beyond this number are dropped all at once (a list has a few dozen columns).
const int KEPT_SECTION_SIZES_MAX = 1024;
} // namespace

QSize DBListStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                    const QWidget* widget) const
{
    const auto* section = type == CT_HeaderSection ? qstyleoption_cast<const QStyleOptionHeader*>(option) : nullptr;
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    // An icon or a font given by the model for this section would change the size without
    // appearing in the key, so those sections are measured by the base style each time. The key
    // can then rely on the header's own font.
    if (!section || !header || !header->model() || !section->icon.isNull()
        || header->model()->headerData(section->section, section->orientation, Qt::FontRole).isValid())
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    const SectionSizeKey key {section->text,
                              header->font(),
                              contentsSize,
                              section->sortIndicator != QStyleOptionHeader::None,
                              section->orientation,
                              header->logicalDpiX(),
                              header->logicalDpiY()};
    return keptOrMade<SectionSizeKey, QSize>(key, KEPT_SECTION_SIZES_MAX, [&]() {
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    });
}

// Paints the background of a row or an item. True means that nothing is left for the base style to
// do, even if no pixel was filled; false hands the element over untouched.
bool DBListStyle::drawItemPanel(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    if (!item)
        return false;
    const bool selected = item->state & State_Selected;
    // The widget's enabled state takes precedence over the option's; the option decides only when
    // there is no widget.
    QPalette::ColorGroup group = (widget ? widget->isEnabled() : bool(item->state & State_Enabled)) ? QPalette::Normal
                                                                                                 : QPalette::Disabled;
    // Disabled wins over inactive: only an enabled item in a window that is not active gets the
    // inactive colours.
    if (group == QPalette::Normal && !(item->state & State_Active))
        group = QPalette::Inactive;
    if (selected && proxy()->styleHint(SH_ItemView_ShowDecorationSelected, option, widget)) {
        painter->fillRect(item->rect, item->palette.brush(group, QPalette::Highlight));
        return true;
    }
    if (element == PE_PanelItemViewRow) {
        // A row already filled by the view is skipped, so its alternate colour is not painted a
        // second time.
        if ((item->features & QStyleOptionViewItem::Alternate) && !alternateRowFilled(widget, item->rect))
            painter->fillRect(item->rect, item->palette.brush(group, QPalette::AlternateBase));
        return true;
    }
    // An item selected behind its text only is left to the style.
    if (selected)
        return false;
    if (item->backgroundBrush.style() != Qt::NoBrush) {
        // A textured or gradient brush has to start at the item's corner rather than the view's.
        // The old origin is put back because the painter goes on to other items.
        const QPointF origin = painter->brushOrigin();
        painter->setBrushOrigin(item->rect.topLeft());
        painter->fillRect(item->rect, item->backgroundBrush);
        painter->setBrushOrigin(origin);
    }
    return true;
}

// Finds the single colour of the frame's outline, or an invalid colour if it has none. The list is
// kept in order of use: a hit moves to the front, so the last entry is the one unused for longest.
// The option must really be a QStyleOptionFrame, which drawPrimitive() checks before the call.
QColor DBListStyle::frameColour(const QStyleOption& option, QPainter* painter, const QWidget* widget) const
{
    const auto& frame = static_cast<const QStyleOptionFrame&>(option);
    const FrameKey key = frameKey<FrameKey>(frame, painter, widget);
    for (int i = 0; i < mFrames.size(); ++i) {
        if (mFrames.at(i).key == key) {
            if (i > 0)
                mFrames.move(i, 0);
            return mFrames.first().colour;
        }
    }
    // The style's drawing of a small frame in the same state: a plain outline is one opaque
    // colour all around, nothing inside.
    const int side = 5;
    // Starts fully transparent, so any pixel the style leaves alone reads as 0 and anything it
    // draws inside the outline is noticed.
    QImage probe(side, side, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    QPainter drawn(&probe);
    drawn.setRenderHints(painter->renderHints());
    drawn.setBrush(painter->brush());
    drawn.setPen(painter->pen());
    QStyleOptionFrame small = frame;
    small.rect = QRect(0, 0, side, side);
    QProxyStyle::drawPrimitive(PE_Frame, &small, &drawn, widget);
    drawn.end();
    const QRgb outline = probe.pixel(0, 0);
    // Plain needs all 16 edge pixels of the 5 by 5 probe to equal the opaque corner and all 9
    // inner ones to be still transparent; the loops stop at the first mismatch.
    bool plain = qAlpha(outline) == 255;
    for (int y = 0; y < side && plain; ++y) {
        for (int x = 0; x < side && plain; ++x) {
            const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            plain = probe.pixel(x, y) == (edge ? outline : QRgb(0));
        }
    }
    // Makes room by dropping the least recently used entry.
    if (mFrames.size() >= KEPT_FRAMES_MAX)
        mFrames.removeLast();
    // A frame that is not plain is kept too, with an invalid colour, so its probe is not drawn
    // again at each paint.
    mFrames.prepend({key, plain ? QColor::fromRgba(outline) : QColor()});
    return mFrames.first().colour;
}

namespace {
// Whether two pictures copied from a device hold the same bytes, line by line (QImage's own
// comparison of an RGB32 picture masks each pixel in turn); pixels that differ only in the
// undefined byte of RGB32 count as different (the drawing is then made again).
bool sameBytes(const QImage& one, const QImage& other)
{
    if (one.size() != other.size() || one.format() != other.format() || one.depth() != 32)
        return false;
    const size_t lineBytes = size_t(one.width()) * 4;
    for (int y = 0; y < one.height(); ++y) {
        if (std::memcmp(one.constScanLine(y), other.constScanLine(y), lineBytes) != 0)
            return false;
    }
    return true;
}
} // namespace

// Paints `rect` from a kept picture, or calls draw() and keeps what it produced. The background
// counts as part of the lookup because the style may blend its edges into it. True means the
// control is painted, by either way; false means nothing was touched and the caller must draw.
// `kept` is ordered by last use, like the frame colours.
template <typename Draw>
bool DBListStyle::drawKept(QVector<KeptDrawing>& kept, int keptMax, const DrawingKey& key, const QRect& rect,
                           QPainter* painter, const Draw& draw) const
{
    if (exactFormat(key.palette, rect, painter) == QImage::Format_Invalid
        || painter->paintEngine()->paintDevice()->devType() != QInternal::Image)
        return false;
    // The raster image is read back directly, which is why other devices, pixmaps included, were
    // refused above.
    auto* device = static_cast<QImage*>(painter->paintEngine()->paintDevice());
    const QTransform transform = painter->deviceTransform();
    // From painter to device coordinates: with a shift of (10, 30), a rectangle at (4, 2) is read
    // at (14, 32). The rounding loses nothing, since exactFormat() accepts only whole shifts.
    const QRect onDevice = rect.translated(qRound(transform.dx()), qRound(transform.dy()));
    // A copy reaching beyond the image would hold pixels that are not on the device.
    if (!device->rect().contains(onDevice))
        return false;
    // The style may draw a little outside the rectangle (a scroll bar's handle, a pixel to the
    // side): kept only where the painting is clipped to it, as a widget's own painting is.
    const QRegion region = painter->paintEngine()->systemClip();
    // Either clip is enough, but each is compared in its own coordinates: the system clip with the
    // device rectangle, the painter's clip with the logical one.
    if (!(!region.isEmpty() && region.subtracted(onDevice).isEmpty())
        && !(painter->hasClipping() && painter->clipRegion().subtracted(rect).isEmpty()))
        return false;
    // Must be taken before draw(), which paints over these pixels.
    const QImage before = device->copy(onDevice);
    for (int i = 0; i < kept.size(); ++i) {
        if (kept.at(i).key == key && sameBytes(kept.at(i).before, before)) {
            if (i > 0)
                kept.move(i, 0);
            // Replaces the pixels (inside the paint region), as the drawing over them did.
            painter->save();
            // The kept picture already includes the background, so blending it over the device
            // would apply translucent pixels twice.
            painter->setCompositionMode(QPainter::CompositionMode_Source);
            painter->drawImage(rect.topLeft(), kept.first().after);
            painter->restore();
            return true;
        }
    }
    draw();
    // Kept only when drawn whole: a drawing cut by the paint region left older pixels around.
    const bool whole = (region.isEmpty() || QRegion(onDevice).subtracted(region).isEmpty())
        && (!painter->hasClipping() || QRegion(rect).subtracted(painter->clipRegion()).isEmpty());
    // Clipped drawings are still shown, but not kept: reused under a wider clip, they would bring
    // back old pixels.
    if (whole) {
        if (kept.size() >= keptMax)
            kept.removeLast();
        kept.prepend({key, before, device->copy(onDevice)});
    }
    return true;
}

// Keeps line edit panels. A base brush that is not one solid colour is refused, since a texture or
// gradient may depend on the place, and the place is not in this key.
bool DBListStyle::drawKeptPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || frame->palette.base().style() != Qt::SolidPattern)
        return false;
    const FrameKey frameFlags = frameKey<FrameKey>(*frame, painter, widget);
    const DrawingKey key {frame->palette, QVector<qintptr>(frameFlags.flags.begin(), frameFlags.flags.end())};
    return drawKept(mPanels, KEPT_PANELS_MAX, key, frame->rect, painter,
                    [&]() { QProxyStyle::drawPrimitive(PE_PanelLineEdit, option, painter, widget); });
}

namespace {
// What the style draws any complex control by: its state, direction, place (on the device too:
// its gradients are computed from device coordinates), parts, the painter's hints and the
// classes of its widget and of the widget's parent.
QVector<qintptr> complexKeyFlags(const QStyleOptionComplex& option, QPainter* painter, const QWidget* widget)
{
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    const QTransform transform = painter->deviceTransform();
    return {qintptr(option.state), qintptr(option.direction), qintptr(painter->renderHints()),
            reinterpret_cast<qintptr>(widget ? widget->metaObject() : nullptr),
            reinterpret_cast<qintptr>(parent ? parent->metaObject() : nullptr), qintptr(option.rect.x()),
            qintptr(option.rect.y()), qintptr(option.rect.width()), qintptr(option.rect.height()),
            qRound(transform.dx()), qRound(transform.dy()), qintptr(option.subControls), qintptr(option.activeSubControls)};
}
} // namespace

void DBListStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* bar = control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    // A transient bar fades in and out through the style's animations: drawn each time.
    if (bar && !proxy()->styleHint(SH_ScrollBar_Transient, option, widget)) {
        // Range, value and slider position are all in the key, so a bar that has scrolled is
        // looked up as a different drawing. The notch target is fractional and is stored in
        // thousandths: 3.5 becomes 3500.
        const DrawingKey key {
            bar->palette,
            complexKeyFlags(*bar, painter, widget)
                << qintptr(bar->orientation) << qintptr(bar->minimum) << qintptr(bar->maximum)
                << qintptr(bar->sliderPosition) << qintptr(bar->sliderValue) << qintptr(bar->singleStep)
                << qintptr(bar->pageStep) << qintptr(bar->upsideDown) << qintptr(bar->tickPosition)
                << qintptr(bar->tickInterval) << qintptr(bar->notchTarget * 1000) << qintptr(bar->dialWrapping)};
        // On false nothing has been painted, and control reaches the base style's call at the end.
        if (drawKept(mScrollBars, KEPT_SCROLL_BARS_MAX, key, bar->rect, painter,
                     [&]() { QProxyStyle::drawComplexControl(control, option, painter, widget); }))
            return;
    }
    const auto* button = control == CC_ToolButton ? qstyleoption_cast<const QStyleOptionToolButton*>(option) : nullptr;
    if (button) {
        // The icon counts by its cache key, which stands for its contents without comparing
        // pictures. Text and font have their own fields in the key, as they do not fit in a list
        // of integers.
        const DrawingKey key {
            button->palette,
            complexKeyFlags(*button, painter, widget)
                << qintptr(button->features) << qintptr(button->icon.cacheKey()) << qintptr(button->iconSize.width())
                << qintptr(button->iconSize.height()) << qintptr(button->toolButtonStyle) << qintptr(button->arrowType)
                << qintptr(button->pos.x()) << qintptr(button->pos.y()) << qintptr(widget ? widget->logicalDpiY() : 0),
            button->text,
            button->font};
        if (drawKept(mButtons, KEPT_BUTTONS_MAX, key, button->rect, painter,
                     [&]() { QProxyStyle::drawComplexControl(control, option, painter, widget); }))
            return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Keeps the line edit's clear icon so that the base style looks it up once for each theme and
// direction; other icons go straight to the base.
QIcon DBListStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (standardIcon != SP_LineEditClearButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // What the style chooses the icon by: the icon theme and the direction.
    const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    // A theme called "name" gives "name/rtl" or "name/ltr", so a change of theme or direction
    // finds another entry without any clearing.
    const QString key = QIcon::themeName() + (rightToLeft ? QStringLiteral("/rtl") : QStringLiteral("/ltr"));
    auto found = mClearIcons.constFind(key);
    if (found == mClearIcons.constEnd())
        found = mClearIcons.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
    return *found;
}

// Draws a header section once into a picture of its own and copies it at later paints. Elements
// other than a whole header section, and painters refused by exactFormat(), go to the base style.
void DBListStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    const QImage::Format format = header && element == CE_Header ? exactFormat(header->palette, header->rect, painter)
                                                                 : QImage::Format_Invalid;
    if (format == QImage::Format_Invalid) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Holds the section's size but not its place, so a section that was scrolled or moved reuses
    // its picture. Pen, font and render hints come from the painter, because the drawing below
    // takes them from it.
    const SectionKey key {header->text,
                          header->rect.size(),
                          header->palette,
                          header->icon.isNull() ? 0 : header->icon.cacheKey(),
                          painter->font(),
                          painter->pen().color().rgba(),
                          {painter->device()->logicalDpiX(), painter->device()->logicalDpiY(), int(header->textAlignment),
                           int(header->iconAlignment), int(header->position), int(header->selectedPosition),
                           int(header->sortIndicator), int(header->orientation), int(header->state),
                           int(header->direction), int(format), int(painter->renderHints())}};
    auto found = mSections.constFind(key);
    if (found == mSections.constEnd()) {
        // The whole map is emptied at the limit; the sections in view are then drawn again as they
        // are painted.
        if (mSections.size() >= KEPT_SECTIONS_MAX)
            mSections.clear();
        QImage image(header->rect.size(), format);
        // The text is laid out at the resolution of the painted device (a point size).
        image.setDotsPerMeterX(qRound(key.flags[0] / 0.0254));
        // Images store dots per metre and an inch is 0.0254 m: 96 dpi gives 3780, which reads back
        // as 96.
        image.setDotsPerMeterY(qRound(key.flags[1] / 0.0254));
        // If rounding does not give the same resolution back, text could take another size in the
        // picture, so the section is drawn directly and nothing is kept.
        if (image.logicalDpiX() != key.flags[0] || image.logicalDpiY() != key.flags[1]) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Gives every pixel a defined, opaque start, as a new QImage is uninitialised.
        image.fill(Qt::black);
        QPainter drawn(&image);
        drawn.setFont(painter->font());
        drawn.setPen(painter->pen());
        drawn.setBrush(painter->brush());
        drawn.setRenderHints(painter->renderHints());
        drawn.setLayoutDirection(painter->layoutDirection());
        // Shifts the brush origin with the section, so patterns keep their place in it: an origin
        // of (0, 0) for a section at (120, 0) becomes (-120, 0).
        drawn.setBrushOrigin(painter->brushOrigin() - header->rect.topLeft());
        QStyleOptionHeader moved = *header;
        moved.rect.moveTo(0, 0);
        QProxyStyle::drawControl(element, &moved, &drawn, widget);
        // Ended before the insertion, because copying a QImage that is still being painted makes a
        // deep copy instead of sharing its data.
        drawn.end();
        found = mSections.insert(key, image);
    }
    // Both paths end here, so a section's first paint shows the same pixels as its later ones.
    painter->drawImage(header->rect.topLeft(), *found);
}
