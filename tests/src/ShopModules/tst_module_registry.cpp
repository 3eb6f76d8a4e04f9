// The registry of module kinds and the module code-generation processor, without a project.
#include "TestRegistry.h"

#include "GatewayTestModule.h"

#include "ClassicDelivery.h"
#include "ClassicTaxRule.h"
#include "DocumentModuleProcessor.h"
#include "GenCodeProcessorFactory.h"
#include "ModuleCustomLangSerializable.h"
#include "ModuleGlobalSerializable.h"
#include "ModulePromotionSerializable.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "ModuleSettings.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace {

// Every module kind, in registration order.
const QStringList ALL_MODULE_IDS{"stripev3",       "payplug",        "payline",
                                 "paypal_v2",      "wire",           "check",
                                 "pagseguro",      "paymentwhendelivery", "atos_generic",
                                 "systempay",      "paypal",         "stripe",
                                 "classic_delivery", "taxrule",      "global_serializable",
                                 "global_promotion_serializable",    "custom_lang_"};

// Turns modules into their ids in list order, so that a failed comparison deals in names and not
// in pointers. The modules stay with the registry.
QStringList ids(const QList<ModuleShop*>& modules)
{
    QStringList result;
    for (const ModuleShop* module : modules)
        result << module->idModule();
    return result;
}

} // namespace

// Needs no project: the modules come from managers made on the spot, which hand out the same
// module objects time after time, so pointers can be compared and kept. Settings are different, as
// each processor has its own. Several tables name the test gateway, so they depend on initTestCase
// having registered it.
class TstModuleRegistry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void registrationOrder();
    void lookUpIgnoresCase_data();
    void lookUpIgnoresCase();
    void modulesOfAType_data();
    void modulesOfAType();
    void identities_data();
    void identities();
    void processorFileOfARow();
    void processorRegisteredWithTheFramework();
    void copiesOwnTheirSettings();
    void choiceListEntryWithoutIcon();
};

void TstModuleRegistry::initTestCase()
{
    // Has to come before the lookups of testgateway below, which would otherwise find no module.
    registerGatewayTestModule();
}

void TstModuleRegistry::registrationOrder()
{
    const QList<ModuleShop*> first = ModuleShopManager().listModules();
    const QStringList registered = ids(first);
    // The registered kinds keep the order of the full table, without gaps among those present.
    QStringList expected = ALL_MODULE_IDS;
    // Not every kind has to be registered, so the full table is first cut down to the ids found.
    // If just payplug, wire and taxrule were present, the expected list would be those three in
    // that order. An unknown or repeated id still fails, because the table has no place for it.
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [&](const QString& id) { return !registered.contains(id); }),
                   expected.end());
    QCOMPARE(registered, expected);
    // The filter above would accept a registry with kinds missing, so the five that must be there
    // are asked for by name.
    for (const QString& id : {"classic_delivery", "taxrule", "global_serializable", "global_promotion_serializable",
                              "custom_lang_"})
        QVERIFY2(registered.contains(id), qPrintable(id));
    // A module for developer machines only is not offered here.
    QVERIFY(!registered.contains(GatewayTestModule::id()));
    // Later managers create nothing.
    QCOMPARE(ModuleShopManager().listModules(), first);
}

void TstModuleRegistry::lookUpIgnoresCase_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("found");
    QTest::newRow("exact") << "taxrule" << "taxrule";
    QTest::newRow("capitals") << "CLASSIC_DELIVERY" << "classic_delivery";
    QTest::newRow("mixed") << "Global_Serializable" << "global_serializable";
    // The test gateway is left out of the offered list yet can be found by its id, so a lookup is
    // no proof that a kind is offered.
    QTest::newRow("developer machine only") << "TestGateway" << "testgateway";
    // An empty expected id stands for "no module"; an empty id must not match the first module by
    // accident.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unknown") << "no_such_module" << "";
    // Ignoring case does not loosen the rest: the whole id has to match.
    QTest::newRow("prefix only") << "tax" << "";
}

void TstModuleRegistry::lookUpIgnoresCase()
{
    QFETCH(QString, id);
    QFETCH(QString, found);
    ModuleShop* module = ModuleShopManager().module(id);
    // A failed lookup returns null, mapped here to an empty string so that one column serves for
    // found and not found.
    QCOMPARE(module ? module->idModule() : QString(), found);
}

void TstModuleRegistry::modulesOfAType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("delivery") << 2 << QStringList{"classic_delivery"};
    // A type without modules gives an empty list and not the full one.
    QTest::newRow("unused type") << 3 << QStringList();
    QTest::newRow("tax rules") << 4 << QStringList{"taxrule"};
    // Two kinds share type 5, and they come back in the order in which they were registered.
    QTest::newRow("single parameters") << 5 << QStringList{"global_serializable", "global_promotion_serializable"};
    QTest::newRow("custom language") << 6 << QStringList{"custom_lang_"};
}

void TstModuleRegistry::modulesOfAType()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    // The numbers in the table are cast to the enum without a check, so the rows fix the numeric
    // values too; the same numbers name the target folders.
    QCOMPARE(ids(ModuleShopManager().listModules(ModuleShopManager::TypeShopModule(type))), expected);
}

void TstModuleRegistry::identities_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<bool>("localizedName");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("settingsForm");
    QTest::addColumn<QString>("pattern");
    // In the pattern, %1 is the place of the row's own part of the file name. Unique kinds have it
    // as well.
    QTest::newRow("delivery") << "classic_delivery" << 2 << false << true << 13 << "Modules/2/" << true
                              << "mod_classic_delivery_%1.php";
    QTest::newRow("tax rule") << "taxrule" << 4 << false << false << 13 << "Modules/4/" << true << "mod_taxrule_%1.php";
    QTest::newRow("global settings") << "global_serializable" << 5 << true << false << 13 << "Modules/5/" << false
                                     << "mod_global_serializable_%1.php";
    QTest::newRow("promotions") << "global_promotion_serializable" << 5 << true << false << 14 << "Modules/5/" << false
                                << "mod_global_promotion_serializable_%1.php";
    // Named after the language of its settings (none here).
    QTest::newRow("custom language") << "custom_lang_" << 6 << false << false << 13 << "Modules/6/" << false
                                     << "CustomLang_.php";
    QTest::newRow("payment") << "testgateway" << 1 << true << true << 13 << "Modules/1/" << false << "mod_testgateway_%1.php";
}

void TstModuleRegistry::identities()
{
    QFETCH(QString, id);
    ModuleShop* module = ModuleShopManager().module(id);
    QVERIFY(module);
    QTEST(module->typeModule(), "type");
    QTEST(module->isUnique(), "unique");
    QTEST(module->hasLocalizedName(), "localizedName");
    QTEST(module->targetModuleFolder(), "folder");
    // A null argument asks for the pattern without a row, which has to work for every kind in the
    // table.
    QTEST(module->patternFilename(nullptr), "pattern");
    QTEST(module->hasWidgetSettings(), "settingsForm");

    DocumentModuleProcessor processor;
    // The upper-case id shows that binding a processor ignores case just as the manager's lookup
    // does.
    QVERIFY(processor.initializeModule(id.toUpper()));
    // The processor points to the registry's module and not to a copy, whereas its settings object
    // exists from the moment of binding.
    QCOMPARE(processor.module(), module);
    QVERIFY(processor.moduleSettings());
    // 2 is the processor's type number in the factory, unrelated to the module types; the module
    // type is what the group number gives.
    QCOMPARE(processor.typeGenCodeProcessor(), 2);
    QCOMPARE(processor.typeGroupGenCode(), module->typeModule());
    QTEST(processor.version(), "version");
}

void TstModuleRegistry::processorFileOfARow()
{
    DocumentModuleProcessor processor;
    QVERIFY(processor.initializeModule(QStringLiteral("taxrule")));
    Document first;
    // Rows without a database: only their values are read.
    Document row(nullptr, -1, -1);
    // A document without values still gives a path: the pattern's %1 is filled with nothing, so
    // mod_taxrule_%1.php becomes mod_taxrule_.php.
    QCOMPARE(processor.targetFilepath(&first), QStringLiteral("Modules/4/mod_taxrule_.php"));
    // A null row gives no path, even with a bound processor.
    QVERIFY(processor.targetFilepath(nullptr).isEmpty());

    DocumentModuleProcessor unbound;
    // After a failed binding the processor can still be called: the paths and code come back
    // empty, and saving or loading a row returns false.
    QVERIFY(!unbound.initializeModule(QStringLiteral("nothing")));
    QVERIFY(!unbound.module());
    QVERIFY(!unbound.moduleSettings());
    QVERIFY(unbound.targetFilepath(&row).isEmpty());
    QVERIFY(unbound.toTargetCode(&row).isEmpty());
    QVERIFY(!unbound.saveProcessorValues(&row));
    QVERIFY(!unbound.initializeModuleFromDoc(&row));
    // A failed binding unbinds a processor that was bound.
    QVERIFY(!processor.initializeModule(QString()));
    QVERIFY(!processor.module());
}

void TstModuleRegistry::processorRegisteredWithTheFramework()
{
    GenCodeProcessorFactory* factory = GenCodeProcessorFactory::instance();
    QCOMPARE(factory->typeName(2), QStringLiteral("DocumentModuleProcessor"));
    // The factory passes ownership to the caller, which is why the result goes straight into a
    // smart pointer.
    std::unique_ptr<DocumentGenCodeProcessor> created(factory->createProcessor(2));
    QVERIFY(created);
    QCOMPARE(created->typeGenCodeProcessor(), 2);
    // Used through the base class from here on, as the framework would do; the group number 4
    // shows that the tax rule module was bound.
    QVERIFY(created->initializeModule(QStringLiteral("taxrule")));
    QCOMPARE(created->typeGroupGenCode(), 4);
    // An unregistered type number gives null instead of a processor of some default kind.
    QVERIFY(!factory->createProcessor(99));
    // A second name for the same type is refused; the first stays.
    QVERIFY(!factory->registerGenCodeProcessor(QStringLiteral("Other"), 2));
    QCOMPARE(factory->typeName(2), QStringLiteral("DocumentModuleProcessor"));
}

void TstModuleRegistry::copiesOwnTheirSettings()
{
    std::unique_ptr<DocumentModuleProcessor> original(new DocumentModuleProcessor());
    QVERIFY(original->initializeModule(GatewayTestModule::id()));
    // The cast is right because the processor was just bound to the test gateway, whose settings
    // class this is.
    auto* settings = static_cast<GatewayTestSettings*>(original->moduleSettings());
    settings->label = QStringLiteral("Card");
    settings->publicKey = QStringLiteral("pk_live_1");

    // Registration under this name is what lets QMetaType create a processor from a type number;
    // create() with a source object makes a copy of it.
    const int type = QMetaType::type("DocumentModuleProcessor");
    QVERIFY(type != QMetaType::UnknownType);
    std::unique_ptr<DocumentModuleProcessor> viaMetaType(
        static_cast<DocumentModuleProcessor*>(QMetaType::create(type, original.get())));
    DocumentModuleProcessor copied(*original);
    DocumentModuleProcessor assigned;
    // Bound to another kind first, so the assignment has to replace a module and settings that
    // already exist and not just fill an empty processor.
    QVERIFY(assigned.initializeModule(QStringLiteral("taxrule")));
    assigned = *original;

    for (const DocumentModuleProcessor* copy : {viaMetaType.get(), &copied, &assigned}) {
        QCOMPARE(copy->module(), original->module());
        QVERIFY(copy->moduleSettings());
        // The module pointer may be shared, but two processors on one settings object would both
        // delete it, and a change in one would show in the other.
        QVERIFY(copy->moduleSettings() != original->moduleSettings());
        QCOMPARE(static_cast<GatewayTestSettings*>(copy->moduleSettings())->publicKey, QStringLiteral("pk_live_1"));
        QCOMPARE(copy->keyProcessor(), original->keyProcessor());
    }
    // Each copy deletes its own settings: the original's stay usable.
    viaMetaType.reset();
    original.reset();
    QCOMPARE(static_cast<GatewayTestSettings*>(copied.moduleSettings())->label, QStringLiteral("Card"));
}

void TstModuleRegistry::choiceListEntryWithoutIcon()
{
    const QColor background(QStringLiteral("#eff1f2"));
    QImage image(400, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ModuleShopManager().module(GatewayTestModule::id())->paintPaymentInChoiceList(&painter, image.rect());
    // Painting has to be finished before the pixels are read.
    painter.end();

    // Three points along the diagonal: the corner lies outside the entry and keeps the white fill,
    // (2, 2) is on its border, and (10, 10) is inside it but still left of and above the content
    // box.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(2, 2), QColor(QStringLiteral("#d3d8db")));
    QCOMPARE(image.pixelColor(10, 10), background);
    // Content box from (22, 22) to (377, 97): the icon square (22..97 wide) stays empty, the
    // text starts 20 pixels right of it.
    auto inkBetween = [&](int left, int right) {
        // Scans the full height of the box, column by column, and counts any pixel unlike the
        // background as ink, so the soft edges of letters are enough.
        for (int x = left; x <= right; ++x) {
            for (int y = 22; y <= 97; ++y) {
                if (image.pixelColor(x, y) != background)
                    return true;
            }
        }
        return false;
    };
    // The icon square ends at 97 and the gap adds 20, so columns up to 117 must be blank. The
    // empty place is kept when there is no icon, and the text does not move left into it.
    QVERIFY(!inkBetween(22, 117));
    QVERIFY(inkBetween(118, 377));
}

TM_REGISTER_TEST(TstModuleRegistry);
#include "tst_module_registry.moc"
