// The developer panel: the developer tile opens and closes it; its image reduction rewrites a
// stored PNG product image as a JPEG within 800 x 800 (a 100 x 50 image becomes 800 x 400);
// its key update adds the keys the web-app uses to the message files (a copy in the writable
// folder), stopping at a file whose name gives no language; its translation scan reads the same
// files; its dummy import brings the test PrestaShop shop into the open project; "Test unitaires"
// runs both structure scenarios on a loopback shop (or logs the connection it can't load), and
// the web-service test takes that shop out of pause mode;
// clearing the local database empties every table in one go; the SQL connections and the test
// images are listed.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "MerchantClicks.h"
#include "ModalWidgets.h"
#include "MissingPart.h"
#include "PrestaHostFixture.h"
#include "tst_developer_menu.h"

#include "TestFiles.h"

#include "ApplicationUtils.h"
#include "Button.h"
#include "ConnexionWalletManager.h"
#include "DashboardWidget.h"
#include "DataLocalizer.h"
#include "FrontTranslator.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "MenuDeveloper.h"
#include "MessagesLocalizerFile.h"
#include "MoveableIconSelectorDialog.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "Tester.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Compares the whole visible text, case included; null when the panel has no such button.
Button* developerPanelButton(MenuDeveloper* menu, const QString& text)
{
    for (Button* button : menu->findChildren<Button*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Takes a list of pairs and not a map because the order of the keys counts: the test of the key
// update expects "old:key" to stay ahead of "cart:title". A failed check returns from this helper
// only.
void writeDeveloperMessages(const QString& path, const QList<QPair<QString, QString>>& items)
{
    MessagesLocalizerFile file;
    for (const auto& item : items)
        file.setTranslation(item.first, item.second);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(file.write(path));
}

// The folder is created first, since opening a file for writing doesn't create the folders above
// it.
void writeDeveloperSource(const QString& path, const QByteArray& text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, text);
}

// The lines of `source` logged since the line `mark`.
QStringList developerLogSince(const QString& mark, const QString& source)
{
    const QStringList recent = LogUtils::recentLines();
    // Walks back from the newest line to the last one that ends with the mark. With the lines a,
    // mark, b, c, start goes from 4 to 2, where the line before it is the mark, and mid(2) gives b
    // and c. If the mark is not among the recent lines, start reaches 0 and all of them are
    // searched.
    int start = recent.size();
    while (start > 0 && !recent.at(start - 1).endsWith(mark))
        --start;
    return recent.mid(start).filter(source);
}

// The size of the log file after a mark line: where the lines of what follows start.
qint64 developerLogFileMark()
{
    // The size is taken after the mark is logged, so that developerLogFileSince() can seek
    // straight to what follows instead of searching for a text. The offset holds only as long as
    // the file is not emptied or replaced in between.
    LOG_STREAM(1) << "developer log mark";
    return QFileInfo(LogUtils::logFile()).size();
}

// The lines of the log file from `offset` that name `source`.
QStringList developerLogFileSince(qint64 offset, const QString& source)
{
    QFile file(LogUtils::logFile());
    // The error comes back as if it were a log line, unfiltered, so a test that prints its lines
    // on failure shows the reason instead of an empty list.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {QStringLiteral("the log file can't be read: ") + file.fileName()};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).filter(source);
}

// Clicks "Test unitaires" on a new panel, `connexion` being the developer connection (none when
// null), and gives the log file's lines written meanwhile.
QStringList developerRunTestUnitaires(const QString& connexion)
{
    // Null and empty differ here: null removes the variable, while an empty string that is not
    // null would set it to an empty value.
    if (connexion.isNull())
        qunsetenv(Tester::ENV_DEVELOPER_CONNECTION);
    else
        qputenv(Tester::ENV_DEVELOPER_CONNECTION, connexion.toUtf8());
    MenuDeveloper menu(nullptr);
    menu.show();
    // Taken once the panel is built and shown, so that what this logs is not counted as output of
    // the click.
    const qint64 mark = developerLogFileMark();
    merchantClick(developerPanelButton(&menu, QStringLiteral("Test unitaires")), Qt::LeftButton);
    // Must come after the click, which needs the variable, and before returning, so that no later
    // test inherits the connection.
    qunsetenv(Tester::ENV_DEVELOPER_CONNECTION);
    // A null source filters nothing out, as every line contains the empty text; the callers pick
    // their own lines.
    return developerLogFileSince(mark, QString());
}

// Rows of a table of the project's database; -1 when it can't be read.
long long developerRowCount(const LocalSqlDatabase* db, const QString& sqlName)
{
    // A table name can't be bound as a query parameter, so it is joined into the text and has to
    // be a plain SQL name, as the callers pass. The -1 for a failure keeps a missing table apart
    // from an empty one, whose count is 0.
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + sqlName) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

} // namespace

void TestDeveloperMenu::developerTileTogglesThePanel()
{
    // Set before the dashboard is built, so that the developer tile is there to be found.
    qputenv(ApplicationUtils::ENV_DEVELOPER_MODE, "1");
    DashboardWidget dashboard;
    dashboard.resize(1100, 760);
    dashboard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dashboard));
    TuileItemWidget* tile = nullptr;
    for (TuileItemWidget* candidate : dashboard.tuileBoard()->tuiles())
        if (candidate->label() == ApplicationUtils::labelDeveloperMode_QualifMode())
            tile = candidate;
    QVERIFY(tile);
    merchantClick(tile, Qt::LeftButton);
    // A QPointer, because the next click destroys this panel and a plain pointer would then
    // dangle.
    QPointer<MenuDeveloper> first = dashboard.findChild<MenuDeveloper*>();
    QVERIFY(first && first->isVisible());
    // The second click closes it, the third opens a new one.
    merchantClick(tile, Qt::LeftButton);
    // Waits for the panel to be deleted, not just hidden. Otherwise findChild() after the third
    // click could return the old panel in place of the new one.
    TM_TRY_VERIFY(!first);
    QVERIFY(!dashboard.findChild<MenuDeveloper*>());
    merchantClick(tile, Qt::LeftButton);
    auto* second = dashboard.findChild<MenuDeveloper*>();
    QVERIFY(second && second->isVisible());
    for (const char* text : {"UP_TR", "REDUCE IMAGE SIZE MAX", "Clear cookie and Cache", "Dummy import PRESTASHOP",
                             "Test unitaires", "IMPORT TRADUC PRESTA PRESTASHOP"})
        QVERIFY2(developerPanelButton(second, QString::fromLatin1(text))->isEnabled(), text);
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
}

void TestDeveloperMenu::reduceImageSizeRewritesStoredImages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useTestFolders(dir.path());
    // The shop's table settings are made before the project opens, as its database is built on
    // them.
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString project = dir.filePath(QStringLiteral("project/"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
    const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();
    const NetSqlTable* products = db->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    NetSqlRecord product(products, db);
    // Saved before the file record is made, because the link below needs the product's sqlId().
    QVERIFY(product.saveAndMarkAsUpdated());
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(image.save(png, "PNG"));
    NetSqlRecordFile file(TableResourceFile::tableAttachFile(products), db);
    file.linkTo(NetSqlId(products, product.sqlId(), -1));
    file.setAttachedFile(png);
    QVERIFY(file.save());

    MenuDeveloper menu(nullptr);
    menu.show();
    merchantClick(developerPanelButton(&menu, QStringLiteral("REDUCE IMAGE SIZE MAX")), Qt::LeftButton);

    // The record is read again from the database: the file object above still holds the values
    // from before the click.
    NetSqlRecordFile reloaded(TableResourceFile::tableAttachFile(products), db);
    QVERIFY(reloaded.load(file.sqlId()));
    const QString stored = reloaded.absoluteAttachFilepath();
    QImageReader reader(stored);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // The 100 x 50 image is scaled by 8, the smaller of 800/100 = 8 and 800/50 = 16. A factor of
    // 16 would make it 1600 wide.
    QCOMPARE(reader.size(), QSize(800, 400));
    // The size column has to follow the rewrite; a value left over from the PNG would not match
    // the JPEG on disk.
    QCOMPARE(reloaded.value(TableResourceFile::F_FILE_SIZE).toLongLong(), QFileInfo(stored).size());
    // The project is shared by the whole program, so it is closed before dir removes the folder it
    // lives in.
    QVERIFY(ProjectShop::instance()->closeProject());
}


void TestDeveloperMenu::translationToolsWorkOnTheMessageFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useTestFolders(dir.path());
    // The web-app sources, in two folders.
    const QString sources = dir.filePath(QStringLiteral("sources/"));
    // Covers both function names, tr and __t, both kinds of quotes and a repeated key. With the
    // script below, four calls to distinct or repeated keys come down to three: cart:title,
    // menu:home and zeta:last.
    writeDeveloperSource(sources + QStringLiteral("app/templates/cart.php"),
                         "<?php echo tr('cart:title'); echo __t(\"menu:home\"); echo tr('cart:title');");
    writeDeveloperSource(sources + QStringLiteral("entry/app.js"), "alert(tr('zeta:last'));");
    FrontTranslator::setWebAppFolders({sources + QStringLiteral("app/"), sources + QStringLiteral("entry/")});
    const QString base = dir.filePath(QStringLiteral("base/"));
    const QString writable = dir.filePath(QStringLiteral("writable/"));
    // Listed by name: da (with a changed copy in the writable folder), de, e1 (no language), en.
    writeDeveloperMessages(base + QStringLiteral("messages_da.xml"), {{"cart:title", "Kurv"}});
    writeDeveloperMessages(writable + QStringLiteral("messages_da.xml"), {{"cart:title", "Indk\u00f8bskurv"}, {"old:key", "Gammel"}});
    // The keys are out of alphabetical order on purpose: the update must keep this order and add
    // the new keys after them.
    writeDeveloperMessages(base + QStringLiteral("messages_de.xml"), {{"old:key", "Alt"}, {"cart:title", "Warenkorb"}});
    writeDeveloperMessages(base + QStringLiteral("messages_e1.xml"), {{"cart:title", "?"}});
    writeDeveloperMessages(base + QStringLiteral("messages_en.xml"), {{"cart:title", "Cart"}});
    // The bytes before the run, compared afterwards to prove that neither the base file nor the
    // writable copy was touched.
    const QByteArray baseDe = readFile(base + QStringLiteral("messages_de.xml"));
    const QByteArray copyDa = readFile(writable + QStringLiteral("messages_da.xml"));
    const LocalizerToolInput input{base, QStringLiteral("messages"), writable};
    // This setting and the web-app folders are shared by the whole program, so both are emptied
    // again at the end of the test.
    LocalizedMessage::setLocalizerConfig(input);

    MenuDeveloper menu(nullptr);
    menu.show();
    merchantClick(developerPanelButton(&menu, QStringLiteral("UP_TR")), Qt::LeftButton);

    // The program's files gain the missing keys, once each, in key order, with no text, in a
    // folder of their own.
    const QDir output(ApplicationUtils::pathDatas() + QStringLiteral("UP_TR"));
    // The name of a run's folder is not known beforehand, so the folder is found by listing.
    // Exactly one is expected after the first click.
    const QStringList runs = output.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(runs.size(), 1);
    const QString written = output.filePath(runs.first()) + QLatin1Char('/');
    MessagesLocalizerFile da;
    QVERIFY(da.load(written + QStringLiteral("messages_da.xml")));
    QCOMPARE(da.keys(), QStringList({"cart:title", "menu:home", "zeta:last"}));
    // "Kurv" is the base file's text; the writable copy says otherwise and also has old:key, which
    // is absent from the keys above. So the output starts from the base file alone.
    QCOMPARE(da.translation(QStringLiteral("cart:title")), QStringLiteral("Kurv"));
    // The item is checked as well as its text, so that a missing key can't pass for one with an
    // empty text.
    QVERIFY(da.item(QStringLiteral("menu:home")) && da.translation(QStringLiteral("menu:home")).isEmpty());
    MessagesLocalizerFile de;
    QVERIFY(de.load(written + QStringLiteral("messages_de.xml")));
    // The two existing keys keep their places and the two new ones follow in key order.
    QCOMPARE(de.keys(), QStringList({"old:key", "cart:title", "menu:home", "zeta:last"}));
    QCOMPARE(de.translation(QStringLiteral("old:key")), QStringLiteral("Alt"));
    // The walk ended at the file without a language: nothing for it nor for the files after it.
    QCOMPARE(QDir(written).entryList(QDir::Files), QStringList({"messages_da.xml", "messages_de.xml"}));
    // Nothing where the program reads its messages: no copy to hide a later version's texts.
    QCOMPARE(readFile(base + QStringLiteral("messages_de.xml")), baseDe);
    QCOMPARE(readFile(writable + QStringLiteral("messages_da.xml")), copyDa);
    QCOMPARE(QDir(writable).entryList(QDir::Files), QStringList({"messages_da.xml"}));
    // Loads the messages from the same folders as the key update was given. A key known only to
    // the web-app sources must not turn up here, or the output would have leaked into them.
    DataLocalizer admin(DataLocalizer::MODE_ADMIN, input);
    QVERIFY(admin.loadBase({}));
    QVERIFY(!admin.keys().contains(QStringLiteral("zeta:last")));
    // A second run writes beside the first, which stays.
    merchantClick(developerPanelButton(&menu, QStringLiteral("UP_TR")), Qt::LeftButton);
    QCOMPARE(output.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    QVERIFY(QFile::exists(written + QStringLiteral("messages_de.xml")));

    // The scan reads the same sources and files, up to the same stop.
    const QString mark = QStringLiteral("developer scan %1").arg(QDateTime::currentMSecsSinceEpoch());
    LOG_STREAM(1) << mark;
    merchantClick(developerPanelButton(&menu, QStringLiteral("IMPORT TRADUC PRESTA PRESTASHOP")), Qt::LeftButton);
    const QStringList scanned = developerLogSince(mark, QStringLiteral("TranslationFront/FrontTranslator"));
    // Two file lines in all, one of them for de, leaves one for da: the scan stopped at e1 and
    // never reached en.
    QVERIFY2(scanned.filter(QStringLiteral("# messages_")).size() == 2 && scanned.filter(QStringLiteral("# messages_de.xml")).size() == 1,
             qPrintable(scanned.join(QLatin1Char('\n'))));
    LocalizedMessage::setLocalizerConfig({});
    FrontTranslator::setWebAppFolders({});
}

void TestDeveloperMenu::dummyImportBringsTheTestShop()
{
    PrestaHostFixture host;
    QString why;
    if (!host.start(&why))
        TM_MISSING(qPrintable("the PrestaShop host can't start here: " + why));
    // The smallest shop that can be imported: one language, three categories and one product. The
    // nleft and nright numbers nest the categories: Root spans 1 to 6, Home 2 to 5 inside it and
    // Shirts 3 to 4 inside Home. The product sits in Shirts and has one text, so the import should
    // give one product with one translation.
    QVERIFY2(host.sql({"INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES (1, 'English', 1, 'en', 'en-us')",
                       "INSERT INTO tsh_category (id_category, id_parent, level_depth, nleft, nright, active, date_add, date_upd,"
                       " is_root_category) VALUES (1, 0, 0, 1, 6, 1, NOW(), NOW(), 0), (2, 1, 1, 2, 5, 1, NOW(), NOW(), 1),"
                       " (3, 2, 2, 3, 4, 1, NOW(), NOW(), 0)",
                       "INSERT INTO tsh_category_lang (id_category, id_shop, id_lang, name, link_rewrite) VALUES"
                       " (1, 1, 1, 'Root', 'root'), (2, 1, 1, 'Home', 'home'), (3, 1, 1, 'Shirts', 'shirts')",
                       "INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference, date_add,"
                       " date_upd) VALUES (1, 3, 1, 19.9, 'DEV-1', NOW(), NOW())",
                       "INSERT INTO tsh_product_lang (id_product, id_shop, id_lang, name, link_rewrite, description,"
                       " description_short) VALUES (1, 1, 1, 'Linen shirt', 'linen-shirt', '<p>Soft</p>', '')",
                       "INSERT INTO tsh_category_product VALUES (3, 1, 0)"},
                      &why),
             qPrintable(why));
    host.putInstall16(QString());
    // The empty file makes the folder exist on the host before the import starts.
    host.put(QStringLiteral("tm_api/presta_discover/.keep"), QByteArray());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useTestFolders(dir.path());
    ServerSettings connexion = host.settings();
    connexion.setName(QStringLiteral("Developer PrestaShop"));
    ConnexionWalletManager wallet;
    // Saved after useTestFolders(), so the connection goes to the test's wallet. The variable
    // below carries only its identifier; the settings themselves are looked up in the wallet.
    QVERIFY2(wallet.save(connexion), qPrintable(wallet.errorString()));
    qputenv(MenuDeveloper::ENV_PRESTA_CONNEXION, connexion.connexionId().toUtf8());
    // The developer's connection is read on the developer's test machine only.
    qputenv(ApplicationUtils::ENV_DEVELOPER_MACHINE, "1");
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString project = dir.filePath(QStringLiteral("project/"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
    const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();

    MenuDeveloper menu(nullptr);
    menu.show();
    const QString mark = QStringLiteral("developer import %1").arg(QDateTime::currentMSecsSinceEpoch());
    LOG_STREAM(1) << mark;
    merchantClick(developerPanelButton(&menu, QStringLiteral("Dummy import PRESTASHOP")), Qt::LeftButton);
    // Both variables are removed before the first check on the result, so a failure can't leave
    // them set for the next tests.
    qunsetenv(MenuDeveloper::ENV_PRESTA_CONNEXION);
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MACHINE);
    const QStringList logged = developerLogSince(mark, QStringLiteral("src/FrameMainDashboard/MenuDeveloper"));
    // Exactly one success line is wanted; on failure the message shows all that the panel logged
    // since the mark.
    QVERIFY2(logged.filter(QStringLiteral("importPresta OK")).size() == 1, qPrintable(logged.join(QLatin1Char('\n'))));

    const NetSqlTable* products = db->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* texts = db->base_modele()->getNsTable(NetSqlDatabase::localizedTableName(TableProduct::TABLE_NAME));
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db);
    // Joins the product to its text through the foreign key, so a text left without its product
    // would not be found. Table and column names come from the model and not from literals.
    QVERIFY(query.exec(QStringLiteral("SELECT p.%1, p.%2, t.%3 FROM %4 p JOIN %5 t ON t.%6 = p.%7")
                           .arg(products->getField(TableProduct::F_REFERENCE)->sqlName(),
                                products->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID)->sqlName(),
                                texts->getField(QStringLiteral("loc_name"))->sqlName(), products->sqlName(), texts->sqlName(),
                                texts->foreignKeyOnTable(TableProduct::TABLE_NAME)->sqlName(), products->syncId()->sqlName())));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("DEV-1"));
    // The external id is the id_product of the source row, which links the imported product back
    // to its origin.
    QCOMPARE(query.value(1).toString(), QStringLiteral("1"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("Linen shirt"));
    // One product with one language gives one row; a second would mean a duplicate product or
    // text.
    QVERIFY(!query.next());
    // Ends the SELECT, so that no open statement holds the database when the project is closed
    // below.
    query.finish();
    // Neither script stays on the host.
    QVERIFY(!QFile::exists(host.root() + QStringLiteral("/tm_api/presta_requester/DBImporter.php")));
    QVERIFY(!QFile::exists(host.root() + QStringLiteral("/tm_api/presta_discover/discoverer.php")));
    QVERIFY(!QFile::exists(host.root() + QStringLiteral("/tm_api/presta_discover/token.php")));
    verifyNoDanglingRows();
    QVERIFY(wallet.remove(connexion.connexionId()));
    QVERIFY(ProjectShop::instance()->closeProject());
    host.stop();
}

void TestDeveloperMenu::testUnitairesRunsTheScenariosOnTheShop()
{
    ShopServerFixture servers;
    QTemporaryDir dir;
    ServerSettings shop;
    TM_VERIFY_ON_HOST(installDemoShopOnHost(servers, dir, QStringLiteral("devshop"), QStringLiteral("Adm1n-of-the-shop"), &shop));
    const QString database = shop.sqlSettings().database();
    // The list of tables before the scenarios run, compared after them to prove that they leave no
    // table behind and drop none of the shop's.
    const QStringList shopTables = servers.database().rows(QStringLiteral("SHOW TABLES"), database);
    // The developer's connection file, in the wallet of the test's settings folder.
    ConnexionWalletManager wallet;
    QVERIFY2(wallet.save(shop), qPrintable(wallet.errorString()));
    // Makes sure the wallet really wrote the file named after the identifier, so that a later
    // "can't load" would not be a fault of the set-up.
    QVERIFY(QFile::exists(ConnexionWalletManager::folderSettings() + shop.connexionId() + QStringLiteral(".xml")));

    // Both scenarios ran, in order, and passed; the shop's own tables are as they were.
    const QStringList logged = developerRunTestUnitaires(shop.connexionId()).filter(QStringLiteral("SyncStructureTester"));
    const QString all = logged.join(QLatin1Char('\n'));
    QCOMPARE(logged.filter(QStringLiteral("structure scenario")).size(), 2);
    // indexOf() gives -1 for a missing text. Once market is at least 0, keys > market proves both
    // that the second line is there and that it comes after the first.
    const int market = all.indexOf(QStringLiteral("Test market modele: passed"));
    const int keys = all.indexOf(QStringLiteral("Test foreign key options modele: passed"));
    QVERIFY2(market >= 0 && keys > market, qPrintable(all));
    // Asks for more than two update lines, so scenarios that pass without updating any structure
    // would fail here.
    QVERIFY2(logged.filter(QStringLiteral("update: ")).size() > 2, qPrintable(all));
    QCOMPARE(servers.database().rows(QStringLiteral("SHOW TABLES"), database), shopTables);

    // On the developer's test machine, the web-service test takes the same shop out of pause mode.
    qputenv(ApplicationUtils::ENV_DEVELOPER_MACHINE, "1");
    // Set by hand because test() is called directly here, not through developerRunTestUnitaires(),
    // which removed the variable when it returned.
    qputenv(Tester::ENV_DEVELOPER_CONNECTION, shop.connexionId().toUtf8());
    const qint64 mark = developerLogFileMark();
    MenuDeveloper(nullptr).test();
    qunsetenv(Tester::ENV_DEVELOPER_CONNECTION);
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MACHINE);
    // The temporary panel is gone once its statement ends, so the log is the only place to see the
    // web-service test finish. Reading its result before this line appears could be too early.
    TM_TRY_VERIFY(!developerLogFileSince(mark, QStringLiteral("test: destroyed")).isEmpty());
    const QStringList tested = developerLogFileSince(mark, QStringLiteral("src/FrameMainDashboard/MenuDeveloper"));
    QVERIFY2(tested.filter(QStringLiteral("test: pause mode false")).size() == 1, qPrintable(tested.join(QLatin1Char('\n'))));
    QVERIFY(wallet.remove(shop.connexionId()));
    QVERIFY(ProjectShop::instance()->closeProject());
    leaveDemoShopOnHost(servers);
}

// Two ways to have no usable connection: the null string leaves the variable unset, while the
// second row names an identifier that has no file in the empty test wallet.
void TestDeveloperMenu::testUnitairesWithoutConnectionLogsCantLoad_data()
{
    QTest::addColumn<QString>("connexion");
    QTest::newRow("no developer connection") << QString();
    QTest::newRow("a connection the wallet lacks") << QStringLiteral("unknown-connection");
}

void TestDeveloperMenu::testUnitairesWithoutConnectionLogsCantLoad()
{
    QFETCH(QString, connexion);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useTestFolders(dir.path());
    const QStringList logged = developerRunTestUnitaires(connexion);
    const QString all = logged.join(QLatin1Char('\n'));
    // The filters are chained, so a single line has to carry both the panel's source and the path
    // that could not be loaded. The path is built from the same identifier, null included.
    QVERIFY2(logged.filter(QStringLiteral("[2] src/FrameMainDashboard/MenuDeveloper"))
                     .filter(QStringLiteral("runTestUnitaires: can't load ") + ConnexionWalletManager::filePath(connexion))
                     .size() == 1,
             qPrintable(all));
    // Without a connection no scenario may even start.
    QVERIFY2(logged.filter(QStringLiteral("structure scenario")).isEmpty(), qPrintable(all));
}

void TestDeveloperMenu::clearLocalDatabaseEmptiesEveryTable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    QVERIFY2(openDemoShop(dir.path(), &why), qPrintable(why));
    const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();
    const QList<Table*> tables = db->base_modele()->tables();
    // Counts by table name, used first to show that a failed clearing changes nothing.
    QMap<QString, long long> before;
    for (const Table* table : tables)
        before.insert(table->sqlName(), developerRowCount(db, table->sqlName()));
    const long long products = before.value(db->base_modele()->getNsTable(TableProduct::TABLE_NAME)->sqlName());
    // The demo shop has to hold products and keywords, or finding empty tables at the end would
    // prove nothing.
    QVERIFY(products > 0);
    QVERIFY(developerRowCount(db, FullTextIndexerRequester::TABLE_NAME) > 0);
    MenuDeveloper menu(nullptr);

    // A table that can't be emptied (here: not there) leaves every table as it was.
    const QString last = tables.last()->sqlName();
    QSqlQuery alter;
    SqliteQueryMultiThread::initQuery(alter, db);
    // Renaming hides the table under its expected name but keeps its rows, so it can be put back
    // below.
    QVERIFY2(alter.exec(QStringLiteral("ALTER TABLE %1 RENAME TO developer_aside").arg(last)), qPrintable(alter.lastError().text()));
    menu.clearLocalDatabase();
    for (const Table* table : tables) {
        // The renamed table is skipped: under its own name it can't be read and would count as -1.
        if (table->sqlName() != last)
            QCOMPARE(developerRowCount(db, table->sqlName()), before.value(table->sqlName()));
    }
    QVERIFY2(alter.exec(QStringLiteral("ALTER TABLE developer_aside RENAME TO %1").arg(last)), qPrintable(alter.lastError().text()));
    // Releases the statement before the second clearing works on the same database.
    alter.finish();

    // Then every table and the keyword index are emptied, and stay.
    menu.clearLocalDatabase();
    for (const Table* table : tables)
        QVERIFY2(developerRowCount(db, table->sqlName()) == 0, qPrintable(table->sqlName()));
    QCOMPARE(developerRowCount(db, FullTextIndexerRequester::TABLE_NAME), 0LL);
    QStringList missing;
    // Emptied must not mean dropped: the project's database still has to hold all the tables it
    // expects.
    QVERIFY(db->missingTables(missing, nullptr));
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    QVERIFY(ProjectShop::instance()->closeProject());
}

void TestDeveloperMenu::displaySqlConnectionsLogsEachConnection()
{
    const QString name = QStringLiteral("developer-listed-connection");
    // Only registered and never opened, which is enough to be listed. The returned handle is
    // dropped at once, so removeDatabase() below finds the connection unused.
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    MenuDeveloper menu(nullptr);
    const qint64 mark = developerLogFileMark();
    menu.displaySqlConnections();
    const QStringList logged = developerLogFileSince(mark, QStringLiteral("src/FrameMainDashboard/MenuDeveloper"));
    // Read before the test's connection is removed, so that the list matches what the panel saw.
    // The removal then comes ahead of the checks, so a failure doesn't leave the connection
    // registered.
    const QStringList names = QSqlDatabase::connectionNames();
    QSqlDatabase::removeDatabase(name);
    QVERIFY(names.contains(name));
    // One line for each connection and none besides: the sizes agree here, and the loop then looks
    // for each name.
    QCOMPARE(logged.size(), names.size());
    for (const QString& connection : names)
        QVERIFY2(logged.filter(QStringLiteral("displaySqlConnections: connName=") + connection).size() == 1, qPrintable(connection));
}

void TestDeveloperMenu::imageChooserOffersTheTestImages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QStringList files;
    for (const QString& name : {QStringLiteral("a.png"), QStringLiteral("b.png")}) {
        files << dir.filePath(name);
        QVERIFY(image.save(files.last(), "PNG"));
    }
    // A folder among the images, which must not be offered.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("not-an-image")));
    qputenv(MenuDeveloper::ENV_TEST_IMAGES, QFile::encodeName(dir.path()));
    QWidget host;
    // The panel has a parent here, because the dialog is expected to hang on that parent and not
    // on the panel itself.
    auto* menu = new MenuDeveloper(&host);
    host.show();
    QStringList offered;
    bool emptyMessageShown = false;
    bool missed = false;
    // Put in place before openImageChooser(), which doesn't return until the dialog closes. What
    // the dialog shows is copied into the local variables while it is open, as it may be gone
    // afterwards.
    onNextModal<MoveableIconSelectorDialog>(
        [&](MoveableIconSelectorDialog* dialog) {
            QCOMPARE(dialog->parentWidget(), &host);
            // The path is kept as the item's user data, so the comparison doesn't depend on the
            // text shown.
            for (int row = 0; row < dialog->list()->count(); ++row)
                offered << dialog->list()->item(row)->data(Qt::UserRole).toString();
            auto* message = dialog->findChild<QLabel*>(QStringLiteral("emptySelectionMessage"));
            emptyMessageShown = message->isVisible() && message->text() == QStringLiteral("Drag/drop here items to select");
            // Cancelling ends the dialog's event loop and lets openImageChooser() return.
            merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
        },
        &missed);
    menu->openImageChooser();
    qunsetenv(MenuDeveloper::ENV_TEST_IMAGES);
    QVERIFY(!missed);
    // Sorted because the order of the images is not under test; files was filled in name order,
    // a.png and then b.png.
    offered.sort();
    QCOMPARE(offered, files);
    QVERIFY(emptyMessageShown);
}
