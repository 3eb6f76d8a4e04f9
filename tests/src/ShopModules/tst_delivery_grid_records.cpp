// The delivery price grid records: stored as XML and read back by class id, deep copies,
// cells found by zone.
#include "TestRegistry.h"

#include "DeliveryGridFixture.h"

#include <QtTest>

// The slots build their records with the fixture helpers and check either single members or the
// whole toString() text. Comparing text covers whatever a record stores in one step, while the
// member checks pin the order of the lists and the numbers inside them.
class TstDeliveryGridRecords : public QObject
{
    Q_OBJECT

private slots:
    void newRecordsHoldTheirDefaults();
    void gridReadsBackByClassId();
    void readingEmptiesTheLists();
    void copyIsDeepAndSelfCopyKeepsTheLists();
    void itemByZone_data();
    void itemByZone();
    void deliverySettingsReadBack();
};

void TstDeliveryGridRecords::newRecordsHoldTheirDefaults()
{
    DeliveryRangeSettings grid;
    QVERIFY(grid.zones().isEmpty());
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.columnCount(), 0);
    ColumnDeliveryRange column;
    QCOMPARE(column.max, 0.0);
    QCOMPARE(column.index, 0);
    DeliveryRangeItem item;
    QCOMPARE(item.price, 0.0);
    QCOMPARE(item.zone_id.typeZone(), DeliveryZoneIdentifier::TYPE_ZONE_UNDEFINED);
    ClassicDeliverySettings settings;
    // Charging by price is the default. The number itself matters, since the same number ends up
    // in the PHP constant type_delivery_charging that the module test reads back.
    QCOMPARE(settings.typeDeliveryCharging(), 2);
    QCOMPARE(settings.tax_rule, -1LL);
    QCOMPARE(settings.ranges_by_price.columnCount(), 0);
    QCOMPARE(settings.ranges_by_weight.rowCount(), 0);
}

void TstDeliveryGridRecords::gridReadsBackByClassId()
{
    const DeliveryZoneIdentifier countries = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"fr", "be"});
    const DeliveryZoneIdentifier world = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);
    DeliveryRangeSettings grid;
    appendZoneRow(grid, countries, 12.5);
    appendZoneRow(grid, world, -1.0);
    // The range with index 1 is appended before the one with index 0, so that stored order and
    // index order differ and the checks below can tell them apart.
    ColumnDeliveryRange* second = appendRange(grid, 250.0, 1);
    appendCell(second, countries, 7.25);
    appendCell(second, world, -1.0);
    // This range gets a cell for the world zone only, so the grid is not a full table: a column
    // may lack the cell of a row.
    appendCell(appendRange(grid, 100.0, 0), world, 0.0);

    const QString text = grid.toString();
    // The class attribute tells the reader which record to create for each list entry. If one of
    // these names changed, grids already stored under the old name would no longer match it.
    for (const char* classId : {"ColumnDeliveryRange", "RowDeliveryZone", "DeliveryRangeItem"})
        QVERIFY2(text.contains(QStringLiteral("class=\"%1\"").arg(classId)), classId);

    DeliveryRangeSettings read;
    QVERIFY(read.fromString(text));
    // Writing the grid that was read must give the same text again, which catches a member lost or
    // altered on the way without naming each one.
    QCOMPARE(read.toString(), text);
    QCOMPARE(read.rowCount(), 2);
    QCOMPARE(read.columnCount(), 2);
    // Zones are compared by key(), their normalised identity, and not as objects.
    QCOMPARE(read.zones().at(0).key(), countries.key());
    QCOMPARE(read.rows.at(0)->out_range_value, 12.5);
    QCOMPARE(read.rows.at(1)->out_range_value, -1.0);
    // Stored order is kept; index is a member like any other.
    QCOMPARE(read.columns.at(0)->max, 250.0);
    QCOMPARE(read.columns.at(0)->index, 1);
    QCOMPARE(read.columns.at(0)->items.count(), 2);
    QCOMPARE(read.columns.at(0)->itemByZone(countries)->price, 7.25);
    QCOMPARE(read.columns.at(0)->itemByZone(world)->price, -1.0);
    // columnsInOrder() goes by index and not by position: columns.at(0) is the 250 range with
    // index 1, yet the first in order is the 100 range with index 0.
    QCOMPARE(read.columnsInOrder().first()->max, 100.0);
}

void TstDeliveryGridRecords::readingEmptiesTheLists()
{
    // The grid starts with one world row and one range, so that anything left over from before the
    // reading shows up in the counts.
    DeliveryRangeSettings grid;
    appendZoneRow(grid, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD), 3.0);
    appendRange(grid, 100.0, 0);
    // A row stored without its price beyond the ranges reads back with 0.
    QVERIFY(grid.fromString(QStringLiteral("<Serializable><rows><ITEM class=\"RowDeliveryZone\">"
                                           "<zone_id><type val=\"2\"/><codes val=\"[de]\"/></zone_id>"
                                           "</ITEM></rows></Serializable>")));
    // The text has no columns element at all, and still the range of 100 is gone: reading clears a
    // list even when the text does not mention it. The single row left is the one for "de", not
    // the old world row.
    QCOMPARE(grid.columnCount(), 0);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.rows.first()->zone_id.firstZoneCode(), QStringLiteral("de"));
    QCOMPARE(grid.rows.first()->out_range_value, 0.0);
}

void TstDeliveryGridRecords::copyIsDeepAndSelfCopyKeepsTheLists()
{
    const DeliveryZoneIdentifier world = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);
    DeliveryRangeSettings grid;
    appendZoneRow(grid, world, 4.0);
    appendCell(appendRange(grid, 100.0, 0), world, 9.0);
    const QString before = grid.toString();

    // Source and target are one object here. A copy that cleared its own lists before walking the
    // source would end with an empty grid.
    grid.copy(&grid);
    QCOMPARE(grid.toString(), before);
    QCOMPARE(grid.columnCount(), 1);

    DeliveryRangeSettings other;
    // The target already holds a row of its own; equal text after the copy shows that the lists
    // are replaced and not appended to.
    appendZoneRow(other, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"it"}), 1.0);
    other.copy(&grid);
    QCOMPARE(other.toString(), before);
    // Different pointers mean that the records were cloned. The writes that follow confirm it: the
    // copy's price becomes 1.0 while the source keeps 9.0.
    QVERIFY(other.columns.first() != grid.columns.first());
    other.columns.first()->items.first()->price = 1.0;
    other.rows.first()->out_range_value = 2.0;
    QCOMPARE(grid.columns.first()->items.first()->price, 9.0);
    QCOMPARE(grid.rows.first()->out_range_value, 4.0);
    // A cloned cell must point to the list that now holds it. A parent pointer taken over from the
    // source would lead back into the other grid.
    QCOMPARE(other.columns.first()->items.first()->smartListParent(), &other.columns.first()->items);
}

void TstDeliveryGridRecords::itemByZone_data()
{
    // Each string in "stored" makes one cell, with its country codes joined by commas; "found" is
    // the position of the expected cell in the column.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("found"); // -1: none

    QTest::newRow("empty column") << QStringList() << QStringList{"fr"} << -1;
    QTest::newRow("codes in another order") << QStringList{"fr,be"} << QStringList{"be", "fr"} << 0;
    QTest::newRow("codes in another case") << QStringList{"FR"} << QStringList{"fr"} << 0;
    // The cells are de, it, it, so positions 1 and 2 both match and the lower one has to win.
    QTest::newRow("first of two of one zone") << QStringList{"de", "it", "it"} << QStringList{"it"} << 1;
    QTest::newRow("no cell of that zone") << QStringList{"de"} << QStringList{"at"} << -1;
}

void TstDeliveryGridRecords::itemByZone()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, asked);
    QFETCH(int, found);
    ColumnDeliveryRange column;
    for (const QString& codes : stored)
        appendCell(&column, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, codes.split(',')), 1.0);
    const DeliveryRangeItem* item = column.itemByZone(deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, asked));
    // itemByZone() gives null when no cell matches, which is turned into -1 here to fit the data
    // column.
    QCOMPARE(item ? column.items.indexOf(item) : -1, found);
}

void TstDeliveryGridRecords::deliverySettingsReadBack()
{
    ClassicDeliverySettings settings;
    settings.type_computing = ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT;
    settings.tax_rule = 42;
    // The two grids get different contents, a row and a range of 5 against a lone range of 50, so
    // that swapping them on writing or reading would be noticed.
    appendZoneRow(settings.ranges_by_weight, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD), 8.0);
    appendRange(settings.ranges_by_weight, 5.0, 0);
    appendRange(settings.ranges_by_price, 50.0, 0);

    ClassicDeliverySettings read;
    QVERIFY(read.fromString(settings.toString()));
    QCOMPARE(read.typeDeliveryCharging(), 3);
    QCOMPARE(read.tax_rule, 42LL);
    QCOMPARE(read.ranges_by_weight.toString(), settings.ranges_by_weight.toString());
    QCOMPARE(read.ranges_by_price.columns.first()->max, 50.0);
    // Addresses are compared: chargedGrid() must return the grid inside this very object, chosen
    // by type_computing, and not a copy of it.
    QCOMPARE(read.chargedGrid(), &read.ranges_by_weight);
}

TM_REGISTER_TEST(TstDeliveryGridRecords);
#include "tst_delivery_grid_records.moc"
