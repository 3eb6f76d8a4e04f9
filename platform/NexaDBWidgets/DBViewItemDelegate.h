#pragma once
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QSharedPointer>
#include <QVector>
#include <QStyledItemDelegate>

class QTextLayout;

// The cells of a list view, drawn as the style draws an item view's item (background, icon,
// text elided to the cell, focus), with the text shaped once instead of once for each part
// the style places and for each measure: the shaped texts are kept by text, font and
// alignment, for the columns' fit and every paint of the cells that show them. Cells this shortcut does not cover (check boxes,
// wrapped or multi-line text, an item being edited, the focused cell, a style other than
// Fusion or the lists' own DBListStyle, which may draw items its own way) are drawn by
// QStyledItemDelegate itself.
class DBViewItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DBViewItemDelegate(QObject* parent = nullptr);
    ~DBViewItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width sizeHint() gives, measured from the cell's kept text when the cell is one this
    // delegate draws (the text is then shaped once for the measure and the paints).
    int widthHint(const QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
    // As QStyledItemDelegate fills it, from a list model's cell read at once rather than one
    // data() call per role.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // A cell's text, shaped once, laid out on one line at the width of its text area (and
    // elided to it when too wide).
    struct KeptText
    {
        QSharedPointer<QTextLayout> whole;
        // Width the lines are laid out at; the text elided to it when it is too wide.
        int width = 0;
        QSharedPointer<QTextLayout> elided;
        qreal naturalWidth = 0;
        // Height of the laid out text (the style centres it vertically by this height) and
        // of its line.
        int height = 0;
        qreal lineHeight = 0;

        // The glyphs the cell draws (of the elided text when too wide), placed as the layout
        // places them; made at the second paint after each layout (a text painted once is
        // drawn by its layout: making the glyphs costs about one draw).
        mutable QList<QGlyphRun> runs;
        mutable bool runsMade = false;
        mutable bool paintedOnce = false;
        // Made with the runs: the pixels the glyphs may touch, around the text's origin, and
        // the number the text's images are kept by (see drawKeptImage).
        mutable QRect ink;
        mutable quint64 id = 0;

        const QTextLayout& drawn() const { return elided ? *elided : *whole; }
    };

    // What a kept text is found by: cells showing the same text in the same font, alignment
    // and elision share it.
    struct TextKey
    {
        QString text;
        QFont font;
        int alignment;
        Qt::LayoutDirection direction;
        Qt::TextElideMode elideMode;
        bool operator==(const TextKey& other) const
        {
            return alignment == other.alignment && direction == other.direction && elideMode == other.elideMode
                && text == other.text && font == other.font;
        }
    };
    friend uint qHash(const TextKey& key, uint seed) { return qHash(key.text, seed) ^ qHash(key.font, seed) ^ uint(key.alignment); }

    bool drawsItself(const QStyleOptionViewItem& option) const;
    // Draws the text's glyphs at `origin` (a whole pixel) in `color` by copying an image of them
    // drawn once over the colour they are drawn over here, when every pixel they may touch
    // inside `clip` is of one colour; false when it can't (nothing drawn). The painter's pen is
    // left as it is.
    static bool drawKeptImage(QPainter* painter, const KeptText& text, const QColor& color, const QPoint& origin,
                              const QRect& clip);
    // The cell's kept text, laid out at `width` (at any width it has when -1).
    const KeptText& keptText(const QStyleOptionViewItem& option, int width) const;

    // The kept texts, shared by every list's delegate: a list opened again, or another list
    // showing the same texts in the same font, shapes none of them again.
    static QHash<TextKey, QVector<KeptText>>& keptTexts();
};
