/*
 * Builds price grids by zone and range, and uses them to store two parcel delivery ways linked to
 * a shop's products. create() goes through storeWay() twice; each call takes its own module
 * processor, lets a callback fill the settings, then saves them with a record named in two
 * languages. The id of that record is what the product links point to, so the links are written
 * last, once both ids are known.
 */
#include "DemoDeliveryWays.h"

#include "ClassicDelivery.h"
#include "Document.h"
#include "DocumentInfos.h"
#include "DocumentModuleProcessor.h"
#include "MarketDatabaseModel.h"
#include "MondialZoneDefinition.h"
#include "RelationRecord.h"
#include "SystemTables.h"

#include <functional>

// The prices of each zone must hold at least as many values as `maxima`: they are read by column
// number.
void DemoDeliveryWays::fillGrid(DeliveryRangeSettings& grid, const QList<double>& maxima, const QList<ZonePrices>& zones)
{
    // Copying a blank grid over this one clears what it held, so the rows and columns appended
    // below are its whole content.
    const DeliveryRangeSettings empty;
    grid.copy(&empty);
    for (const ZonePrices& entry : zones) {
        auto* row = new RowDeliveryZone();
        row->zone_id = entry.zone;
        row->out_range_value = entry.beyond;
        grid.rows.append(row);
    }
    for (int c = 0; c < maxima.size(); ++c) {
        auto* column = new ColumnDeliveryRange();
        column->max = maxima.at(c);
        column->index = c;
        // Cells follow the order of the rows. With maxima 50 and 100 and France at 4.90 and 2.90,
        // column 0 gets 4.90 and column 1 gets 2.90.
        for (const ZonePrices& entry : zones) {
            auto* cell = new DeliveryRangeItem();
            cell->zone_id = entry.zone;
            cell->price = entry.prices.at(c);
            column->items.append(cell);
        }
        grid.columns.append(column);
    }
}

namespace {

// The delivery way's row, or -1.
long long storeWay(const LocalSqlDatabase* db, long long fr, long long en, const char* nameFr, const char* nameEn,
                   const std::function<void(ClassicDeliverySettings&)>& fill)
{
    DocumentModuleProcessor processor;
    if (!processor.initializeModule(ClassicDelivery::ID_MODULE))
        return -1;
    auto* settings = dynamic_cast<ClassicDeliverySettings*>(processor.moduleSettings());
    if (!settings)
        return -1;
    fill(*settings);
    Document row(db, DocumentInfos::DOCUMENT_GENERATED_CODE, fr);
    row.setValue(TableGeneratedCode::FIELD_TYPE_PROCESSOR, ModuleShop::TYPE_PROCESSOR_MODULE);
    row.setValue(TableGeneratedCode::F_TYPE_GROUP, ModuleShop::TYPE_MODULE_DELIVERY);
    row.setValue(TableGeneratedCode::F_KEYFILE, ClassicDelivery::ID_MODULE);
    row.setValue(TableGeneratedCodeLocalized::F_LOC_NAME, QString::fromUtf8(nameFr));
    // Localized values go to the row's current language, so the switch comes between the two
    // names.
    row.setIdLang(en);
    row.setValue(TableGeneratedCodeLocalized::F_LOC_NAME, QString::fromUtf8(nameEn));
    if (!processor.saveProcessorValues(&row) || !row.saveAndMarkAsUpdated())
        return -1;
    return row.sqlId();
}

} // namespace

bool DemoDeliveryWays::create(const LocalSqlDatabase* db, long long fr, long long en, const QList<long long>& products)
{
    const DeliveryZoneIdentifier france(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"));
    const DeliveryZoneIdentifier europe(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, MondialZoneDefinition::CODE_EUROPA_UE);

    // France is the more specific zone: the European prices apply to the other member states.
    const long long standard = storeWay(db, fr, en, "Livraison standard", "Standard delivery", [&](ClassicDeliverySettings& s) {
        s.type_computing = ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE;
        // Beyond 100, France pays 0.0, which is free delivery: it would take a negative value to
        // refuse it.
        DemoDeliveryWays::fillGrid(s.ranges_by_price, { 50.0, 100.0 }, { { france, { 4.90, 2.90 }, 0.0 }, { europe, { 12.90, 9.90 }, 6.90 } });
    });
    const long long express = storeWay(db, fr, en, "Livraison express", "Express delivery", [&](ClassicDeliverySettings& s) {
        s.type_computing = ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT;
        DemoDeliveryWays::fillGrid(s.ranges_by_weight, { 2.0, 5.0 }, { { france, { 9.90, 14.90 }, 24.90 } });
    });
    // If either way fails, no product is linked, though the other way may already be stored.
    if (standard < 0 || express < 0)
        return false;

    // Two links per product, so three products give six; the first failure ends the loop.
    for (long long product : products) {
        for (long long way : { standard, express }) {
            RelationRecord link(db);
            if (!link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, product, DocumentInfos::DOCUMENT_GENERATED_CODE, way)
                || !link.saveAndMarkAsUpdated())
                return false;
        }
    }
    return true;
}
