/*
 * Checks the geographic zone value through tables of cases, one data slot for each test slot.
 * Zones come from the short builders world(), countries(), regions() and zone(), and each case
 * states the result expected for them. The tests share no state, so they can run alone or in any
 * order. Together they fix two views of a zone's codes: identity, where case, order and repeats do
 * not count, and stored form, where codes stay exactly as they were set.
 */
#include "TestMain.h"
#include "ZoneValues.h"

#include "CountryChooserDialog.h"
#include "CountryDeliverySelection.h"
#include "MondialZoneDefinition.h"

#include <QDomDocument>
#include <QtTest>

using namespace zones;

namespace {

// The "val" of the "codes" element of a zone's stored form.
QString storedCodes(const Zone& zone)
{
    // Going through the DOM returns the attribute with its XML escapes resolved, so expected
    // values can be written with a plain ampersand. A missing element gives an empty string.
    QDomDocument document;
    document.setContent(zone.toString());
    return document.documentElement().firstChildElement(QStringLiteral("codes")).attribute(QStringLiteral("val"));
}

} // namespace

// The geographic zone: its identity, containment, priority, expansion, labels and stored form.
class TstDeliveryZones : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void inZone_data();
    void inZone();
    void priority_data();
    void priority();
    void expansion_data();
    void expansion();
    void friendlyLabel_data();
    void friendlyLabel();
    void storedForm_data();
    void storedForm();
};

void TstDeliveryZones::keys_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("first");
    // A key is a type prefix, a colon, then the codes in lower case, sorted, without repeats or
    // empty entries. An undefined zone has an empty prefix, which leaves the bare colon.
    QTest::newRow("undefined") << Zone() << ":" << false << "";
    // Validity depends on having a code that is not empty, whatever the type; only the whole world
    // is valid without one.
    QTest::newRow("undefined with a code") << zone(Zone::TYPE_ZONE_UNDEFINED, {"fr"}) << ":fr" << true << "fr";
    QTest::newRow("whole world") << world() << "*:" << true << "";
    QTest::newRow("whole world with a code") << zone(Zone::TYPE_ZONE_ALL_WORLD, {"FR"}) << "*:fr" << true << "fr";
    // The key is sorted but firstZoneCode() is not: for fr, be the key lists be first, while the
    // first code stays fr.
    QTest::newRow("countries sorted") << countries({"fr", "be"}) << "country:be,fr" << true << "fr";
    QTest::newRow("case and empty entry") << countries({"FR", "", "Be"}) << "country:be,fr" << true << "fr";
    QTest::newRow("same country twice") << countries({"fr", "FR"}) << "country:fr" << true << "fr";
    QTest::newRow("only empty codes") << countries({"", ""}) << "country:" << false << "";
    QTest::newRow("regions") << regions({"EUROPA_UE", "asia"}) << "mondial_region:asia,europa_ue" << true << "europa_ue";
}

void TstDeliveryZones::keys()
{
    // This local hides the builder function zone() for the rest of the slot.
    QFETCH(Zone, zone);
    QFETCH(QString, key);
    QFETCH(bool, valid);
    QFETCH(QString, first);
    QCOMPARE(zone.key(), key);
    QCOMPARE(zone.isValid(), valid);
    QCOMPARE(zone.firstZoneCode(), first);
    // A copy through the stored form is the same zone; codes are stored as they were set.
    Zone read;
    QVERIFY(read.fromString(zone.toString()));
    QCOMPARE(read.key(), key);
    // The text is compared as well as the key, because the key would hide a change of case or
    // order made while storing.
    QCOMPARE(read.toString(), zone.toString());
}

void TstDeliveryZones::inZone_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<Zone>("other");
    QTest::addColumn<bool>("inside");
    QTest::newRow("country in its own upper-case zone") << countries({"fr"}) << countries({"FR"}) << true;
    QTest::newRow("upper-case country in a country list") << countries({"BE"}) << countries({"de", "be"}) << true;
    QTest::newRow("country not listed") << countries({"it"}) << countries({"de", "be"}) << false;
    // A list asks only with its first code: it, fr is not inside fr, though fr is listed. The next
    // row puts fr first and is inside.
    QTest::newRow("only the first country counts") << countries({"it", "fr"}) << countries({"fr"}) << false;
    QTest::newRow("first country counts") << countries({"fr", "it"}) << countries({"FR"}) << true;
    QTest::newRow("country in its region") << countries({"FR"}) << regions({"europa_ue"}) << true;
    QTest::newRow("country in an upper-case region") << countries({"de"}) << regions({"ASIA", "EUROPA_UE"}) << true;
    QTest::newRow("country outside the region") << countries({"ch"}) << regions({"europa_ue"}) << false;
    // A code that belongs to no known region is simply outside; it is not an error.
    QTest::newRow("unknown country") << countries({"xx"}) << regions({"europa_ue"}) << false;
    QTest::newRow("country in the whole world") << countries({"jp"}) << world() << true;
    QTest::newRow("region in the whole world") << regions({"asia"}) << world() << true;
    QTest::newRow("whole world in the whole world") << world() << world() << true;
    QTest::newRow("undefined in the whole world") << Zone() << world() << true;
    // Containment is not reflexive for regions: apart from the whole world, a zone holds only
    // countries, so even the same region is outside.
    QTest::newRow("region in itself") << regions({"asia"}) << regions({"asia"}) << false;
    QTest::newRow("region in a country") << regions({"asia"}) << countries({"jp"}) << false;
    QTest::newRow("whole world in a region") << world() << regions({"asia"}) << false;
    // An undefined zone holds nothing, even when its codes list the country asked for.
    QTest::newRow("country in an undefined zone") << countries({"fr"}) << zone(Zone::TYPE_ZONE_UNDEFINED, {"fr"}) << false;
    QTest::newRow("country without code") << countries({}) << countries({"fr"}) << false;
}

void TstDeliveryZones::inZone()
{
    QFETCH(Zone, zone);
    QFETCH(Zone, other);
    QFETCH(bool, inside);
    QCOMPARE(zone.inZone(other), inside);
}

void TstDeliveryZones::priority_data()
{
    QTest::addColumn<Zone>("a");
    QTest::addColumn<Zone>("b");
    QTest::addColumn<bool>("before");
    QTest::newRow("country, region") << countries({"fr"}) << regions({"asia"}) << true;
    QTest::newRow("region, country") << regions({"asia"}) << countries({"fr"}) << false;
    QTest::newRow("region, whole world") << regions({"asia"}) << world() << true;
    QTest::newRow("country, whole world") << countries({"fr"}) << world() << true;
    QTest::newRow("whole world, country") << world() << countries({"fr"}) << false;
    // Zones of equal rank must give false both ways. The comparison is meant for sorting, and
    // std::sort requires that no element comes before itself.
    QTest::newRow("whole world, whole world") << world() << world() << false;
    QTest::newRow("country, country") << countries({"fr"}) << countries({"be"}) << false;
    QTest::newRow("undefined, whole world") << Zone() << world() << true;
    // An undefined zone comes before the whole world, as the row above shows, but not before a
    // region.
    QTest::newRow("undefined, region") << Zone() << regions({"asia"}) << false;
}

void TstDeliveryZones::priority()
{
    QFETCH(Zone, a);
    QFETCH(Zone, b);
    QFETCH(bool, before);
    QCOMPARE(Zone::compareZoneByPriority(a, b), before);
    // The overload taking pointers must agree with the one taking references, so lists of either
    // kind sort alike.
    QCOMPARE(Zone::compareZoneByPriority(&a, &b), before);
}

void TstDeliveryZones::expansion_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<QStringList>("countries");
    QTest::addColumn<QStringList>("regions");
    QTest::addColumn<QString>("unique");
    const QStringList eu = MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE);
    const QStringList america = MondialZoneDefinition::countriesByRegion(QStringLiteral("north_america"));
    QTest::newRow("countries of one region") << countries({"FR", "de", "it"}) << QStringList{"fr", "de", "it"}
                                             << QStringList{"europa_ue"} << "europa_ue";
    // Regions are listed in the order in which the countries first lead to them. With two of them
    // there is no unique region, and the result is empty.
    QTest::newRow("countries of two regions") << countries({"fr", "ch"}) << QStringList{"fr", "ch"}
                                              << QStringList{"europa_ue", "europa"} << "";
    // An unknown country still counts as a country, but its region is an empty string: the list
    // has one empty entry and is not itself empty.
    QTest::newRow("unknown country") << countries({"xx"}) << QStringList{"xx"} << QStringList{""} << "";
    // The two lists treat repeats differently. The region named twice gives its countries twice,
    // while the list of regions names it once. A caller that needs distinct countries has to
    // filter them.
    QTest::newRow("regions, duplicates kept") << regions({"europa_ue", "NORTH_AMERICA", "europa_ue"})
                                              << eu + america + eu
                                              << QStringList{"europa_ue", "north_america"} << "";
    QTest::newRow("one region") << regions({"EUROPA_UE"}) << eu << QStringList{"europa_ue"} << "europa_ue";
    // The whole world expands to nothing, exactly like an undefined zone, so an empty country list
    // alone does not tell the two apart; the type does.
    QTest::newRow("whole world") << world() << QStringList() << QStringList() << "";
    QTest::newRow("undefined with codes") << zone(Zone::TYPE_ZONE_UNDEFINED, {"fr"}) << QStringList() << QStringList()
                                          << "";
}

void TstDeliveryZones::expansion()
{
    QFETCH(Zone, zone);
    // This local and the next one hide the builders countries() and regions(), which is why zones
    // are built only in the data slot.
    QFETCH(QStringList, countries);
    QFETCH(QStringList, regions);
    QFETCH(QString, unique);
    QCOMPARE(zone.toCountryList(), countries);
    QCOMPARE(zone.mondialRegions(), regions);
    QCOMPARE(zone.uniqueMondialRegion(), unique);
    QVERIFY(zone.toStateList().isEmpty());
}

void TstDeliveryZones::friendlyLabel_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<QStringList>("lines");
    const QStringList all = MondialZoneDefinition::allCountryCodes();
    // The expected names for the three long cases: the first 15 countries, named by the same
    // function that the chooser dialog offers.
    QStringList names;
    for (const QString& code : all.mid(0, 15))
        names << CountryChooserDialog::countryName(code);
    QTest::newRow("undefined") << Zone() << QStringList{"<Undefined zone>"};
    QTest::newRow("whole world") << world() << QStringList{"All world"};
    QTest::newRow("countries, empty code skipped") << countries({"FR", "", "de"}) << QStringList{"France", "Germany"};
    QTest::newRow("region") << regions({"europa_ue"}) << QStringList{"European Union"};
    QTest::newRow("15 countries in full") << countries(all.mid(0, 15)) << names;
    // One country over the limit of 15. The label keeps 15 names and adds a line of three dots, so
    // it has 16 lines, just as it does for 40 countries.
    QTest::newRow("16 countries cut") << countries(all.mid(0, 16)) << names + QStringList{"..."};
    QTest::newRow("40 countries cut") << countries(all.mid(0, 40)) << names + QStringList{"..."};
}

void TstDeliveryZones::friendlyLabel()
{
    QFETCH(Zone, zone);
    QFETCH(QStringList, lines);
    QCOMPARE(zone.friendlyLabel().split(QLatin1Char('\n')), lines);
}

void TstDeliveryZones::storedForm_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("stored");
    // An empty list is stored as an empty value and not as a pair of brackets.
    QTest::newRow("empty list") << QStringList() << "";
    // The comma separates entries, so one inside a code is written as &sep: a,b becomes a&sepb,
    // and reading still finds two codes and not three. The upper-case FR stays as it was set.
    QTest::newRow("comma inside a code") << QStringList{"a,b", "FR"} << "[a&sepb,FR]";
    // The trailing comma keeps the empty second entry, although key() ignores it.
    QTest::newRow("empty entry kept") << QStringList{"fr", ""} << "[fr,]";
}

void TstDeliveryZones::storedForm()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, stored);
    const Zone written = countries(codes);
    QCOMPARE(storedCodes(written), stored);
    // Starts with a code of its own, so the empty list case also proves that reading removes what
    // was there before.
    Zone read(Zone::TYPE_ZONE_COUNTRY, QStringLiteral("it"));
    QVERIFY(read.fromString(written.toString()));
    QCOMPARE(storedCodes(read), stored);
    QCOMPARE(read.key(), written.key());
    // A value too short to hold a list reads as no code.
    QVERIFY(read.fromString(QStringLiteral("<Serializable><codes val=\"[]\"/><type val=\"2\"/></Serializable>")));
    QVERIFY(read.zoneCodes().isEmpty());
}

TM_REGISTER_TEST(TstDeliveryZones);
#include "tst_delivery_zones.moc"
