/*
 * Formats and paints the price of a grid cell, and carries it in and out of an item model.
 * writeInto() puts the value under ROLE next to the texts derived from it, and fromVariant() turns
 * such data back into a property. Painting and the display role share text(), so both show the
 * same amount.
 */
#include "TableDeliveryCellProperty.h"

#include "CurrencyUtils.h"
#include "FormProduct.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPalette>
#include <QVariant>

const char* const TableDeliveryCellProperty::TYPE_NAME = "TableDeliveryCellProperty";

namespace {
// Kept so that fromVariant() can recognise the type by its id.
const int registeredType = qRegisterMetaType<TableDeliveryCellProperty>(TableDeliveryCellProperty::TYPE_NAME);
}

void TableDeliveryCellProperty::paint(QPainter* painter, const QRect& rect, const QPalette& palette, EditMode mode,
                                      const QString& unit) const
{
    if (!hasPrice())
        return;
    // The caller's painter gets its pen and render hints back afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(mode == ReadOnly ? palette.color(QPalette::WindowText) : palette.color(QPalette::Highlight));
    painter->drawText(rect, Qt::AlignCenter, text(unit));
    painter->restore();
}

QString TableDeliveryCellProperty::text(const QString& unit) const
{
    return hasPrice() ? CurrencyUtils::formatAmount(mPrice, FormProduct::priceDecimals()) + QLatin1Char(' ') + unit : QString();
}

void TableDeliveryCellProperty::writeInto(QAbstractItemModel* model, const QModelIndex& index, const QString& unit) const
{
    model->setData(index, QVariant::fromValue(*this), ROLE);
    model->setData(index, text(unit), Qt::DisplayRole);
    // A fee stored with more decimals than the currency, as stored.
    const int decimals = FormProduct::priceDecimals();
    // With two currency decimals, 4.905 gets a tooltip while 4.90 gets an empty one, which also
    // clears the tooltip of an earlier price.
    const bool exact = hasPrice() && CurrencyUtils::ownDecimals(mPrice) > decimals;
    model->setData(index, exact ? CurrencyUtils::formatExactAmount(mPrice, decimals) + QLatin1Char(' ') + unit : QString(),
                   Qt::ToolTipRole);
}

TableDeliveryCellProperty TableDeliveryCellProperty::fromVariant(const QVariant& value)
{
    // Other data, an invalid variant included, gives -1, a cell without price, and not a fee of 0.
    if (value.userType() == registeredType)
        return value.value<TableDeliveryCellProperty>();
    return TableDeliveryCellProperty();
}
