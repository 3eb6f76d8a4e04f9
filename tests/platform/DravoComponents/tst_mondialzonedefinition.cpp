/*
 * Tests that country codes fall into nine sales regions with no overlap and no gap, and that
 * names, flags and the country chooser agree with the same code list. Region lookups are run in
 * both directions, from country to region and from region to members, so that one direction checks
 * the other. The state tables and flag paths are data-driven: each _data() slot fills the rows
 * that the slot of the same name fetches. The chooser test needs its own settings folder in place
 * before the dialog exists.
 */
#include "TestFiles.h"
#include "TestMain.h"

#include "CountryChooserDialog.h"
#include "MondialZoneDefinition.h"
#include "MerchantClicks.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>

#include <QSet>
#include <QtTest>

// The world zones built from ISO 3166 and the CLDR territory containment.
class TestMondialZoneDefinition : public QObject
{
    Q_OBJECT
private slots:
    void regionOfCountry_data();
    void regionOfCountry();
    void regionsPartitionTheCountries();
    void europeanUnion();
    void unknownRegion();
    void states_data();
    void states();
    void countryNamesAndFlags();
    void flagPath_data();
    void flagPath();
    void chooserFiltersAndLeavesOutListed();
};

void TestMondialZoneDefinition::regionOfCountry_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("region");
    QTest::newRow("france") << "fr" << "europa_ue";
    QTest::newRow("upper-case code") << "DE" << "europa_ue";
    QTest::newRow("greece") << "gr" << "europa_ue";
    // European Union membership wins over geography here, so Cyprus must come out as europa_ue,
    // not asia.
    QTest::newRow("cyprus, in asia for CLDR") << "cy" << "europa_ue";
    QTest::newRow("switzerland") << "ch" << "europa";
    QTest::newRow("united kingdom") << "gb" << "europa";
    QTest::newRow("norway") << "no" << "europa";
    QTest::newRow("united states") << "us" << "north_america";
    QTest::newRow("canada") << "ca" << "north_america";
    QTest::newRow("mexico") << "mx" << "central_america";
    QTest::newRow("jamaica") << "jm" << "caribbean";
    QTest::newRow("brazil") << "br" << "south_america";
    QTest::newRow("morocco") << "ma" << "africa";
    QTest::newRow("japan") << "jp" << "asia";
    QTest::newRow("australia") << "au" << "oceania";
    QTest::newRow("antarctica") << "aq" << "oceania";
    // Codes that are no country give an empty region instead of an error. That includes a region's
    // own code: "europa" is not accepted as a country.
    QTest::newRow("unknown code") << "xx" << "";
    QTest::newRow("region code") << "europa" << "";
    QTest::newRow("empty") << "" << "";
}

void TestMondialZoneDefinition::regionOfCountry()
{
    QFETCH(QString, country);
    QFETCH(QString, region);
    QCOMPARE(MondialZoneDefinition::mondialRegionFromCountry(country), region);
    // Rows with an empty region stop here, since unknownRegion() expects an empty code to have
    // neither members nor a name.
    if (!region.isEmpty()) {
        QVERIFY(MondialZoneDefinition::countriesByRegion(region).contains(country.toLower()));
        // Region codes are matched in any case, while the members come back in lower case: "DE" is
        // looked for as "de" under both "europa_ue" and "EUROPA_UE".
        QVERIFY(MondialZoneDefinition::countriesByRegion(region.toUpper()).contains(country.toLower()));
        QVERIFY(!MondialZoneDefinition::mondialRegionName(region).isEmpty());
    }
}

void TestMondialZoneDefinition::regionsPartitionTheCountries()
{
    const QStringList regions = MondialZoneDefinition::listeMondialRegion();
    QCOMPARE(regions.first(), MondialZoneDefinition::CODE_EUROPA_UE);
    // The nine are the distinct non-empty regions used in regionOfCountry_data(); a new zone needs
    // a row there as well as a new count here.
    QCOMPARE(regions.size(), 9);
    const QStringList countries = MondialZoneDefinition::allCountryCodes();
    // ISO 3166-1 assigns 249 country codes, so a code dropped from or added to the table shows up
    // here first.
    QCOMPARE(countries.size(), 249);
    QSet<QString> seen;
    for (const QString& region : regions) {
        // A region code equal to a country code would make lookups ambiguous, so the two sets of
        // codes must stay apart.
        QVERIFY2(!countries.contains(region), qPrintable(region));
        const QStringList members = MondialZoneDefinition::countriesByRegion(region);
        QVERIFY2(!members.isEmpty(), qPrintable(region));
        for (const QString& country : members) {
            // Membership in two regions is caught at the second meeting: the code is already in
            // seen from the earlier region.
            QVERIFY2(!seen.contains(country), qPrintable(country + QLatin1String(" in two regions")));
            seen.insert(country);
            QCOMPARE(MondialZoneDefinition::mondialRegionFromCountry(country), region);
        }
    }
    // Every country has its region.
    QStringList left;
    // The loop above proves that no country is in two regions; this one finds those in none.
    // Together they make the regions a partition.
    for (const QString& country : countries) {
        if (!seen.contains(country))
            left << country;
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
}

void TestMondialZoneDefinition::europeanUnion()
{
    const QStringList members = MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE);
    QCOMPARE(members.size(), 27);
    // The members are expected in order of their codes, where "at" comes before "be" and "bg".
    QCOMPARE(members.first(), QStringLiteral("at"));
    for (const char* country : {"be", "bg", "hr", "ie", "mt", "ro", "se"})
        QVERIFY2(members.contains(QLatin1String(country)), country);
    for (const char* country : {"gb", "ch", "no", "is", "tr"})
        QVERIFY2(!members.contains(QLatin1String(country)), country);
    // The two European zones exclude each other: "europa" holds only the countries outside the
    // Union, so France must not appear in it.
    QVERIFY(!MondialZoneDefinition::countriesByRegion(QStringLiteral("europa")).contains(QStringLiteral("fr")));
}

void TestMondialZoneDefinition::unknownRegion()
{
    // A valid country code such as "fr" is just as unknown as a region as "xx" is. A null string
    // must also be handled and give empty results.
    for (const QString& code : {QStringLiteral("xx"), QStringLiteral("150"), QStringLiteral("fr"), QString()}) {
        QVERIFY(MondialZoneDefinition::countriesByRegion(code).isEmpty());
        QVERIFY(MondialZoneDefinition::mondialRegionName(code).isEmpty());
    }
}

void TestMondialZoneDefinition::states_data()
{
    QTest::addColumn<QVariantMap>("states");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // 50 states, the District of Columbia and 6 outlying areas.
    QTest::newRow("us") << MondialZoneDefinition::statesUScodes() << 57 << "CA" << "California";
    QTest::newRow("us district") << MondialZoneDefinition::statesUScodes() << 57 << "DC" << "District of Columbia";
    // Ten provinces and three territories make 13; the next row picks a territory to show that
    // they are included.
    QTest::newRow("canada") << MondialZoneDefinition::statesCanadaCodes() << 13 << "QC" << "Quebec";
    QTest::newRow("canada territory") << MondialZoneDefinition::statesCanadaCodes() << 13 << "NU" << "Nunavut";
    // Brazil has 26 states and its federal district, hence 27.
    QTest::newRow("brazil") << MondialZoneDefinition::statesBrazilCodes() << 27 << "SP" << QString::fromUtf8("São Paulo");
    QTest::newRow("brazil district") << MondialZoneDefinition::statesBrazilCodes() << 27 << "DF" << "Distrito Federal";
}

void TestMondialZoneDefinition::states()
{
    QFETCH(QVariantMap, states);
    QFETCH(int, count);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(states.size(), count);
    QCOMPARE(states.value(code).toString(), name);
    // Keys are the bare state part of the code, in upper case: "CA" is found, "US-CA" and "ca" are
    // not. Country codes, by contrast, are kept in lower case.
    QVERIFY(!states.contains(QStringLiteral("US-CA")));
    QVERIFY(!states.contains(code.toLower()));
}

void TestMondialZoneDefinition::countryNamesAndFlags()
{
    // Countries that Debian's flag set has no picture for: shown without a flag.
    const QStringList noFlag = {"aq", "bl", "bq", "cw", "gg", "im", "je", "mf", "ss", "sx"};
    // Faults are gathered over all countries, so that a single run names every bad entry instead
    // of stopping at the first.
    QStringList faults;
    for (const QString& country : MondialZoneDefinition::allCountryCodes()) {
        const QString name = CountryChooserDialog::countryName(country);
        if (name.isEmpty() || name == country)
            faults << country + QLatin1String(" has no name");
        // The comparison works both ways: a missing picture is a fault for a country not in
        // noFlag, and a picture that does load is a fault for one in it. The list must therefore
        // shrink when a flag is added.
        if (QPixmap(CountryChooserDialog::pixmapFlag(country)).isNull() != noFlag.contains(country))
            faults << country + QLatin1String(" flag");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
    QCOMPARE(CountryChooserDialog::countryName(QStringLiteral("FR")), QStringLiteral("France"));
    QCOMPARE(CountryChooserDialog::countryName(QStringLiteral("ir")), QStringLiteral("Iran"));
    // An unknown code comes back as its own name, which is why the loop above counts a name equal
    // to the code as no name.
    QCOMPARE(CountryChooserDialog::countryName(QStringLiteral("xx")), QStringLiteral("xx"));
}

void TestMondialZoneDefinition::flagPath_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::newRow("lower case") << "fr" << "fr.png";
    QTest::newRow("upper case") << "DE" << "de.png";
    // The code becomes part of a file name, so anything that would lead out of the flags folder
    // must give an empty path.
    QTest::newRow("path outside the folder") << "../../etc/passwd" << "";
    QTest::newRow("empty") << "" << "";
}

void TestMondialZoneDefinition::flagPath()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    const QString path = CountryChooserDialog::pixmapFlag(code);
    QCOMPARE(path, file.isEmpty() ? QString() : CountryChooserDialog::flagsFolder() + QLatin1Char('/') + file);
}

void TestMondialZoneDefinition::chooserFiltersAndLeavesOutListed()
{
    // The chooser keeps its geometry in the application settings.
    QTemporaryDir folders;
    QVERIFY(folders.isValid());
    useTestFolders(folders.path());
    CountryChooserDialog chooser(nullptr, {"FR", "be"});
    chooser.show();
    QListWidget* list = chooser.countryList();
    // Codes to leave out are matched in any case: "FR" and "be" both go, leaving 247 of the 249
    // rows.
    QCOMPARE(list->count(), MondialZoneDefinition::allCountryCodes().size() - 2);
    QVERIFY(list->findItems(QStringLiteral("France"), Qt::MatchExactly).isEmpty());
    QPushButton* ok = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled());

    QTest::keyClicks(chooser.filterEdit(), QStringLiteral("germ"));
    QStringList shown;
    // Filtering hides rows but keeps them in the list, so count() stays the same and visibility
    // has to be read row by row.
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isHidden())
            shown << list->item(row)->text();
    }
    QCOMPARE(shown, QStringList{"Germany"});
    // No row was clicked: narrowing the list to a single country is enough to select it and enable
    // OK.
    QVERIFY(ok->isEnabled());
    merchantClick(ok, Qt::LeftButton);
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    // The choice must still be readable after the dialog has been accepted.
    QCOMPARE(chooser.selectedCode(), QStringLiteral("de"));
}

TM_REGISTER_TEST(TestMondialZoneDefinition);
#include "tst_mondialzonedefinition.moc"
