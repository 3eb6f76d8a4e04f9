#pragma once
// Delivery ways of a test project: their grids read back by zone, and their rows stored and
// read back as the module framework does.
#include "ClassicDelivery.h"
#include "DemoDeliveryWays.h"
#include "DocumentModuleWrapper.h"
#include "LocalSqlDatabase.h"
#include "ModuleDelivery.h"
#include "Project.h"
#include "SystemTables.h"

#include <QList>

#include <functional>

inline const LocalSqlDatabase* activeDb()
{
    return Project::instance()->activeLocalDB();
}

// The price of `zone` in each range of `grid` (by ascending index), then beyond the last;
// -2 for a missing cell, empty when the grid has no row for the zone.
inline QList<double> pricesOf(const DeliveryRangeSettings& grid, const DeliveryZoneIdentifier& zone)
{
    QList<double> prices;
    const RowDeliveryZone* row = nullptr;
    for (const RowDeliveryZone* candidate : grid.rows) {
        if (candidate->zone_id.key() == zone.key())
            row = candidate;
    }
    if (!row)
        return prices;
    for (const ColumnDeliveryRange* column : grid.columnsInOrder()) {
        const DeliveryRangeItem* cell = column->itemByZone(zone);
        prices << (cell ? cell->price : -2.0);
    }
    prices << row->out_range_value;
    return prices;
}

inline QList<double> maximaOf(const DeliveryRangeSettings& grid)
{
    QList<double> maxima;
    for (const ColumnDeliveryRange* column : grid.columnsInOrder())
        maxima << column->max;
    return maxima;
}

// The delivery way stored in row `id` (its module bound, its settings read).
struct StoredWay
{
    DocumentModuleWrapper wrapper;
    bool open(long long id) { return wrapper.initialize(activeDb(), id); }
    ClassicDeliverySettings* settings() const { return dynamic_cast<ClassicDeliverySettings*>(wrapper.settings()); }
};

// The SQL ids of the delivery ways, in the framework's order.
inline QList<long long> deliveryWayIds()
{
    QList<Document> ways;
    ModuleDelivery::getAllTransporters(activeDb(), ways, -1);
    QList<long long> ids;
    for (const Document& way : qAsConst(ways))
        ids << way.sqlId();
    return ids;
}

// A delivery way stored with these settings; its SQL id, -1 on failure.
inline long long storeDeliveryWay(const std::function<void(ClassicDeliverySettings&)>& fill)
{
    DocumentModuleWrapper wrapper;
    if (!wrapper.initializeNew(activeDb(), ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE))
        return -1;
    auto* settings = dynamic_cast<ClassicDeliverySettings*>(wrapper.settings());
    if (!settings)
        return -1;
    fill(*settings);
    return wrapper.save() ? wrapper.sqlId() : -1;
}
