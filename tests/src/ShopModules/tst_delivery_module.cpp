// The delivery module on a real project: a delivery way stored in its module row, and its PHP
// file checked by php -l and read back by PHP: zones most specific first, ranges in order,
// cells without price written null so that the server offers no delivery there.
#include "TestRegistry.h"

#include "DeliveryGridFixture.h"
#include "ModulePhpFile.h"
#include "ModuleTestShop.h"

#include "Document.h"
#include "DocumentModuleProcessor.h"
#include "MarketDatabaseModel.h"
#include "ModuleShopManager.h"
#include "MondialZoneDefinition.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "SystemTables.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>

namespace {
// Answers every text with its context and key, as a translation file would with its own wording.
class KeyTranslator : public QTranslator
{
public:
    // A QTranslator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one, so without this override the QVERIFY around that call would fail.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QLatin1String(context) + QLatin1Char('|') + QLatin1String(sourceText);
    }
};

// Builds the expected form of one exported zone. Prices belong to ranges by position, and a
// default QJsonValue stands for null, both for a price and for the value beyond the ranges.
QJsonObject zoneEntry(int type, const QStringList& countries, const QJsonValue& extra, const QJsonArray& ranges,
                      const QJsonArray& prices)
{
    return QJsonObject{{"type", type},
                       {"countries", QJsonArray::fromStringList(countries)},
                       {"states", QJsonArray()},
                       {"extra_range_value", extra},
                       {"ranges", ranges},
                       {"prices", prices}};
}
}

// All slots share one project, opened in initTestCase() and reached through the ProjectShop
// singleton, so rows saved by one data row are still in the database when the next one runs.
class TstDeliveryModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void phpFileReadBackByPhp_data();
    void phpFileReadBackByPhp();
    void labelsTranslatedFromTheirKeys_data();
    void labelsTranslatedFromTheirKeys();

private:
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }

    // Owns the folder of the project and deletes it when the test object is destroyed, which comes
    // after cleanupTestCase() has closed the project.
    std::unique_ptr<QTemporaryDir> mRoot;
};

void TstDeliveryModule::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    // Set before the shop is opened, so that code reading the variable during opening already
    // finds it.
    qputenv(SecretStore::ENV_STORE, "file");
    QVERIFY2(openModuleTestShop(mRoot->path()), qPrintable(ProjectShop::instance()->errorMessage()));
}

void TstDeliveryModule::cleanupTestCase()
{
    // Qt Test calls this slot even after initTestCase() has failed, when there may be no open
    // database to close.
    if (db())
        ProjectShop::instance()->closeProject();
}

void TstDeliveryModule::phpFileReadBackByPhp_data()
{
    QTest::addColumn<int>("charging");
    QTest::addColumn<QJsonArray>("zones");

    const QJsonArray weightRanges{5.0, 10.0, 20.0};
    // Follows from the weight grid filled in the test, sorted by range 5, 10, 20. The countries
    // have 4.5, 6.0 and -5.0, giving 4.5, 6.0, null. The region has 0.0, no cell and 11.0, giving
    // 0.0, null, 11.0. The world has 9.0, -1.0 and 15.0, giving 9.0, null, 15.0, and its row value
    // of -1.0 becomes null too. Zero is therefore a real price, while a negative or absent one is
    // not.
    QTest::newRow("by weight")
        << 3
        << QJsonArray{zoneEntry(2, {"fr", "be"}, 12.5, weightRanges, {4.5, 6.0, QJsonValue()}),
                      zoneEntry(3, MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE), 30.0,
                                weightRanges, {0.0, QJsonValue(), 11.0}),
                      zoneEntry(1, {}, QJsonValue(), weightRanges, {9.0, QJsonValue(), 15.0})};
    QTest::newRow("by price") << 2 << QJsonArray{zoneEntry(2, {"de"}, 0.0, {100.0}, {3.0})};
    // Both grids are filled in this case as well, yet a charging type that is neither 2 nor 3
    // exports no zones.
    QTest::newRow("other charging type") << 1 << QJsonArray();
}

void TstDeliveryModule::phpFileReadBackByPhp()
{
    QFETCH(int, charging);
    QFETCH(QJsonArray, zones);

    const DeliveryZoneIdentifier world = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);
    // Exported as the list of the region's countries, not as the region code, so the server needs
    // no table of regions.
    const DeliveryZoneIdentifier union27 =
        deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION, {MondialZoneDefinition::CODE_EUROPA_UE});
    // The row is exported as fr, be: lower-cased, but in the order of the row and not sorted as in
    // key().
    const DeliveryZoneIdentifier countries = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"FR", "be"});

    DocumentModuleProcessor written;
    QVERIFY(written.initializeModule(ClassicDelivery::ID_MODULE));
    // The cast checks that the processor created settings of the expected class; later casts on
    // the same module id can then be static.
    auto* settings = dynamic_cast<ClassicDeliverySettings*>(written.moduleSettings());
    QVERIFY(settings);
    settings->type_computing = charging;
    settings->tax_rule = 7;
    // Stored least specific first, ranges out of index order; the cells name their zones in
    // other forms than the rows (case, order of codes).
    DeliveryRangeSettings& weight = settings->ranges_by_weight;
    appendZoneRow(weight, world, -1.0);
    appendZoneRow(weight, union27, 30.0);
    appendZoneRow(weight, countries, 12.5);
    ColumnDeliveryRange* middle = appendRange(weight, 10.0, 1); // no cell for the region
    appendCell(middle, world, -1.0);
    appendCell(middle, deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"BE", "fr"}), 6.0);
    ColumnDeliveryRange* first = appendRange(weight, 5.0, 0);
    appendCell(first, world, 9.0);
    appendCell(first, union27, 0.0);
    appendCell(first, countries, 4.5);
    ColumnDeliveryRange* last = appendRange(weight, 20.0, 2);
    appendCell(last, world, 15.0);
    appendCell(last, union27, 11.0);
    // A negative price other than -1, to show that the sign decides and not one special value.
    appendCell(last, countries, -5.0);
    const DeliveryZoneIdentifier germany = deliveryZone(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, {"de"});
    // The price grid is filled in every data row, so a mix-up of the grids would show as a zone
    // for "de" when charging goes by weight.
    appendZoneRow(settings->ranges_by_price, germany, 0.0);
    appendCell(appendRange(settings->ranges_by_price, 100.0, 0), germany, 3.0);

    // The row is prepared with the module's type and id first, then saveProcessorValues() puts the
    // settings into it, and only then is it saved. Settings changed after that step would not
    // reach the database.
    Document row = ModuleShopManager().intializeDocument(db(), ModuleShopManager::TYPE_MODULE_DELIVERY,
                                                          ClassicDelivery::ID_MODULE);
    QVERIFY(written.saveProcessorValues(&row));
    QVERIFY(row.saveAndMarkAsUpdated());

    Document stored;
    // Fetched again by id instead of reusing the row in memory, so the settings checked below
    // really went through the database.
    QVERIFY(ModuleShopManager().getDocGenCodeById(db(), row.sqlId(), stored));
    DocumentModuleProcessor read;
    // The key file stored in the row names the module to create. This has to come before
    // initializeModuleFromDoc(), which fills the settings of that module.
    QVERIFY(read.initializeModule(stored.valueString(TableGeneratedCode::F_KEYFILE)));
    QVERIFY(read.initializeModuleFromDoc(&stored));
    // Taken before toTargetCode() so that it can be compared again afterwards: the export sorts
    // zones and ranges, and doing so in the settings themselves would change this text.
    const QString storedRows = static_cast<ClassicDeliverySettings*>(read.moduleSettings())->ranges_by_weight.toString();
    QCOMPARE(storedRows, weight.toString());

    const QString unid = stored.valueString(TableGeneratedCode::F_UNID_GENCODE);
    const QString className = QStringLiteral("Class_classic_delivery_") + unid;
    const QString path = read.targetFilepath(&stored);
    QCOMPARE(path, QStringLiteral("Modules/2/mod_classic_delivery_%1.php").arg(unid));
    const QString text = read.toTargetCode(&stored);
    QVERIFY(text.startsWith(QStringLiteral("<?php \nclass %1 {\n").arg(className)));
    // Generating leaves the stored grid as it was.
    QCOMPARE(static_cast<ClassicDeliverySettings*>(read.moduleSettings())->ranges_by_weight.toString(), storedRows);

    QTemporaryDir generated;
    QString problem;
    const QJsonObject server = phpClassConstants(generated.path(), path, text, className, &problem);
    // Checked before the JSON is used, so a failure on the PHP side shows its own message and not
    // a puzzling mismatch of constants.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The whole list is compared, so a constant added to the generated class fails here until it
    // is named.
    QCOMPARE(server.value("names").toArray(), (QJsonArray{"id_tax_rule", "type_delivery_charging", "zones"}));
    const QJsonObject values = server.value("values").toObject();
    QCOMPARE(values.value("id_tax_rule").toInt(), 7);
    QCOMPARE(values.value("type_delivery_charging").toInt(), charging);
    QCOMPARE(values.value("zones").toArray(), zones);
}

void TstDeliveryModule::labelsTranslatedFromTheirKeys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("name") << int(ModuleShop::LABEL_NAME) << QStringLiteral("Label Classic delivery");
    QTest::newRow("description") << int(ModuleShop::LABEL_DESCRIPTION) << QStringLiteral("Description Classic deliver");
}

void TstDeliveryModule::labelsTranslatedFromTheirKeys()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    KeyTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The label is asked for while the translator is installed, since it is translated when
    // label() runs. The translator is removed before QCOMPARE, which leaves the slot at once on a
    // mismatch.
    const QString label = ModuleShopManager().module(ClassicDelivery::ID_MODULE)->label(ModuleShop::TypeLabel(kind));
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(label, QStringLiteral("ModuleDelivery|") + key);
}

TM_REGISTER_TEST(TstDeliveryModule);
#include "tst_delivery_module.moc"
