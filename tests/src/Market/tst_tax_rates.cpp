/*
 * Checks tax rates at three depths: a direct lookup by zone and category, the choice of one rule
 * among a set, and the rate a product form gets for the shop's own fiscal zone. The data functions
 * build zones and rule lists, and the matching test functions preload the output with a marker
 * value, so that a rate left alone differs from a rate written as -1. The first two depths work on
 * values in memory. The last one goes through the project database, which initTestCase must have
 * opened in a temporary folder.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "../GuiBackOffice/EditionProducts/ShopModuleRecords.h"
#include "../ShopModules/TaxZones.h"

#include "DocumentGlobalShopParameters.h"
#include "EntityRuleTaxSettings.h"
#include "FormProduct.h"
#include "MarketDatabaseModel.h"
#include "ModuleTaxRule.h"
#include "MondialZoneDefinition.h"
#include "ProjectShop.h"
#include "TaxeRatesUtils.h"
#include "TaxesDefinition.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// QtTest carries row values in QVariant, so the pointer type must be known to the meta-type system
// before QList<RuleTaxItem*> can be a column.
Q_DECLARE_METATYPE(RuleTaxItem*)

namespace {

using Zone = DeliveryZoneIdentifier;

// Builds one rule on the heap for a data row. customTax matters to the rows using
// TAX_FORMULA_CUSTOM; the zone formulas take their rate from the category, for example category 1
// for France gives 5.5.
RuleTaxItem* newRule(const Zone& zone, int formula, int category, double customTax = 0)
{
    auto* rule = new RuleTaxItem();
    rule->zone = zone;
    rule->taxFormula = formula;
    rule->taxRateCategory = category;
    rule->customTax = customTax;
    return rule;
}

} // namespace

// The European Union rates as the tax rules use them, down to the rate of the shop's default
// tax rule in its fiscal zone.
class TstTaxRates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void taxOfZone_data();
    void taxOfZone();
    void everyUnionCountryHasItsRates();
    void rateOfRuleSet_data();
    void rateOfRuleSet();
    void rateForShopZone_data();
    void rateForShopZone();

private:
    // Asks the project for its active database at each call, so it is useful only between
    // openProject and closeProject.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Has to outlive the open project, whose files lie inside it. The folder is removed when this
    // object is destroyed, after cleanupTestCase has closed the project.
    std::unique_ptr<QTemporaryDir> mDir;
};

void TstTaxRates::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    // The folders are set before the settings database and the project are opened, so this order
    // must be kept.
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    QVERIFY(db());
}

void TstTaxRates::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Two kinds of missing rate are told apart here. Denmark is a member without category 1, so the
// call succeeds with -1, while Switzerland, an unknown code, a region or the whole world makes it
// fail, also with -1.
void TstTaxRates::taxOfZone_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<int>("category");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("rate");
    QTest::newRow("france standard") << countries({"fr"}) << 0 << true << 20.0;
    QTest::newRow("france reduced") << countries({"FR"}) << 1 << true << 5.5;
    QTest::newRow("only the first country counts") << countries({"de", "fr"}) << 0 << true << 19.0;
    QTest::newRow("member without that category") << countries({"dk"}) << 1 << true << -1.0;
    QTest::newRow("outside the union") << countries({"ch"}) << 0 << false << -1.0;
    QTest::newRow("unknown country") << countries({"xx"}) << 0 << false << -1.0;
    QTest::newRow("country zone without code") << countries({}) << 0 << false << -1.0;
    QTest::newRow("the union as a region") << region(MondialZoneDefinition::CODE_EUROPA_UE) << 0 << false << -1.0;
    QTest::newRow("whole world") << world() << 0 << false << -1.0;
}

void TstTaxRates::taxOfZone()
{
    QFETCH(Zone, zone);
    QFETCH(int, category);
    QFETCH(bool, ok);
    QFETCH(double, rate);
    // 99 is not an expected rate in the table, so a lookup that fails without writing -1 to its
    // output is caught.
    double actual = 99;
    QCOMPARE(TaxesDefinition::tax(zone, category, actual), ok);
    QCOMPARE(actual, rate);
}

void TstTaxRates::everyUnionCountryHasItsRates()
{
    // The union of the world zones (CLDR) and of the rate table (sales-tax) are the same.
    const QStringList members = MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE);
    // The list comparison is sensitive to order as well as content: both sources must give the
    // countries in the same sequence.
    QCOMPARE(TaxeRatesUtils::europeanTaxCountries(), members);
    QCOMPARE(TaxesDefinition::europeanTaxCategories(), TaxeRatesUtils::europeanTaxCategories());
    for (const QString& country : members) {
        // Category 0 must exist for the whole list, unlike category 1, which Denmark lacks. The
        // message names the country at which the loop stopped.
        QVERIFY2(TaxesDefinition::europeanTax(country, 0) > 0, qPrintable(country));
        QCOMPARE(TaxesDefinition::europeanTax(country, 0), TaxeRatesUtils::europeanTax(country, 0));
    }
}

// The rows fix the precedence: a country rule wins over a region rule, and a region rule over the
// whole world, whatever their stored order. Success means that a rule covers the zone, not that a
// rate is known: category 4 for France gives true with -1, whereas the US under a union rule gives
// false and leaves the 7.0 set by the test.
void TstTaxRates::rateOfRuleSet_data()
{
    QTest::addColumn<QList<RuleTaxItem*>>("rules");
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("rate");
    const QString eu = MondialZoneDefinition::CODE_EUROPA_UE;
    QTest::newRow("union region, delivery rate of an EU country")
            << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 0)}
            << countries({"de"}) << true << 19.0;
    QTest::newRow("union region does not cover the US")
            << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 0)}
            << countries({"us"}) << false << 7.0;
    QTest::newRow("region code in upper case")
            << QList<RuleTaxItem*>{newRule(region(eu.toUpper()), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 1)}
            << countries({"fr"}) << true << 5.5;
    QTest::newRow("country rule before the region rule")
            << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 0),
                                   newRule(countries({"fr"}), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 8.5)}
            << countries({"fr"}) << true << 8.5;
    QTest::newRow("region rule before the whole world")
            << QList<RuleTaxItem*>{newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 10),
                                   newRule(region(QStringLiteral("north_america")), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 5)}
            << countries({"ca"}) << true << 5.0;
    QTest::newRow("shop-zone rate outside the union")
            << QList<RuleTaxItem*>{newRule(world(), RuleTaxItem::TAX_FORMULA_SHOP_ZONE, 0)}
            << countries({"us"}) << true << -1.0;
    QTest::newRow("missing category of a member")
            << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 4)}
            << countries({"fr"}) << true << -1.0;
    QTest::newRow("empty set") << QList<RuleTaxItem*>() << countries({"fr"}) << false << 7.0;
    // A lambda rather than a shared list, so that the rows calling it get rule objects of their
    // own.
    const auto worldThenFrance = [] {
        return QList<RuleTaxItem*>{newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 10),
                                   newRule(countries({"fr"}), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 20)};
    };
    QTest::newRow("country rule stored after the whole world") << worldThenFrance() << countries({"fr"}) << true << 20.0;
    QList<RuleTaxItem*> franceThenWorld = worldThenFrance();
    // Same two rules with France now first. The result stays 20, which shows that the narrower
    // zone decides and not the position.
    franceThenWorld.swapItemsAt(0, 1);
    QTest::newRow("country rule stored before the whole world") << franceThenWorld << countries({"fr"}) << true << 20.0;
    QTest::newRow("other country falls to the whole world") << worldThenFrance() << countries({"de"}) << true << 10.0;
    // Switzerland comes first, so the zone is treated as Swiss and gets the world rate of 10,
    // although France, listed second, has a rule at 20.
    QTest::newRow("zone placed by its first country") << worldThenFrance() << countries({"ch", "fr"}) << true << 10.0;
    // A region asked for as the delivery zone does not match a rule for that same region: the 15
    // is passed over and the world rule gives 10.
    QTest::newRow("region zone matches only the whole world")
            << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 15),
                                   newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 10)}
            << region(eu) << true << 10.0;
    // Stored order decides only between rules of equal reach, here 4 before 9.
    QTest::newRow("of two whole-world rules, the first stored")
            << QList<RuleTaxItem*>{newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 4),
                                   newRule(world(), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 9)}
            << countries({"fr"}) << true << 4.0;
}

void TstTaxRates::rateOfRuleSet()
{
    QFETCH(QList<RuleTaxItem*>, rules);
    QFETCH(Zone, zone);
    QFETCH(bool, ok);
    QFETCH(double, rate);
    EntityRuleTaxSettings set;
    for (RuleTaxItem* rule : rules)
        set.rules.append(rule);
    // Marker for the refused rows, which expect 7.0 back because calculTaxRate must not touch the
    // output when no rule applies.
    double actual = 7.0;
    QCOMPARE(set.calculTaxRate(zone, actual), ok);
    QCOMPARE(actual, rate);
}

// The fiscal country plays the part of the delivery country, so a delivery-zone rule for the union
// gives Italy 22. Switzerland shows both outcomes without a rate: not covered by the union rule,
// it fails and keeps 1.0; covered by a world rule, it succeeds with -1.
void TstTaxRates::rateForShopZone_data()
{
    QTest::addColumn<QString>("fiscalCountry");
    QTest::addColumn<QList<RuleTaxItem*>>("rules"); // of the default rule; none: no default rule
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("rate");
    const QString eu = MondialZoneDefinition::CODE_EUROPA_UE;
    QTest::newRow("no default rule") << "fr" << QList<RuleTaxItem*>() << false << 1.0;
    QTest::newRow("fixed rate in the shop's country")
            << "fr" << QList<RuleTaxItem*>{newRule(countries({"fr"}), RuleTaxItem::TAX_FORMULA_CUSTOM, 0, 19.6)}
            << true << 19.6;
    QTest::newRow("shop-zone rate, reduced category")
            << "fr" << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_SHOP_ZONE, 1)} << true << 5.5;
    QTest::newRow("delivery-zone rate in another member")
            << "it" << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 0)} << true << 22.0;
    QTest::newRow("rule not covering the shop's country")
            << "ch" << QList<RuleTaxItem*>{newRule(region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 0)} << false << 1.0;
    QTest::newRow("covered, but no rate known")
            << "ch" << QList<RuleTaxItem*>{newRule(world(), RuleTaxItem::TAX_FORMULA_SHOP_ZONE, 0)}
            << true << -1.0;
}

void TstTaxRates::rateForShopZone()
{
    QFETCH(QString, fiscalCountry);
    QFETCH(QList<RuleTaxItem*>, rules);
    QFETCH(bool, ok);
    QFETCH(double, rate);

    // Stays -1 when the row has no rules; that value is then saved as the default rule and stands
    // for "none".
    long long idRule = -1;
    // The row's tag makes the name distinct within the table, so the name returned by the form
    // proves which stored rule was used, even though earlier rows left theirs in the same
    // database.
    const QString ruleName = QStringLiteral("Rule ") + QString::fromUtf8(QTest::currentDataTag());
    if (!rules.isEmpty()) {
        ClassicTaxRuleSettings settings;
        settings.setRuleName(ruleName);
        for (RuleTaxItem* rule : rules)
            settings.taxDefParticuliers.rules.append(rule);
        idRule = storeModuleRecord(db(), ModuleShop::TYPE_MODULE_TAX_RULE, ClassicTaxRule::ID_MODULE, QString(),
                                   settings.toString());
        QVERIFY(idRule > 0);
    }
    {
        // Saved for all rows, including the one without a rule, because the database is shared and
        // the default rule of the previous row would otherwise remain. The block ends the life of
        // this object before the form reads the parameters.
        DocumentGlobalShopParameters parameters(db(), -1);
        parameters.setShopZoneFiscal(countries({fiscalCountry}));
        parameters.setIdDefaultTaxRule(idRule);
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }

    // The product form asks on the open project's database.
    FormProduct form(nullptr);
    // Name and rate both start with markers, since a refused call must leave the two of them as
    // they were.
    QString name = QStringLiteral("unchanged");
    double actual = 1.0;
    QCOMPARE(form.getTaxRateForShopZone(name, actual, -1), ok);
    QCOMPARE(actual, rate);
    QCOMPARE(name, ok ? ruleName : QStringLiteral("unchanged"));
    // The same through the product's own rule.
    if (idRule > 0) {
        // Starts from the same 1.0 as the form's call, so the expected rate of the row holds for
        // both paths, including the refused Swiss row.
        double direct = 1.0;
        QCOMPARE(ModuleTaxRule::computeTaxRateForCurrentShopZone(db(), idRule, direct), ok);
        QCOMPARE(direct, rate);
    }
}

TM_REGISTER_TEST(TstTaxRates);
#include "tst_tax_rates.moc"
