// The import engine against the PrestaShop host: the catalogue structure (languages,
// attribute groups, attributes, characteristics and values with their texts in two
// languages) comes into a real project page by page; rows without a key or with an unknown
// parent are skipped and counted; a second import gives the same project; a table that can't
// be read fails the import with a message naming it and leaves the project as it was; the
// requester script is gone from the host afterwards either way.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "LocalRows.h"
#include "MerchantClicks.h"
#include "MissingPart.h"
#include "PrestaHostFixture.h"
#include "TestRegistry.h"

#include <csignal>
#include <cstdio>

#include "ChangeLogWriter.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "PrestaImporter.h"
#include "ThreadImportPresta.h"
#include "WizardImportPrestashopDialog.h"
#include "ConnexionWalletManager.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"
#include "PhpCodeHelpers.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableAttribute.h"
#include "TableAttributeGroup.h"
#include "TableAttributeGroupLocalized.h"
#include "TableCaracteristic.h"
#include "TableCaracteristicValue.h"
#include "TableCategory.h"
#include "TableCategoryLocalized.h"
#include "CategoryManager.h"
#include "TestFiles.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "NetSqlRecord.h"
#include "NetSqlRecordFile.h"
#include "PrestaDBRequester.h"
#include "StockDataRecord.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"
#include "GenericDocumentManager.h"
#include "TableRelation.h"
#include "TableRelationProductCaracteristic.h"

#include <QBuffer>
#include <QImage>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The order counts: secondImportGivesTheSameProject() takes the first 13 entries, which leaves out
// the language table alone, so that one has to stay last. Images and link tables are not in the
// list; the tests that care about them count them on their own.
const QStringList IMPORTER_LOCAL_TABLES = {
    TableAttributeGroup::TABLE_NAME, NetSqlDatabase::localizedTableName(TableAttributeGroup::TABLE_NAME),
    TableAttribute::TABLE_NAME, NetSqlDatabase::localizedTableName(TableAttribute::TABLE_NAME),
    TableCaracteristic::TABLE_NAME, NetSqlDatabase::localizedTableName(TableCaracteristic::TABLE_NAME),
    TableCaracteristicValue::TABLE_NAME, NetSqlDatabase::localizedTableName(TableCaracteristicValue::TABLE_NAME),
    TableCategory::TABLE_NAME, NetSqlDatabase::localizedTableName(TableCategory::TABLE_NAME),
    TableProduct::TABLE_NAME, NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME), TableDeclinaison::TABLE_NAME,
    TableLang::TABLE_NAME};

// The environment variable that carries the project and the connection to a child process.
// childEnvironment() writes it and openChildImport() reads it, as 14 fields with a line break
// between them.
const char* const PRESTA_KILL_ENV = "TM_PRESTA_KILL";

// A child's project opened from TM_PRESTA_KILL (the test folder, the project folder, then the
// connection's fields) and the shop to import; 0, else the child's exit code.
int openChildImport(ServerSettings& server, PrestaInstallInfo& install)
{
    // An unset variable splits into one empty field and so ends with 3, like a field too many or
    // too few. The positions used below have to stay in step with the list in childEnvironment(),
    // and the count with both.
    const QStringList fields = qEnvironmentVariable(PRESTA_KILL_ENV).split(QLatin1Char('\n'));
    if (fields.size() != 14)
        return 3;
    // The child is a new process and repeats what initTestCase() did in the parent, in the same
    // order: test folders, database settings, then the project.
    useTestFolders(fields.at(0));
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // The project already exists, made by the parent, hence `false`. The parent has to have closed
    // it before it starts the child.
    if (!ProjectShop::instance()->openProject(fields.at(1), false, nullptr))
        return 4;
    server.setPublicFullAdress(fields.at(2));
    server.setFtpHost(fields.at(3));
    server.setFtpPort(fields.at(4).toInt());
    server.setFtpUser(fields.at(5));
    server.setFtpPassword(fields.at(6));
    server.setFtpFolder(fields.at(7));
    SQLSettings sql;
    sql.setHost(fields.at(8));
    sql.setPort(fields.at(9).toInt());
    sql.setDatabase(fields.at(10));
    sql.setUser(fields.at(11));
    sql.setPassword(fields.at(12));
    // The importer takes the shop's database and table prefix from here, without looking for the
    // installation on the host as ThreadImportPresta does.
    install.setSqlSettings(sql);
    install.setPrefix(fields.at(13));
    return 0;
}

// The child of the kill test: imports the shop into the project again and again, printing
// "ready" once the project is open and "imported" after each import, until it is killed.
int runPrestaImportsUntilKilled(int, char**)
{
    ServerSettings server;
    PrestaInstallInfo install;
    if (const int failed = openChildImport(server, install))
        return failed;
    std::printf("ready\n");
    // Standard output is a pipe here, and what is written to a pipe waits in a buffer. Without the
    // flush the parent would wait in vain for "ready", and a kill would lose the lines not yet
    // sent.
    std::fflush(stdout);
    for (;;) {
        // A new importer for each round, so that no log or map of the previous import is carried
        // over.
        PrestaImporter importer(ProjectShop::instance()->activeLocalDB(), server);
        importer.setLimitRecords(2);
        // A failed import ends the child by itself with 5. The parent expects a death by signal,
        // so it reports this as a failure with the exit code.
        if (!importer.importShop(install))
            return 5;
        std::printf("imported\n");
        std::fflush(stdout);
    }
}

// The child of the re-import test: imports the shop again and is killed right after the
// import's commit, before anything that follows the commit is done.
int runPrestaImportKilledAtCommit(int, char**)
{
    ServerSettings server;
    PrestaInstallInfo install;
    if (const int failed = openChildImport(server, install))
        return failed;
    const LocalSqlDatabase* database = ProjectShop::instance()->activeLocalDB();
    // Opened before the importer starts and committed by hand below, so that the import's work
    // lies inside this transaction and the moment of the commit is known.
    TransactionSqlToken import(database);
    // Registered before importShop() runs, ahead of what the import itself may leave for the end
    // of the transaction. SIGKILL can't be caught, so no destructor and no exit handler of the
    // child runs after it.
    TransactionSqlToken::whenFinished(database, nullptr, [] { ::raise(SIGKILL); }, nullptr);
    PrestaImporter importer(database, server);
    importer.setLimitRecords(2);
    if (!importer.importShop(install))
        return 5;
    import.commit();
    // Reached only if the commit did not kill the process. The parent then sees a normal exit with
    // 6 and fails.
    return 6;
}

} // namespace

// The name has to be the one childEnvironment() puts in TM_TEST_CHILD: the child is this same
// executable, started without arguments.
TM_REGISTER_CHILD(prestaImports, runPrestaImportsUntilKilled);
TM_REGISTER_CHILD(prestaImportKilledAtCommit, runPrestaImportKilledAtCommit);

// The slots run in the order declared and share one host and one project. Some build on the ones
// before: categoriesKeepTheirTree() imports nothing itself and reads what the earlier imports
// left. A test that changes the host's rows puts them back before its checks, and one that opens
// another project reopens the shared one.
class TestPrestaImporter : public QObject
{
    Q_OBJECT

private slots:

    // Checked after each test, so a failed or cancelled import has to leave the rows as consistent
    // as a finished one.
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void identifierPresta_data();
    void identifierPresta();
    void matchLanguages_data();
    void matchLanguages();
    void newProjectGetsTheShopValueByValue();
    void stockManagementFollowsTheShop_data();
    void stockManagementFollowsTheShop();
    void configurationGivesOnlyTheSettingsRead();
    void importBringsTheCatalogueStructure();
    void categoriesKeepTheirTree();
    void categoriesKeepTheirMetaTexts();
    void productsKeepTextsPriceAndStock();
    void otherProgramsWritesOnImportedRows();
    void relationsLinkWhatWasImported();
    void imagesKeepTheirPlaces();
    void htmlToPlainText_data();
    void htmlToPlainText();
    void secondImportGivesTheSameProject();
    void unreadableTableLeavesTheProjectAsBefore();
    void threadImportsTheChosenInstallation();
    void cancelLeavesTheProjectAsBefore_data();
    void cancelLeavesTheProjectAsBefore();
    void killedImportLeavesAWholeProject();
    void killAfterReimportLeavesOnlyHeldFiles();
    void languagesOf17ShopComeFromLocale();

private:
    // Asked again at each use, because closing a project and opening another changes the database
    // in use. A pointer kept across openNewProject() or reopenSharedProject() would belong to the
    // closed one.
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // Every row of every table the import fills, as text, table by table.
    QStringList projectSnapshot() const;
    int rowCount(const QString& tableName, bool importedOnly) const;
    QStringList localizedNames(const QString& mainTable) const;
    bool runImport(PrestaImporter& importer);
    // Closes the shared project and opens a new one in `folder`, or the shared one again.
    void openNewProject(const QString& folder);
    void reopenSharedProject();
    // The environment of the child `name` importing the shop into the project in `project`.
    QProcessEnvironment childEnvironment(const QString& name, const QString& project) const;
    // The host's root is a folder of this machine, so a plain file check tells whether the
    // requester script is still on the host.
    QString requesterOnHost() const { return mHost.root() + QStringLiteral("/tm_api/presta_requester/DBImporter.php"); }

    PrestaHostFixture mHost;
    // Holds the projects, in the folders "project" (the shared one), "fresh" and "project17", and
    // child.log with what the child processes print as errors.
    QTemporaryDir mDir;
};

void TestPrestaImporter::initTestCase()
{
    QVERIFY(mDir.isValid());
    QString why;
    if (!mHost.start(&why))
        TM_MISSING(qPrintable("the PrestaShop host can't start here: " + why));
    // PrestaShop 1.6's own language codes: "fr" for French, "en-us" for English.
    QVERIFY2(mHost.sql({"INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES"
                        " (1, 'Fran\u00e7ais (French)', 1, 'fr', 'fr'), (2, 'English (English)', 1, 'en', 'en-us'),"
                        " (3, 'Deutsch (German)', 0, 'de', 'de')",
                        // A module's secret beside the two settings the import reads.
                        "INSERT INTO tsh_configuration (id_shop_group, id_shop, name, value, date_add, date_upd) VALUES"
                        " (NULL, NULL, 'PS_LANG_DEFAULT', '1', NOW(), NOW()), (NULL, NULL, 'PS_STOCK_MANAGEMENT', '1', NOW(), NOW()),"
                        " (NULL, NULL, 'PAYPAL_API_SIGNATURE', 'secret', NOW(), NOW())",
                        "INSERT INTO tsh_attribute_group (id_attribute_group, group_type, position) VALUES (1, 'color', 0), (2, 'select', 1)",
                        "INSERT INTO tsh_attribute_group_lang VALUES (1, 1, 'Couleur', 'Couleur'), (1, 2, 'Colour', 'Colour'),"
                        " (2, 1, 'Taille', 'Taille'), (2, 2, 'Size', 'Size')",
                        // Attribute 5 belongs to no group the shop has.
                        "INSERT INTO tsh_attribute (id_attribute, id_attribute_group, position) VALUES (1, 1, 0), (2, 1, 1), (3, 2, 0),"
                        " (4, 2, 1), (5, 99, 0)",
                        "INSERT INTO tsh_attribute_lang VALUES (1, 1, 'Rouge'), (1, 2, 'Red'), (2, 1, 'Bleu'), (2, 2, 'Blue'),"
                        " (3, 1, 'S'), (3, 2, 'S'), (4, 1, 'M'), (4, 2, 'M'), (5, 1, 'Perdu')",
                        // A feature keyed 0 has no usable key.
                        "SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO'",
                        "INSERT INTO tsh_feature (id_feature, position) VALUES (0, 5), (1, 0), (2, 1)",
                        "INSERT INTO tsh_feature_lang VALUES (1, 1, 'Mati\u00e8re'), (1, 2, 'Fabric'), (2, 1, 'Style'), (2, 2, 'Style')",
                        "INSERT INTO tsh_feature_value (id_feature_value, id_feature, custom) VALUES (1, 1, 0), (2, 1, 0), (3, 2, 0)",
                        "INSERT INTO tsh_feature_value_lang VALUES (1, 1, 'Coton'), (1, 2, 'Cotton'), (2, 1, 'Lin'), (2, 2, 'Linen'),"
                        " (3, 1, 'Classique'), (3, 2, 'Classic')",
                        "INSERT INTO tsh_feature_product VALUES (1, 1, 1), (2, 1, 3), (1, 42, 2)",
                        // PrestaShop's root (1) and home (2), a shirt category whose parent has a higher id, and
                        // that parent switched off.
                        "INSERT INTO tsh_category (id_category, id_parent, level_depth, nleft, nright, active, date_add, date_upd,"
                        " is_root_category) VALUES (1, 0, 0, 1, 10, 1, NOW(), NOW(), 0), (2, 1, 1, 2, 9, 1, NOW(), NOW(), 1),"
                        " (3, 2, 2, 3, 8, 1, NOW(), NOW(), 0), (4, 5, 4, 5, 6, 1, NOW(), NOW(), 0), (5, 3, 3, 4, 7, 0, NOW(), NOW(), 0)",
                        "INSERT INTO tsh_category_lang (id_category, id_shop, id_lang, name, link_rewrite) VALUES"
                        " (1, 1, 1, 'Racine', 'racine'), (2, 1, 1, 'Accueil', 'accueil'),"
                        " (4, 1, 1, 'Chemises', 'chemises'), (4, 1, 2, 'Shirts', 'shirts'),"
                        " (5, 1, 1, 'Hauts', 'hauts'), (5, 1, 2, 'Tops', 'tops')",
                        // Clothes with their meta texts in both languages (the English meta title left empty).
                        "INSERT INTO tsh_category_lang (id_category, id_shop, id_lang, name, description, link_rewrite, meta_title,"
                        " meta_description) VALUES (3, 1, 1, 'V\u00eatements', '<p>Tout pour <b>s\\'habiller</b></p>', 'vetements',"
                        " 'V\u00eatements en lin & coton', 'Nos v\u00eatements d\\'\u00e9t\u00e9'),"
                        " (3, 1, 2, 'Clothes', '<p>Clothes</p>', 'clothes', NULL, 'Our summer clothes')",
                        "INSERT INTO tsh_category_product VALUES (3, 1, 0), (2, 1, 1), (4, 2, 0)",
                        // Shirt in Chemises, a product in the home category, one in a category the shop lacks.
                        // The home product is switched off.
                        "INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference, width,"
                        " weight, active, date_add, date_upd) VALUES (1, 4, 1, 12.5, 'CH-1', 30, 0.35, 1, NOW(), NOW()),"
                        " (2, 2, 1, 3, 'HM-2', 0, 1.2, 0, NOW(), NOW()), (3, 77, 1, 4, 'LOST-3', 0, 0, 1, NOW(), NOW())",
                        // The shirt's texts for two shops: the first shop's are kept.
                        "INSERT INTO tsh_product_lang (id_product, id_shop, id_lang, name, link_rewrite, description,"
                        " description_short) VALUES (1, 1, 1, 'Chemise', 'chemise', '<p>Belle <b>chemise</b> &amp; col</p>', '<p>Lin</p>'),"
                        " (1, 1, 2, 'Shirt', 'linen-shirt', '<p>Nice shirt</p>', ''), (1, 2, 1, 'Autre boutique', 'x', '', ''),"
                        " (2, 1, 1, 'Maison', 'maison-lin', '', ''), (3, 1, 1, 'Perdu', 'perdu', '', '')",
                        "INSERT INTO tsh_product_attribute (id_product_attribute, id_product, reference, price, weight, default_on)"
                        " VALUES (1, 1, 'CH-1-RS', 2.5, 0.1, 1), (2, 1, 'CH-1-BM', 0, 0, NULL), (3, 99, 'NONE', 0, 0, NULL)",
                        "INSERT INTO tsh_product_attribute_combination VALUES (1, 1), (3, 1), (2, 2), (4, 2), (1, 3)",
                        "INSERT INTO tsh_stock_available (id_product, id_product_attribute, id_shop, id_shop_group, quantity) VALUES"
                        " (1, 0, 1, 0, 7), (1, 1, 1, 0, 3), (1, 2, 1, 0, 4), (2, 0, 1, 0, 5), (1, 0, 2, 0, 99)",
                        // The shirt's cover is at position 2; image 12 has no file, image 13 is no image.
                        "INSERT INTO tsh_image (id_image, id_product, position, cover) VALUES (10, 1, 1, NULL), (11, 1, 2, 1),"
                        " (12, 1, 3, NULL), (13, 2, 1, 1)",
                        "INSERT INTO tsh_product_attribute_image VALUES (1, 11), (2, 10), (2, 12)"},
                       &why),
             qPrintable(why));
    // Real photos' size: the bytes must come through whole.
    for (const QString& path : {QStringLiteral("img/p/1/0/10.jpg"), QStringLiteral("img/p/1/1/11.jpg")}) {
        // The green part is 200 in image 10 and 40 in image 11, so a mix-up of the two would show
        // in the byte comparison. The busy pattern of the other colours keeps the JPEG large; a
        // plain colour would shrink to very little.
        QImage image(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * y % 256, path.contains(QLatin1String("10")) ? 200 : 40, (x + y) % 256));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        mHost.put(path, bytes);
    }
    // A file that is there but holds text under an image's name. It has to be told apart from
    // image 12, which has no file at all.
    mHost.put(QStringLiteral("img/p/1/3/13.jpg"), "{\"success\":false,\"data\":\"Wrong image path\"}");
    // The discoverer's folder writable by the web server's user, as a host's FTP user's is.
    mHost.put(QStringLiteral("tm_api/presta_discover/.keep"), QByteArray());
    // The test folders come first, so that the settings and the project opened after them use
    // those and not the user's own.
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString project = mDir.filePath(QStringLiteral("project/"));
    QDir().mkpath(project);
    // `true` makes a new project; the later openings of the same folder pass `false`.
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
}

void TestPrestaImporter::cleanupTestCase()
{
    // A test that failed between closing one project and opening the next leaves no database, and
    // then there is nothing to close.
    if (db())
        ProjectShop::instance()->closeProject();
    mHost.stop();
}

void TestPrestaImporter::identifierPresta_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("key");
    // The key is the text of the named columns, joined with "|" when there are several: 12 and 1
    // give "12|1". An empty key means that the row can't be used, which the import counts as
    // dropped.
    QTest::newRow("one column") << "id_product" << R"({"id_product":"12"})" << "12";
    QTest::newRow("two columns") << "id_attribute_group,id_lang" << R"({"id_attribute_group":"12","id_lang":"1"})" << "12|1";
    // One bad column empties the whole key; half a key such as "12|" could be taken for that of
    // another row.
    QTest::newRow("zero in a column") << "id_attribute_group,id_lang" << R"({"id_attribute_group":"12","id_lang":"0"})" << "";
    QTest::newRow("missing column") << "id_product" << R"({"id":"12"})" << "";
    QTest::newRow("negative") << "id_product" << R"({"id_product":"-3"})" << "";
    QTest::newRow("not a number") << "id_product" << R"({"id_product":"12a"})" << "";
    // The keys are expected as JSON text, so a bare JSON number isn't accepted even when its value
    // is good.
    QTest::newRow("number not text") << "id_product" << R"({"id_product":12})" << "";
    // 4294967297 is 2 to the power of 32, plus 1. Cut to 32 bits it would become 1 and be taken
    // for another row.
    QTest::newRow("beyond 32 bits") << "id_product" << R"({"id_product":"4294967297"})" << "4294967297";
}

void TestPrestaImporter::identifierPresta()
{
    QFETCH(QString, columns);
    QFETCH(QString, row);
    QFETCH(QString, key);
    RecortImportedLog log;
    // The names of the key columns are all the function needs from the log, so the rest stays as
    // constructed.
    log.mFieldsIdPresta = columns.split(QLatin1Char(','));
    QCOMPARE(PrestaImporter::identifierPresta(&log, QJsonDocument::fromJson(row.toUtf8()).object()), key);
}

void TestPrestaImporter::matchLanguages_data()
{
    QTest::addColumn<QStringList>("shop");
    QTest::addColumn<QStringList>("project");
    // One entry for each language of the shop, in its order: the index of the project's language
    // it goes to, LANGUAGE_NEW if one has to be added, or LANGUAGE_TAKEN if an earlier shop
    // language already has its place.
    QTest::addColumn<QList<int>>("chosen");
    const int NEW = PrestaImporter::LANGUAGE_NEW;
    const int TAKEN = PrestaImporter::LANGUAGE_TAKEN;
    QTest::newRow("1.6 code to the project's region") << QStringList{"fr"} << QStringList{"fr-fr"} << QList<int>{0};
    QTest::newRow("region to the project's plain code") << QStringList{"en-us"} << QStringList{"fr-fr", "en"} << QList<int>{1};
    QTest::newRow("1.7 locale, another case") << QStringList{"fr-FR"} << QStringList{"FR-fr"} << QList<int>{0};
    QTest::newRow("underscore") << QStringList{"pt_BR"} << QStringList{"pt-br"} << QList<int>{0};
    // An exact match goes before the first of the same language: "en-gb" gets index 1 although
    // "en-us" stands at index 0 and is English too.
    QTest::newRow("the same code before the same language")
        << QStringList{"en-gb", "en-us"} << QStringList{"en-us", "en-gb"} << QList<int>{1, 0};
    // Neither project language has the region of "fr-be", so the first French one, the project's
    // default, is taken.
    QTest::newRow("the project's default of two") << QStringList{"fr-be"} << QStringList{"fr-fr", "fr-ca"} << QList<int>{0};
    QTest::newRow("none of the language") << QStringList{"es-mx"} << QStringList{"fr-fr"} << QList<int>{NEW};
    // The language part is compared as a whole: "e" is the beginning of "en" but no English.
    QTest::newRow("not a prefix of another language") << QStringList{"e"} << QStringList{"en"} << QList<int>{NEW};
    // "en-us" comes first and takes the project's only English at index 0, so "en-gb" finds it
    // taken.
    QTest::newRow("two for one project language") << QStringList{"en-us", "en-gb"} << QStringList{"en"} << QList<int>{0, TAKEN};
    // The first German will be added to the project; the second then counts as taken although the
    // project has no German yet.
    QTest::newRow("two of a new language") << QStringList{"de-de", "de-at"} << QStringList{"fr-fr"} << QList<int>{NEW, TAKEN};
}

void TestPrestaImporter::matchLanguages()
{
    QFETCH(QStringList, shop);
    QFETCH(QStringList, project);
    QFETCH(QList<int>, chosen);
    QCOMPARE(PrestaImporter::matchLanguages(shop, project), chosen);
}

void TestPrestaImporter::openNewProject(const QString& folder)
{
    const QString project = mDir.filePath(folder + QLatin1Char('/'));
    QVERIFY(QDir().mkpath(project));
    // One project is open at a time, so the shared one is closed first. The caller has to end with
    // reopenSharedProject(), as the next tests expect that project. A check that fails here
    // returns from this helper only, and the calling test goes on.
    QVERIFY(ProjectShop::instance()->closeProject());
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
}

void TestPrestaImporter::reopenSharedProject()
{
    QVERIFY(ProjectShop::instance()->closeProject());
    // Passes `false`, as the project is already there with what the earlier tests imported.
    QVERIFY(ProjectShop::instance()->openProject(mDir.filePath(QStringLiteral("project/")), false, nullptr));
}

// The shop as PrestaShop 1.6 keeps it, imported into a new project (French "fr-fr" its
// default), compared value by value with the shop's rows and files.
void TestPrestaImporter::newProjectGetsTheShopValueByValue()
{
    openNewProject(QStringLiteral("fresh"));
    QList<LangRecord> before;
    QVERIFY(LangManager(db()).getLangRecords(before));
    // The starting point of the comparison: a new project has French alone, so a second language
    // found later came from the shop.
    QCOMPARE(before.size(), 1);
    QCOMPARE(before.first().langCode(), QStringLiteral("fr-fr"));
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    const PrestaImportReport report = importer.report();

    // Shop "fr" is the project's French; English is added once.
    QList<LangRecord> languages;
    QVERIFY(LangManager(db()).getLangRecords(languages));
    QStringList codes;
    for (const LangRecord& language : languages)
        codes << language.langCode();
    QCOMPARE(codes, QStringList({"fr-fr", "en-us"}));
    // The log of a table maps the shop's keys to the project's row ids. The tests find imported
    // rows through it, since the ids in the project are not those of the shop.
    const RecortImportedLog* langLog = importer.importByTablePresta(QStringLiteral("lang"));
    // The shop's "fr" has to point at the French row the project already had; a second French row
    // would move English from its place in the list.
    QCOMPARE(langLog->idFromIdPresta(1), qint64(languages.at(0).sqlId()));
    QCOMPARE(langLog->idFromIdPresta(2), qint64(languages.at(1).sqlId()));
    const QList<QPair<QString, QString>> pairs = {{QStringLiteral("fr Fran\u00e7ais (French)"), QStringLiteral("fr-fr")},
                                                  {QStringLiteral("en-us English (English)"), QStringLiteral("en-us")}};
    // Each pair gives the shop's language as code and name, then the project language it went to:
    // "fr" became "fr-fr" and "en-us" was added as it is.
    QCOMPARE(report.languages, pairs);

    // Every text of the first shop: name and slug in the language it was written in.
    const NetSqlTable* texts = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME));
    const Field* textLang = texts->foreignKeyOnTable(TableLang::TABLE_NAME);
    const Field* textProduct = texts->foreignKeyOnTable(TableProduct::TABLE_NAME);
    const RecortImportedLog* productLog = importer.importByTablePresta(QStringLiteral("product"));
    const QStringList shopTexts = mHost.rows(QStringLiteral(
        "SELECT id_product, id_lang, name, link_rewrite FROM tsh_product_lang WHERE id_shop = 1 ORDER BY id_product, id_lang"));
    // Shirt in two languages, the home product and the lost one in French: four texts. The fifth
    // row of the table belongs to shop 2 and the query leaves it out.
    QCOMPARE(shopTexts.size(), 4);
    for (const QString& line : shopTexts) {
        const QStringList shop = line.split(QLatin1Char('\t'));
        // The first arg() fills %1 to %4 together, and each later one fills the lowest number
        // left, so the calls have to stay in this order: product id, language column, language id.
        const QStringList local = localRows(db(), QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = %5 AND %6 = %7")
                                                      .arg(texts->getField(TableProduct::F_LOC_NAME)->sqlName(),
                                                           texts->getField(TableProduct::F_URL_REWRITING)->sqlName(), texts->sqlName(),
                                                           textProduct->sqlName())
                                                      .arg(productLog->idFromIdPresta(shop.at(0).toLongLong()))
                                                      .arg(textLang->sqlName())
                                                      .arg(langLog->idFromIdPresta(shop.at(1).toLongLong())));
        // Comparing the whole list also catches a text stored twice, which a look at the first row
        // alone would miss.
        QCOMPARE(local, QStringList{shop.at(2) + QLatin1Char('\t') + shop.at(3)});
    }

    // Offline where the shop has the product switched off; weights; stock managed.
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const QStringList shopProducts = mHost.rows(QStringLiteral("SELECT id_product, active, weight FROM tsh_product ORDER BY id_product"));
    QCOMPARE(shopProducts.size(), 3);
    for (const QString& line : shopProducts) {
        const QStringList shop = line.split(QLatin1Char('\t'));
        NetSqlRecord product(products, db());
        QVERIFY(product.load(productLog->idFromIdPresta(shop.at(0).toLongLong())));
        // The two flags are opposites: the home product, with active 0 in the shop, has to be
        // offline in the project, the other two not.
        QCOMPARE(product.value(TableProduct::F_PRODUCT_OFFLINE).toBool(), shop.at(1) == QLatin1String("0"));
        QCOMPARE(product.value(QStringLiteral("weight")).toDouble(), shop.at(2).toDouble());
        // All three are expected to manage stock, since the host's configuration has
        // PS_STOCK_MANAGEMENT at 1.
        QCOMPARE(product.value(TableProduct::F_VAL_STOCK_ENABLED).toBool(), true);
    }

    // Every image the host has, as the product editor lists them: its bytes are the host's file.
    const NetSqlTable* imageTable = TableResourceFile::tableAttachFile(products);
    const RecortImportedLog* imageLog = importer.importByTablePresta(QStringLiteral("image"));
    QList<NetSqlRecordFile*> files;
    // Fills the list with objects the caller owns; qDeleteAll() below frees them.
    QVERIFY(NetSqlRecordFile::loadFiles(imageTable, db(), productLog->idFromIdPresta(1), QString(), files));
    QStringList stored;
    for (NetSqlRecordFile* file : qAsConst(files)) {
        // The log is read backwards here: from the project's row id to the shop's image number,
        // which gives the file on the host to compare with.
        const qint64 remote = imageLog->mMapIds.key(file->sqlId()).toLongLong();
        QFile copy(file->absoluteAttachFilepath());
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QFile original(mHost.root() + QLatin1Char('/') + PrestaDBRequester::imagePath(remote));
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Makes sure that the comparison is about a photo of real size and not about two empty or
        // cut files that happen to be equal.
        QVERIFY(original.size() > 10000);
        QVERIFY2(copy.readAll() == original.readAll(), qPrintable(original.fileName()));
        // The file keeps the shop's image number as its name, 11.jpg for image 11, wherever the
        // copy itself is stored.
        QCOMPARE(file->fileName(), QStringLiteral("%1.jpg").arg(remote));
        // What the editor's image button draws.
        QVERIFY(!QImage(file->currentValidAbsoluteAttachFile()).isNull());
        stored << QString::number(remote);
    }
    qDeleteAll(files);
    // The cover first, then the shop's order; 12 has no file on the host.
    QCOMPARE(stored, QStringList({"11", "10"}));
    QCOMPARE(report.missingImages, QStringList{"img/p/1/2/12.jpg"});
    // 13 is a file of the host that is no image.
    QCOMPARE(report.unreadableImages, QStringList{QStringLiteral("img/p/1/3/13.jpg: ") + PrestaImporter::tr("not an image")});
    // The combinations show their images: the red small one the cover, the blue medium one 10.
    const TableRelation* links = GenericDocumentManager::searchTableRelation(
        db()->base_modele(), db()->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME), imageTable);
    const RecortImportedLog* combinationLog = importer.importByTablePresta(QStringLiteral("product_attribute"));
    // The shop links combination 1 to image 11, and combination 2 to images 10 and 12. Image 12
    // has no file, so two links are left of three.
    QStringList expectedLinks{QStringLiteral("%1\t%2").arg(combinationLog->idFromIdPresta(1)).arg(imageLog->idFromIdPresta(11)),
                              QStringLiteral("%1\t%2").arg(combinationLog->idFromIdPresta(2)).arg(imageLog->idFromIdPresta(10))};
    expectedLinks.sort();
    QCOMPARE(localRows(db(), QStringLiteral("SELECT %1, %2 FROM %3")
                                 .arg(links->fieldLinkTable1()->sqlName(), links->fieldLinkTable2()->sqlName(), links->sqlName())),
             expectedLinks);

    // The switched-off category came in and is named, in the shop's default language.
    QCOMPARE(report.inactiveCategories, QStringList{"Hauts"});
    // Called here as well because cleanup() runs after the shared project has been reopened and
    // would check that one, not the new project.
    verifyNoDanglingRows();
    reopenSharedProject();
}

void TestPrestaImporter::stockManagementFollowsTheShop_data()
{
    // Each setting is written as shop group, shop and value, without the name and the dates, which
    // the test adds.
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("managed");
    QTest::newRow("on") << QStringList{"(NULL, NULL, '1')"} << true;
    QTest::newRow("off") << QStringList{"(NULL, NULL, '0')"} << false;
    // The shop's own value goes before the one of the whole installation.
    QTest::newRow("off for the shop, on for the installation") << QStringList{"(NULL, NULL, '1')", "(1, 1, '0')"} << false;
    // The row belongs to shop 2 and the import reads shop 1, so the installation's value holds.
    QTest::newRow("off for another shop") << QStringList{"(NULL, NULL, '1')", "(1, 2, '0')"} << true;
    QTest::newRow("absent: PrestaShop's default") << QStringList() << true;
}

void TestPrestaImporter::stockManagementFollowsTheShop()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, managed);
    QString why;
    // The rows of this setting are emptied first, so the last case, with no settings to add,
    // really has none.
    QStringList statements{"DELETE FROM tsh_configuration WHERE name = 'PS_STOCK_MANAGEMENT'"};
    // The closing "')" is replaced to complete the row: "(1, 1, '0')" becomes "(1, 1, '0',
    // 'PS_STOCK_MANAGEMENT', NOW(), NOW())". That is why the column list has the value before the
    // name.
    for (const QString& setting : settings)
        statements << "INSERT INTO tsh_configuration (id_shop_group, id_shop, value, name, date_add, date_upd) VALUES "
                          + QString(setting).replace(QStringLiteral("')"), QStringLiteral("', 'PS_STOCK_MANAGEMENT', NOW(), NOW())"));
    QVERIFY2(mHost.sql(statements, &why), qPrintable(why));
    PrestaImporter importer(db(), mHost.settings());
    // Only noted here. The host gets its usual setting back first, because a check that failed now
    // would leave the changed one to the tests that follow.
    const bool imported = runImport(importer);
    QVERIFY2(mHost.sql({"DELETE FROM tsh_configuration WHERE name = 'PS_STOCK_MANAGEMENT'",
                        "INSERT INTO tsh_configuration (id_shop_group, id_shop, name, value, date_add, date_upd) VALUES"
                        " (NULL, NULL, 'PS_STOCK_MANAGEMENT', '1', NOW(), NOW())"},
                       &why),
             qPrintable(why));
    QVERIFY2(imported, qPrintable(importer.errorString()));
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    // The distinct values of the imported products: a single one in the result means that they all
    // agree.
    const QStringList values = localRows(db(), QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IS NOT NULL")
                                                    .arg(products->getField(TableProduct::F_VAL_STOCK_ENABLED)->sqlName(),
                                                         products->sqlName(),
                                                         products->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID)->sqlName()));
    QCOMPARE(values, QStringList{managed ? "1" : "0"});
}

// The shop's configuration holds its modules' secrets: the requester gives only the two
// settings the import reads.
void TestPrestaImporter::configurationGivesOnlyTheSettingsRead()
{
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    PrestaDBRequester requester(mHost.settings(), install);
    QJsonArray rows;
    const bool read = requester.sendRequest(rows, QStringLiteral("configuration"), 0, 100);
    // The script is taken off the host before the reading is checked, so that a failed reading
    // doesn't leave it there.
    QVERIFY(requester.removeFromServer());
    QVERIFY2(read, qPrintable(requester.error()));
    QStringList names;
    for (const QJsonValue& row : rows)
        names << row.toObject().value(QStringLiteral("name")).toString();
    // Sorted because the order of the shop's rows isn't what is tested. The host has a third row,
    // the secret of a payment module, and the exact comparison shows that it stays out.
    names.sort();
    QCOMPARE(names, QStringList({"PS_LANG_DEFAULT", "PS_STOCK_MANAGEMENT"}));
}

int TestPrestaImporter::rowCount(const QString& tableName, bool importedOnly) const
{
    const NetSqlTable* table = db()->base_modele()->getNsTable(tableName);
    const Field* importField = table ? table->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID) : nullptr;
    // -1 stands for an unknown table, one without the import column, or a query that failed. No
    // expected count is negative, so each of these fails the comparison and isn't mistaken for an
    // empty table.
    if (!table || (importedOnly && !importField))
        return -1;
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table->sqlName();
    // A row the import brought carries the shop's key in this column; one the project had before
    // has none.
    if (importedOnly)
        sql += QStringLiteral(" WHERE %1 IS NOT NULL AND %1 <> ''").arg(importField->sqlName());
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

QStringList TestPrestaImporter::localizedNames(const QString& mainTable) const
{
    const NetSqlTable* table = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(mainTable));
    // The constant comes from the attribute groups, but the column is looked up by name in
    // whichever localized table is asked for.
    const Field* name = table ? table->getField(TableAttributeGroupLocalized::FIELD_LOCAL_NAME) : nullptr;
    QStringList names;
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    if (name && query.exec(QStringLiteral("SELECT %1 FROM %2").arg(name->sqlName(), table->sqlName()))) {
        while (query.next())
            names << query.value(0).toString();
    }
    // The names of all languages come in one list, sorted so that the order of the rows doesn't
    // matter. Equal names stay double: the size "M" is there once in French and once in English.
    names.sort();
    return names;
}

QStringList TestPrestaImporter::projectSnapshot() const
{
    QStringList snapshot;
    for (const QString& tableName : IMPORTER_LOCAL_TABLES) {
        const NetSqlTable* table = db()->base_modele()->getNsTable(tableName);
        QSqlQuery query;
        SqliteQueryMultiThread::initQuery(query, db());
        // A table that can't be read gives one line naming it instead of the rows.
        if (!table || !query.exec(QStringLiteral("SELECT * FROM ") + table->sqlName()))
            return {QStringLiteral("unreadable ") + tableName};
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            // One line for each row, the table's name, a colon and the columns joined with "|".
            // Row ids are part of it, so two snapshots are equal only if nothing was removed and
            // written again under new ids. secondImportGivesTheSameProject() uses the part before
            // the colon to count by table.
            snapshot << tableName + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    // Sorted, so that the order in which the database returns its rows plays no part in a
    // comparison.
    snapshot.sort();
    return snapshot;
}

// The importer belongs to the caller, who reads its logs, dropped rows and error text after the
// import.
bool TestPrestaImporter::runImport(PrestaImporter& importer)
{
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    install.setVersion(QStringLiteral("1.7.8.11"));
    // Two rows a page: every table needs several requests.
    importer.setLimitRecords(2);
    return importer.importShop(install);
}

void TestPrestaImporter::importBringsTheCatalogueStructure()
{
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    QCOMPARE(rowCount(TableAttributeGroup::TABLE_NAME, true), 2);
    // Four of the shop's five attributes: number 5 belongs to group 99, which doesn't exist.
    // Likewise two of the three characteristics, as the one keyed 0 is dropped.
    QCOMPARE(rowCount(TableAttribute::TABLE_NAME, true), 4);
    QCOMPARE(rowCount(TableCaracteristic::TABLE_NAME, true), 2);
    QCOMPARE(rowCount(TableCaracteristicValue::TABLE_NAME, true), 3);
    QCOMPARE(localizedNames(TableAttributeGroup::TABLE_NAME), QStringList({"Colour", "Couleur", "Size", "Taille"}));
    QCOMPARE(localizedNames(TableAttribute::TABLE_NAME), QStringList({"Bleu", "Blue", "M", "M", "Red", "Rouge", "S", "S"}));
    QCOMPARE(localizedNames(TableCaracteristicValue::TABLE_NAME),
             QStringList({"Classic", "Classique", "Coton", "Cotton", "Lin", "Linen"}));
    // The language log knows both active languages, and not the inactive one.
    QVERIFY(importer.importByTablePresta(QStringLiteral("lang"))->idFromIdPresta(1) >= 0);
    QVERIFY(importer.importByTablePresta(QStringLiteral("lang"))->idFromIdPresta(2) >= 0);
    QCOMPARE(importer.importByTablePresta(QStringLiteral("lang"))->idFromIdPresta(3), qint64(-1));
    // Skipped and counted: the attribute of an unknown group and its text, the feature keyed 0.
    QCOMPARE(importer.droppedRows().value(QStringLiteral("attribute")), 1);
    QCOMPARE(importer.droppedRows().value(QStringLiteral("attribute_lang")), 1);
    QCOMPARE(importer.droppedRows().value(QStringLiteral("feature")), 1);
    // The map is filled by the shop's product numbers: product 1 has value 1 of characteristic 1
    // and value 3 of characteristic 2.
    QCOMPARE(importer.mMapProductCaracteristics.values(1).size(), 2);
    QList<qint64> productCategories = importer.mMapProductCategories.values(1);
    std::sort(productCategories.begin(), productCategories.end());
    // The shop has product 1 in categories 3 and 2. Category 3 keeps its number, while 2, the
    // shop's home, comes out as -2. The values are sorted before the comparison, as the map gives
    // them in its own order.
    QCOMPARE(productCategories, QList<qint64>({-2, 3}));
    QVERIFY(!QFile::exists(requesterOnHost()));
}

void TestPrestaImporter::categoriesKeepTheirTree()
{
    const NetSqlTable* categories = db()->base_modele()->getNsTable(TableCategory::TABLE_NAME);
    const NetSqlTable* texts = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableCategory::TABLE_NAME));
    QVERIFY(categories && texts);
    QMap<QString, qint64> idByName;
    QMap<qint64, qint64> parentById;
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    QVERIFY(query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                           .arg(categories->syncId()->sqlName(), categories->getField(QStringLiteral("fk_category_id"))->sqlName(),
                                categories->sqlName())));
    while (query.next())
        parentById.insert(query.value(0).toLongLong(), query.value(1).isNull() ? -1 : query.value(1).toLongLong());
    QVERIFY(query.exec(QStringLiteral("SELECT %1, %2 FROM %3")
                           .arg(texts->foreignKeyOnTable(TableCategory::TABLE_NAME)->sqlName(),
                                texts->getField(TableCategoryLocalized::F_LOC_NAME)->sqlName(), texts->sqlName())));
    while (query.next())
        idByName.insert(query.value(1).toString(), query.value(0).toLongLong());
    long long root = -1;
    // The project's own root takes the place of the shop's home: what hung under category 2 in the
    // shop hangs under this row.
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(root));
    QVERIFY(root >= 0);
    QCOMPARE(parentById.value(idByName.value(QStringLiteral("V\u00eatements"))), qint64(root));
    QCOMPARE(parentById.value(idByName.value(QStringLiteral("Hauts"))), idByName.value(QStringLiteral("V\u00eatements")));
    // In the shop Chemises is 4 and its parent Hauts is 5, so the child is read before its parent.
    // The link must still be right, and also through Hauts being switched off.
    QCOMPARE(parentById.value(idByName.value(QStringLiteral("Chemises"))), idByName.value(QStringLiteral("Hauts")));
    QCOMPARE(idByName.value(QStringLiteral("Shirts")), idByName.value(QStringLiteral("Chemises")));
    // PrestaShop's own root and home are not brought over.
    QVERIFY(!idByName.contains(QStringLiteral("Racine")));
    QVERIFY(!idByName.contains(QStringLiteral("Accueil")));
    QCOMPARE(rowCount(TableCategory::TABLE_NAME, true), 3);
}

void TestPrestaImporter::categoriesKeepTheirMetaTexts()
{
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    const NetSqlTable* texts = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableCategory::TABLE_NAME));
    const RecortImportedLog* textLog = importer.importByTablePresta(QStringLiteral("category_lang"));
    QVERIFY(texts && textLog);
    NetSqlRecord french(texts, db());
    // The key is the category's number and the language's, "3|1" for Clothes in French.
    QVERIFY(french.load(textLog->idFromIdPresta(QStringLiteral("3|1"))));
    QCOMPARE(french.value(TableCategoryLocalized::F_LOC_NAME).toString(), QStringLiteral("V\u00eatements"));
    QCOMPARE(french.value(TableCategoryLocalized::F_META_TITLE).toString(), QStringLiteral("V\u00eatements en lin & coton"));
    // The apostrophe and the accents have to come through as they are, as does the "&" of the
    // title above.
    QCOMPARE(french.value(TableCategoryLocalized::F_META_DESCRIPTION).toString(),
             QStringLiteral("Nos v\u00eatements d'\u00e9t\u00e9"));
    NetSqlRecord english(texts, db());
    QVERIFY(english.load(textLog->idFromIdPresta(QStringLiteral("3|2"))));
    // The shop has no English meta title here. It has to stay empty, not be filled from the name
    // or from the French title.
    QCOMPARE(english.value(TableCategoryLocalized::F_META_TITLE).toString(), QString());
    QCOMPARE(english.value(TableCategoryLocalized::F_META_DESCRIPTION).toString(), QStringLiteral("Our summer clothes"));
    NetSqlRecord shirts(texts, db());
    QVERIFY(shirts.load(textLog->idFromIdPresta(QStringLiteral("4|2"))));
    QCOMPARE(shirts.value(TableCategoryLocalized::F_LOC_NAME).toString(), QStringLiteral("Shirts"));
    QCOMPARE(shirts.value(TableCategoryLocalized::F_META_DESCRIPTION).toString(), QString());
}

void TestPrestaImporter::productsKeepTextsPriceAndStock()
{
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* combinations = db()->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME);
    const RecortImportedLog* productLog = importer.importByTablePresta(QStringLiteral("product"));
    const RecortImportedLog* combinationLog = importer.importByTablePresta(QStringLiteral("product_attribute"));
    const RecortImportedLog* categoryLog = importer.importByTablePresta(QStringLiteral("category"));
    QVERIFY(productLog && combinationLog && categoryLog);
    QCOMPARE(rowCount(TableProduct::TABLE_NAME, true), 3);
    // Two of the shop's three combinations: the third belongs to product 99, which it doesn't
    // have.
    QCOMPARE(rowCount(TableDeclinaison::TABLE_NAME, true), 2);
    NetSqlRecord shirt(products, db());
    QVERIFY(shirt.load(productLog->idFromIdPresta(1)));
    QCOMPARE(shirt.value(FormProduct::F_PRICE).toDouble(), 12.5);
    QCOMPARE(shirt.value(TableProduct::F_REFERENCE).toString(), QStringLiteral("CH-1"));
    // The category is compared through the log of this same import, as the rows may have other ids
    // after each import.
    QCOMPARE(shirt.value(QStringLiteral("fk_category_id")).toLongLong(), categoryLog->idFromIdPresta(4));
    NetSqlRecord home(products, db());
    QVERIFY(home.load(productLog->idFromIdPresta(2)));
    long long root = -1;
    CategoryManager(db()).retrieveRootCategoryItemId(root);
    // The home product's category is the shop's home, which becomes the project's root.
    QCOMPARE(home.value(QStringLiteral("fk_category_id")).toLongLong(), qint64(root));
    NetSqlRecord lost(products, db());
    QVERIFY(lost.load(productLog->idFromIdPresta(3)));
    // Category 77 doesn't exist in the shop. The product is still imported, without a category,
    // and not dropped.
    QVERIFY(lost.value(QStringLiteral("fk_category_id")).isNull());
    // Texts in both languages, as plain text; the second shop's text is skipped and counted.
    const NetSqlTable* texts = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME));
    const RecortImportedLog* textLog = importer.importByTablePresta(QStringLiteral("product_lang"));
    NetSqlRecord french(texts, db());
    QVERIFY(french.load(textLog->idFromIdPresta(QStringLiteral("1|1"))));
    QCOMPARE(french.value(QStringLiteral("loc_name")).toString(), QStringLiteral("Chemise"));
    // From "<p>Belle <b>chemise</b> &amp; col</p>": the tags go and the entity becomes its
    // character.
    QCOMPARE(french.value(QStringLiteral("description")).toString(), QStringLiteral("Belle chemise & col"));
    QCOMPARE(french.value(QStringLiteral("summary")).toString(), QStringLiteral("Lin"));
    NetSqlRecord english(texts, db());
    QVERIFY(english.load(textLog->idFromIdPresta(QStringLiteral("1|2"))));
    QCOMPARE(english.value(QStringLiteral("loc_name")).toString(), QStringLiteral("Shirt"));
    QCOMPARE(importer.droppedRows().value(QStringLiteral("product_lang")), 1);
    // Combinations: impacts, default flag, attribute groups of their product; the one of an
    // unknown product is skipped and counted.
    NetSqlRecord redSmall(combinations, db());
    QVERIFY(redSmall.load(combinationLog->idFromIdPresta(1)));
    QCOMPARE(redSmall.value(FormDeclinaison::F_PRICE_IMPACT).toDouble(), 2.5);
    QCOMPARE(redSmall.value(FormDeclinaison::F_IS_DEFAULT).toBool(), true);
    QCOMPARE(redSmall.value(QStringLiteral("fk_product_id")).toLongLong(), productLog->idFromIdPresta(1));
    QCOMPARE(importer.droppedRows().value(QStringLiteral("product_attribute")), 1);
    // Combination 1 has an attribute of group 1 and one of group 2, and so has combination 2. The
    // product still has to list each group once, hence two values and not four.
    QList<qint64> groups = importer.mMapProductAttributeGroups.values(1);
    std::sort(groups.begin(), groups.end());
    QCOMPARE(groups, QList<qint64>({1, 2}));
    // Stock as the editor shows it: the product's own row (first shop), each combination's.
    const QList<QPair<int, qint64>> expected = {{StockDataRecord::TYPE_STOCK_PRODUCT, productLog->idFromIdPresta(1)},
                                                {StockDataRecord::TYPE_STOCK_PRODUCT, productLog->idFromIdPresta(2)},
                                                {StockDataRecord::TYPE_STOCK_PRODUCT, productLog->idFromIdPresta(3)},
                                                {StockDataRecord::TYPE_STOCK_DECLINAISON, combinationLog->idFromIdPresta(1)},
                                                {StockDataRecord::TYPE_STOCK_DECLINAISON, combinationLog->idFromIdPresta(2)}};
    // In the order of the list above: 7 is the shirt's row for shop 1, not the 99 of shop 2; the
    // lost product has no stock row and gets 0; 3 and 4 belong to the two combinations.
    const QList<int> quantities = {7, 5, 0, 3, 4};
    for (int i = 0; i < expected.size(); ++i) {
        StockDataRecord stock;
        stock.init(db(), StockDataRecord::TypeStock(expected.at(i).first));
        // The id alone isn't enough, as a product and a combination can have the same number; the
        // table goes with it and has to match the type given to init().
        stock.retrieveValues(NetSqlId(expected.at(i).first == StockDataRecord::TYPE_STOCK_PRODUCT ? products : combinations,
                                      expected.at(i).second));
        QCOMPARE(stock.initialStock(), quantities.at(i));
    }
}

static int importerRelationRows(const LocalSqlDatabase* database, const QString& table1, const QString& table2)
{
    const NetSqlDatabase* model = database->base_modele();
    // With an empty second name the first one is the link table itself, as for the characteristics
    // of products. Otherwise the link table is looked up from the two tables it joins.
    const NetSqlTable* relation = table2.isEmpty()
                                      ? model->getNsTable(table1)
                                      : GenericDocumentManager::searchTableRelation(model, model->getNsTable(table1), model->getNsTable(table2));
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, database);
    // -1 when there is no such link table or the query fails, so that it isn't taken for a table
    // without links.
    return relation && query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + relation->sqlName()) && query.next()
               ? query.value(0).toInt()
               : -1;
}

// Another program's writes on imported rows (a plain SQLite connection, the project closed) are
// recorded at the next opening under the unique ids the import gave them.
void TestPrestaImporter::otherProgramsWritesOnImportedRows()
{
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* texts = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME));
    const long long shirt = importer.importByTablePresta(QStringLiteral("product"))->idFromIdPresta(1);
    const long long french = importer.importByTablePresta(QStringLiteral("product_lang"))->idFromIdPresta(QStringLiteral("1|1"));
    QVERIFY(shirt > 0 && french > 0);
    // What the import logged is taken as sent.
    QList<ChangeLogWriter::Entry> logged;
    // Read and acknowledged 1000 at a time until nothing is pending. What is pending after the
    // reopening can then only come from later writes.
    do {
        logged.clear();
        QVERIFY(ChangeLogWriter::readPending(db(), 1000, logged) && ChangeLogWriter::acknowledge(db(), logged));
    } while (!logged.isEmpty());
    // Takes the table as an argument and asks for the database at each call, so it also works
    // after the project has been reopened. A row that can't be loaded gives an empty text, which
    // the checks below refuse.
    const auto unidOf = [this](const NetSqlTable* table, long long id) {
        NetSqlRecord row(table, db());
        return row.load(id) ? row.value(table->fieldUnid()->name()).toString() : QString();
    };
    const QString shirtUnid = unidOf(products, shirt);
    const QString frenchUnid = unidOf(texts, french);
    QVERIFY(!shirtUnid.isEmpty() && !frenchUnid.isEmpty());
    // Written while the project is closed (its tables' descriptions go with it).
    const QStringList statements{QStringLiteral("UPDATE %1 SET %2 = 13.75 WHERE %3 = %4")
                                     .arg(products->sqlName(), products->getField(FormProduct::F_PRICE)->sqlName(),
                                          products->fieldId()->sqlName())
                                     .arg(shirt),
                                 QStringLiteral("UPDATE %1 SET %2 = 'Chemise en lin' WHERE %3 = %4")
                                     .arg(texts->sqlName(), texts->getField(QStringLiteral("loc_name"))->sqlName(),
                                          texts->fieldId()->sqlName())
                                     .arg(french)};
    // Copied as text while the project is open; the comparison after the reopening needs the names
    // when `products` and `texts` can't be used any more.
    const QString productsTable = products->name();
    const QString textsTable = texts->name();
    const QString file = db()->filePath();
    QVERIFY(ProjectShop::instance()->closeProject());
    {
        // The database and query objects live in a block of their own: Qt wants them gone before
        // removeDatabase() is called for their connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        other.setDatabaseName(file);
        QVERIFY(other.open());
        QSqlQuery query(other);
        for (const QString& sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(sql + QStringLiteral(": ") + query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    reopenSharedProject();
    QList<ChangeLogWriter::Entry> recorded;
    QVERIFY(ChangeLogWriter::readPending(db(), 1000, recorded));
    QMap<QString, QString> byTable;
    for (const ChangeLogWriter::Entry& entry : qAsConst(recorded)) {
        // Entries for the language table are left out, as the statements above wrote to a product
        // and a product text only.
        if (entry.table != TableLang::TABLE_NAME)
            byTable.insert(entry.table + QLatin1Char(' ') + QString::number(entry.rowId), entry.unid);
    }
    // The whole map is compared, so a change recorded for another row fails the test as surely as
    // a missing one. The unique ids are those noted before the project was closed.
    QCOMPARE(byTable, (QMap<QString, QString>{{productsTable + QLatin1Char(' ') + QString::number(shirt), shirtUnid},
                                             {textsTable + QLatin1Char(' ') + QString::number(french), frenchUnid}}));
    // The table is looked up again here, because the earlier pointer went with the closed project.
    QCOMPARE(unidOf(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME), shirt), shirtUnid);
}

void TestPrestaImporter::relationsLinkWhatWasImported()
{
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    // The shirt uses both groups; its two combinations two attributes each; the shirt is in
    // Chemises and in the home (the root), the home product in Chemises; the shirt has two
    // characteristics. Pairs naming what was not imported are skipped and counted.
    QCOMPARE(importerRelationRows(db(), TableProduct::TABLE_NAME, TableAttributeGroup::TABLE_NAME), 2);
    QCOMPARE(importerRelationRows(db(), TableDeclinaison::TABLE_NAME, TableAttribute::TABLE_NAME), 4);
    QCOMPARE(importerRelationRows(db(), TableProduct::TABLE_NAME, TableCategory::TABLE_NAME), 3);
    // Given by its own name with an empty second one: this link table also holds the value, so it
    // is a table of the model in its own right.
    QCOMPARE(importerRelationRows(db(), TableRelationProductCaracteristic::TABLE_NAME, QString()), 2);
    // The links left out are counted under the shop's tables the merchant knows, never under
    // the project's own.
    const TableRelation* combinationAttributes = GenericDocumentManager::searchTableRelation(
        db()->base_modele(), db()->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME),
        db()->base_modele()->getNsTable(TableAttribute::TABLE_NAME));
    // The pair left out is attribute 1 with combination 3, itself dropped for its unknown product.
    // The one counted on the next line is characteristic 1 of product 42, which the shop doesn't
    // have.
    QCOMPARE(importer.droppedRows().value(QStringLiteral("product_attribute_combination")), 1);
    QCOMPARE(importer.droppedRows().value(QStringLiteral("feature_product")), 1);
    QVERIFY(!importer.droppedRows().contains(combinationAttributes->name()));
    QVERIFY(!importer.droppedRows().contains(TableRelationProductCaracteristic::TABLE_NAME));
}

void TestPrestaImporter::imagesKeepTheirPlaces()
{
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    const NetSqlTable* images = TableResourceFile::tableAttachFile(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME));
    const RecortImportedLog* imageLog = importer.importByTablePresta(QStringLiteral("image"));
    QVERIFY(images && imageLog);
    // Of the shop's four images, 12 has no file and 13 is no image, so 10 and 11 are left.
    QCOMPARE(rowCount(images->name(), true), 2);
    NetSqlRecord cover(images, db());
    QVERIFY(cover.load(imageLog->idFromIdPresta(11)));
    // In the shop the cover, 11, is at position 2 and image 10 at position 1. Here the cover goes
    // to the front with 0, and image 10 comes after it with 2.
    QCOMPARE(cover.value(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT).toInt(), 0);
    NetSqlRecord other(images, db());
    QVERIFY(other.load(imageLog->idFromIdPresta(10)));
    QCOMPARE(other.value(NetSqlTable::FIELD_INDEX_POSITION_FOR_ORDERED_ELEMENT).toInt(), 2);
    // Stored in their order, the cover first, as the products list takes a product's first image.
    QVERIFY(cover.sqlId() < other.sqlId());
    // The missing file and the bytes that are no image are skipped and counted; the combination's
    // link to the missing one goes with it, not counted again as a row left out.
    QCOMPARE(importer.droppedRows().value(QStringLiteral("image")), 2);
    QCOMPARE(importerRelationRows(db(), TableDeclinaison::TABLE_NAME, images->name()), 2);
    const TableRelation* combinationImages =
        GenericDocumentManager::searchTableRelation(db()->base_modele(), db()->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME), images);
    QVERIFY(combinationImages);
    QVERIFY(!importer.droppedRows().contains(combinationImages->name()));
    QVERIFY(!importer.droppedRows().contains(QStringLiteral("product_attribute_image")));
    // A second import replaces the images instead of adding to them.
    PrestaImporter again(db(), mHost.settings());
    QVERIFY2(runImport(again), qPrintable(again.errorString()));
    // Every row is counted here, not just the imported ones, so an image left over from the first
    // import would show.
    QCOMPARE(rowCount(images->name(), false), 2);
    QCOMPARE(importerRelationRows(db(), TableDeclinaison::TABLE_NAME, images->name()), 2);
    // and their files: the project keeps those of the last import only.
    const QDir resources(NetSqlRecordFile::projectDir(db()) + QStringLiteral("resources"));
    // The folder is counted too: a row replaced without its file would leave three or four files
    // here.
    QCOMPARE(resources.entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestPrestaImporter::htmlToPlainText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("tags") << "<p>Belle <b>chemise</b></p>" << "Belle chemise";
    // The entities are decoded after the tags are taken out, so "&lt;c&gt;" ends as the text "<c>"
    // and isn't removed as a tag.
    QTest::newRow("entities") << "a &amp; b &lt;c&gt; &eacute;t&eacute;" << QStringLiteral("a & b <c> \u00e9t\u00e9");
    // A line break in the HTML stays one in the plain text; dropped like the other tags it would
    // join the words to "undeux".
    QTest::newRow("line break") << "un<br>deux" << "un\ndeux";
    QTest::newRow("plain text") << "Simple" << "Simple";
    QTest::newRow("empty") << "" << "";
}

void TestPrestaImporter::htmlToPlainText()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(PrestaImporter::htmlToPlainText(html), text);
}

void TestPrestaImporter::secondImportGivesTheSameProject()
{
    const QStringList before = projectSnapshot();
    QVERIFY(!before.isEmpty());
    PrestaImporter importer(db(), mHost.settings());
    QVERIFY2(runImport(importer), qPrintable(importer.errorString()));
    // The first 13 tables are all but the languages. The snapshot's lines are filtered by the
    // table's name with its colon, so a table whose name merely begins the same isn't counted with
    // it. Numbers of rows are compared and not the rows themselves.
    for (const QString& table : IMPORTER_LOCAL_TABLES.mid(0, 13))
        QCOMPARE(rowCount(table, false), before.filter(QRegularExpression(QStringLiteral("^%1:").arg(table))).size());
    QCOMPARE(localizedNames(TableAttributeGroup::TABLE_NAME), QStringList({"Colour", "Couleur", "Size", "Taille"}));
}

void TestPrestaImporter::unreadableTableLeavesTheProjectAsBefore()
{
    QString why;
    // The last table of the structure steps can't be read: the earlier steps' work goes too.
    QVERIFY2(mHost.sql({"UPDATE tsh_attribute_group_lang SET name = 'Farbe' WHERE id_attribute_group = 1 AND id_lang = 1",
                        "RENAME TABLE tsh_feature_value_lang TO tsh_hidden"},
                       &why),
             qPrintable(why));
    const QStringList before = projectSnapshot();
    PrestaImporter importer(db(), mHost.settings());
    // Only noted, so that the host has its table and its text back before a check can end the
    // test.
    const bool imported = runImport(importer);
    QVERIFY2(mHost.sql({"RENAME TABLE tsh_hidden TO tsh_feature_value_lang",
                        "UPDATE tsh_attribute_group_lang SET name = 'Couleur' WHERE id_attribute_group = 1 AND id_lang = 1"},
                       &why),
             qPrintable(why));
    QVERIFY(!imported);
    // The message names the table in quotes and without the shop's prefix.
    QVERIFY2(importer.errorString().contains(QStringLiteral("\"feature_value_lang\"")), qPrintable(importer.errorString()));
    QCOMPARE(projectSnapshot(), before);
    QVERIFY(!localizedNames(TableAttributeGroup::TABLE_NAME).contains(QStringLiteral("Farbe")));
    QVERIFY(!QFile::exists(requesterOnHost()));
}

void TestPrestaImporter::threadImportsTheChosenInstallation()
{
    mHost.putInstall16(QString());
    // The same shop seen through a 1.7 installation's configuration, in the folder v17.
    mHost.putInstall17(QStringLiteral("v17"));
    mHost.put(QStringLiteral("v17/config/settings.inc.php"), "<?php ");
    ImportWizardInfos infos;
    infos.mServerSettings = mHost.settings();
    infos.mDatabase = db();
    // The thread works with a pointer to `infos`, which therefore has to live longer than the
    // thread and is how the choice reaches it.
    ThreadImportPresta thread(&infos);
    QSignalSpy listed(&thread, &ThreadImportPresta::displayPrestaInstallsInfos);
    QSignalSpy finished(&thread, &ThreadImportPresta::importFinished);
    QSignalSpy failed(&thread, &ThreadImportPresta::errorOccured);
    thread.start();
    // Ends on the list or on an error, whichever comes first, so that a failure is reported with
    // its own text at once and not as a wait that ran out.
    TM_TRY_VERIFY2(listed.count() == 1 || !failed.isEmpty(), "no list");
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    // The signal's only argument, packed in a variant: the installations found on the host.
    const QList<PrestaInstallInfo> installs = listed.first().first().value<QList<PrestaInstallInfo>>();
    QCOMPARE(installs.size(), 2);
    QCOMPARE(installs.at(0).version(), QStringLiteral("1.6.1.24"));
    QCOMPARE(installs.at(1).version(), QStringLiteral("1.7.8.11"));
    QCOMPARE(installs.at(1).folder(), QStringLiteral("v17"));
    QVERIFY(installs.at(0).sqlSettingsValidated() && installs.at(1).sqlSettingsValidated());
    // The 1.7 one: its images would lie in v17/img, where there are none.
    infos.mChosenInstall = installs.at(1);
    thread.mainWake();
    QVERIFY(thread.wait(60000));
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rowCount(TableProduct::TABLE_NAME, true), 3);
    // All four images of the shop's table are missed, since they are looked for below v17. The
    // products are there all the same, so missing images don't fail an import.
    QCOMPARE(thread.droppedRows().value(QStringLiteral("image")), 4);
    QVERIFY(!QFile::exists(requesterOnHost()));
}

void TestPrestaImporter::cancelLeavesTheProjectAsBefore_data()
{
    QTest::addColumn<int>("progressSteps");
    // -1 cancels while the thread waits for the merchant to choose; the other rows cancel in the
    // course of the import, later and later.
    QTest::newRow("while waiting for the choice") << -1;
    for (int step : {0, 2, 5, 9, 11, 13})
        QTest::newRow(qPrintable(QStringLiteral("after %1 steps").arg(step))) << step;
}

void TestPrestaImporter::cancelLeavesTheProjectAsBefore()
{
    QFETCH(int, progressSteps);
    const QStringList before = projectSnapshot();
    ImportWizardInfos infos;
    infos.mServerSettings = mHost.settings();
    infos.mDatabase = db();
    ThreadImportPresta thread(&infos);
    QSignalSpy listed(&thread, &ThreadImportPresta::displayPrestaInstallsInfos);
    QSignalSpy failed(&thread, &ThreadImportPresta::errorOccured);
    QSignalSpy finished(&thread, &ThreadImportPresta::importFinished);
    int steps = 0;
    // The direct connection runs the lambda in the import's own thread, inside the signal, so the
    // interruption is set before the step goes on. Queued, it would come too late: the main thread
    // is by then blocked in wait().
    connect(&thread, qOverload<const QString&>(&ThreadImportPresta::progress), &thread,
            [&](const QString& text) {
                // Only the texts starting with "Import" count as steps. With 0 the first of them
                // cancels, with 5 the sixth.
                if (text.startsWith(QLatin1String("Import")) && ++steps > progressSteps)
                    thread.requestInterruption();
            },
            Qt::DirectConnection);
    thread.start();
    TM_TRY_VERIFY2(listed.count() == 1 || !failed.isEmpty(), "no list");
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().first().toString()));
    if (progressSteps < 0) {
        // Not followed by mainWake(): the thread has to notice the interruption by itself while it
        // waits.
        thread.requestInterruption();
    } else {
        infos.mChosenInstall = listed.first().first().value<QList<PrestaInstallInfo>>().first();
        thread.mainWake();
    }
    QVERIFY(thread.wait(60000));
    QCOMPARE(finished.count(), 0);
    // A cancelled import ends with one error and no finished signal, so whoever listens gets
    // exactly one answer.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(projectSnapshot(), before);
    QVERIFY(!QFile::exists(requesterOnHost()));
}

void TestPrestaImporter::killedImportLeavesAWholeProject()
{
    // The project as a finished import leaves it: every kill must leave exactly this much.
    PrestaImporter first(db(), mHost.settings());
    QVERIFY2(runImport(first), qPrintable(first.errorString()));
    QMap<QString, int> whole;
    for (const QString& table : IMPORTER_LOCAL_TABLES)
        whole.insert(table, rowCount(table, false));
    const QString project = ProjectShop::instance()->activeLocalDB() ? mDir.filePath(QStringLiteral("project/")) : QString();
    // Closed here because the children open the same project themselves.
    QVERIFY(ProjectShop::instance()->closeProject());
    const QProcessEnvironment environment = childEnvironment(QStringLiteral("prestaImports"), project);
    const quint32 seed = QRandomGenerator::global()->generate();
    // Printed so that the delays of a failed run can be drawn again from the same seed.
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    int imports = 0;
    for (int kill = 0; kill < 24; ++kill) {
        QProcess child;
        child.setProcessEnvironment(environment);
        // Appended, so that the messages of the earlier children are kept as well.
        child.setStandardErrorFile(mDir.filePath(QStringLiteral("child.log")), QIODevice::Append);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // The child prints "ready" once the project is open, so the kill falls during an import or
        // between two, not during the opening.
        while (!output.contains("ready\n")) {
            QVERIFY2(child.waitForReadyRead(60000), qPrintable(QStringLiteral("the child did not start, exit code %1").arg(child.exitCode())));
            output += child.readAllStandardOutput();
        }
        // 0 to 399 ms, to hit the import at a different place each time.
        QThread::msleep(random.bounded(400));
        child.kill(); // SIGKILL
        QVERIFY(child.waitForFinished());
        // Reads what the child wrote before it died; it counts the imports that were finished.
        output += child.readAllStandardOutput();
        // A crash exit is what a process ended by a signal reports. A normal exit means that the
        // child gave up by itself, with 3, 4 or 5.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit,
                 qPrintable(QStringLiteral("the child stopped by itself, exit code %1").arg(child.exitCode())));
        imports += output.count("imported\n");
        QVERIFY(ProjectShop::instance()->openProject(project, false, nullptr));
        // A whole import ends with the same numbers of rows as the first one, so the counts hold
        // whether the kill came before or after a commit. Any other number would mean half an
        // import.
        for (auto table = whole.cbegin(); table != whole.cend(); ++table)
            QCOMPARE(rowCount(table.key(), false), table.value());
        QVERIFY(ProjectShop::instance()->closeProject());
    }
    // For the reader of the log only: it tells whether the kills left time for whole imports. No
    // check depends on it.
    qInfo("24 kills, %d whole imports between them", imports);
    QVERIFY(ProjectShop::instance()->openProject(project, false, nullptr));
}

QProcessEnvironment TestPrestaImporter::childEnvironment(const QString& name, const QString& project) const
{
    const ServerSettings server = mHost.settings();
    const SQLSettings sql = mHost.sqlSettings();
    // The order is the one openChildImport() reads by position, from the test folder at 0 to the
    // table prefix at 13. A value with a line break in it would shift the rest and change the
    // count.
    const QStringList fields = {mDir.path(), project, server.publicFullAdress(), server.ftpHost(),
                                QString::number(server.ftpPort()), server.ftpUser(), server.ftpPassword(), server.ftpFolder(),
                                sql.host(), QString::number(sql.port()), sql.database(), sql.user(), sql.pwd(),
                                PrestaHostFixture::prefix()};
    // Starts from the parent's environment, so that the child finds the same libraries and
    // settings, and adds its role, a platform that needs no display, and the connection.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(PRESTA_KILL_ENV), fields.join(QLatin1Char('\n')));
    return environment;
}

// A re-import killed right after its commit: at the next opening, the images of the import it
// replaced are gone from the project's folder, its own are there, and every file is a row's.
void TestPrestaImporter::killAfterReimportLeavesOnlyHeldFiles()
{
    PrestaImporter first(db(), mHost.settings());
    QVERIFY2(runImport(first), qPrintable(first.errorString()));
    // Asked for while the project is open, since it comes from the database; the child and the
    // reopening below need it after the closing.
    const QString project = NetSqlRecordFile::projectDir(db());
    const QDir resources(project + QStringLiteral("resources"));
    // The files the import replaced go once its transaction's end is handled, through the event loop.
    TM_TRY_VERIFY2(resources.entryList(QDir::Files | QDir::Hidden).size() == 2,
                              qPrintable(resources.entryList(QDir::Files | QDir::Hidden).join(QStringLiteral(", "))));
    // The names of the files of the first import. The import in the child stores its own under
    // other names, so none of these may be left at the end.
    const QStringList earlier = resources.entryList(QDir::Files | QDir::Hidden);
    QVERIFY(ProjectShop::instance()->closeProject());

    QProcess child;
    child.setProcessEnvironment(childEnvironment(QStringLiteral("prestaImportKilledAtCommit"), project));
    child.setStandardErrorFile(mDir.filePath(QStringLiteral("child.log")), QIODevice::Append);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    // No kill from here: the child ends itself at its commit, and the parent just waits.
    QVERIFY(child.waitForFinished(120000));
    QVERIFY2(child.exitStatus() == QProcess::CrashExit,
             qPrintable(QStringLiteral("the child was not killed, exit code %1").arg(child.exitCode())));

    QVERIFY(ProjectShop::instance()->openProject(project, false, nullptr));
    QStringList held;
    for (const Table* table : db()->base_modele()->tables()) {
        // Tables that hold no files are passed over. Those that do are all read, not just the
        // products' one, so a file held by any of them counts as held.
        if (!dynamic_cast<const TableResourceFile*>(table))
            continue;
        QSqlQuery query(db()->database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM %2").arg(table->getField(TableResourceFile::F_PATH)->sqlName(),
                                                                 table->sqlName())));
        while (query.next())
            held << QFileInfo(query.value(0).toString()).fileName();
    }
    QStringList files = resources.entryList(QDir::Files | QDir::Hidden);
    held.sort();
    files.sort();
    // Equal lists rule out both cases, a file no row holds and a row whose file is gone. The size
    // below makes sure that they aren't equal by both being empty.
    QCOMPARE(files, held);
    QCOMPARE(files.size(), 2);
    for (const QString& file : earlier)
        QVERIFY2(!files.contains(file), qPrintable(file));
}

// A 1.7 shop: its "lang" table has a "locale" column beside "language_code", which names the
// language (a project language of the same language whatever its region or case, else a new
// one); its tables are utf8mb4, and a text with a 4-byte character comes through whole.
void TestPrestaImporter::languagesOf17ShopComeFromLocale()
{
    QString why;
    const QString prefix17 = QStringLiteral("tsh17_");
    // A second set of tables in the same database, told apart by its prefix, so the 1.6 shop of
    // the other tests stays as it is.
    QVERIFY2(mHost.loadTables(prefix17, &why), qPrintable(why));
    QFile changes(qEnvironmentVariable("TM_SOURCE_DIR") + QStringLiteral("/tests/src/ImportPrestashop/data/prestashop17_changes.sql"));
    QVERIFY(changes.open(QIODevice::ReadOnly));
    QStringList statements;
    // The file is cut at each semicolon, so none may stand inside one of its texts or comments.
    // Its placeholder PREFIX_ becomes this shop's prefix.
    for (const QString& statement : QString::fromUtf8(changes.readAll()).replace(QStringLiteral("PREFIX_"), prefix17).split(QLatin1Char(';'))) {
        QStringList lines = statement.split(QLatin1Char('\n'));
        // Comment lines are taken out first; a piece made of nothing else, such as the end of the
        // file, is then empty and isn't sent.
        lines.erase(std::remove_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(QLatin1String("--")); }),
                    lines.end());
        if (!lines.join(QString()).trimmed().isEmpty())
            statements << lines.join(QLatin1Char('\n'));
    }
    // Guards the cutting above: when the file gets another statement, this number has to follow.
    QCOMPARE(statements.size(), 7);
    // The cake is one character outside the first 65536 and takes four bytes in UTF-8, more than
    // MySQL's three-byte utf8 can hold.
    const QString cake = QStringLiteral("G\u00e2teau \U0001F382 anniversaire");
    statements << "SET NAMES utf8mb4"
               << "INSERT INTO tsh17_lang (id_lang, name, active, iso_code, language_code, locale) VALUES"
                  " (1, 'Fran\u00e7ais (French)', 1, 'fr', 'fr-fr', 'fr-FR'), (2, 'English GB (English)', 1, 'gb', 'en-gb', 'en-GB'),"
                  " (3, 'Espa\u00f1ol AR (Spanish)', 1, 'ag', 'es-ar', 'es-AR'), (4, 'Deutsch (German)', 0, 'de', 'de-de', 'de-DE')"
               << "INSERT INTO tsh17_configuration (name, value, date_add, date_upd) VALUES ('PS_LANG_DEFAULT', '1', NOW(), NOW()),"
                  " ('PS_STOCK_MANAGEMENT', '0', NOW(), NOW())"
               << "INSERT INTO tsh17_category (id_category, id_parent, active, date_add, date_upd, is_root_category) VALUES"
                  " (1, 0, 1, NOW(), NOW(), 0), (2, 1, 1, NOW(), NOW(), 1)"
               << "INSERT INTO tsh17_product (id_product, id_category_default, id_tax_rules_group, price, weight, active,"
                  " date_add, date_upd) VALUES (1, 2, 1, 20, 0.5, 1, NOW(), NOW())"
               << "INSERT INTO tsh17_product_lang (id_product, id_shop, id_lang, name, link_rewrite) VALUES"
                  " (1, 1, 1, '" + cake + "', 'gateau-anniversaire')";
    QVERIFY2(mHost.sql(statements, &why), qPrintable(why));
    // A project of its own: the shop has nothing else, and its import would empty the catalogue.
    openNewProject(QStringLiteral("project17"));
    PrestaImporter importer(db(), mHost.settings());
    PrestaInstallInfo install;
    // Set up here and not through runImport(), which would import the tables with the fixture's
    // own prefix.
    install.setPrefix(prefix17);
    install.setSqlSettings(mHost.sqlSettings());
    install.setVersion(QStringLiteral("1.7.8.11"));
    const bool imported = importer.importShop(install);
    QVERIFY2(imported, qPrintable(importer.errorString()));
    const RecortImportedLog* log = importer.importByTablePresta(QStringLiteral("lang"));
    QVERIFY(log);
    // The codes are those of the locale in lower case: "en-GB" gives "en-gb" and "es-AR" gives
    // "es-ar". The shop's short codes for these two, "gb" and "ag", play no part.
    const QList<QPair<qint64, QString>> expected = {{1, "fr-fr"}, {2, "en-gb"}, {3, "es-ar"}};
    for (const auto& language : expected) {
        LangRecord record(db());
        QVERIFY(record.load(log->idFromIdPresta(language.first)));
        QCOMPARE(record.langCode(), language.second);
    }
    QCOMPARE(log->idFromIdPresta(4), qint64(-1));
    bool exists = true;
    // The Argentine Spanish is added as it is; no general Spanish may appear beside it or in its
    // place.
    QVERIFY(LangManager(db()).checkIsoExists(QStringLiteral("es-es"), exists, nullptr));
    QVERIFY(!exists);
    // The shop manages no stock; the cake's name keeps its emoji.
    const NetSqlTable* products = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    NetSqlRecord product(products, db());
    QVERIFY(product.load(importer.importByTablePresta(QStringLiteral("product"))->idFromIdPresta(1)));
    QCOMPARE(product.value(TableProduct::F_VAL_STOCK_ENABLED).toBool(), false);
    QCOMPARE(product.value(QStringLiteral("weight")).toDouble(), 0.5);
    const NetSqlTable* texts = db()->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME));
    NetSqlRecord text(texts, db());
    QVERIFY(text.load(importer.importByTablePresta(QStringLiteral("product_lang"))->idFromIdPresta(QStringLiteral("1|1"))));
    QCOMPARE(text.value(TableProduct::F_URL_REWRITING).toString(), QStringLiteral("gateau-anniversaire"));
    // Copied out while its project is open. It is compared last, after the shared project is back,
    // so a wrong name doesn't leave the wrong project open.
    const QString name = text.value(TableProduct::F_LOC_NAME).toString();
    // The new project is checked here, since cleanup() will see the shared one again.
    verifyNoDanglingRows();
    reopenSharedProject();
    QCOMPARE(name, cake);
}

TM_REGISTER_TEST(TestPrestaImporter);

#include "tst_presta_importer.moc"
