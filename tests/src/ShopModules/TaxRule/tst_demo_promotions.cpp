// The fashion demo shop runs promotions: a cart rule behind a welcome code and a sale on three of
// its products, both for a year; the digital demo has none.
#include "MissingPart.h"
#include "TestMain.h"

#include "DemoPromotions.h"
#include "DocumentProduct.h"
#include "DocumentPromotionSerializableWrapper.h"
#include "FileUtils.h"
#include "ModulePromotionSerializableSettings.h"
#include "ProjectShop.h"

#include <QTemporaryDir>
#include <QtTest>

// Each row works on the ProjectShop singleton, so both the row with promotions and the one without
// close the project at their end, before the next row opens another.
class TestDemoPromotions : public QObject
{
    Q_OBJECT
private slots:
    void demoShopPromotions_data();
    void demoShopPromotions();

private:
    // Shared by the rows, each copying into a subfolder named after its demo; removed with the
    // test object.
    QTemporaryDir mFolder;
};

void TestDemoPromotions::demoShopPromotions_data()
{
    // "demo" is both the source folder name and the name of the copy.
    QTest::addColumn<QString>("demo");
    QTest::addColumn<bool>("promotions");
    QTest::newRow("fashion") << "DEMO_SHOP_FASHION" << true;
    QTest::newRow("digital") << "demo_numeric_products" << false;
}

void TestDemoPromotions::demoShopPromotions()
{
    QFETCH(QString, demo);
    QFETCH(bool, promotions);
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    QVERIFY(mFolder.isValid());
    const QString folder = mFolder.filePath(demo);
    // Opening a copy keeps anything written to the project out of the built demo.
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
    const LocalSqlDatabase* db = project->activeLocalDB();
    DocumentPromotionSerializableWrapper wrapper(db);
    const ModulePromotionSerializableSettings* settings = wrapper.settings();
    QVERIFY(settings);
    // Returns here because first() below needs lists that are not empty.
    if (!promotions) {
        QVERIFY(settings->cartRules.isEmpty());
        QVERIFY(settings->catalogRules.isEmpty());
        QVERIFY(project->closeProject());
        return;
    }
    // A failed QCOMPARE leaves the function, so first() is reached only with exactly one rule.
    QCOMPARE(settings->cartRules.size(), 1);
    const PromotionCart* cart = settings->cartRules.first();
    QCOMPARE(cart->codePromo(), DemoPromotions::DEMO_PROMO_CODE);
    QCOMPARE(cart->typeDiscount(), int(PromotionRule::TYPE_DISCOUNT_PERCENT));
    QCOMPARE(cart->discountPercent(), 10.0);
    QCOMPARE(cart->discountCart_minimum_amount(), 50.0);
    QCOMPARE(settings->catalogRules.size(), 1);
    const PromotionCatalog* catalog = settings->catalogRules.first();
    QCOMPARE(catalog->discountPercent(), 20.0);
    QCOMPARE(catalog->productIds().size(), 3);
    // Loading each id from the copied database catches a sale that points to a product the demo
    // does not contain.
    for (const qint64 id : catalog->productIds()) {
        DocumentProduct product(db, -1);
        QVERIFY2(product.load(id), qPrintable(QString::number(id)));
    }
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (const PromotionRule* rule : {static_cast<const PromotionRule*>(cart), static_cast<const PromotionRule*>(catalog)}) {
        QVERIFY(rule->isDateIntervalValid());
        QCOMPARE(rule->dateStart().time(), QTime(0, 0));
        // Measured from the rule's own start, so the result does not depend on the day of the run:
        // a start on 10 March 2025 at 00:00 requires an end on 10 March 2026 at 23:59.
        QCOMPARE(rule->dateEnd(), QDateTime(rule->dateStart().date().addYears(1), QTime(23, 59)));
    }
    QVERIFY(project->closeProject());
#endif
}

TM_REGISTER_TEST(TestDemoPromotions);
#include "tst_demo_promotions.moc"
