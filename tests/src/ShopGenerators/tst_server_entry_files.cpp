// The shop's server entry files: templates byte for byte, the RewriteBase path of the shop's
// address, and the refusal of an address that would break the rewrite rules.
#include "TestRegistry.h"
#include "TestFiles.h"

#include "Errorable.h"
#include "FileHtaccessRoot.h"
#include "FileIndexAppApi.h"
#include "FileIndexApplication.h"
#include "FileIndexTestUnit.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Order matters in the rules: the one for hidden names comes first, so "/.git/config" or "/a/.env"
// gets a 403 even when no such file exists, instead of being handed to the shop. "/.well-known/x"
// passes, while "/.well-known-old" is refused because the name must end there. The rooting rule
// then sends to the shop entry whatever is not a real file, folder or link.
const QByteArray HTACCESS_TEMPLATE = "{{TLSHOP_COMMENT_TAG}}\n"
                                     "#Generated file\n"
                                     "\n"
                                     "#Init\n"
                                     "Options -MultiViews -Indexes\n"
                                     "RewriteEngine On\n"
                                     "RewriteBase /{{INDEX_PATH}}\n"
                                     "DirectoryIndex index.php index.html {{SHOP_ENTRY}}\n"
                                     "\n"
                                     "#Hidden files and folders (.htaccess, uploads under way), in every folder\n"
                                     "<FilesMatch \"^\\.\">\n"
                                     "Require all denied\n"
                                     "</FilesMatch>\n"
                                     "RewriteRule (^|/)\\.(?!well-known(/|$)) - [F]\n"
                                     "\n"
                                     "#Rooting rule\n"
                                     "RewriteCond %{REQUEST_FILENAME} !-f\n"
                                     "RewriteCond %{REQUEST_FILENAME} !-d\n"
                                     "RewriteCond %{REQUEST_FILENAME} !-l\n"
                                     "RewriteRule .* {{SHOP_ENTRY}} [L,QSA]\n";

// Folder placeholders have single braces, unlike the double ones of .htaccess. The text ends
// without a line break, as the test page does, and the sizes in templatesAreCompiledIn_data count
// on it.
const QByteArray SHOP_INDEX_TEMPLATE = "<?php\n"
                                       "#Generated file\n"
                                       "/** @noinspection PhpIncludeInspection */\n"
                                       "require_once(__DIR__.'/{loader_folder}/autoload.php');\n"
                                       "\n"
                                       "use App\\Front\\FrontDispatcher;\n"
                                       "use App\\Tools\\ZEPHLinker;\n"
                                       "\n"
                                       "//Zeph link\n"
                                       "ZEPHLinker::tryIncludingZEPHConfig();\n"
                                       "ZEPHLinker::tryExecuteCustomZEPHPHP();\n"
                                       "\n"
                                       "$dispatcher = new FrontDispatcher();\n"
                                       "$dispatcher->run();";

const QByteArray TESTUNIT_TEMPLATE = "<?php\n"
                                     "#Generated file\n"
                                     "/** @noinspection PhpIncludeInspection */\n"
                                     "require_once(__DIR__.'/{loader_folder}/autoload.php');\n"
                                     "/** @noinspection PhpIncludeInspection */\n"
                                     "require_once(__DIR__.'/{app_folder}/PHPLibs/autoload.php');\n"
                                     "/** @noinspection PhpIncludeInspection */\n"
                                     "require_once(__DIR__.'/{app_folder}/PaymentModules/autoload.php');\n"
                                     "\n"
                                     "use App\\TestUnits\\TestUnitBase;\n"
                                     "\n"
                                     "TestUnitBase::run();";

// One template serves under two names: it is compiled in as api.php, and the shop writes it as
// api_app.php.
const QByteArray API_TEMPLATE = "<?php\n"
                                "#Generated file\n"
                                "require_once('{loader_folder}/autoload.php');\n"
                                "\n"
                                "use App\\apis\\HandlerApp;\n"
                                "use NXDB\\apis\\Main;\n"
                                "\n"
                                "Main::run(new HandlerApp());\n";

// The folder placeholders as the framework fills them.
QByteArray withFolders(QByteArray data)
{
    // The parameter is a copy because replace() edits in place, so the shared templates stay
    // intact. A text without these placeholders comes back unchanged.
    return data.replace("{loader_folder}", "loader").replace("{app_folder}", "app");
}

// Builds the whole expected .htaccess. An empty `indexPath` leaves "RewriteBase /", and replace()
// fills both places that hold {{SHOP_ENTRY}}: the DirectoryIndex line and the last rule.
QByteArray htaccessFor(const QByteArray& indexPath)
{
    return QByteArray(HTACCESS_TEMPLATE)
        .replace("{{TLSHOP_COMMENT_TAG}}", "###tlshop###")
        .replace("{{INDEX_PATH}}", indexPath)
        .replace("{{SHOP_ENTRY}}", "shop_index.php");
}

// Registers the entry files alone for a shop at `address` (developer mode on, so the test
// page is there too).
void declareEntryFiles(const QString& address)
{
    // No database is given: the address and the developer mode are what these four files are
    // tested with.
    const InstallContextForGeneratedFile context(nullptr, address, true);
    GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
    // Empties the registry as well as setting the context, so it must precede the add() calls; a
    // second call of this function replaces the first declaration instead of doubling it.
    registry->init(&context);
    registry->add(new FileIndexAppApi);
    registry->add(new FileHtaccessRoot);
    registry->add(new FileIndexApplication);
    registry->add(new FileIndexTestUnit);
}

} // namespace

class TstServerEntryFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row too, so neither the files nor the shop address of one
    // row reach the next.
    void cleanup() { GeneratedResourceFileManager::instance()->init(); }
    void templatesAreCompiledIn_data();
    void templatesAreCompiledIn();
    void writtenEntryFiles();
    void urlSubPath_data();
    void urlSubPath();
    void rewriteBase_data();
    void rewriteBase();
    void badAddressIsRefused_data();
    void badAddressIsRefused();
};

// The size is given as a number besides the text, so an edit made to both the template and its
// copy here still has to be confirmed.
void TstServerEntryFiles::templatesAreCompiledIn_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("size");
    QTest::newRow(".htaccess") << ":/shop_webapp/.htaccess" << HTACCESS_TEMPLATE << 504;
    QTest::newRow("shop_index.php") << ":/shop_webapp/shop_index.php" << SHOP_INDEX_TEMPLATE << 324;
    QTest::newRow("shop_testunit.php") << ":/shop_webapp/shop_testunit.php" << TESTUNIT_TEMPLATE << 384;
    QTest::newRow("api.php") << ":/webapp/api.php" << API_TEMPLATE << 144;
}

void TstServerEntryFiles::templatesAreCompiledIn()
{
    QFETCH(QString, resource);
    QFETCH(QByteArray, expected);
    QFETCH(int, size);
    // A path starting with ":/" is read from the Qt resources built into the program, so this also
    // shows that they are linked in.
    const QByteArray data = readFile(resource);
    QCOMPARE(data, expected);
    QCOMPARE(data.size(), size);
}

void TstServerEntryFiles::writtenEntryFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist yet; writeAll() has to create it.
    const QString folder = dir.filePath("www");
    declareEntryFiles("https://shop.example/boutique/");
    Errorable error;
    QVERIFY2(GeneratedResourceFileManager::instance()->writeAll(folder, &error), qPrintable(error.errorMessage()));

    // The name an entry file is written under and the static name offered to other code must
    // agree.
    QCOMPARE(FileIndexAppApi().filepath(), QStringLiteral("api_app.php"));
    QCOMPARE(FileIndexAppApi::apiIndexFilename(), QStringLiteral("api_app.php"));
    QCOMPARE(FileHtaccessRoot::htacceessFilename(), QStringLiteral(".htaccess"));
    QCOMPARE(readFile(folder + "/api_app.php"), withFolders(API_TEMPLATE));
    QCOMPARE(readFile(folder + "/shop_index.php"), withFolders(SHOP_INDEX_TEMPLATE));
    QCOMPARE(readFile(folder + "/shop_testunit.php"), withFolders(TESTUNIT_TEMPLATE));
    const QByteArray htaccess = readFile(folder + "/.htaccess");
    QCOMPARE(htaccess, htaccessFor("boutique"));
    // These checks repeat parts of the text as plain literals, so they hold even if htaccessFor()
    // and the generator made the same mistake. The last one proves that no double-brace
    // placeholder was left unfilled.
    QVERIFY(htaccess.startsWith("###tlshop###\n"));
    QVERIFY(htaccess.contains("\nRewriteBase /boutique\n"));
    QVERIFY(htaccess.contains("DirectoryIndex index.php index.html shop_index.php\n"));
    QVERIFY(htaccess.contains("RewriteRule .* shop_index.php [L,QSA]\n"));
    QVERIFY(!htaccess.contains("{{"));
}

void TstServerEntryFiles::urlSubPath_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("path");
    QTest::newRow("one folder") << "https://shop.example/boutique/" << "boutique";
    QTest::newRow("http") << "http://shop.example/boutique" << "boutique";
    QTest::newRow("slash after the host") << "https://shop.example/" << "";
    QTest::newRow("no slash after the host") << "https://shop.example" << "";
    QTest::newRow("other scheme") << "ftp://shop.example/boutique/" << "";
    QTest::newRow("no scheme") << "shop.example/boutique/" << "";
    QTest::newRow("scheme case") << "HTTPS://shop.example/boutique/" << "";
    QTest::newRow("doubled slashes") << "https://shop.example/a//b///c/" << "a/b/c";
    QTest::newRow("dot segments") << "https://shop.example/a/./b/../c/" << "a/c";
    QTest::newRow("two levels") << "https://shop.example/shops/fr/" << "shops/fr";
}

void TstServerEntryFiles::urlSubPath()
{
    QFETCH(QString, address);
    QFETCH(QString, path);
    // A fresh object is enough: the result depends on the address passed in, not on the registry's
    // context.
    QCOMPARE(FileHtaccessRoot().URLSubPath(address), path);
}

void TstServerEntryFiles::rewriteBase_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("indexPath");
    QTest::newRow("folder") << "https://shop.example/boutique/" << QByteArray("boutique");
    QTest::newRow("top of the site") << "https://shop.example/" << QByteArray();
    QTest::newRow("no path") << "https://shop.example" << QByteArray();
    // A shop without an address can still be generated and is treated as being at the top of its
    // site.
    QTest::newRow("no address yet") << "" << QByteArray();
    QTest::newRow("doubled slash after the host") << "https://shop.example//boutique/" << QByteArray("boutique");
    QTest::newRow("lone dot") << "https://shop.example/./" << QByteArray();
    // Besides letters, digits and the slash, only "-", "_", "." and "~" are accepted, and capitals
    // are kept as typed.
    QTest::newRow("every allowed character") << "https://shop.example/My-shop_2.0~x/fr/" << QByteArray("My-shop_2.0~x/fr");
}

void TstServerEntryFiles::rewriteBase()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, indexPath);
    const InstallContextForGeneratedFile context(nullptr, address, false);
    // The file object takes no argument, so the address reaches it through the context held by the
    // registry; init() must therefore come before fileData(). The file need not be registered for
    // that.
    GeneratedResourceFileManager::instance()->init(&context);
    FileHtaccessRoot file;
    QByteArray data;
    QString error;
    QVERIFY2(file.fileData(&data, &error), qPrintable(error));
    QCOMPARE(data, htaccessFor(indexPath));
}

// Rows that break several rules show which is tested first: the injected rule also holds brackets,
// yet the reason given is the line break. The reasons are fragments, looked for inside the full
// message.
void TstServerEntryFiles::badAddressIsRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("reason");
    const QString blank = "holds a space or a line break";
    const QString dots = "holds \"..\"";
    const QString character = "only letters, digits";
    QTest::newRow("space") << "https://shop.example/my shop/" << blank;
    QTest::newRow("tab") << "https://shop.example/shop\t/" << blank;
    // A regular expression ending in "$" can accept one final line feed, so this case needs its
    // own row.
    QTest::newRow("final line feed") << "https://shop.example/shop\n" << blank;
    QTest::newRow("injected rule") << "https://shop.example/shop\nRewriteRule .* http://other.example/ [R]\n" << blank;
    QTest::newRow("carriage return") << "https://shop.example/shop\r/" << blank;
    // The path here is valid: blanks are refused anywhere in the address, the host included.
    QTest::newRow("space in the host") << "https://shop .example/shop/" << blank;
    QTest::newRow("parent folder") << "https://shop.example/../etc/" << dots;
    // URLSubPath() would turn this into plain "b", so the refusal has to look at the address as
    // typed, before dots are resolved. The next row shows that ".." is refused even inside a name.
    QTest::newRow("parent folder resolved inside") << "https://shop.example/a/../b/" << dots;
    QTest::newRow("dots in a name") << "https://shop.example/shop../" << dots;
    QTest::newRow("query") << "https://shop.example/shop?x=1" << character;
    QTest::newRow("fragment") << "https://shop.example/shop#top" << character;
    QTest::newRow("quote") << "https://shop.example/sh\"op/" << character;
    // Nothing is decoded first: "%2e%2e" is refused for its percent sign, not as "..".
    QTest::newRow("percent") << "https://shop.example/%2e%2e/" << character;
    QTest::newRow("backslash") << "https://shop.example/a\\b/" << character;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("https://shop.example/boutiqu\xC3\xA9/") << character;
    // A placeholder in the address could otherwise be filled in by a later replacement.
    QTest::newRow("brace") << "https://shop.example/{{SHOP_ENTRY}}/" << character;
}

// The generation fails with the reason, and the folder keeps the previous generation.
void TstServerEntryFiles::badAddressIsRefused()
{
    QFETCH(QString, address);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("www");
    // A valid generation comes first, at a different address, so that any rewriting of .htaccess
    // by the refused one would show.
    declareEntryFiles("https://shop.example/previous/");
    Errorable error;
    QVERIFY2(GeneratedResourceFileManager::instance()->writeAll(folder, &error), qPrintable(error.errorMessage()));
    const QByteArray previous = readFile(folder + "/.htaccess");
    // QDir::Hidden is needed for .htaccess, whose leading dot makes it hidden on Unix; without it
    // the list would miss the very file at stake.
    const QStringList previousFiles = QDir(folder).entryList(QDir::Files | QDir::Hidden);

    declareEntryFiles(address);
    QVERIFY(!GeneratedResourceFileManager::instance()->writeAll(folder, &error));
    QVERIFY2(error.errorMessage().contains(reason), qPrintable(error.errorMessage()));
    // The message must also name the file concerned, not just the reason.
    QVERIFY2(error.errorMessage().contains(".htaccess"), qPrintable(error.errorMessage()));
    QCOMPARE(readFile(folder + "/.htaccess"), previous);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), previousFiles);
    // `www` must be alone in the temporary folder: a failed generation leaves no working or backup
    // folder beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"www"});
}

TM_REGISTER_TEST(TstServerEntryFiles);
#include "tst_server_entry_files.moc"
