/*
 * Checks the VAT table through its static lookups, with no fixture state shared between tests. Qt
 * Test pairs the data function with its test by the _data suffix and runs the test once per row,
 * so each country and category pair passes or fails under its own row name. A separate test covers
 * the table as a whole: its categories, countries, date, sources and dates of change.
 */
#include "TestMain.h"

#include "TaxeRatesUtils.h"

#include <QtTest>

// The European VAT table compiled into the library.
class TestTaxeRatesUtils : public QObject
{
    Q_OBJECT
private slots:
    void rates_data();
    void rates();
    void tableDescription();
};

void TestTaxeRatesUtils::rates_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("category");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("source"); // package name; empty when there is no rate

    QTest::newRow("fr standard") << "fr" << 0 << 20.0 << "sales-tax";
    QTest::newRow("fr reduced 1") << "fr" << 1 << 5.5 << "vatrates";
    QTest::newRow("fr reduced 2") << "fr" << 2 << 10.0 << "vatrates";
    QTest::newRow("fr super-reduced") << "fr" << 3 << 2.1 << "vatrates";
    // A missing rate is -1.0 with an empty source, not 0, so a caller can tell it from a real zero
    // rate.
    QTest::newRow("fr has no parking rate") << "fr" << 4 << -1.0 << "";
    QTest::newRow("upper-case code") << "DE" << 0 << 19.0 << "sales-tax";
    QTest::newRow("de reduced") << "de" << 1 << 7.0 << "vatrates";
    // No fallback to a neighbouring category: de gives 7.0 for category 1 but -1.0 for category 2.
    QTest::newRow("de has one reduced rate") << "de" << 2 << -1.0 << "";
    QTest::newRow("ie super-reduced") << "ie" << 3 << 4.8 << "vatrates";
    QTest::newRow("lu parking") << "lu" << 4 << 14.0 << "vatrates";
    QTest::newRow("greece under its ISO code") << "gr" << 0 << 24.0 << "sales-tax";
    QTest::newRow("greece's VAT prefix is no country") << "el" << 0 << -1.0 << "";
    QTest::newRow("dk has no reduced rate") << "dk" << 1 << -1.0 << "";
    // vatrates still says 20 %; the newer sales-tax wins.
    QTest::newRow("ee standard from the newer source") << "ee" << 0 << 24.0 << "sales-tax";
    QTest::newRow("fi standard from the newer source") << "fi" << 0 << 25.5 << "sales-tax";
    QTest::newRow("outside the union") << "ch" << 0 << -1.0 << "";
    QTest::newRow("left the union") << "gb" << 0 << -1.0 << "";
    QTest::newRow("unknown country") << "xx" << 0 << -1.0 << "";
    QTest::newRow("empty code") << "" << 0 << -1.0 << "";
    // 5 and -1 lie just outside the valid categories 0 to 4; both must give the no-rate answer
    // even for a known country.
    QTest::newRow("unknown category") << "fr" << 5 << -1.0 << "";
    QTest::newRow("negative category") << "fr" << -1 << -1.0 << "";
}

void TestTaxeRatesUtils::rates()
{
    QFETCH(QString, country);
    QFETCH(int, category);
    QFETCH(double, rate);
    QFETCH(QString, source);

    QCOMPARE(TaxeRatesUtils::europeanTax(country, category), rate);
    const QString actualSource = TaxeRatesUtils::europeanTaxSource(country, category);
    // Only the first word is compared, so a row needs no change when the text after the package
    // name does. An empty source stays empty here and matches the rows without a rate.
    QCOMPARE(actualSource.section(QLatin1Char(' '), 0, 0), source);
    if (!source.isEmpty())
        QVERIFY2(TaxeRatesUtils::europeanTaxTableSources().contains(actualSource), qPrintable(actualSource));
}

void TestTaxeRatesUtils::tableDescription()
{
    QCOMPARE(TaxeRatesUtils::europeanTaxCategories(), QList<int>({0, 1, 2, 3, 4}));
    QCOMPARE(TaxeRatesUtils::europeanTaxCountries().size(), 27);
    QVERIFY(QDate::fromString(TaxeRatesUtils::europeanTaxTableDate(), Qt::ISODate).isValid());
    const QStringList sources = TaxeRatesUtils::europeanTaxTableSources();
    QCOMPARE(sources.size(), 2);
    // The order is fixed, sales-tax before vatrates. The trailing space in the prefix proves that
    // more text follows the name, and it is where rates() cuts.
    QVERIFY(sources.at(0).startsWith(QLatin1String("sales-tax ")));
    QVERIFY(sources.at(1).startsWith(QLatin1String("vatrates ")));
    // Every member has a standard rate; the date of a change is kept where the source gives it.
    for (const QString& country : TaxeRatesUtils::europeanTaxCountries())
        QVERIFY2(TaxeRatesUtils::europeanTax(country, TaxeRatesUtils::EU_TAX_STANDARD) > 0, qPrintable(country));
    QVERIFY(TaxeRatesUtils::europeanTaxSince(QStringLiteral("de"), 0).startsWith(QLatin1String("2020-")));
    // Empty means no known date of change: a listed country without one and an unknown country
    // give the same answer.
    QVERIFY(TaxeRatesUtils::europeanTaxSince(QStringLiteral("fr"), 0).isEmpty());
    QVERIFY(TaxeRatesUtils::europeanTaxSince(QStringLiteral("xx"), 0).isEmpty());
}

TM_REGISTER_TEST(TestTaxeRatesUtils);
#include "tst_taxeratesutils.moc"
