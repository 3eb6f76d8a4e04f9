// The shop's fixed PHP classes of constants, generated from a real project and read back by
// PHP itself; with them, php -l over every file of the generation.
#include "TestRegistry.h"
#include "PhpCli.h"
#include "TestFiles.h"
#include "TestShop.h"

#include "BaseFilePhp.h"
#include "CoreApplicationUtils.h"
#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "MarketDatabaseModel.h"
#include "MondialZoneDefinition.h"
#include "ProjectShop.h"
#include "TaxesDefinition.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// Generates the shop of a test project and checks its constants by letting PHP load the classes:
// phpConstants() has a class reflected and printed as JSON, and the tests compare the resulting
// map with literals or with the C++ tables. initTestCase() sets the application version, opens the
// project and then makes the live generation, mGenerated, that the tests share. Where developer
// mode is needed, a further generation goes into a folder of its own. frame() reads the file as
// bytes instead, since its header and line feeds can't be seen once PHP has loaded it.
const QString CONSTANTS = QStringLiteral("app/Front/market_constants/");
// The final backslash lets a class name be appended directly. Inside PHP single quotes a backslash
// before a letter stays as written, so 'App\Front\market_constants\Taxes' needs no further
// escaping.
const QString NAMESPACE = QStringLiteral("App\\Front\\market_constants\\");

// The constants of the generated class `className` of `folder`, as PHP reads them.
QVariantMap phpConstants(const QString& folder, const QString& className)
{
    bool ok = false;
    const QByteArray output =
        phpEval({folder + "/" + CONSTANTS + className + ".php"},
                QStringLiteral("echo json_encode((new ReflectionClass('%1%2'))->getConstants());").arg(NAMESPACE, className),
                &ok);
    // A failed run is only logged here: output that is not a JSON object parses to an empty map,
    // so the caller's comparison fails.
    if (!ok)
        qWarning("%s", output.constData());
    return QJsonDocument::fromJson(output).object().toVariantMap();
}

} // namespace

class TstShopConstants : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFileIsValidPhp();
    void frame_data();
    void frame();
    void productProperties();
    void shopModules();
    void taxes();
    void worldZones();
    void globalConstants_data();
    void globalConstants();

private:
    // Generates the open project into a new folder; empty on failure.
    QString generate(bool developerMode);

    std::unique_ptr<QTemporaryDir> mDir;
    QString mGenerated; // outside developer mode
};

void TstShopConstants::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    // Set before generate(), because globalConstants() expects this value in the generated
    // APP_VERSION.
    CoreApplicationUtils::setApplicationVersion(QStringLiteral("7.3.1"));
    QVERIFY(openTestShop(mDir->path()));
    mGenerated = generate(false);
    QVERIFY(!mGenerated.isEmpty());
}

void TstShopConstants::cleanupTestCase()
{
    GeneratedResourceFileManager::instance()->init();
    ProjectShop::instance()->closeProject();
}

QString TstShopConstants::generate(bool developerMode)
{
    // A counter kept across calls gives each generation its own folder, www1, then www2, so no
    // file of an earlier one can be mistaken for new output.
    static int count = 0;
    const QString folder = mDir->filePath(QStringLiteral("www%1").arg(++count));
    ProjectShop* project = ProjectShop::instance();
    const InstallContextForGeneratedFile context(project->activeLocalDB(), "https://shop.example/boutique/",
                                                 developerMode);
    Errorable error;
    if (!GeneratedResourceFileManager::instance()->generate(*project->base_modele(), context, folder, &error)) {
        qWarning("%s", qPrintable(error.errorMessage()));
        return QString();
    }
    return folder;
}

void TstShopConstants::everyFileIsValidPhp()
{
    const QString developer = generate(true);
    QVERIFY(!developer.isEmpty());
    for (const QString& folder : {mGenerated, developer}) {
        const int checked = checkPhpLintAll(folder);
        // The count guards against a lint that passes because it found almost nothing to check.
        QVERIFY(checked > 8);
    }
    // This file has to be generated in developer mode and be absent from a live shop.
    QVERIFY(!QFile::exists(mGenerated + "/shop_testunit.php"));
    QVERIFY(QFile::exists(developer + "/shop_testunit.php"));
}

void TstShopConstants::frame_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("afterHeader");
    // guardEnd in frame() already takes the line feed after the brace, so the leading line feeds
    // here are blank lines: three before Taxes, two before ShopModules, one before
    // ConstantProductProperty.
    QTest::newRow("Taxes") << "Taxes" << QByteArray("\n\n\nclass Taxes\n{\n");
    QTest::newRow("MondialZoneDefinition") << "MondialZoneDefinition" << QByteArray("\n\n\nclass MondialZoneDefinition\n{\n");
    QTest::newRow("AppShopGlobalConstants") << "AppShopGlobalConstants" << QByteArray("\n\n\nclass AppShopGlobalConstants\n{\n");
    QTest::newRow("ShopModules") << "ShopModules" << QByteArray("\n\nclass ShopModules\n{\n");
    QTest::newRow("ConstantProductProperty") << "ConstantProductProperty" << QByteArray("\nclass ConstantProductProperty\n{\n");
}

// The header with namespace, the line feeds of the class's form, then its one class.
void TstShopConstants::frame()
{
    QFETCH(QString, className);
    QFETCH(QByteArray, afterHeader);
    const QByteArray data = readFile(mGenerated + "/" + CONSTANTS + className + ".php");
    QVERIFY(data.startsWith("<?php\n#Generated file\nnamespace App\\Front\\market_constants;\n"));
    // The header ends with a block that calls exit; its closing lines mark where the class part
    // begins.
    const QByteArray guardEnd = "    exit;\n}\n";
    const int body = data.indexOf(guardEnd);
    QVERIFY(body > 0);
    QCOMPARE(data.mid(body + guardEnd.size(), afterHeader.size()), afterHeader);
    // Counts the text wherever it stands, so a comment containing the word followed by a space
    // would fail this too.
    QCOMPARE(data.count("class "), 1);
    // The file stops at the class's closing brace and its line feed, with no PHP closing tag after
    // it.
    QVERIFY(data.endsWith("}\n"));
}

void TstShopConstants::productProperties()
{
    const QVariantMap expected{{"F_VAL_PROPERTY_TYPE", "feature_val_type"},
                               {"F_VAL_PROPERTY_GRP_UNITY", "feature_val_group_unity"},
                               {"F_VAL_PROPERTY_UNITY", "feature_val_unity"},
                               {"F_SEARCH_SETTINGS", "search_settings"},
                               {"F_SHOW_IN_SEARCH_PANEL", "show_in_search_panel"},
                               {"F_PROP_NUM_VALUE", "num_value"},
                               {"F_PROP_STRING_VALUE", "string_value"},
                               {"F_PROP_COLOR_VALUE", "color_value"},
                               {"F_PROP_CUSTOM_NUM_VALUE", "custom_num_value"},
                               {"F_PROP_CUSTOM_STRING_VALUE", "custom_string_value"},
                               {"PRODUCTS_PER_PAGE", 20}};
    const QVariantMap constants = phpConstants(mGenerated, "ConstantProductProperty");
    // Comparing whole maps makes an added constant fail as well as a missing or changed one.
    QCOMPARE(constants, expected);
    // An integer, not a float.
    bool ok = false;
    // The JSON cannot settle this, since json_encode() writes 20.0 as 20 by default, whereas
    // var_export() prints such a float as 20.0.
    QCOMPARE(phpEval({mGenerated + "/" + CONSTANTS + "ConstantProductProperty.php"},
                     "var_export(" + NAMESPACE + "ConstantProductProperty::PRODUCTS_PER_PAGE);", &ok),
             QByteArray("20"));
}

void TstShopConstants::shopModules()
{
    const QVariantMap expected{{"MODULE_MOYEN_PAYMENT", 1},
                               {"MODULE_REGLES_LIVRAISON", 2},
                               {"MODULE_REGLES_PROMOTION", 3},
                               {"MODULE_REGLES_TAX", 4},
                               {"MODULE_SINGLE_PARAMETERS", 5},
                               {"ID_MODULE_GLOBAL_SERIALIZABLE", "global_serializable"},
                               {"ID_GLOBAL_PROMOTION_SERIALIZABLE", "global_promotion_serializable"}};
    QCOMPARE(phpConstants(mGenerated, "ShopModules"), expected);
}

// One entry per country of the European Union, one rate per category in category order.
void TstShopConstants::taxes()
{
    const QVariantMap constants = phpConstants(mGenerated, "Taxes");
    QCOMPARE(constants.keys(), QStringList{"TAXES"});
    const QVariantMap taxes = constants.value("TAXES").toMap();
    const QStringList union_ = MondialZoneDefinition::countriesByRegion(MondialZoneDefinition::CODE_EUROPA_UE);
    QCOMPARE(union_.size(), 27);
    // A QVariantMap returns its keys sorted, so this also requires countriesByRegion() to give its
    // codes in ascending order.
    QCOMPARE(taxes.keys(), union_);
    const QList<int> categories = TaxesDefinition::europeanTaxCategories();
    QVERIFY(!categories.isEmpty());
    for (const QString& country : union_) {
        const QVariantList rates = taxes.value(country).toList();
        // Equal sizes are checked first because rates.at(i) below needs a valid index.
        QCOMPARE(rates.size(), categories.size());
        for (int i = 0; i < categories.size(); ++i)
            QCOMPARE(rates.at(i).toDouble(), TaxesDefinition::europeanTax(country, categories.at(i)));
    }
    // The loop takes its expected rates from TaxesDefinition; these literals pin the first
    // category's rate without relying on that table.
    QCOMPARE(taxes.value("fr").toList().first().toDouble(), 20.0);
    QCOMPARE(taxes.value("de").toList().first().toDouble(), 19.0);
}

void TstShopConstants::worldZones()
{
    const QVariantMap constants = phpConstants(mGenerated, "MondialZoneDefinition");
    // The names are listed alphabetically because the map sorts its keys, whatever their order in
    // the PHP file.
    QCOMPARE(constants.keys(), (QStringList{"COUNTRIES_BY_REGION", "COUNTRY_CODES", "STATES_BR", "STATES_CA", "STATES_US"}));
    const QVariantMap regions = constants.value("COUNTRIES_BY_REGION").toMap();
    // The size catches a region too many, which the loop over the known regions cannot see.
    QCOMPARE(regions.size(), MondialZoneDefinition::listeMondialRegion().size());
    for (const QString& region : MondialZoneDefinition::listeMondialRegion())
        QCOMPARE(regions.value(region).toStringList(), MondialZoneDefinition::countriesByRegion(region));
    QCOMPARE(constants.value("COUNTRY_CODES").toStringList(), MondialZoneDefinition::allCountryCodes());
    QCOMPARE(constants.value("STATES_US").toMap(), MondialZoneDefinition::statesUScodes());
    QCOMPARE(constants.value("STATES_CA").toMap(), MondialZoneDefinition::statesCanadaCodes());
    QCOMPARE(constants.value("STATES_BR").toMap(), MondialZoneDefinition::statesBrazilCodes());
    // A literal entry, independent of the C++ table used as reference above.
    QCOMPARE(constants.value("STATES_US").toMap().value("CA").toString(), QStringLiteral("California"));
}

void TstShopConstants::globalConstants_data()
{
    QTest::addColumn<bool>("developerMode");
    QTest::newRow("live shop") << false;
    QTest::newRow("developer mode") << true;
}

// IS_DEV and IS_QUALIF follow the project's developer mode, not the machine's.
void TstShopConstants::globalConstants()
{
    QFETCH(bool, developerMode);
    // The live row reuses the shared generation; the developer row needs one of its own because
    // the mode is fixed when generating.
    const QString folder = developerMode ? generate(true) : mGenerated;
    QVERIFY(!folder.isEmpty());
    const QVariantMap expected{{"FOLDERS", QVariantMap{{"CACHE", "cache"}}},
                               {"IS_DEV", developerMode},
                               {"IS_QUALIF", developerMode},
                               {"APP_VERSION", "7.3.1"}};
    QCOMPARE(phpConstants(folder, "AppShopGlobalConstants"), expected);
}

TM_REGISTER_TEST(TstShopConstants);
#include "tst_shop_constants.moc"
