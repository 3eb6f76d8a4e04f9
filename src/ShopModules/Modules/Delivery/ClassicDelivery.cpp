/*
 * Stores the settings of a delivery way and writes them as the PHP class that the server reads its
 * prices from. computePhpFile() takes the grid named by chargedGrid(), puts its rows and columns
 * in order and has zoneEntry() turn each row into a map. Only the charged grid reaches the PHP,
 * while sync() hands both grids to the context, so changing the charging type loses no prices.
 */
#include "ClassicDelivery.h"

#include "PhpCodeHelpers.h"

#include <QTextStream>

#include <algorithm>

const QString ClassicDelivery::ID_MODULE = QStringLiteral("classic_delivery");

void ClassicDeliverySettings::sync()
{
    SContext::syncMember<int>(context(), QStringLiteral("type_computing"), type_computing);
    SContext::syncMember(context(), QStringLiteral("ranges_by_weight"), ranges_by_weight);
    SContext::syncMember(context(), QStringLiteral("ranges_by_price"), ranges_by_price);
    SContext::syncMember<qint64>(context(), QStringLiteral("tax_rule"), tax_rule);
}

const DeliveryRangeSettings* ClassicDeliverySettings::chargedGrid() const
{
    if (type_computing == TYPE_CHARGING_BY_WEIGHT)
        return &ranges_by_weight;
    if (type_computing == TYPE_CHARGING_BY_PRICE)
        return &ranges_by_price;
    // computePhpFile() then writes an empty "zones" but still writes the two constants.
    return nullptr;
}

QString ClassicDelivery::label(TypeLabel kind) const
{
    if (kind == LABEL_DESCRIPTION)
        return tr("Description Classic deliver");
    return tr("Label Classic delivery");
}

QString ClassicDelivery::iconFilePath() const
{
    return QStringLiteral(":/modules/delivery/classic_delivery.png");
}

ModuleSettings* ClassicDelivery::newInstanceOfModuleSettings() const
{
    return new ClassicDeliverySettings();
}

namespace {
// A price as the server reads it: null when there is none.
QVariant phpPrice(double price)
{
    // 0 is a price and stays 0; a negative one such as -1 becomes null.
    return price < 0 ? QVariant() : QVariant(price);
}

QVariantMap zoneEntry(const RowDeliveryZone* row, const QList<ColumnDeliveryRange*>& columns)
{
    QVariantList ranges;
    QVariantList prices;
    // Each column adds one value to both lists, because a price belongs to the range at the same
    // position. Columns with max 5 and 10, and a cell of 4.5 in the first only, give ranges [5,
    // 10] and prices [4.5, null].
    for (const ColumnDeliveryRange* column : columns) {
        ranges.append(column->max);
        const DeliveryRangeItem* item = column->itemByZone(row->zone_id);
        prices.append(item ? phpPrice(item->price) : QVariant());
    }
    QVariantMap entry;
    entry.insert(QStringLiteral("type"), row->zone_id.typeZone());
    entry.insert(QStringLiteral("countries"), row->zone_id.toCountryList());
    entry.insert(QStringLiteral("states"), row->zone_id.toStateList());
    entry.insert(QStringLiteral("extra_range_value"), phpPrice(row->out_range_value));
    entry.insert(QStringLiteral("ranges"), ranges);
    entry.insert(QStringLiteral("prices"), prices);
    return entry;
}
}

QString ClassicDelivery::computePhpFile(const Document* doc, const Serializable* settings) const
{
    const auto* delivery = dynamic_cast<const ClassicDeliverySettings*>(settings);
    // Null settings, or settings of another class, give an empty text instead of a class.
    if (!delivery)
        return QString();
    QVariantList zones;
    if (const DeliveryRangeSettings* grid = delivery->chargedGrid()) {
        // Copies: the stored grid keeps its own order.
        QList<RowDeliveryZone*> rows = grid->rows.toList();
        // The sort is stable, so zones of the same type keep the order of the grid: world, country
        // A, region, country B becomes country A, country B, region, world.
        std::stable_sort(rows.begin(), rows.end(), DeliveryRangeSettings::compareRowByPriority);
        const QList<ColumnDeliveryRange*> columns = grid->columnsInOrder();
        for (const RowDeliveryZone* row : rows)
            zones.append(zoneEntry(row, columns));
    }
    QString result;
    QTextStream stream;
    initStreamPhpClass(stream, result);
    stream << "class Class_" << unid(doc) << " {\n";
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("id_tax_rule"), QVariant(delivery->tax_rule), QString());
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("type_delivery_charging"),
                                  QVariant(delivery->type_computing), QString());
    PhpCodeHelpers::writePhpArray(&stream, QStringLiteral("zones"), zones);
    stream << "}\n";
    // The stream may hold text back, so it is flushed before the result is returned.
    stream.flush();
    return result;
}
