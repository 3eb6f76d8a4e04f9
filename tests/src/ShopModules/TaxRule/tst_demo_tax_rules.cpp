// The demo shops the build makes carry a VAT rule that makes sense for a French shop: it is the
// default rule, and its rates follow the country delivered to.
#include "MissingPart.h"
#include "TestMain.h"

#include "ClassicTaxRuleSettings.h"
#include "DemoTaxRules.h"
#include "DocumentGlobalShopParameters.h"
#include "FileUtils.h"
#include "ModuleTaxRule.h"
#include "ProjectShop.h"

#include <QTemporaryDir>
#include <QtTest>

// The data rows feed one demo project name at a time to the test, which copies that project out of
// the build's folder, opens the copy and compares its default tax rule, shop zone and rates with
// fixed figures. ProjectShop is a single shared instance, so a row that passes closes the project
// at its end, before the next row opens its own copy.
class TestDemoTaxRules : public QObject
{
    Q_OBJECT
private slots:
    void demoShopTaxRule_data();
    void demoShopTaxRule();

private:
    // One folder serves both rows: each copies into a subfolder named after its demo, so the two
    // copies do not collide. It is deleted with the test object.
    QTemporaryDir mFolder;
};

void TestDemoTaxRules::demoShopTaxRule_data()
{
    QTest::addColumn<QString>("demo");
    QTest::newRow("fashion") << "DEMO_SHOP_FASHION";
    QTest::newRow("digital") << "demo_numeric_products";
}

void TestDemoTaxRules::demoShopTaxRule()
{
    QFETCH(QString, demo);
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    QVERIFY(mFolder.isValid());
    const QString folder = mFolder.filePath(demo);
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
    const LocalSqlDatabase* db = project->activeLocalDB();

    QList<Document> rules;
    QVERIFY(ModuleTaxRule::getAllTaxRules(db, rules));
    QCOMPARE(rules.size(), 1);
    const DocumentGlobalShopParameters parameters(db, -1);
    QCOMPARE(parameters.idDefaultTaxRule(), rules.first().sqlId());
    QCOMPARE(parameters.shopFiscalZone().key(),
             DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")).key());
    QString name;
    // Starts at a value no tax rate has, so a call that reports success without setting the rate
    // fails the comparison with 20.
    double rate = -1;
    QVERIFY(ModuleTaxRule::getTaxRateForShopZone(db, name, rate, -1));
    QCOMPARE(name, DemoTaxRules::ruleName());
    QCOMPARE(rate, 20.0);

    // Private customers: the rate of the member state delivered to, none outside the Union.
    ClassicTaxRuleSettings settings;
    QVERIFY(ModuleTaxRule::getTaxRule(db, -1, &settings, -1));
    const QList<QPair<QString, double>> deliveries = { { QStringLiteral("de"), 19.0 },
                                                       { QStringLiteral("lu"), 17.0 },
                                                       { QStringLiteral("us"), 0.0 },
                                                       { QStringLiteral("ch"), 0.0 } };
    for (const auto& delivery : deliveries) {
        // Declared inside the loop: "us" and "ch" both expect 0, and a 0 left over from the first
        // would hide a rate not set for the second.
        double deliveryRate = -1;
        QVERIFY(settings.taxDefParticuliers.calculTaxRate(
            DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, delivery.first), deliveryRate));
        QCOMPARE(deliveryRate, delivery.second);
    }
    QVERIFY(settings.taxDefParticuliers.validate(parameters.shopFiscalZone(), nullptr));
    QVERIFY(settings.taxDefPros.validate(parameters.shopFiscalZone(), nullptr));
    QVERIFY(project->closeProject());
#endif
}

TM_REGISTER_TEST(TestDemoTaxRules);
#include "tst_demo_tax_rules.moc"
