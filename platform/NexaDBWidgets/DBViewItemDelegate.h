#pragma once
#include <QFont>
#include <QHash>
#include <QSharedPointer>
#include <QStyledItemDelegate>

class QTextLayout;

// The cells of a list view, drawn as the style draws an item view's item (background, icon,
// text elided to the cell, focus), with the text laid out once per paint instead of once for
// each part the style places, and kept for the next paint of the same cell while its text,
// width, font and alignment stay the same. Cells this shortcut does not cover (check boxes,
// wrapped or multi-line text, an item being edited, the focused cell, a style other than
// Fusion, which may draw items its own way) are drawn by QStyledItemDelegate itself.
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

private:
    // A cell's text, shaped once, laid out on one line at the width of its text area (and
    // elided to it when too wide).
    struct KeptText
    {
        QString text;
        QFont font;
        int alignment = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QSharedPointer<QTextLayout> whole;
        // Width the lines are laid out at; the text elided to it when it is too wide.
        int width = 0;
        QSharedPointer<QTextLayout> elided;
        qreal naturalWidth = 0;
        // Height of the laid out text (the style centres it vertically by this height) and
        // of its line.
        int height = 0;
        qreal lineHeight = 0;

        const QTextLayout& drawn() const { return elided ? *elided : *whole; }
    };

    bool drawsItself(const QStyleOptionViewItem& option) const;
    // The kept text of the cell, laid out at `width` (at any width it has when -1).
    const KeptText& keptText(const QModelIndex& index, const QStyleOptionViewItem& option, int width) const;

    // By row and column; a kept text that no longer matches its cell is shaped again.
    mutable QHash<quint64, KeptText> mKept;
};
