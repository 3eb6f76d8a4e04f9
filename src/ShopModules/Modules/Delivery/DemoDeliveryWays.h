#pragma once
// The delivery ways of a demo shop that ships parcels, and the grid filling they are made with.
#include "DeliveryZoneIdentifier.h"

#include <QList>

class DeliveryRangeSettings;
class LocalSqlDatabase;

class DemoDeliveryWays
{
public:
    // One zone row of a grid: its price in each range, then beyond the last.
    struct ZonePrices
    {
        DeliveryZoneIdentifier zone;
        QList<double> prices;
        double beyond;
    };

    // Replaces the content of `grid` by ranges up to `maxima` (ascending) with one row per
    // entry of `zones`, priced in every range.
    static void fillGrid(DeliveryRangeSettings& grid, const QList<double>& maxima, const QList<ZonePrices>& zones);

    // A standard delivery by order amount (France, and the rest of the European Union) and an
    // express delivery by weight (France), named in French and English; every product of
    // `products` may be shipped by both. False when a row can't be written.
    static bool create(const LocalSqlDatabase* db, long long fr, long long en, const QList<long long>& products);
};
