#pragma once
#include <QMetaType>
#include <QSize>
#include <QString>

class QPainter;
class QPalette;
class QRect;

// The value of one price cell of the delivery grid, carried in a QVariant. A negative price
// is a cell without price (no delivery there), the default.
class TableDeliveryCellProperty
{
public:
    enum EditMode { Editable = 0, ReadOnly = 1 };

    TableDeliveryCellProperty() = default;
    explicit TableDeliveryCellProperty(double price) : mPrice(price) { }

    double price() const { return mPrice; }
    void setPrice(double price) { mPrice = price; }
    bool hasPrice() const { return mPrice >= 0; }

    QSize sizeHint() const { return QSize(100, 25); }
    // The price with two decimals, a space and the unit, centred; nothing for a cell without
    // price. Read-only cells are drawn in the palette's window text, editable ones in its
    // highlight.
    void paint(QPainter* painter, const QRect& rect, const QPalette& palette, EditMode mode,
               const QString& unit) const;

    static const char* const TYPE_NAME; // "TableDeliveryCellProperty"
    // The property held in a cell's data; the default (no price) when it holds none.
    static TableDeliveryCellProperty fromVariant(const QVariant& value);

private:
    double mPrice = -1.0;
};

Q_DECLARE_METATYPE(TableDeliveryCellProperty)
