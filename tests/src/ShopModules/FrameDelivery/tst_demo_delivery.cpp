// The delivery ways of the demo shops the build makes: the fashion shop ships its parcels by a
// standard way (by order amount, France and the EU) and an express one (by weight, France);
// the digital shop has none.
#include "MissingPart.h"
#include "DeliveryWays.h"
#include "TestRegistry.h"

#include "FileUtils.h"
#include "GenericDocumentManager.h"
#include "MarketDatabaseModel.h"
#include "MondialZoneDefinition.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

// Opens each demo shop of the build and compares the delivery ways stored in it with fixed
// figures. The data function gives one row per demo, with its folder name and the number of ways
// expected. For each row the test copies the demo into a temporary folder, opens the copy as the
// current project, reads its ways and closes it again. The checks of prices and product links run
// only for a demo that should have ways.
class TstDemoDelivery : public QObject
{
    Q_OBJECT
private slots:
    void demoWays_data();
    void demoWays();

private:
    QTemporaryDir mFolder;
};

void TstDemoDelivery::demoWays_data()
{
    QTest::addColumn<QString>("demo");
    QTest::addColumn<int>("ways");
    QTest::newRow("fashion") << "DEMO_SHOP_FASHION" << 2;
    QTest::newRow("digital") << "demo_numeric_products" << 0;
}

void TstDemoDelivery::demoWays()
{
    QFETCH(QString, demo);
    QFETCH(int, ways);
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    QVERIFY(mFolder.isValid());
    useTestFolders(mFolder.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = mFolder.filePath(demo);
    // The project is opened from a copy, so whatever is written while it is open leaves the built
    // demo as it was.
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));

    const QList<long long> ids = deliveryWayIds();
    QCOMPARE(ids.size(), ways);
    if (ways > 0) {
        const DeliveryZoneIdentifier france(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"));
        const DeliveryZoneIdentifier europe(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION,
                                            MondialZoneDefinition::CODE_EUROPA_UE);
        StoredWay standard;
        QVERIFY(standard.open(ids.at(0)));
        QCOMPARE(standard.settings()->typeDeliveryCharging(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_PRICE));
        // Two maxima cut the order amounts into three ranges, at 50 and 100, so each zone below
        // must list three prices, one more than there are maxima.
        QCOMPARE(maximaOf(standard.settings()->ranges_by_price), QList<double>({ 50.0, 100.0 }));
        QCOMPARE(pricesOf(standard.settings()->ranges_by_price, france), QList<double>({ 4.9, 2.9, 0.0 }));
        QCOMPARE(pricesOf(standard.settings()->ranges_by_price, europe), QList<double>({ 12.9, 9.9, 6.9 }));
        StoredWay express;
        QVERIFY(express.open(ids.at(1)));
        QCOMPARE(express.settings()->typeDeliveryCharging(), int(ClassicDeliverySettings::TYPE_CHARGING_BY_WEIGHT));
        QCOMPARE(pricesOf(express.settings()->ranges_by_weight, france), QList<double>({ 9.9, 14.9, 24.9 }));

        // Every product may be shipped by both ways.
        QList<Document> products;
        QVERIFY(GenericDocumentManager(activeDb()).getDocuments(MarketDatabaseModel::DOCUMENT_PRODUCT, products, -1));
        for (const Document& product : qAsConst(products)) {
            QList<RelationRecord> links;
            QVERIFY(GenericDocumentManager(activeDb()).getRelationsToDoc(product.id(), DocumentInfos::DOCUMENT_GENERATED_CODE, links));
            QSet<long long> linked;
            for (const RelationRecord& link : qAsConst(links))
                linked.insert(link.link_idToDoc(DocumentInfos::DOCUMENT_GENERATED_CODE));
            // The links are gathered in a set, so their order and any repeats don't matter: a
            // product passes only when it is linked to these two ways and to no other
            // generated-code row.
            QCOMPARE(linked, QSet<long long>({ ids.at(0), ids.at(1) }));
        }
        const int count = products.size();
        QVERIFY(count >= 12);
    }
    QVERIFY(project->closeProject());
#endif
}

TM_REGISTER_TEST(TstDemoDelivery);
#include "tst_demo_delivery.moc"
