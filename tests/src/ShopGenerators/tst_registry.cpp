// The shop's declaration of its server files and packs, made from a real shop project: the
// registration order, the pack list, the developer mode taken from the project (never from
// the machine), the folder and frame of the constant classes, and the table definitions as
// PHP itself reads them.
#include "TestMain.h"

#include "BaseShopPhpDefinition.h"
#include "DocumentProductRequester.h"
#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "MarketDatabaseModel.h"
#include "NetSqlTable.h"
#include "PackagesInfos.h"
#include "PhpCli.h"
#include "PhpDefinitionAbstractTableMarket.h"
#include "PhpDefinitionTableMarket.h"
#include "ProductPrecompiledPhp.h"
#include "FullTextIndexerRequester.h"
#include "SqlSynchroContext.h"
#include "ProjectShop.h"
#include "TestFiles.h"
#include "TypeUtils.h"
#include "VersionNexaDBCentralizer.h"

#include <QTemporaryDir>

namespace {

// The same place written twice: a path relative to the generated folder, and the PHP namespace
// with its leading backslash, ready to be pasted into the scripts given to php(). The two must
// change together.
const QString TABLE_DEFINITIONS = QStringLiteral("app/Front/market_constants/TableDefinitions/");
const QString TABLE_NAMESPACE = QStringLiteral("\\App\\Front\\market_constants\\TableDefinitions\\");

// Gives only the class name, so the folder, the file name and the `INFOS` body that
// constantClassPathAndFrame checks all come from the base class.
class TaxesLike : public BaseShopPhpDefinition
{
public:
    QString classPhpName() const override { return QStringLiteral("Taxes"); }
};

// Runs `code` in PHP after including `files`, given relative to `folder`. A failure comes back as
// text starting with "php failed: ", so the QCOMPARE of the caller fails and shows PHP's own
// output instead of a bare false.
QByteArray php(const QString& folder, const QStringList& files, const QString& code)
{
    QStringList includes;
    for (const QString& file : files)
        includes << folder + QLatin1Char('/') + file;
    bool ok = false;
    const QByteArray output = phpEval(includes, code, &ok);
    return ok ? output : QByteArray("php failed: ") + output;
}

} // namespace

// A table kept on the desktop only, whose own map already holds a "TABLE_NAME".
class LocalOnlyTable : public Table
{
public:
    using Table::Table;
    QMap<QString, QVariant> phpDefinition() const override
    {
        return {{QStringLiteral("TABLE_NAME"), QStringLiteral("wrong")}, {QStringLiteral("F_NOTE"), QStringLiteral("note")}};
    }
};

// Its base class is what makes it a synchronised table: the map below holds F_LABEL alone, yet the
// generated class must also offer ID_MAIN_NAME and FIELD_SYNC_ID. The C++ class name becomes the
// PHP file and class name, so renaming either fixture table changes the paths expected in
// tableDefinitionConstants.
class SyncedTable : public NetSqlTable
{
public:
    using NetSqlTable::NetSqlTable;
    QMap<QString, QVariant> phpDefinition() const override
    {
        return {{QStringLiteral("F_LABEL"), QStringLiteral("label")}};
    }
};

// The smallest model with one table of each kind. The tables attach themselves to the model
// through the `this` they receive, which is how getTable() finds them by name later.
class FixtureModel : public NetSqlDatabase
{
public:
    FixtureModel()
    {
        new LocalOnlyTable(QStringLiteral("local_note"), this);
        new SyncedTable(QStringLiteral("synced_item"), this);
    }
};

// The tests share one empty project, opened once, and the single registry of generated files. Qt
// Test runs them in the order they are declared, and what one leaves in the registry or in the
// project's developer mode is still there for the next, so a test that counts files first calls
// init() or has the model declare everything again.
class TestShopRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        useTestFolders(mDir.path());
        MarketDatabaseModel::initSettingsNexaDBForShop();
        QVERIFY(ProjectShop::instance());
        const QString path = mDir.path() + QStringLiteral("/shop/");
        QDir().mkpath(path);
        QVERIFY2(ProjectShop::instance()->openProject(path, true, nullptr),
                 qPrintable(ProjectShop::instance()->errorMessage()));
    }

    void cleanupTestCase()
    {
        GeneratedResourceFileManager::instance()->init();
        ProjectShop::instance()->closeProject();
        // registrationAndPacks sets this variable for the whole process; left in place it would
        // reach whatever runs next.
        qunsetenv("TM_DEVELOPER_MODE");
    }

    // Comes before registrationAndPacks, so no test here has declared a pack yet and the empty
    // list at the end means something.
    void invalidContextDeclaresNothing()
    {
        GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
        registry->init();
        // One file is put in beforehand so that the count of 1 below proves two things: the
        // refused call added nothing, and it did not empty the registry either.
        registry->add(new TaxesLike);
        const InstallContextForGeneratedFile invalid;
        QVERIFY(!ProjectShop::instance()->base_modele()->initializeVersionInfos(&invalid));
        QCOMPARE(registry->files().size(), 1);
        QVERIFY(VersionNexaDBCentralizer::packDeclarations().isEmpty());
    }

    // The machine's setting is the opposite of the project's in both rows, so code that read the
    // environment would give the wrong answer each time.
    void registrationAndPacks_data()
    {
        QTest::addColumn<bool>("projectDeveloper");
        QTest::addColumn<QByteArray>("machineDeveloper");
        QTest::newRow("off, on a developer machine") << false << QByteArray("1");
        QTest::newRow("on, on a merchant machine") << true << QByteArray("0");
    }

    void registrationAndPacks()
    {
        QFETCH(bool, projectDeveloper);
        QFETCH(QByteArray, machineDeveloper);
        qputenv("TM_DEVELOPER_MODE", machineDeveloper);
        ProjectShop* project = ProjectShop::instance();
        Errorable error;
        QVERIFY(project->setDeveloperMode(projectDeveloper, &error));
        // Made after setDeveloperMode(), since the context takes the mode from the project; one
        // made earlier could carry the mode of the previous row.
        const InstallContextForGeneratedFile context = InstallContextForGeneratedFile::fromProject(project);
        QCOMPARE(context.developerMode(), projectDeveloper);
        QCOMPARE(PackagesInfos::withDeveloperFiles(&context), projectDeveloper);

        QVERIFY(project->base_modele()->initializeVersionInfos(&context));
        QCOMPARE(BaseFilePhp::developerMode(), projectDeveloper);

        // The entry files (the test page in developer mode only), the precompiled product
        // requests, the fixed constant classes, table definitions in model order, then the two
        // abstract ones.
        QStringList expected{"api_app.php", ".htaccess", "shop_index.php"};
        if (projectDeveloper)
            expected << "shop_testunit.php";
        expected << "app/Front/market_constants/ProductPrecompiledPhp.php";
        for (const char* constants : {"ConstantProductProperty", "Taxes", "MondialZoneDefinition", "ShopModules",
                                      "AppShopGlobalConstants"})
            expected << QStringLiteral("app/Front/market_constants/%1.php").arg(constants);
        // Follows the model's own order and skips tables with an empty definition, which get no
        // file. The order matters because the whole list is compared, not just its contents.
        for (const Table* table : project->base_modele()->tables()) {
            if (!table->phpDefinition().isEmpty())
                expected << TABLE_DEFINITIONS + TypeUtils::nameOf(*table) + ".php";
        }
        expected << TABLE_DEFINITIONS + "NetSqlTable.php" << TABLE_DEFINITIONS + "TablePostalAddress.php";
        QStringList registered;
        for (const GeneratedResourceFile* file : GeneratedResourceFileManager::instance()->files())
            registered << file->filepath();
        QCOMPARE(registered, expected);
        QStringList tableClasses;
        // The last two entries are the abstract definitions, left out here. The loop variable is a
        // copy because remove() edits it in place:
        // "app/Front/market_constants/TableDefinitions/TableOrder.php" becomes "TableOrder".
        for (QString path : registered.mid(0, registered.size() - 2)) {
            if (path.startsWith(TABLE_DEFINITIONS))
                tableClasses << path.remove(TABLE_DEFINITIONS).remove(".php");
        }
        // The expected list above is computed from the same phpDefinition() calls as the
        // registration, so a table that lost its definition would vanish from both sides
        // unnoticed. The names written out below catch that; they are alphabetical, hence the
        // sort.
        tableClasses.sort();
        // TableProductDemat describes itself too but is not a table of the model: no file.
        QCOMPARE(tableClasses.join(' '), QStringList({"TableCategoryLocalized", "TableCustomer", "TableCustomerAddress",
                                            "TableCustomerPasswordReset", "TableDeclinaison", "TableDeclinaisonStock",
                                            "TableGlobalShopParameters", "TableModificationDeclinaisonStock",
                                            "TableModificationProductStock", "TableOrder", "TableOrderAddress",
                                            "TableOrderCartRow", "TableProduct",
                                            "TableProductLocalized", "TableProductStock", "TablePromoCode"}).join(' '));

        // Pinned on purpose, like the pack versions below: a change of the database structure or
        // of a pack has to be repeated here.
        QCOMPARE(VersionNexaDBCentralizer::dbStructVersion_application(), 86);
        QStringList packs;
        for (const PackDeclaration& pack : VersionNexaDBCentralizer::packDeclarations())
            packs << QStringLiteral("%1 %2: %3").arg(pack.name()).arg(pack.version()).arg(pack.entries().join(" | "));
        // Each pack reads as "name version: entries", in declaration order. The frontend pack
        // names shop_testunit.php in both rows, although that file is registered in developer mode
        // only.
        QCOMPARE(packs, QStringList({
            "langs 100: {nexadb_folder}/langs/",
            "updater 52: {nexadb_folder}/updater/ | updater.php",
            "nexadb 102: {nexadb_folder}/ | {nexadb_folder}/package_version.json | api.php",
            "loader 52: loader",
            "frontend_PHPLibs 58: app/PHPLibs/",
            "frontend_PaymentModules 61: app/PaymentModules/",
            "frontend_WebCommon 65: app/WebCommon/",
            "frontend 119: app/ | shop_index.php | api_app.php | shop_testunit.php | .htaccess"}));
    }

    // The constants folder, the file named after the class, and the default body.
    void constantClassPathAndFrame()
    {
        // Used without registry, context or project: the path and the default body depend on the
        // class alone.
        const TaxesLike taxes;
        QCOMPARE(taxes.shopConstantFolder(), QString("app/Front/market_constants/"));
        QCOMPARE(taxes.filepath(), QString("app/Front/market_constants/Taxes.php"));
        QByteArray data;
        QString error;
        QVERIFY(taxes.fileData(&data, &error));
        // Only the tail is compared: the closing brace of what precedes the class, the blank
        // lines, then the class with an empty INFOS and one final line break.
        QVERIFY(data.endsWith("}\n\n\n\nclass Taxes\n{\n    const INFOS = [];\n}\n"));

        QTemporaryDir dir;
        GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
        // Empties the registry of the full shop declared by the previous test, so that exactly one
        // PHP file is written and the lint count of 1 holds.
        registry->init();
        registry->add(new TaxesLike);
        Errorable failure;
        QVERIFY(registry->writeAll(dir.path(), &failure));
        TM_CHECK_PHP_LINT(dir.path(), 1);
        QCOMPARE(php(dir.path(), {taxes.filepath()},
                     "var_export(\\App\\Front\\market_constants\\Taxes::INFOS);"),
                 QByteArray("array (\n)"));
    }

    // The whole declaration of the shop written into a folder: every file passes php -l, and
    // PHP reads the table names and the synchronised-table constants.
    void shopGenerationReadByPhp()
    {
        QTemporaryDir dir;
        ProjectShop* project = ProjectShop::instance();
        // The developer mode is the one the last row of registrationAndPacks left in the project,
        // so the test page is normally part of this generation. The count further down is taken
        // from the registry and holds in either mode.
        const InstallContextForGeneratedFile context = InstallContextForGeneratedFile::fromProject(project);
        Errorable error;
        QVERIFY2(GeneratedResourceFileManager::instance()->generate(*project->base_modele(), context,
                                                                    dir.path() + "/www", &error),
                 qPrintable(error.errorMessage()));
        const QString www = dir.path() + "/www";
        // Every file but ".htaccess".
        TM_CHECK_PHP_LINT(www, GeneratedResourceFileManager::instance()->files().size() - 1);
        QVERIFY(QFileInfo::exists(www + "/manifest.json"));

        const QString product = TABLE_DEFINITIONS + "TableProduct.php";
        // Each check starts from the one file it needs, so a definition that relied on another
        // generated file would fail here.
        QCOMPARE(php(www, {product}, "echo " + TABLE_NAMESPACE + "TableProduct::TABLE_NAME;"), QByteArray("product"));
        QCOMPARE(php(www, {product}, "echo " + TABLE_NAMESPACE + "TableProduct::ID_MAIN_NAME;"),
                 NetSqlTable::ID_MAIN_NAME.toUtf8());
        // The abstract definition carries the framework's field names but belongs to no table, so
        // TABLE_NAME must be undefined. The constant is tested through defined() because reading a
        // missing class constant is a fatal error in PHP. The output is "no", a space, then the
        // field name.
        QCOMPARE(php(www, {TABLE_DEFINITIONS + "NetSqlTable.php"},
                     "echo defined('" + TABLE_NAMESPACE + "NetSqlTable::TABLE_NAME') ? 'yes' : 'no', ' ', "
                     + TABLE_NAMESPACE + "NetSqlTable::FIELD_UNID_CREATION;"),
                 QByteArray("no reserved_unid"));
        QCOMPARE(php(www, {TABLE_DEFINITIONS + "TablePostalAddress.php"},
                     "echo defined('" + TABLE_NAMESPACE + "TablePostalAddress::TABLE_NAME') ? 'yes' : 'no';"),
                 QByteArray("no"));
    }

    // The eighteen requests in their order, as PHP reads them, with the placeholders the server
    // fills.
    void precompiledProductRequests()
    {
        ProjectShop* project = ProjectShop::instance();
        SqlSynchroContext context;
        // A placeholder stands where a real identifier would go, so the requests keep it in their
        // text for the server to replace.
        context.setIdNexaDB(DocumentRequester::PATTERN_NEXADBID);
        DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_SERVER);
        // The requester receives its database and context here, before it is asked for the
        // requests.
        requester.initRequest(project->activeLocalDB(), &context, nullptr, {});
        const QList<QPair<QString, QString>> requests = requester.precompiledRequests(&context);
        QStringList names;
        for (const auto& request : requests)
            names << request.first;
        QCOMPARE(names, QStringList({"SQL_PRODUCT", "ADDITIONAL_TABLE_CATEGORIES", "CLAUSE_CATEGORIES", "CLAUSE_ORDER_BY",
                                     "SQL_PRODUCT_WITH_KEYWORDS_1", "SQL_PRODUCT_WITH_KEYWORDS_2", "SQL_PRODUCT_MAIN_IMAGE",
                                     "SQL_PRODUCT_SECURIZED_DEMAT_FILES", "SQL_GLOBAL_FILES_MAIN_IMAGE",
                                     "SQL_DECLINAISON_IMAGES", "SQL_PRODUCT_DECLINAISONS",
                                     "buildRequestGetAllNoEmptyCategories", "SQL_FIELD_ID_PRODUCT",
                                     "SQL_ATTRIB_VALUES_BY_DECLINAISON", "getCaracteristicsValuesProduct",
                                     "buildRequestGetDeliverWaysOfProduct", "getProductCategoryIds",
                                     "getAttributeGroupsAssociatedWithProduct"}));

        // Builds its requests by itself from the same database; the comparison further down ties
        // what it wrote to the list obtained directly above.
        const ProductPrecompiledPhp file(project->activeLocalDB());
        QByteArray data;
        QString problem;
        QVERIFY2(file.fileData(&data, &problem), qPrintable(problem));
        QVERIFY(data.contains("\n\nclass ProductPrecompiledPhp\n{\n"));
        QVERIFY(data.endsWith("}\n"));
        QTemporaryDir dir;
        // Written by hand rather than through the registry, so the folders
        // app/Front/market_constants have to be created first.
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(file.filepath())).path()));
        writeFile(dir.filePath(file.filepath()), data);
        TM_CHECK_PHP_LINT(dir.path(), 1);
        // Reflection lists the constants in the order the class declares them, which lets the
        // order be compared too. Names and values are separated by NUL bytes because SQL text can
        // itself hold spaces, quotes and line breaks.
        const QByteArray read = php(dir.path(), {file.filepath()},
                                    "foreach ((new ReflectionClass('\\App\\Front\\market_constants\\ProductPrecompiledPhp'))"
                                    "->getConstants() as $name => $value) echo $name, \"\\0\", $value, \"\\0\";");
        QByteArrayList parts = read.split('\0');
        // The output ends with a separator, so split() leaves one empty part at the end: 18
        // requests give 36 NULs and 37 parts, 36 once the last is taken. A PHP failure has a
        // non-empty last part and stops here, with its message shown.
        QCOMPARE(parts.takeLast(), QByteArray());
        QCOMPARE(parts.size(), 2 * requests.size());
        // Names are at even positions and values at odd ones: request 2 is read from parts 4 and
        // 5.
        for (int i = 0; i < requests.size(); ++i) {
            QCOMPARE(QString::fromUtf8(parts.at(2 * i)), requests.at(i).first);
            QCOMPARE(QString::fromUtf8(parts.at(2 * i + 1)), requests.at(i).second);
        }
        QMap<QString, QString> byName;
        for (const auto& request : requests)
            byName.insert(request.first, request.second);
        // From here on the content is checked by name, independent of position: placeholders must
        // survive the PHP quoting, and the request for the images of a declinaison must not be cut
        // short by a LIMIT.
        QVERIFY(byName.value("CLAUSE_CATEGORIES").contains("{{where_in_categories}}"));
        QVERIFY(!byName.value("SQL_DECLINAISON_IMAGES").contains("LIMIT"));
        QVERIFY(byName.value("SQL_PRODUCT_DECLINAISONS").trimmed().endsWith(" ASC"));
        QVERIFY(byName.value("SQL_PRODUCT_MAIN_IMAGE").contains(FullTextIndexerRequester::PATTERN_IdDoc));
    }

    // "TABLE_NAME" is the table's SQL name even when its own map holds one; the framework's
    // constants of synchronised tables go only to tables whose rows are synchronised.
    void tableDefinitionConstants()
    {
        FixtureModel model;
        const Table* local = model.getTable("local_note");
        const Table* synced = model.getTable("synced_item");
        QTemporaryDir dir;
        GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
        // Starts from an empty registry so that the lint count of 2 and the position tested by
        // files().at(0) hold.
        registry->init();
        registry->add(new PhpDefinitionTableMarket(nullptr, local));
        registry->add(new PhpDefinitionTableMarket(nullptr, synced));
        Errorable error;
        QVERIFY(registry->writeAll(dir.path(), &error));
        TM_CHECK_PHP_LINT(dir.path(), 2);
        const QStringList files{TABLE_DEFINITIONS + "LocalOnlyTable.php", TABLE_DEFINITIONS + "SyncedTable.php"};
        QCOMPARE(registry->files().at(0)->filepath(), files.at(0));
        // Prints seven words. The first must be "local_note", from the model, and not the "wrong"
        // of the table's own map; the third is "local" because ID_MAIN_NAME is undefined there,
        // asked through defined() since reading it would stop the script. The last four show the
        // synchronised table with its own constant and the framework's two.
        const QString check = "$l = '" + TABLE_NAMESPACE + "LocalOnlyTable'; $s = '" + TABLE_NAMESPACE + "SyncedTable';"
                              "echo $l::TABLE_NAME, ' ', $l::F_NOTE, ' ', defined($l . '::ID_MAIN_NAME') ? 'sync' : 'local', ' ',"
                              "$s::TABLE_NAME, ' ', $s::F_LABEL, ' ', $s::ID_MAIN_NAME, ' ', $s::FIELD_SYNC_ID;";
        QCOMPARE(php(dir.path(), files, check),
                 QByteArray("local_note note local synced_item label reserved_id reserved_sync_id"));
    }

private:
    QTemporaryDir mDir;
};

TM_REGISTER_TEST(TestShopRegistry);
#include "tst_registry.moc"
