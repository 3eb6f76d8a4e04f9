// The settings form of a delivery way: the charging type chooses the grid shown, both grids
// and the tax rule are written back, and what the form can't show is kept as stored.
#include "DeliveryWays.h"
#include "FreshShop.h"
#include "ShopModuleRecords.h"
#include "TestRegistry.h"

#include "ClassicDeliverySettingsWidget.h"
#include "ProjectShop.h"
#include "WidgetDeliveryZoneSetting.h"
#include "DanglingRows.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const DeliveryZoneIdentifier FRANCE(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"));

// Chooses the item of `combo` whose data is `value`, as a click would.
void choose(QComboBox* combo, const QVariant& value)
{
    const int index = combo->findData(value);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The entry that charges shipping without tax, beside the rules there are.
QString noTaxRule()
{
    return ClassicDeliverySettingsWidget::tr("No tax on the shipping amount");
}

} // namespace

class TstDeliverySettingsForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void newWayShowsPriceGrid();
    void chargingTypeChoosesGrid();
    void storedChoicesKept_data();
    void storedChoicesKept();

private:
    QTemporaryDir mDir;
    long long mRuleA = -1;
    long long mRuleB = -1;
};

void TstDeliverySettingsForm::initTestCase()
{
    QVERIFY(openFreshShop(mDir));
    mRuleA = storeTaxRule(activeDb(), QStringLiteral("France VAT"), 20.0);
    mRuleB = storeTaxRule(activeDb(), QStringLiteral("Reduced VAT"), 5.5);
    QVERIFY(mRuleA >= 0 && mRuleB >= 0);
}

void TstDeliverySettingsForm::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TstDeliverySettingsForm::cleanup()
{
    verifyNoDanglingRows();
}

void TstDeliverySettingsForm::newWayShowsPriceGrid()
{
    ClassicDeliverySettings settings;
    ClassicDeliverySettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    form.show();
    QCOMPARE(form.chargingTypeCombo()->currentData().toInt(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE));
    QVERIFY(form.priceGrid()->isVisible());
    QVERIFY(!form.weightGrid()->isVisible());

    // "No tax" first, then every rule by name, never "no rules defined" beside them; "no tax"
    // is current for a new way.
    QComboBox* rules = form.taxRuleCombo();
    QCOMPARE(rules->count(), 3);
    QCOMPARE(rules->itemText(0), noTaxRule());
    QVERIFY(rules->findText(QCoreApplication::translate("TabPrice", "No tax rules defined !")) < 0);
    QCOMPARE(rules->itemData(0).toLongLong(), -1LL);
    QCOMPARE(rules->itemText(1), QStringLiteral("France VAT"));
    QCOMPARE(rules->itemData(2).toLongLong(), mRuleB);
    QCOMPARE(rules->currentIndex(), 0);
}

void TstDeliverySettingsForm::chargingTypeChoosesGrid()
{
    ClassicDeliverySettings settings;
    DemoDeliveryWays::fillGrid(settings.ranges_by_price, { 50.0 }, { { FRANCE, { 5.0 }, 3.0 } });
    DemoDeliveryWays::fillGrid(settings.ranges_by_weight, { 2.0, 5.0 }, { { FRANCE, { 7.0, 9.0 }, 12.0 } });
    settings.tax_rule = mRuleA;
    ClassicDeliverySettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    form.show();

    choose(form.chargingTypeCombo(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
    QVERIFY(form.weightGrid()->isVisible());
    QVERIFY(!form.priceGrid()->isVisible());
    choose(form.taxRuleCombo(), QVariant::fromValue<qlonglong>(-1));

    ClassicDeliverySettings saved;
    QVERIFY(form.saveValues(&saved));
    QCOMPARE(saved.typeDeliveryCharging(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
    QCOMPARE(saved.tax_rule, -1LL);
    // The hidden grid is saved too.
    QCOMPARE(maximaOf(saved.ranges_by_weight), QList<double>({ 2.0, 5.0 }));
    QCOMPARE(pricesOf(saved.ranges_by_weight, FRANCE), QList<double>({ 7.0, 9.0, 12.0 }));
    QCOMPARE(pricesOf(saved.ranges_by_price, FRANCE), QList<double>({ 5.0, 3.0 }));
}

void TstDeliverySettingsForm::storedChoicesKept_data()
{
    QTest::addColumn<int>("storedType");
    QTest::addColumn<qlonglong>("storedRule");
    QTest::addColumn<int>("savedType");
    QTest::addColumn<qlonglong>("savedRule");

    const int byPrice = ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE;
    const int byWeight = ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT;
    QTest::newRow("by weight, a listed rule") << byWeight << qlonglong(mRuleB) << byWeight << qlonglong(mRuleB);
    QTest::newRow("no rule") << byPrice << -1LL << byPrice << -1LL;
    // A rule the form can't list is neither dropped to "no rule" nor to 0.
    QTest::newRow("a rule that is not listed") << byPrice << 987654LL << byPrice << 987654LL;
    // A type the form does not offer would give the server no zone at all: the form shows the
    // price grid, and that is what is saved.
    QTest::newRow("type 0") << 0 << -1LL << byPrice << -1LL;
    QTest::newRow("type 1") << 1 << qlonglong(mRuleA) << byPrice << qlonglong(mRuleA);
}

void TstDeliverySettingsForm::storedChoicesKept()
{
    QFETCH(int, storedType);
    QFETCH(qlonglong, storedRule);
    QFETCH(int, savedType);
    QFETCH(qlonglong, savedRule);

    ClassicDeliverySettings settings;
    settings.type_computing = storedType;
    settings.tax_rule = storedRule;
    DemoDeliveryWays::fillGrid(settings.ranges_by_price, { 50.0 }, { { FRANCE, { 5.0 }, 3.0 } });
    DemoDeliveryWays::fillGrid(settings.ranges_by_weight, { 2.0 }, { { FRANCE, { 7.0 }, 12.0 } });
    ClassicDeliverySettingsWidget form(nullptr);
    form.retrieveValues(&settings);
    form.show();
    QVERIFY(form.chargingTypeCombo()->currentIndex() >= 0);
    QVERIFY(form.priceGrid()->isVisible() != form.weightGrid()->isVisible());

    QVERIFY(form.saveValues(&settings));
    QCOMPARE(settings.typeDeliveryCharging(), savedType);
    QCOMPARE(settings.tax_rule, savedRule);
}

TM_REGISTER_TEST(TstDeliverySettingsForm);
#include "tst_delivery_settings_form.moc"
