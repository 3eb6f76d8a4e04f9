// Tax rules: the checks of a rule set, the formulas a rule may take, its settings record stored
// in a module row, the look-ups of the module and its PHP file read back by PHP.
#include "TestRegistry.h"

#include "ModulePhpFile.h"
#include "ModuleTestShop.h"
#include "TaxZones.h"
#include "../GuiBackOffice/EditionProducts/ShopModuleRecords.h"

#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleProcessor.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "ModuleShopManager.h"
#include "MondialZoneDefinition.h"
#include "ProjectShop.h"
#include "TaxesDefinition.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>


namespace {

using Zone = DeliveryZoneIdentifier;

// The values of a rule, so that table rows own nothing.
struct RuleRow
{
    // The rows fill these fields by position, so {world(), 0, 0, 5} is a custom rate of 5 for the
    // whole world. Many rows write the formula as a number: 0 custom, 1 the delivery zone's rate,
    // 2 the shop zone's rate.
    Zone zone;
    int formula = RuleTaxItem::TAX_FORMULA_CUSTOM;
    int category = 0;
    double custom = 0;

    // Makes a new rule at each call, so one row can serve several sets. The caller takes it over:
    // fill appends it to a set, rateDescription holds it in a unique_ptr.
    RuleTaxItem* create() const
    {
        auto* rule = new RuleTaxItem();
        rule->zone = zone;
        rule->taxFormula = formula;
        rule->taxRateCategory = category;
        rule->customTax = custom;
        return rule;
    }
};
using Rules = QList<RuleRow>;

// Adds to the rules already in the set and does not clear it; the tests call it on new sets.
void fill(EntityRuleTaxSettings& set, const Rules& rules)
{
    for (const RuleRow& rule : rules)
        set.rules.append(rule.create());
}

// In whatever language the tests run.
QString collision()
{
    // The source text is the key of the translation and must match the one in
    // EntityRuleTaxSettings letter for letter.
    return EntityRuleTaxSettings::tr("Collision beetween zone !");
}

QString invalidZone()
{
    return RuleTaxItem::tr("Zone geo for tax is invalid !");
}

// The suffix stands outside the translated part and tells which check answered: #1 for a shop
// country without union rates, #2 for a category that country lacks, #3 when a rule's rate is
// described.
QString undefinedRate(const char* where)
{
    return RuleTaxItem::tr("Undefined tax rate for this context !") + QLatin1String(where);
}

} // namespace

// A single row is a column of rateDescription_data and lists of rows are columns elsewhere, so
// both types must be known to QVariant. The macros stand outside the unnamed namespace, as they
// must.
Q_DECLARE_METATYPE(RuleRow)
Q_DECLARE_METATYPE(Rules)

class TstTaxRules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void validateSet_data();
    void validateSet();
    void serverData_data();
    void serverData();
    void possibleFormulas_data();
    void possibleFormulas();
    void rateDescription_data();
    void rateDescription();
    void settingsStoredAndCopied();
    void settingsCompleteness_data();
    void settingsCompleteness();
    void moduleLookUps();
    void phpFileReadBackByPhp();

private:
    // Looks up the open project at each call, which matters because moduleLookUps closes one
    // project and opens another.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    void setShop(const QString& fiscalCountry, long long defaultRule);
    // Holds the first test shop and, below it, the project of moduleLookUps. It is deleted with
    // this object, after the project has been closed.
    std::unique_ptr<QTemporaryDir> mDir;
};

void TstTaxRules::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    QVERIFY(openModuleTestShop(mDir->path()));
    QVERIFY(db());
}

// Closes whichever project is open by then. After a full run that is the one opened by
// moduleLookUps, not the one from initTestCase.
void TstTaxRules::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Saves the fiscal country and the default tax rule in the open project, where they stay until the
// next call. A failed QVERIFY leaves this helper alone: the calling test is marked as failed but
// goes on.
void TstTaxRules::setShop(const QString& fiscalCountry, long long defaultRule)
{
    DocumentGlobalShopParameters parameters(db(), -1);
    parameters.setShopZoneFiscal(countries({fiscalCountry}));
    parameters.setIdDefaultTaxRule(defaultRule);
    QVERIFY(parameters.saveAndMarkAsUpdated());
}

// Two rules collide when they share a zone of the same kind: a country, a region or the whole
// world. Zones of different kinds may overlap, as the more specific rule comes first in the server
// data.
void TstTaxRules::validateSet_data()
{
    QTest::addColumn<Rules>("rules");
    QTest::addColumn<QString>("shopCountry");
    QTest::addColumn<QString>("error"); // empty: valid

    const QString eu = MondialZoneDefinition::CODE_EUROPA_UE;
    const int shopRate = RuleTaxItem::TAX_FORMULA_SHOP_ZONE;
    QTest::newRow("empty set") << Rules() << "fr" << QString();
    // France lies in the union, yet this is valid: a country and a region are different kinds of
    // zone.
    QTest::newRow("a country and the union") << Rules{{countries({"fr"})}, {region(eu)}} << "fr" << QString();
    // One shared country is enough for a collision; the lists need not be equal.
    QTest::newRow("fr then fr,de") << Rules{{countries({"fr"})}, {countries({"fr", "de"})}} << "fr" << collision();
    QTest::newRow("codes differing in case") << Rules{{countries({"FR"})}, {countries({"fr"})}} << "fr" << collision();
    QTest::newRow("one region twice") << Rules{{region(eu)}, {region(eu.toUpper())}} << "fr" << collision();
    QTest::newRow("two whole-world rules") << Rules{{world()}, {world(), 0, 0, 5}} << "fr" << collision();
    QTest::newRow("the whole world and a country") << Rules{{world()}, {countries({"fr"})}} << "fr" << QString();
    // This rule has two faults, as a shop in ch has no union rate either. The expected text shows
    // that the zone is checked first.
    QTest::newRow("undefined zone, before its formula")
            << Rules{{Zone(), shopRate, 0}} << "ch" << invalidZone();
    QTest::newRow("country zone without code") << Rules{{countries({""})}} << "fr" << invalidZone();
    // A custom rate is not checked for its range, and the shop's country plays no part in it.
    QTest::newRow("any custom rate") << Rules{{countries({"fr"}), 0, 0, -12.5}} << "ch" << QString();
    QTest::newRow("shop rate outside the union")
            << Rules{{world(), shopRate, 0}} << "ch" << undefinedRate(" #1");
    // France has a rate for category 1 and Denmark has none. The country itself is known here,
    // hence #2 and not #1.
    QTest::newRow("shop rate of a category the country lacks")
            << Rules{{world(), shopRate, 1}} << "dk" << undefinedRate(" #2");
    QTest::newRow("shop rate known") << Rules{{world(), shopRate, 1}} << "fr" << QString();
    // The second rule both repeats the zone of the first and asks for a rate that ch does not
    // have. The collision is what gets reported.
    QTest::newRow("collision reported before a later rule's fault")
            << Rules{{countries({"de"})}, {countries({"de"}), shopRate, 0}} << "ch" << collision();
}

// The error string starts with a marker, which shows that validate writes to it on failure and
// leaves it alone on success.
void TstTaxRules::validateSet()
{
    QFETCH(Rules, rules);
    QFETCH(QString, shopCountry);
    QFETCH(QString, error);
    EntityRuleTaxSettings set;
    fill(set, rules);
    QString actual = QStringLiteral("untouched");
    QCOMPARE(set.validate(countries({shopCountry}), &actual), error.isEmpty());
    QCOMPARE(actual, error.isEmpty() ? QStringLiteral("untouched") : error);
    // Without an error string, the same verdict.
    QCOMPARE(set.validate(countries({shopCountry}), nullptr), error.isEmpty());
}

// The expected text is the list of entries joined by spaces. A whole-world entry has an empty zone
// and so begins with a colon.
void TstTaxRules::serverData_data()
{
    QTest::addColumn<Rules>("rules");
    QTest::addColumn<QString>("expected"); // zone:tax:category, one a rule entry, in order

    const QString eu = MondialZoneDefinition::CODE_EUROPA_UE;
    QTest::newRow("custom rate of a country given in upper case")
            << Rules{{countries({"FR"}), 0, 0, 19.6}} << "fr:19.6:0";
    // For the two formulas that follow a zone the tax is a placeholder text, not a number: the
    // rate is not yet fixed in this form.
    QTest::newRow("whole world at the shop's rate")
            << Rules{{world(), RuleTaxItem::TAX_FORMULA_SHOP_ZONE, 1}} << ":{{SHOP_ZONE_TAX}}:1";
    QTest::newRow("delivery rate of the union")
            << Rules{{region(eu), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 2}} << eu + ":{{DELIVERY_ZONE_TAX}}:2";
    // One rule becomes one entry for each country, with the codes in lower case. The empty code
    // gives no entry; it would otherwise read as the whole world.
    QTest::newRow("every country of a rule") << Rules{{countries({"fr", "DE", ""}), 0, 0, 20}} << "fr:20:0 de:20:0";
    // Countries come first, then regions, then the whole world, so a reader who takes the first
    // match gets the most specific rule.
    QTest::newRow("most specific first")
            << Rules{{world(), 0, 0, 10}, {region(eu), 0, 0, 15}, {countries({"fr"}), 0, 0, 20}}
            << QStringLiteral("fr:20:0 %1:15:0 :10:0").arg(eu);
    // Countries move ahead of the whole world but keep their order among themselves: it, be, at.
    // An unstable sort could break this.
    QTest::newRow("stored order kept within a kind")
            << Rules{{countries({"it"}), 0, 0, 22}, {world(), 0, 0, 10}, {countries({"be"}), 0, 0, 21},
                     {countries({"at"}), 0, 0, 20}}
            << "it:22:0 be:21:0 at:20:0 :10:0";
    QTest::newRow("undefined zone left out") << Rules{{Zone(), 0, 0, 5}, {countries({"fr"}), 0, 0, 20}} << "fr:20:0";
    // An unknown formula keeps its entry, with an empty tax and its category.
    QTest::newRow("unknown formula") << Rules{{countries({"fr"}), 7, 3}} << "fr::3";
    QTest::newRow("no rule") << Rules() << "";
}

// Puts each entry into the short form zone:tax:category, so that one comparison covers both the
// content and the order.
void TstTaxRules::serverData()
{
    QFETCH(Rules, rules);
    QFETCH(QString, expected);
    EntityRuleTaxSettings set;
    fill(set, rules);
    QStringList actual;
    for (const QVariant& entry : set.toVariant().toList()) {
        const QVariantMap map = entry.toMap();
        QCOMPARE(map.keys(), (QStringList{"category", "tax", "zone"}));
        // The joined text would look the same for a number and a string, so the type is checked by
        // itself.
        QCOMPARE(map.value("category").type(), QVariant::Int);
        actual << map.value("zone").toString() + ':' + map.value("tax").toString() + ':'
                        + map.value("category").toString();
    }
    QCOMPARE(actual.join(' '), expected);
    QCOMPARE(set.rules.size(), rules.size()); // the set itself is not reordered
}

// The custom formula is offered in each row. The shop's rate needs a shop country that has the
// category, the delivery rate a zone lying wholly in the union. The order of the numbers is that
// of the offered list: 0, 2, 1.
void TstTaxRules::possibleFormulas_data()
{
    QTest::addColumn<Zone>("zone");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("shopCountry");
    QTest::addColumn<QList<int>>("formulas");
    QTest::addColumn<bool>("deliveryCategories"); // formula 1 offers the EU categories
    QTest::addColumn<bool>("shopCategories");     // formula 2 offers them

    const QString eu = MondialZoneDefinition::CODE_EUROPA_UE;
    QTest::newRow("whole world, shop in the union") << world() << 0 << "fr" << QList<int>{0, 2} << false << true;
    QTest::newRow("whole world, shop outside") << world() << 0 << "ch" << QList<int>{0} << false << false;
    QTest::newRow("union country") << countries({"de"}) << 0 << "fr" << QList<int>{0, 2, 1} << true << true;
    QTest::newRow("union countries in upper case")
            << countries({"DE", "IT"}) << 0 << "fr" << QList<int>{0, 2, 1} << true << true;
    QTest::newRow("the union region") << region(eu) << 1 << "fr" << QList<int>{0, 2, 1} << true << true;
    // Switzerland alone takes the delivery rate away, although Germany is in the union.
    QTest::newRow("union and another region")
            << countries({"de", "ch"}) << 0 << "fr" << QList<int>{0, 2} << false << true;
    // Formula 2 is missing because dk has no rate for category 1, yet its categories are still
    // offered: they depend on the country, not on the category now chosen.
    QTest::newRow("shop country lacks the category") << countries({"de"}) << 1 << "dk" << QList<int>{0, 1} << true
                                                      << true;
    // The region europa is not the union region, so it does not bring the delivery rate.
    QTest::newRow("europe outside the union") << region("europa") << 0 << "ch" << QList<int>{0} << false << false;
}

// The formulas are turned into plain numbers to match the column. The fixed list 0 to 4 pins the
// union's categories, and the expected categories of a formula are either that whole list or
// nothing.
void TstTaxRules::possibleFormulas()
{
    QFETCH(Zone, zone);
    QFETCH(int, category);
    QFETCH(QString, shopCountry);
    QFETCH(QList<int>, formulas);
    QFETCH(bool, deliveryCategories);
    QFETCH(bool, shopCategories);
    RuleTaxItem rule;
    rule.zone = zone;
    rule.taxRateCategory = category;
    const Zone shop = countries({shopCountry});
    QList<int> actual;
    for (RuleTaxItem::TaxFormula formula : rule.possibleTaxFormulas(shop))
        actual << formula;
    QCOMPARE(actual, formulas);
    const QList<int> categories = TaxesDefinition::europeanTaxCategories();
    QCOMPARE(categories, (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(rule.possibleCategories(RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, shop),
             deliveryCategories ? categories : QList<int>());
    QCOMPARE(rule.possibleCategories(RuleTaxItem::TAX_FORMULA_SHOP_ZONE, shop),
             shopCategories ? categories : QList<int>());
    QCOMPARE(rule.possibleCategories(RuleTaxItem::TAX_FORMULA_CUSTOM, shop), QList<int>());
}

// The expected texts are built from the same translated parts the rule uses, so the rows do not
// depend on the language of the tests.
void TstTaxRules::rateDescription_data()
{
    QTest::addColumn<RuleRow>("rule");
    QTest::addColumn<QString>("shopCountry");
    QTest::addColumn<QString>("description");
    const QString deliveryRate = RuleTaxItem::taxFormulaToString(RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE);

    QTest::newRow("custom, whole number") << RuleRow{world(), 0, 0, 20} << "fr" << "20 %";
    QTest::newRow("custom, decimal") << RuleRow{world(), 0, 0, 5.5} << "fr" << "5.5 %";
    QTest::newRow("delivery rate of the union")
            << RuleRow{region(MondialZoneDefinition::CODE_EUROPA_UE), 1, 3} << "ch"
            << RuleTaxItem::tr("UE Tax super reduit") + " / " + deliveryRate;
    // Outside the union there is no label for the category, but the separator stays, so the text
    // begins with a blank and a slash.
    QTest::newRow("delivery rate outside the union, no category label")
            << RuleRow{countries({"ch"}), 1, 0} << "fr" << " / " + deliveryRate;
    // The categories run from 0 to 4, so 5 is the first one past the end. It must give an empty
    // label and not read beyond the list.
    QTest::newRow("category beyond the labels")
            << RuleRow{countries({"fr"}), 1, 5} << "fr" << " / " + deliveryRate;
    // Ends with an open parenthesis; the two rows that use it add the country, the rate or the
    // error, and the closing one.
    const QString shopRate = RuleTaxItem::taxFormulaToString(RuleTaxItem::TAX_FORMULA_SHOP_ZONE) + " (";
    QTest::newRow("shop rate known")
            << RuleRow{world(), 2, 1} << "fr" << shopRate + countries({"fr"}).friendlyLabel() + " 5.5 %)";
    // Where the rate would stand, the text holds the error with suffix #3, so the description is
    // never left without a reason.
    QTest::newRow("shop rate unknown")
            << RuleRow{world(), 2, 0} << "ch" << shopRate + countries({"ch"}).friendlyLabel() + " " + undefinedRate(" #3") + ")";
    QTest::newRow("unknown formula") << RuleRow{world(), 3, 0} << "fr" << "";
}

// The rule belongs to no list here, so the unique_ptr deletes it.
void TstTaxRules::rateDescription()
{
    QFETCH(RuleRow, rule);
    QFETCH(QString, shopCountry);
    QFETCH(QString, description);
    std::unique_ptr<RuleTaxItem> item(rule.create());
    QCOMPARE(item->friendlyTaxRateDescription(countries({shopCountry})), description);
}

// Takes a record through its text, a module row and the look-up by id, then checks that copies are
// independent of their source.
void TstTaxRules::settingsStoredAndCopied()
{
    // A new record: empty name and description, two empty sets, all stored.
    ClassicTaxRuleSettings fresh;
    const QString freshText = fresh.toString();
    // The search leaves the end of the tag open, so it finds the element whatever follows its
    // name.
    for (const char* key : {"name", "description", "tax_def_particuliers", "tax_def_pros"})
        QVERIFY2(freshText.contains(QStringLiteral("<%1").arg(key)), key);

    ClassicTaxRuleSettings settings;
    // Markup characters and both a quote and an ampersand test the escaping of the stored text;
    // the line break in the description tests that it is not turned into a blank.
    settings.setRuleName(QStringLiteral("TVA <France> & \"co\""));
    settings.setDescription(QStringLiteral("line one\nline two"));
    // The code with a comma in it could be taken for two countries if the zone's text were split
    // carelessly. The zone is compared as text further down.
    fill(settings.taxDefParticuliers, {{countries({"FR", "be,x"}), 0, 0, 19.6}, {world(), 2, 1}});
    fill(settings.taxDefPros, {{region(MondialZoneDefinition::CODE_EUROPA_UE), 1, 4}});
    const QString text = settings.toString();

    // Through a module row and the module's own look-up.
    const long long id = storeModuleRecord(db(), ModuleShop::TYPE_MODULE_TAX_RULE, ClassicTaxRule::ID_MODULE,
                                           QString(), text);
    QVERIFY(id > 0);
    ClassicTaxRuleSettings read;
    QVERIFY(ModuleTaxRule::getTaxRule(db(), id, &read, -1));
    QCOMPARE(read.ruleName(), settings.ruleName());
    QCOMPARE(read.description(), settings.description());
    QCOMPARE(read.toString(), text);
    QCOMPARE(read.taxDefParticuliers.rules.size(), 2);
    const RuleTaxItem* first = read.taxDefParticuliers.rules.first();
    QCOMPARE(first->zone.toString(), settings.taxDefParticuliers.rules.first()->zone.toString());
    QCOMPARE(first->customTax, 19.6);
    QCOMPARE(read.taxDefPros.rules.first()->taxFormula, int(RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE));
    QCOMPARE(read.taxDefPros.rules.first()->taxRateCategory, 4);

    // Copies are deep; a copy onto itself changes nothing.
    ClassicTaxRuleSettings copy;
    copy.copy(&read);
    QCOMPARE(copy.toString(), text);
    // Changes a value in one set of the copy and removes a rule from the other. The text of the
    // source must stay the same after both.
    copy.taxDefParticuliers.rules.first()->customTax = 7;
    copy.taxDefPros.rules.removeAt(0);
    QCOMPARE(read.toString(), text);
    // Assigning through this reference makes the source and the target one object. An assignment
    // that cleared its target first would lose the rules here.
    const ClassicTaxRuleSettings& same = read;
    read = same;
    read.copy(&read);
    QCOMPARE(read.toString(), text);
    // A rule given another's values stays in its list.
    RuleTaxItem* held = read.taxDefParticuliers.rules.first();
    // The values come from the professionals' rule, category 4 among them, but the rule must keep
    // its own parent: with the other list as parent, it would be in one list and point to another.
    held->copy(read.taxDefPros.rules.first());
    QCOMPARE(held->smartListParent(), static_cast<SmartListBase*>(&read.taxDefParticuliers.rules));
    QCOMPARE(held->taxRateCategory, 4);
}

// The shop country is dk in each row, set by settingsCompleteness. It has a rate for category 0
// and none for category 1, which decides the last two rows.
void TstTaxRules::settingsCompleteness_data()
{
    QTest::addColumn<Rules>("particuliers");
    QTest::addColumn<Rules>("pros");
    QTest::addColumn<bool>("complete");
    const Rules twiceFrance{{countries({"fr"}), 0, 0, 20}, {countries({"fr"}), 0, 0, 10}};
    QTest::newRow("new settings") << Rules() << Rules() << true;
    // The same colliding rules are accepted for professionals and refused for private customers:
    // the verdict rests on the private customers' set.
    QTest::newRow("professionals not checked") << Rules() << twiceFrance << true;
    QTest::newRow("private customers checked") << twiceFrance << Rules() << false;
    QTest::newRow("shop rate in the shop's country") << Rules{{world(), 2, 0}} << Rules() << true;
    QTest::newRow("shop rate the shop's country lacks") << Rules{{world(), 2, 1}} << Rules() << false;
}

// The check is given no country, so the fiscal country has to be stored in the shop beforehand.
void TstTaxRules::settingsCompleteness()
{
    QFETCH(Rules, particuliers);
    QFETCH(Rules, pros);
    QFETCH(bool, complete);
    setShop(QStringLiteral("dk"), -1);
    ClassicTaxRuleSettings settings;
    fill(settings.taxDefParticuliers, particuliers);
    fill(settings.taxDefPros, pros);
    QCOMPARE(settings.settingsAreCorrectlyFilled(), complete);
}

// The steps build on each other: no rule at first, then two rules stored in a known order, then
// three settings of the shop's default rule. The project opened here stays open for the test that
// follows.
void TstTaxRules::moduleLookUps()
{
    // A project of its own, so that the rules of other tests are not listed.
    ProjectShop::instance()->closeProject();
    const QString path = mDir->path() + QStringLiteral("/lookups/");
    // The folder is made before the project is opened in it.
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    setShop(QStringLiteral("fr"), 0);

    ClassicTaxRuleSettings settings;
    settings.setRuleName(QStringLiteral("kept"));
    // With no rule stored, the look-up fails and leaves the settings passed in as they were: the
    // name is still the one set above.
    QVERIFY(!ModuleTaxRule::getTaxRule(db(), -1, &settings, -1));
    QCOMPARE(settings.ruleName(), QStringLiteral("kept"));

    // Only the professionals' set covers France.
    ClassicTaxRuleSettings prosOnly;
    prosOnly.setRuleName(QStringLiteral("Pros only"));
    fill(prosOnly.taxDefPros, {{countries({"fr"}), 0, 0, 20}});
    const long long idPros = storeModuleRecord(db(), ModuleShop::TYPE_MODULE_TAX_RULE, ClassicTaxRule::ID_MODULE,
                                               QString(), prosOnly.toString());
    const long long idFrance = storeTaxRule(db(), QStringLiteral("France"), 20);
    QVERIFY(idPros > 0 && idFrance > 0);

    // The id -1 names no rule in particular and gives the first one stored. The same call failed
    // above, when there was none.
    QVERIFY(ModuleTaxRule::getTaxRule(db(), -1, &settings, -1));
    QCOMPARE(settings.ruleName(), QStringLiteral("Pros only"));
    // An id beyond the last one stored. The failure leaves the values of the look-up before it in
    // place.
    QVERIFY(!ModuleTaxRule::getTaxRule(db(), idFrance + 1000, &settings, -1));
    QCOMPARE(settings.ruleName(), QStringLiteral("Pros only"));

    QList<Document> rules;
    QVERIFY(ModuleTaxRule::getAllTaxRules(db(), rules));
    // The second call is deliberate: the rows are appended to the list, which is not cleared, so
    // the two ids appear twice.
    QVERIFY(ModuleTaxRule::getAllTaxRules(db(), rules));
    QList<long long> ids;
    for (const Document& rule : rules)
        ids << rule.sqlId();
    QCOMPARE(ids, (QList<long long>{idPros, idFrance, idPros, idFrance}));

    // A marker value: a failed computation must leave it alone.
    double rate = 3;
    // The professionals' set covers France, but the rate is taken from the private customers' set,
    // which is empty here.
    QVERIFY(!ModuleTaxRule::computeTaxRateForCurrentShopZone(db(), idPros, rate));
    QCOMPARE(rate, 3.0);
    QVERIFY(ModuleTaxRule::computeTaxRateForCurrentShopZone(db(), idFrance, rate));
    QCOMPARE(rate, 20.0);

    // No default rule (0): false, and nothing logged.
    const QStringList logged = LogUtils::recentLines();
    QString name = QStringLiteral("none");
    rate = 3;
    // Neither the name nor the rate may change on failure; both are checked after the next case.
    QVERIFY(!ModuleTaxRule::getTaxRateForShopZone(db(), name, rate, -1));
    QCOMPARE(LogUtils::recentLines(), logged);
    // A default rule not covering the shop's zone: false, told as information, in words.
    setShop(QStringLiteral("fr"), idPros);
    QVERIFY(!ModuleTaxRule::getTaxRateForShopZone(db(), name, rate, -1));
    // The last line of the log. Its beginning varies, so the level mark is searched for and the
    // message is compared at the end.
    const QString told = LogUtils::recentLines().value(LogUtils::recentLines().size() - 1);
    const QString noRate = QStringLiteral("the default tax rule %1 has no rate for the shop's fiscal zone").arg(idPros);
    QVERIFY2(told.contains(QStringLiteral(" [1] ")) && told.endsWith(noRate), qPrintable(told));
    QCOMPARE(name, QStringLiteral("none"));
    QCOMPARE(rate, 3.0);
    // The France rule has a rate for the shop's zone, so the name and the rate are now both filled
    // in.
    setShop(QStringLiteral("fr"), idFrance);
    QVERIFY(ModuleTaxRule::getTaxRateForShopZone(db(), name, rate, -1));
    QCOMPARE(name, QStringLiteral("France"));
    QCOMPARE(rate, 20.0);
}

// The rules are stored from the least to the most specific, and PHP must find them the other way
// round.
void TstTaxRules::phpFileReadBackByPhp()
{
    ClassicTaxRuleSettings settings;
    settings.setRuleName(QStringLiteral("it's \"quoted\""));
    fill(settings.taxDefParticuliers,
         {{world(), RuleTaxItem::TAX_FORMULA_SHOP_ZONE, 0},
          {region(MondialZoneDefinition::CODE_EUROPA_UE), RuleTaxItem::TAX_FORMULA_DELIVERY_ZONE, 1},
          {countries({"fr", "MC"}), 0, 0, 19.6}});
    const long long id = storeModuleRecord(db(), ModuleShop::TYPE_MODULE_TAX_RULE, ClassicTaxRule::ID_MODULE,
                                           QString(), settings.toString());
    QVERIFY(id > 0);

    Document row(db(), DocumentInfos::DOCUMENT_GENERATED_CODE, -1);
    QVERIFY(row.load(id));
    DocumentModuleProcessor processor;
    // The module is chosen by the row's key file before it is filled from the row; the path and
    // the code below need both.
    QVERIFY(processor.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE)));
    QVERIFY(processor.initializeModuleFromDoc(&row));
    const QString unid = row.valueString(TableGeneratedCode::F_UNID_GENCODE);
    // The path and the class name both end in this identifier. Were it empty, the comparisons
    // below could pass without showing that it is used.
    QVERIFY(!unid.isEmpty());
    const QString path = processor.targetFilepath(&row);
    QCOMPARE(path, QStringLiteral("Modules/4/mod_taxrule_%1.php").arg(unid));
    const QString className = QStringLiteral("Class_taxrule_") + unid;
    const QString text = processor.toTargetCode(&row);
    QVERIFY(text.startsWith(QStringLiteral("<?php \nclass %1 {\n").arg(className)));
    QVERIFY(text.endsWith(QStringLiteral("}\n")));

    QTemporaryDir generated;
    QString problem;
    const QJsonObject read = phpClassConstants(generated.path(), path, text, className, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(read.value("names").toArray(), (QJsonArray{"TAX_PARTICULIERS", "TAX_PRO"}));
    const QJsonObject values = read.value("values").toObject();
    QCOMPARE(values.value("TAX_PRO").toArray(), QJsonArray());
    // The tax is text even for a custom rate, as it shares its place with the placeholders, while
    // the category is a number.
    const auto entry = [](const QString& zone, const QString& tax, int category) {
        return QJsonObject{{"zone", zone}, {"tax", tax}, {"category", category}};
    };
    // The three rules make four entries: the countries come first, one entry each and in lower
    // case, then the union, then the whole world with an empty zone.
    QCOMPARE(values.value("TAX_PARTICULIERS").toArray(),
             (QJsonArray{entry("fr", "19.6", 0), entry("mc", "19.6", 0),
                         entry(MondialZoneDefinition::CODE_EUROPA_UE, "{{DELIVERY_ZONE_TAX}}", 1),
                         entry("", "{{SHOP_ZONE_TAX}}", 0)}));

    // Without settings of its own the module writes nothing.
    QCOMPARE(ClassicTaxRule().computePhpFile(&row, nullptr), QString());
}

TM_REGISTER_TEST(TstTaxRules);
#include "tst_tax_rules.moc"
