// The shop's server files and configuration kept in step with the project, against a demo shop
// installed on its host (FTP, Apache with mod_php as www-data when the tests run as root, MariaDB
// on 127.0.0.1) with an SMTP sink: the configuration written whole at a repair and when the
// e-mail settings change; a secret that doesn't open on this computer never sent.
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "ModalWidgets.h"
#include "ShopServerFixture.h"
#include "SmtpSink.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "BaseThreadSynchroGlobal.h"
#include "ConnexionWalletManager.h"
#include "DashboardWidget.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentModuleWrapper.h"
#include "FinalShopCheckup.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModuleShop.h"
#include "ModuleShopManager.h"
#include "PaymentCredentials.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "ServerInstallOperation.h"
#include "ServerPasswordProvider.h"
#include "SynchroPoolingEmail.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WidgetGeneral.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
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
                box->buttons().value(0)->click();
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
    QByteArray sha256;
};

} // namespace

class TestServerFilesSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void repairKeepsEmailSettings();
    void emailSettingsReachServerOverFtp();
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
    bool setSmtp(bool login, const QString& password);

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    SmtpSink mSmtp;
    ServerSettings mConnexion;
};

void TestServerFilesSync::initTestCase()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    QVERIFY(mDir.isValid());
    qputenv(SecretStore::ENV_STORE, "file");
    QString why;
    if (!mServers.start(&why))
        TM_MISSING(qPrintable("the shop's host can't start here: " + why));
    QVERIFY2(mSmtp.start(mDir.path(), &why), qPrintable(why));
    QVERIFY2(openDemoShop(mDir.path(), &why), qPrintable(why));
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
#endif
}

void TestServerFilesSync::cleanupTestCase()
{
    AuthenticationCacheManager().removeCache();
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    ProjectShop::instance()->closeProject();
    mSmtp.stop();
    mServers.stop();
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
    QTest::mouseClick(board.syncTile(), Qt::LeftButton);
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
        files.insert(relative, {info.st_ino, QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256)});
    }
    return files;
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

// A project opened on another computer (another settings folder: the sealed secrets don't open
// there) can't blank a secret: the check-up names it, the repair refuses with its name, and the
// host keeps it.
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
    QCOMPARE(readFile(shopPath(hostFile)), onHost);

    // Back on the first computer, without the secret.
    useTestFolders(mDir.path());
    QVERIFY(secret == "payment" ? stripe.remove() : setSmtp(false, QString()));
    QVERIFY2(repair(&why), qPrintable(why));
}

TM_REGISTER_TEST(TestServerFilesSync);

#include "tst_server_files_sync.moc"
