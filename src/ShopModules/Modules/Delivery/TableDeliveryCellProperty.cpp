#include "TableDeliveryCellProperty.h"

#include <QPainter>
#include <QPalette>
#include <QVariant>

const char* const TableDeliveryCellProperty::TYPE_NAME = "TableDeliveryCellProperty";

namespace {
const int registeredType = qRegisterMetaType<TableDeliveryCellProperty>(TableDeliveryCellProperty::TYPE_NAME);
}

void TableDeliveryCellProperty::paint(QPainter* painter, const QRect& rect, const QPalette& palette, EditMode mode,
                                      const QString& unit) const
{
    if (!hasPrice())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(mode == ReadOnly ? palette.color(QPalette::WindowText) : palette.color(QPalette::Highlight));
    painter->drawText(rect, Qt::AlignCenter, QString::number(mPrice, 'f', 2) + QLatin1Char(' ') + unit);
    painter->restore();
}

TableDeliveryCellProperty TableDeliveryCellProperty::fromVariant(const QVariant& value)
{
    if (value.userType() == registeredType)
        return value.value<TableDeliveryCellProperty>();
    return TableDeliveryCellProperty();
}
