#pragma once
#include <QMetaType>
#include <Qt>
#include <QSize>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class QPainter;
class QPalette;
class QRect;

// The value of one price cell of the delivery grid, carried in a QVariant under the cell's
// role ROLE; the cell's display role holds its text(). A negative price is a cell without
// price (no delivery there), the default.
class TableDeliveryCellProperty
{
public:
    enum EditMode { Editable = 0, ReadOnly = 1 };

    TableDeliveryCellProperty() = default;
    explicit TableDeliveryCellProperty(double price) : mPrice(price) { }

    double price() const { return mPrice; }
    void setPrice(double price) { mPrice = price; }
    bool hasPrice() const { return mPrice >= 0; }

    // The role of a grid cell that holds the property.
    static const int ROLE = Qt::UserRole + 3;

    QSize sizeHint() const { return QSize(100, 25); }
    // "12.50 €": the currency's decimals, a space and the unit; empty for a cell without price.
    QString text(const QString& unit) const;
    // The price with two decimals, a space and the unit, centred; nothing for a cell without
    // price. Read-only cells are drawn in the palette's window text, editable ones in its
    // highlight.
    void paint(QPainter* painter, const QRect& rect, const QPalette& palette, EditMode mode,
               const QString& unit) const;

    static const char* const TYPE_NAME; // "TableDeliveryCellProperty"
    // The property held in a cell's data; the default (no price) when it holds none.
    static TableDeliveryCellProperty fromVariant(const QVariant& value);
    // Writes the property into a grid cell of `model`, its text as the cell's display text and,
    // for a fee with more decimals than the currency, the fee as stored as its tooltip.
    void writeInto(QAbstractItemModel* model, const QModelIndex& index, const QString& unit) const;

private:
    double mPrice = -1.0;
};

Q_DECLARE_METATYPE(TableDeliveryCellProperty)
