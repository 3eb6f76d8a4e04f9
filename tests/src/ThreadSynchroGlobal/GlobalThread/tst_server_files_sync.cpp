// The shop's server files and configuration kept in step with the project, against a demo shop
// installed on its host (FTP, Apache with mod_php as www-data when the tests run as root, MariaDB
// on 127.0.0.1) with an SMTP sink: the configuration written whole at a repair and when the
// e-mail settings change; module changes sent by the dashboard's Synchronize, only they; a file
// changed on the host by other hands reported and put right; a secret that doesn't open on this
// computer never sent; the server's codes shown by the dashboard.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "LocalRows.h"
#include "MerchantClicks.h"
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "ModalWidgets.h"
#include "ShopServerFixture.h"
#include "SmtpSink.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "BaseThreadSynchroGlobal.h"
#include "ClassicDelivery.h"
#include "ClassicTaxRuleSettings.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "CustomWidgetSynchronizer.h"
#include "DashboardWidget.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentModuleWrapper.h"
#include "FinalShopCheckup.h"
#include "GenCodeManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "HTTPCurl.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "PaymentCredentials.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "ServerFilesUpload.h"
#include "ServerInstallOperation.h"
#include "ServerPasswordProvider.h"
#include "SynchroPoolingEmail.h"
#include "SystemTables.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "Virement.h"
#include "WidgetGeneral.h"
#include "WidgetGlobalWarning.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString FILES_ADMIN_PASSWORD = QStringLiteral("Files-Admin-Pass-77");
const QString FILES_SHOP_DB = QStringLiteral("filesdb");

// Answers every message box that opens with its first button, and keeps what they said.
class FilesSyncBoxes
{
public:
    FilesSyncBoxes()
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box || !box->isVisible())
                    continue;
                texts << box->text();
                merchantClick(box->buttons().value(0));
            }
        });
        mTimer.start(10);
    }
    QStringList texts;

private:
    QTimer mTimer;
};

// The dashboard as its frame holds it, inside a window.
struct FilesSyncDashboard
{
    FilesSyncDashboard()
    {
        auto* layout = new QVBoxLayout(&window);
        dashboard = new DashboardWidget(&window);
        layout->addWidget(dashboard);
        window.resize(1100, 700);
        window.show();
    }
    TuileItemWidget* syncTile() const { return dashboard->tuileBoard()->getTuile(QStringLiteral("synchronize")); }
    QWidget window;
    DashboardWidget* dashboard;
};

struct HostFile
{
    ino_t inode;
    // Status change time: a new inode may take a freed inode's number, never its change time.
    qint64 changedNs;
    QByteArray sha256;

    bool sameFileAs(const HostFile& other) const { return inode == other.inode && changedNs == other.changedNs; }
};

} // namespace

class TestServerFilesSync : public QObject
{
    Q_OBJECT

private slots:

    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void repairKeepsEmailSettings();
    void emailSettingsReachServerOverFtp();
    void moduleChangesReachServer();
    void handChangedFileIsPutRight();
    void serverCodesReachDashboard_data();
    void serverCodesReachDashboard();
    void unopenedSecretIsNeverSent_data();
    void unopenedSecretIsNeverSent();

private:
    const LocalSqlDatabase* database() const { return ProjectShop::instance()->activeLocalDB(); }
    BaseThreadSynchroGlobal* thread() const { return ProjectShop::instance()->threadSync(); }
    QString shopPath(const QString& path = QString()) const { return mServers.root() + QStringLiteral("/shop/") + path; }
    // Presses the dashboard's Synchronize tile and waits for the run's end; its result.
    bool pressSynchronize(FilesSyncDashboard& board);
    // Queues an e-mail on the shop's server and runs one pass of the pool; the From of what the
    // sink got, empty when nothing came.
    QString sendQueuedEmail(const QString& subject);
    bool repair(QString* why);
    bool saveConnexion();
    // The shop's server files as they are on the host (resources and test files left out).
    QMap<QString, HostFile> hostFiles() const;
    // The class constants of the generated files `paths`, as PHP reads them on the host (JSON).
    QByteArray readBackByPhp(const QStringList& paths);
    // The open project's module row of `key` (the first one).
    qint64 moduleRow(const QString& key) const;
    bool setSmtp(bool login, const QString& password);
    QVariant localValue(const QString& sql) const
    {
        QSqlQuery query(database()->database());
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }
    // Rows of a query on the shop's database, "{p}" standing for its tables' prefix.
    QStringList shopRows(const QString& sql)
    {
        const QString prefix = mServers.database().rows("SELECT LEFT(table_name, LENGTH(table_name) - 7) FROM "
                                                        "information_schema.tables WHERE table_schema = '" + FILES_SHOP_DB
                                                        + "' AND table_name LIKE '%\\_product'").value(0);
        return mServers.database().rows(QString(sql).replace("{p}", prefix), FILES_SHOP_DB);
    }

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    SmtpSink mSmtp;
    ServerSettings mConnexion;
};

void TestServerFilesSync::initTestCase()
{
    qputenv(SecretStore::ENV_STORE, "file");
    TM_VERIFY_ON_HOST(openDemoShopOnHost(mServers, mDir));
    QString why;
    QVERIFY2(mSmtp.start(mDir.path(), &why), qPrintable(why));
    // Sign-ins answered as the program answers them: with the password of the wallet's connection.
    ServerPasswordProvider::install();

    // The shop sends its e-mails through the sink, from its contact address.
    DocumentGlobalShopParameters parameters(nullptr, -1);
    parameters.load(database());
    parameters.setContactEmail(QStringLiteral("shop@example.test"));
    QVERIFY(parameters.saveAndMarkAsUpdated());
    QVERIFY(setSmtp(false, QString()));

    QVERIFY2(mServers.makeShop(QStringLiteral("shop"), FILES_SHOP_DB, &mConnexion, &why), qPrintable(why));
    mConnexion.setAdminPassword(FILES_ADMIN_PASSWORD);
    QVERIFY(saveConnexion());
    ServerInstallOperation install(mConnexion, ProjectShop::instance(), FILES_ADMIN_PASSWORD);
    QVERIFY2(install.run(), qPrintable(install.errorMessage() + mServers.apacheLog()));

    // The shop gets its data.
    FilesSyncDashboard board;
    QVERIFY2(pressSynchronize(board), qPrintable(thread()->errorMessages()));
}

void TestServerFilesSync::cleanupTestCase()
{
    AuthenticationCacheManager().removeCache();
    mSmtp.stop();
    leaveDemoShopOnHost(mServers);
}

bool TestServerFilesSync::saveConnexion()
{
    ConnexionWalletManager wallet;
    ServerSettings copy = mConnexion;
    return wallet.save(copy);
}

bool TestServerFilesSync::setSmtp(bool login, const QString& password)
{
    DocumentModuleGlobalSerializableWrapper wrapper(database());
    if (!wrapper.settings())
        return false;
    SmtpSettings& smtp = wrapper.settings()->emailSettings().smtpSettings();
    smtp.setEnabled(true);
    smtp.setHost(QStringLiteral("127.0.0.1"));
    smtp.setPort(mSmtp.port());
    smtp.setAuthentication(login);
    smtp.setUsername(login ? QStringLiteral("mailer") : QString());
    return smtp.setPasswordValue(password) && wrapper.save();
}

bool TestServerFilesSync::pressSynchronize(FilesSyncDashboard& board)
{
    QSignalSpy finished(thread(), &BaseThreadSynchroGlobal::syncFinished);
    merchantClick(board.syncTile(), Qt::LeftButton);
    if (!finished.wait(300000) && finished.isEmpty())
        return false;
    thread()->wait();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return thread()->lastRunSucceeded();
}

bool TestServerFilesSync::repair(QString* why)
{
    ServerInstallOperation operation(mConnexion, ProjectShop::instance(), FILES_ADMIN_PASSWORD);
    if (operation.run())
        return true;
    *why = operation.errorMessage();
    return false;
}

QString TestServerFilesSync::sendQueuedEmail(const QString& subject)
{
    QString problem;
    if (!mServers.database().runStatements(
            {QStringLiteral("INSERT INTO nxdb_email_pool (id, recipient, subject, body, is_html, created_at, attempts, "
                            "last_attempt_at, last_error, locked_until) VALUES (LEFT(REPLACE(UUID(), '-', ''), 24), "
                            "'client@example.test', '%1', 'Hello', 0, UNIX_TIMESTAMP(), 0, 0, '', 0)")
                 .arg(subject)},
            FILES_SHOP_DB, &problem)) {
        qWarning() << problem;
        return QString();
    }
    SynchroPoolingEmail pass(SynchroProcessCommon::CONTEXT_WORKER_THREAD, ProjectShop::instance()->webServiceSettings(), nullptr);
    if (!pass.sync(nullptr))
        qWarning() << pass.errorMessages();
    for (const QString& message : mSmtp.messages({QByteArrayLiteral("Subject"), QByteArrayLiteral("From")})) {
        if (message.startsWith(subject + QLatin1Char('|')))
            return message.mid(subject.size() + 1);
    }
    return QString();
}

QMap<QString, HostFile> TestServerFilesSync::hostFiles() const
{
    QMap<QString, HostFile> files;
    const QString root = shopPath();
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString relative = path.mid(root.size());
        if (relative.startsWith(QLatin1String("resources/")) || relative.startsWith(QLatin1String("readback_")))
            continue;
        struct stat info;
        if (stat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        files.insert(relative, {info.st_ino, qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec,
                                QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256)});
    }
    return files;
}

QByteArray TestServerFilesSync::readBackByPhp(const QStringList& paths)
{
    const QString name = QStringLiteral("readback_%1.php").arg(QCoreApplication::applicationPid());
    QString list;
    for (const QString& path : paths)
        list += QStringLiteral("'%1',").arg(path);
    writeFile(shopPath(name), QStringLiteral("<?php\ndefine('NXDB_LOADED', true);\n$out = [];\n"
                                             "foreach ([%1] as $path) {\n"
                                             "    $before = get_declared_classes();\n"
                                             "    require __DIR__ . '/' . $path;\n"
                                             "    foreach (array_diff(get_declared_classes(), $before) as $class)\n"
                                             "        $out[$path][$class] = (new ReflectionClass($class))->getConstants();\n"
                                             "}\necho json_encode($out);\n")
                                  .arg(list)
                                  .toUtf8());
    HTTPCurl http;
    QByteArray answer;
    http.getData(mServers.url(QStringLiteral("shop/") + name), answer);
    QFile::remove(shopPath(name));
    return answer;
}

qint64 TestServerFilesSync::moduleRow(const QString& key) const
{
    QList<Document> rows;
    GenCodeManager(database()).getAllDocumentsGenCodes(rows, -1, false);
    for (const Document& row : qAsConst(rows)) {
        if (row.valueString(TableGeneratedCode::F_KEYFILE).compare(key, Qt::CaseInsensitive) == 0)
            return row.sqlId();
    }
    return -1;
}

// A repair writes the configuration whole: the e-mail settings stay, and a queued e-mail goes.
void TestServerFilesSync::repairKeepsEmailSettings()
{
    QVERIFY(readFile(shopPath(QStringLiteral("loader/config.php"))).contains("'mail' =>"));
    QString why;
    QVERIFY2(repair(&why), qPrintable(why));
    const QByteArray config = readFile(shopPath(QStringLiteral("loader/config.php")));
    QVERIFY(config.contains("'database_id' =>"));
    QVERIFY2(config.contains("'from' => 'shop@example.test'"), config.constData());
    QCOMPARE(sendQueuedEmail(QStringLiteral("After the repair")), QStringLiteral("shop@example.test"));
}

// A new contact address reaches the server's configuration over FTP, though the web server's
// PHP (www-data when the tests run as root) could not write that file of the FTP account.
void TestServerFilesSync::emailSettingsReachServerOverFtp()
{
    FilesSyncBoxes boxes;
    {
        WidgetGeneral page;
        page.findChild<QLineEdit*>(QStringLiteral("edit_contact_email"))->setText(QStringLiteral("orders@example.test"));
        QVERIFY(page.saveProperties());
    }
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    const QString config = shopPath(QStringLiteral("loader/config.php"));
    QVERIFY(readFile(config).contains("'from' => 'orders@example.test'"));
    if (geteuid() == 0)
        QCOMPARE(QFileInfo(config).ownerId(), uint(0)); // the FTP account's, not the web server's
    QCOMPARE(sendQueuedEmail(QStringLiteral("New sender")), QStringLiteral("orders@example.test"));
}

// A delivery price, a payment method and a tax rate changed, then Synchronize: the host's files
// of these modules, and the global settings' file (the storefront's rates follow the tax rule),
// are the new ones as PHP reads them, no other file was written, and the dashboard showed the
// sending's progress.
void TestServerFilesSync::moduleChangesReachServer()
{
    FilesSyncDashboard board;
    const QMap<QString, HostFile> before = hostFiles();
    {
        DocumentModuleWrapper delivery;
        QVERIFY(delivery.initialize(database(), moduleRow(ClassicDelivery::ID_MODULE)));
        auto* settings = dynamic_cast<ClassicDeliverySettings*>(delivery.settings());
        QVERIFY(settings && settings->ranges_by_price.rowCount() > 0);
        settings->ranges_by_price.rows.first()->out_range_value = 123.45;
        QVERIFY(delivery.save());
        DocumentModuleWrapper wire;
        QVERIFY(wire.initialize(database(), moduleRow(Virement::ID_MODULE)));
        dynamic_cast<VirementSettings*>(wire.settings())->setAccountOwner(QStringLiteral("Owner changed by the test"));
        QVERIFY(wire.save());
        DocumentModuleWrapper tax;
        QVERIFY(tax.initialize(database(), moduleRow(QStringLiteral("taxrule"))));
        auto* rule = dynamic_cast<ClassicTaxRuleSettings*>(tax.settings());
        QVERIFY(rule && !rule->taxDefParticuliers.rules.isEmpty());
        rule->taxDefParticuliers.rules.first()->taxFormula = RuleTaxItem::TAX_FORMULA_CUSTOM;
        rule->taxDefParticuliers.rules.first()->customTax = 7.25;
        QVERIFY(tax.save());
    }
    QSignalSpy progress(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::progressUpdatePack);
    QVERIFY2(pressSynchronize(board), qPrintable(thread()->errorMessages()));

    const QMap<QString, HostFile> after = hostFiles();
    QStringList rewritten;
    QStringList changed;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (!before.contains(it.key()) || !before.value(it.key()).sameFileAs(it.value()))
            rewritten << it.key();
        if (!before.contains(it.key()) || before.value(it.key()).sha256 != it.value().sha256)
            changed << it.key();
    }
    QCOMPARE(rewritten, changed);
    QStringList modules = changed.filter(QRegularExpression("^Modules/"));
    QCOMPARE(modules.size(), 4);
    QCOMPARE(modules.filter(QStringLiteral("/mod_global_serializable_")).size(), 1);
    QCOMPARE(changed, QStringList(modules) << ServerFilesUpload::MANIFEST_PATH);
    const QByteArray constants = readBackByPhp(modules);
    for (const char* value : {"123.45", "Owner changed by the test", "7.25"})
        QVERIFY2(constants.contains(value), constants.constData());

    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.last().value(0).toReal(), 1.0);
    QCOMPARE(board.dashboard->widgetSynchronizer()->progress(), 1.0);
}

// A file of the shop changed on the host by other hands: the next Synchronize tells the
// merchant (a box once, the banner) and sends it again; its pack being updated, the model
// raises the shop's cache counters.
void TestServerFilesSync::handChangedFileIsPutRight()
{
    const QString path = QStringLiteral("app/Tools/ZEPHLinker.php");
    const QByteArray original = readFile(shopPath(path));
    QVERIFY(!original.isEmpty());
    writeFile(shopPath(path), original + "\n// changed on the host\n");
    const auto twigCounter = [this] {
        DocumentModuleGlobalSerializableWrapper wrapper(database());
        return wrapper.settings()->cacheControl().toVariant().toMap().value(QStringLiteral("key_cache_twig")).toInt();
    };
    const int counter = twigCounter();

    FilesSyncBoxes boxes;
    FilesSyncDashboard board;
    QVERIFY2(pressSynchronize(board), qPrintable(thread()->errorMessages()));
    QCOMPARE(readFile(shopPath(path)), original);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().contains(QStringLiteral("Version pack server incoherent")), qPrintable(boxes.texts.first()));
    QVERIFY2(board.dashboard->warningBanner()->message().contains(ServerFilesUpload::packOf(
                 QJsonDocument::fromJson(readFile(shopPath(ServerFilesUpload::MANIFEST_PATH))).object().value("packs").toArray(), path)),
             qPrintable(board.dashboard->warningBanner()->message()));
    TM_TRY_COMPARE(twigCounter(), counter + 1);
}

// The server's codes reach the dashboard: a host whose PHP is older than the shop needs, and a
// shop whose program files are outdated while its FTP account can't be read ("Update server",
// then a press puts it right).
void TestServerFilesSync::serverCodesReachDashboard_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("PHP too old") << "php" << int(ServerErrorCode::ERROR_PHP_VERSION);
    QTest::newRow("update without FTP account") << "update" << int(ServerErrorCode::ERROR_SERVER_OUTDATED);
}

void TestServerFilesSync::serverCodesReachDashboard()
{
    QFETCH(QString, fault);
    QFETCH(int, code);
    FilesSyncBoxes boxes;
    FilesSyncDashboard board;
    const ServerTesterConfig tests = ConnexionWalletDialog::defaultServerTesterConfig();
    const QString path = QStringLiteral("app/Tools/ZEPHLinker.php");
    const QByteArray original = readFile(shopPath(path));
    if (fault == "php") {
        ServerTesterConfig newer = tests;
        newer.setMinPhpVersion(QStringLiteral("99.0"));
        ConnexionWalletDialog::setDefaultServerTesterConfig(newer);
    } else {
        writeFile(shopPath(path), "<?php // an older version\n");
        QVERIFY(ConnexionWalletManager().remove(mConnexion.connexionId()));
    }
    QSignalSpy codes(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::serverCodeSended);
    QSignalSpy errors(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::serverErrorSended);
    QVERIFY(!pressSynchronize(board));
    QCOMPARE(codes.last().value(0).value<ServerErrorCode::ErrorCode>(), ServerErrorCode::ErrorCode(code));
    QCOMPARE(errors.size(), 1);
    QVERIFY(!errors.first().value(0).value<QStack<ErrorableCode>>().isEmpty());
    QVERIFY2(board.dashboard->warningBanner()->message().contains(DashboardWidget::messageForServerCode(ServerErrorCode::ErrorCode(code))),
             qPrintable(board.dashboard->warningBanner()->message()));
    if (code == ServerErrorCode::ERROR_SERVER_OUTDATED)
        QCOMPARE(board.syncTile()->label(), DashboardWidget::tr("Update server"));

    ConnexionWalletDialog::setDefaultServerTesterConfig(tests);
    QVERIFY(saveConnexion());
    QVERIFY2(pressSynchronize(board), qPrintable(thread()->errorMessages()));
    QCOMPARE(codes.last().value(0).value<ServerErrorCode::ErrorCode>(), ServerErrorCode::NO_ERROR);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(readFile(shopPath(path)), original);
    QVERIFY(board.syncTile()->label().startsWith(DashboardWidget::tr("Synchronize")));
}

// A project opened on another computer (another settings folder: the sealed secrets don't open
// there) can't blank a secret: the check-up names it, the repair refuses with its name, and the
// host keeps it. The synchronisation leaves that module's file as the host holds it, sends
// everything else (data, stock) and names the module that waits for its keys.
void TestServerFilesSync::unopenedSecretIsNeverSent_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("payment module") << "payment";
    QTest::newRow("SMTP password") << "smtp";
}

void TestServerFilesSync::unopenedSecretIsNeverSent()
{
    QFETCH(QString, secret);
    FilesSyncBoxes boxes;
    FilesSyncDashboard board;
    const QString key = QStringLiteral("sk_live_") + secret + QStringLiteral("_4242secret");
    QString hostFile = QStringLiteral("loader/config.php");
    QString name = FinalShopCheckupHelper::messageSmtpPassword();
    DocumentModuleWrapper stripe;
    if (secret == "payment") {
        QVERIFY(stripe.initializeNew(database(), ModuleShopManager::TYPE_MODULE_PAYMENT, QStringLiteral("stripev3")));
        auto* modes = dynamic_cast<PaymentModeSettings*>(stripe.settings());
        modes->setSandboxEnabled(false);
        QVERIFY(modes->production().setValue(QStringLiteral("publishable_key"), QStringLiteral("pk_live_4242")));
        QVERIFY(modes->production().setValue(QStringLiteral("secret_key"), key));
        QVERIFY(stripe.save());
        name = ModuleShopManager().module(QStringLiteral("stripev3"))->label(ModuleShop::LABEL_NAME);
    } else {
        QVERIFY(setSmtp(true, key));
    }
    QString why;
    QVERIFY2(repair(&why), qPrintable(why));
    if (secret == "payment") {
        const QStringList files = hostFiles().keys().filter(QStringLiteral("stripev3"));
        QCOMPARE(files.size(), 1);
        hostFile = files.first();
    }
    const QByteArray onHost = readFile(shopPath(hostFile));
    QVERIFY2(onHost.contains(key.toUtf8()), onHost.constData());

    // Another computer, with its own wallet holding the connection.
    useTestFolders(mDir.filePath(QStringLiteral("other-computer")));
    QVERIFY(saveConnexion());
    const QList<ShopCheckupMessage> advice = FinalShopCheckupHelper::checkup(database(), board.dashboard);
    QVERIFY(!advice.isEmpty());
    QVERIFY2(advice.last().message().contains(name), qPrintable(advice.last().message()));
    QVERIFY(!repair(&why));
    QVERIFY2(why.contains(name), qPrintable(why));
    // Advice only: the synchronisation is not refused for it.
    QVERIFY(FinalShopCheckupHelper::checkValidity(database(), board.dashboard));
    if (secret == "payment") {
        // A new price and a stock change made on this computer.
        const NetSqlTable* products = dynamic_cast<const NetSqlTable*>(database()->base_modele()->getTable("product"));
        NetSqlRecord product(products, database());
        QVERIFY(product.load(localValue("SELECT MIN(sqlid_reserved_id) FROM product").toLongLong()));
        setColumn(product, "dbl_price", 123.25);
        QVERIFY(product.saveAndMarkAsUpdated());
        const NetSqlTable* changes = dynamic_cast<const NetSqlTable*>(database()->base_modele()->getTable("modif_stock_product"));
        NetSqlRecord change(changes, database());
        setColumn(change, "sqlid_fk_product_id", product.sqlId());
        setColumn(change, "int_stock_physical", 3);
        setColumn(change, "bool_flag_reset_avail", 0);
        QVERIFY(change.saveAndMarkAsUpdated());

        QVERIFY2(pressSynchronize(board), qPrintable(thread()->errorMessages() + mServers.apacheLog()));
        const QString waiting = thread()->runFailedSteps().join('\n');
        QVERIFY2(waiting.contains(name) && thread()->runFailedSteps().size() == 1, qPrintable(waiting));
        QVERIFY2(board.dashboard->warningBanner()->message().contains(name), qPrintable(board.dashboard->warningBanner()->message()));
        QCOMPARE(shopRows("SELECT CAST(dbl_price AS DOUBLE) FROM {p}product WHERE vc_64_reserved_unid = '" + product.unid() + "'"),
                 QStringList{"123.25"});
        QCOMPARE(shopRows("SELECT COUNT(*) FROM nxdb_sync_trash WHERE table_name = 'modif_stock_product' AND unid = '"
                          + change.unid() + "'"),
                 QStringList{"1"});
        QCOMPARE(localValue("SELECT COUNT(*) FROM modif_stock_product").toInt(), 0);
        QCOMPARE(localValue("SELECT COUNT(*) FROM system_change_log").toInt(), 0);
    }
    QCOMPARE(readFile(shopPath(hostFile)), onHost);

    // Back on the first computer, without the secret.
    useTestFolders(mDir.path());
    QVERIFY(secret == "payment" ? stripe.remove() : setSmtp(false, QString()));
    QVERIFY2(repair(&why), qPrintable(why));
}

TM_REGISTER_TEST(TestServerFilesSync);

#include "tst_server_files_sync.moc"
