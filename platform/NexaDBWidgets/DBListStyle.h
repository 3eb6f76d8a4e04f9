#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QVector>

#include <array>

// The style of the lists' tables and column headers: the application's (Fusion), with what a
// list paints again and again made cheaper, to the same pixels:
// - each column header section (its background, title and sort arrow) is drawn once into an
//   image kept by everything its drawing depends on, then copied: a list's header is painted
//   again at each reload and search with the same sections, and the style lays its titles'
//   texts out again at every paint. A Fusion section is opaque and drawn inside its
//   rectangle, so the copy is the same to the pixel;
// - a table's frame, a one-pixel outline that the raster engine strokes pixel by pixel all
//   around the list, is filled as four one-pixel bands of the colour the style draws it in
//   (read from the style's drawing of a small frame);
// - a line edit's panel (the search box's rounded, antialiased frame, which the raster engine
//   strokes pixel by pixel at every change of its text) is kept with the pixels it was drawn
//   over: drawn again over the same pixels, in the same state, it is copied; its clear
//   button's icon is read from its files once;
// - a scroll bar (its groove, arrows and handle, drawn with gradients at each paint of a list)
//   is kept the same way, by everything its drawing depends on, and copied when drawn again
//   over the same pixels in the same state and position; so is a tool button of a list's bar
//   (its panel and its title, laid out again at each paint);
// - a cell's row and item panels, plain fills (or nothing), are filled without the style
//   working out its outline and shadow colours at each cell;
// - a header section's size is measured once per title, font, sort arrow, orientation and
//   resolution and kept for every list: a table asks for it at each layout of its rows, a
//   list at each fit and after each reload or search, and the style measures the title each
//   time. A section given a font or a picture by its model is measured each time.
// Anything that may not copy or fill exactly (a translucent or gradient palette, a painter
// that is scaled, translucent or not painting into an image of a common format) is drawn by
// the style itself.
class DBListStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    // Shared by the lists; null when the application's style is not Fusion.
    static DBListStyle* shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget) const override;

    // The format of the image `painter` paints into when what is drawn there can be copied
    // or filled as the style draws it; invalid otherwise.
    static QImage::Format exactFormat(const QPalette& palette, const QRect& rect, QPainter* painter);
    // The same for what is drawn in its own colours, whatever the palette.
    static QImage::Format exactFormat(const QRect& rect, QPainter* painter);
    // For the length of a paint of `view`: the spans of its rows (top and bottom) whose
    // alternate row colour the view has filled a row at a time; the row panels of their items
    // are not filled again. Null: none.
    static void setAlternateRowsFilled(const QWidget* view, const QVector<QPair<int, int>>* rows);

private:
    // A view's row or item panel: a plain fill of the selection, the alternate row colour or
    // the item's own background, or nothing, as the style draws it, without the style working
    // out its frame colours at each of a list's cells. False when left to the style.
    bool drawItemPanel(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const;

    struct SectionKey
    {
        QString text;
        QSize size;
        // By its colours: each list's palette is its own copy.
        QPalette palette;
        qint64 icon;
        QFont font;
        QRgb pen;
        // Resolution, alignments, position, sort arrow, state, direction, format, hints.
        std::array<int, 12> flags;
        bool operator==(const SectionKey& other) const
        {
            return size == other.size && palette == other.palette && icon == other.icon && pen == other.pen
                && flags == other.flags && text == other.text && font == other.font;
        }
    };
    friend uint qHash(const SectionKey& key, uint seed)
    {
        return qHash(key.text, seed) ^ uint(key.size.width() * 31 + key.size.height()) ^ uint(key.flags[8])
            ^ uint(key.flags[4] << 8);
    }

    // What a frame's colour is read for.
    struct FrameKey
    {
        QPalette palette;
        // State, shape, line widths, features, direction, hints, the widget's class, its
        // parent's class, its size.
        std::array<qintptr, 11> flags;
        bool operator==(const FrameKey& other) const { return flags == other.flags && palette == other.palette; }
    };
    struct FrameColour
    {
        FrameKey key;
        // Invalid when the style's frame is not a plain one-pixel outline.
        QColor colour;
    };

    // The colour of the one-pixel outline the style draws as the frame `option`; invalid
    // when its frame is something else.
    QColor frameColour(const QStyleOption& option, QPainter* painter, const QWidget* widget) const;

    // What a kept drawing depends on besides the pixels it is drawn over.
    struct DrawingKey
    {
        QPalette palette;
        QVector<qintptr> flags;
        // A button's text and font.
        QString text;
        QFont font;
        bool operator==(const DrawingKey& other) const
        {
            return flags == other.flags && palette == other.palette && text == other.text && font == other.font;
        }
    };
    // A drawing of the style (a line edit's panel, a scroll bar, a tool button) as it was drawn
    // over `before`.
    struct KeptDrawing
    {
        DrawingKey key;
        QImage before;
        QImage after;
    };
    // Copies the drawing kept in `kept` for `key` when it was drawn over the same pixels as
    // `rect` holds; else draws it with `draw` and keeps it (up to `keptMax`) when it is painted
    // whole. False when it can't be copied exactly (nothing drawn): the painter not clipped to
    // `rect`, or not painting into an image of a common format.
    // Draws a line edit's panel through the kept drawings; false when it can't (the style
    // draws it).
    bool drawKeptPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    template <typename Draw>
    bool drawKept(QVector<KeptDrawing>& kept, int keptMax, const DrawingKey& key, const QRect& rect,
                  QPainter* painter, const Draw& draw) const;

    // Kept sections beyond this number are dropped all at once (a header shows a few dozen).
    static const int KEPT_SECTIONS_MAX = 512;
    mutable QHash<SectionKey, QImage> mSections;
    // Frames read, the last one first (a few palettes and states).
    static const int KEPT_FRAMES_MAX = 16;
    mutable QVector<FrameColour> mFrames;
    // Panels kept, the last one drawn first (a list's search box in a few states).
    static const int KEPT_PANELS_MAX = 8;
    mutable QVector<KeptDrawing> mPanels;
    // Scroll bars kept, the last one drawn first (a few lists' bars at a few positions).
    static const int KEPT_SCROLL_BARS_MAX = 8;
    mutable QVector<KeptDrawing> mScrollBars;
    // Tool buttons kept, the last one drawn first (a list's bar buttons in a few states).
    static const int KEPT_BUTTONS_MAX = 8;
    mutable QVector<KeptDrawing> mButtons;
    // The line edits' clear button icons, by icon theme and direction.
    mutable QHash<QString, QIcon> mClearIcons;
};
