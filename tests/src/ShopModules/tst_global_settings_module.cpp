// The global settings module on a real project: its record through the module row, the ten
// constants of its PHP file read back by PHP, the server cache counters.
#include "TestRegistry.h"

#include "ModulePhpFile.h"
#include "ModuleTestShop.h"

#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentModuleProcessor.h"
#include "MarketDatabaseModel.h"
#include "ModuleGlobalSerializable.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleShopManager.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "SystemTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {
// Holds what would end or alter a PHP string literal if written unescaped: both kinds of quotes,
// backslashes, the closing ?> tag and a line break. The settings that carry it must come back from
// PHP character for character.
const QString HOSTILE_GLOBAL_TEXT = QStringLiteral("x'; system('id'); // \"q\" back\\slash ?>\nsecond line");
}

// The tests share one project, opened once, and Qt Test runs the slots in the order declared here.
// That order matters: cacheCountersOnlyGrow expects the payment flag saved by
// constantsReadBackByPhp and a template counter that nothing has raised before. The slots after it
// work on settings objects in memory and need no stored state.
class TstGlobalSettingsModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void constantsReadBackByPhp();
    void cacheCountersOnlyGrow();
    void priceDisplayFlags_data();
    void priceDisplayFlags();
    void missingKeyKeepsItsDefault();
    void copyIsWhole();
    void wrapperWithoutDatabase();

private:
    // Asks the project each time instead of keeping the pointer, so it follows the project being
    // opened and closed; cleanupTestCase takes null as "no project open".
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The settings as stored in the project's single global settings row.
    std::unique_ptr<DocumentModuleProcessor> storedRow(Document& row) const;

    // The project lives in this directory, so it has to last until cleanupTestCase has closed the
    // project; destroying the object removes the directory.
    std::unique_ptr<QTemporaryDir> mRoot;
};

void TstGlobalSettingsModule::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    // Set before the project opens, so that an open which turns to the secret store already finds
    // this choice.
    qputenv(SecretStore::ENV_STORE, "file");
    QVERIFY2(openModuleTestShop(mRoot->path()), qPrintable(ProjectShop::instance()->errorMessage()));
}

void TstGlobalSettingsModule::cleanupTestCase()
{
    // Qt Test runs this slot even when initTestCase failed, and then there may be no project to
    // close.
    if (db())
        ProjectShop::instance()->closeProject();
}

// Returns null when the lookup fails, when there is not exactly one row, or when the processor
// cannot take the row. On success the caller holds both the row and a processor loaded from it.
// The row may already be filled when a later step returns null.
std::unique_ptr<DocumentModuleProcessor> TstGlobalSettingsModule::storedRow(Document& row) const
{
    QList<Document> rows;
    if (!ModuleShopManager().getDocGenCodeByKeyModule(db(), ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                      ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE, rows)
        || rows.size() != 1)
        return nullptr;
    row = rows.first();
    std::unique_ptr<DocumentModuleProcessor> processor(new DocumentModuleProcessor);
    // The kind must be bound before the row is loaded, since an unbound processor refuses a row.
    // Both calls use the caller's document, not the item in the local list, which ends with this
    // function.
    if (!processor->initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE))
        || !processor->initializeModuleFromDoc(&row))
        return nullptr;
    return processor;
}

void TstGlobalSettingsModule::constantsReadBackByPhp()
{
    {
        // The inner block destroys this wrapper before the row is looked up, so what follows is
        // read from the database and not from settings still in memory.
        DocumentModuleGlobalSerializableWrapper wrapper(db());
        ModuleGlobalSerializableSettings* settings = wrapper.settings();
        QVERIFY(settings);
        settings->legalInfo().setRgpdInfoUrl(HOSTILE_GLOBAL_TEXT);
        settings->payment().setPaymentDisabled(true);
        settings->designPrices().setTypeDisplayPrices(ShopDesignPrices::DISPLAY_TTC_SUFFIX);
        settings->deliverySettings().setPhoneMandatory(true);
        settings->setVendorMailSignature(HOSTILE_GLOBAL_TEXT);
        settings->setShopPostalAddress(QStringLiteral("1 rue d'Ici\n75000 Paris"));
        // Country codes are lowered and repeats dropped, the first place being kept: FR, be, fr
        // must come out as fr, be.
        settings->deliveryCountrySelection().setZones(
            {DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("FR")),
             DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("be")),
             DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr"))});
        QVERIFY(wrapper.save());
        // Raises the resources counter to 1 and leaves the image and template counters at 0, as
        // the cache checks further down expect.
        QVERIFY(wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_RESOURCES));
    }

    Document row;
    std::unique_ptr<DocumentModuleProcessor> processor = storedRow(row);
    QVERIFY(processor);
    // The row's id goes into both the class name and the file name; PHP is asked for the class
    // under exactly this name.
    const QString unid = row.valueString(TableGeneratedCode::F_UNID_GENCODE);
    const QString className = QStringLiteral("Class_global_serializable_") + unid;
    const QString path = processor->targetFilepath(&row);
    // The 5 in the folder is the module type for single parameters.
    QCOMPARE(path, QStringLiteral("Modules/5/mod_global_serializable_%1.php").arg(unid));
    const QString text = processor->toTargetCode(&row);
    QVERIFY(text.startsWith(QStringLiteral("<?php \nclass %1 {\n").arg(className)));
    QVERIFY(text.endsWith(QStringLiteral("}\n")));

    QTemporaryDir generated;
    QString problem;
    // PHP itself loads the generated class, so a syntax error or a badly escaped string shows up
    // here, where comparing the text could miss it.
    const QJsonObject read = phpClassConstants(generated.path(), path, text, className, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QStringList names;
    for (const QJsonValue& name : read.value("names").toArray())
        names << name.toString();
    // Compares order as well as names, so an added, missing or moved constant fails.
    QCOMPARE(names, (QStringList{"SHOP_DESIGN", "CACHE_CONTROL", "EMAIL_SETTINGS", "DESIGN_PRICES",
                                 "DELIVERY_SELECTABLE_COUNTRIES", "DELIVERY_SETTINGS", "LEGAL_INFOS", "PAYMENTS",
                                 "VENDOR_MAIL_SIGNATURE", "SHOP_POSTAL_ADDRESS", "TAX_RATES"}));
    const QJsonObject values = read.value("values").toObject();
    const QJsonObject cache = values.value("CACHE_CONTROL").toObject();
    QCOMPARE(cache.value("key_cache_resources").toInt(), 1);
    QCOMPARE(cache.value("key_cache_img").toInt(), 0);
    QCOMPARE(cache.value("key_cache_twig").toInt(), 0);
    // Prices including tax with a suffix: not excluding tax, hence false, and the suffix flag
    // true.
    QCOMPARE(values.value("DESIGN_PRICES").toObject(),
             (QJsonObject{{"b_prefer_ht", false}, {"b_prefer_suffix", true}}));
    QCOMPARE(values.value("DELIVERY_SELECTABLE_COUNTRIES").toObject(),
             (QJsonObject{{"list_countries", QJsonArray{"fr", "be"}}}));
    QCOMPARE(values.value("DELIVERY_SETTINGS").toObject(), (QJsonObject{{"enable_phone_mandatory", true}}));
    // The default address is written beside the shop's own one and is not replaced by it.
    QCOMPARE(values.value("LEGAL_INFOS").toObject(),
             (QJsonObject{{"url_rgpd", HOSTILE_GLOBAL_TEXT}, {"default_url_rgpd", LegalInfo::DEFAULT_URL_RGPD_INFOS}}));
    QCOMPARE(values.value("PAYMENTS").toObject(), (QJsonObject{{"payment_disabled", true}}));
    QCOMPARE(values.value("VENDOR_MAIL_SIGNATURE").toString(), HOSTILE_GLOBAL_TEXT);
    QCOMPARE(values.value("SHOP_POSTAL_ADDRESS").toString(), QStringLiteral("1 rue d'Ici\n75000 Paris"));
    QVERIFY(values.value("EMAIL_SETTINGS").isObject());
    // The storefront's tax rates (their values: tst_storefront_prices).
    const QJsonObject rates = values.value("TAX_RATES").toObject();
    QVERIFY(rates.contains("default"));
    // An empty PHP array turns into a JSON list and one with string keys into an object, so either
    // shape is accepted for the rules.
    QVERIFY(rates.value("rules").isObject() || rates.value("rules").toArray().isEmpty());
}

void TstGlobalSettingsModule::cacheCountersOnlyGrow()
{
    int images = 0;
    {
        DocumentModuleGlobalSerializableWrapper wrapper(db());
        QVERIFY(wrapper.settings());
        // Read as a starting value so that the check below measures growth and does not depend on
        // what was saved earlier.
        images = wrapper.settings()->cacheControl().toVariant().toMap().value("key_cache_img").toInt();
        // Called twice on purpose: a call that set the counter to 1 instead of adding to it would
        // pass a single-step check.
        QVERIFY(wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_IMAGE));
        QVERIFY(wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_IMAGE));
        QVERIFY(wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_TEMPLATE));
    }
    // Saved each time: a new wrapper reads the raised counters.
    DocumentModuleGlobalSerializableWrapper reopened(db());
    QVERIFY(reopened.settings());
    const QVariantMap counters = reopened.settings()->cacheControl().toVariant().toMap();
    QCOMPARE(counters.value("key_cache_img").toInt(), images + 2);
    // An absolute value, unlike the image counter: it holds as long as no earlier slot clears the
    // template cache.
    QCOMPARE(counters.value("key_cache_twig").toInt(), 1);
    // The other members came through untouched.
    QVERIFY(reopened.settings()->payment().paymentDisabled());
}

void TstGlobalSettingsModule::priceDisplayFlags_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("preferHt");
    QTest::addColumn<bool>("preferSuffix");
    QTest::newRow("including tax") << 0 << false << false;
    QTest::newRow("including tax, suffix") << 1 << false << true;
    QTest::newRow("excluding tax, suffix") << 2 << true << true;
    // A type outside the known ones gives the same two flags as type 0 and is not an error.
    QTest::newRow("unknown") << 7 << false << false;
}

void TstGlobalSettingsModule::priceDisplayFlags()
{
    QFETCH(int, type);
    ShopDesignPrices prices;
    prices.setTypeDisplayPrices(type);
    const QVariantMap map = prices.toVariant().toMap();
    // QTEST fetches the expected value from the named column itself, so these columns need no
    // QFETCH.
    QTEST(map.value("b_prefer_ht").toBool(), "preferHt");
    QTEST(map.value("b_prefer_suffix").toBool(), "preferSuffix");
}

void TstGlobalSettingsModule::missingKeyKeepsItsDefault()
{
    ModuleGlobalSerializableSettings settings;
    // Set to true before reading, to tell "kept" from "reset": the text has no payment element,
    // and the flag must still be true afterwards.
    settings.payment().setPaymentDisabled(true);
    QVERIFY(settings.fromString(QStringLiteral("<Serializable><legal_info><rgpd_info_url val=\"u\"/></legal_info>"
                                               "</Serializable>")));
    QCOMPARE(settings.legalInfo().rgpdInfoUrl(), QStringLiteral("u"));
    QVERIFY(!settings.deliverySettings().phoneMandatory());
    QVERIFY(settings.payment().paymentDisabled());
    // Everything is written, also what was never set, so the stored text does not depend on which
    // settings were touched. The loop looks for each opening tag by its name.
    const QString written = settings.toString();
    for (const char* key : {"cache", "shop_design", "design_prices", "email_settings", "delivery_country_selection",
                            "legal_info", "payment", "vendor_mail_signature", "shop_postal_address",
                            "delivery_settings"})
        QVERIFY2(written.contains(QLatin1Char('<') + QLatin1String(key)), key);
}

void TstGlobalSettingsModule::copyIsWhole()
{
    ModuleGlobalSerializableSettings source;
    source.setShopPostalAddress(QStringLiteral("here"));
    source.cacheControl().clearTwigCache();
    source.deliveryCountrySelection().setZones(
        {DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("de"))});
    ModuleGlobalSerializableSettings target;
    target.copy(&source);
    // The stored text covers the members in one comparison, including the postal address, the
    // raised template counter and the zone.
    QCOMPARE(target.toString(), source.toString());
    // Emptying the source's zones afterwards shows that the target has a list of its own.
    source.deliveryCountrySelection().setZones({});
    QCOMPARE(target.deliveryCountrySelection().zones().size(), 1);
    QCOMPARE(target.className(), QStringLiteral("ModuleGlobalSerializableSettings"));
    // Creation by name is how a stored class name becomes an object. The caller owns the result,
    // and the cast proves it is the settings class and not a base object.
    std::unique_ptr<Serializable> made(Serializable::newInstance(QStringLiteral("ModuleGlobalSerializableSettings")));
    QVERIFY(dynamic_cast<ModuleGlobalSerializableSettings*>(made.get()));
}

void TstGlobalSettingsModule::wrapperWithoutDatabase()
{
    DocumentModuleGlobalSerializableWrapper wrapper(nullptr);
    // Without a database there are no settings to hand out, so callers must test for null before
    // using them; clearCache reports false in the same state.
    QVERIFY(!wrapper.settings());
    QVERIFY(!wrapper.clearCache(DocumentModuleGlobalSerializableWrapper::TYPE_CACHE_IMAGE));
}

TM_REGISTER_TEST(TstGlobalSettingsModule);

#include "tst_global_settings_module.moc"
