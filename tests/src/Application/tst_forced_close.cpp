#include "ConditionWait.h"
#include "tst_forced_close.h"

#include "AuthenticationCacheManager.h"
#include "ConnexionWalletManager.h"
#include "DBViewProducts.h"
#include "DocumentGlobalShopParameters.h"
#include "EditionTaxRuleDialog.h"
#include "FileUtils.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LineEdit.h"
#include "LongWork.h"
#include "MarketDatabaseModel.h"
#include "NexaDBInformation.h"
#include "PrestaImporter.h"
#include "ProjectShop.h"
#include "ServerSettings.h"
#include "StartupSequence.h"
#include "SystemTables.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"

#include "CategoryRemoval.h"
#include "DanglingRows.h"
#include "LocalRows.h"
#include "ManyProducts.h"
#include "MissingPart.h"
#include "PrestaHostFixture.h"
#include "PrestaWizardCourse.h"
#include "PrivateXServer.h"
#include "ProgramEnd.h"
#include "ProgramEnvironment.h"
#include "TestRegistry.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

// The work under way when the program is told to end; or a dialog holding an edit; or the GUI
// thread busy, turning no event loop; or nothing, the program's end then taking long after its
// close.
enum class ForcedWork { CategoryRemoval, Duplication, Synchronisation, ServerJoin, ServerInstall, TaxRuleTyped, Import,
                        BusyGuiThread, SlowEndAfterClose };
Q_DECLARE_METATYPE(ForcedWork)

namespace {

// Told to end, the program is gone within this.
const int FORCED_END_MS = 5000;
// The busy GUI thread's unfinished change, and the last words of a program whose end took long.
const QString UNFINISHED_REFERENCE = QStringLiteral("unfinished");
const QByteArray ENDED_LATE = "ended late";
// Longer than the last resort's 4.5 s.
const int SLOW_END_MS = 5500;
// The products of the category removed.
const int REMOVED_PRODUCTS = 10000;
// The catalogue of the duplication, and how many of its products are copied.
const int CATALOGUE = 100000;
// Several seconds of copying, set by set: the signal comes well before the end.
const int DUPLICATED = 50000;
const QString REMOVED_CATEGORY = QStringLiteral("Musique");
const QString HELD_HOST_PASSWORD = QStringLiteral("held-host-password");
// What the program started by the test writes once the project is open (it then waits for a
// line before it starts the work), and once its work has run a while.
const QByteArray OPENED = "opened";
const QByteArray WORKING = "working";

const char* const WORK_VARIABLE = "TM_FORCED_WORK";
const char* const PROJECT_VARIABLE = "TM_FORCED_PROJECT";
const char* const HOST_VARIABLE = "TM_FORCED_HOST";
// The PrestaShop host's connection (its file, its FTP password) that the import's program adds
// to its wallet.
const char* const PRESTA_VARIABLE = "TM_FORCED_PRESTA";
const char* const PRESTA_FTP_PASSWORD_VARIABLE = "TM_FORCED_PRESTA_FTP_PASSWORD";
const QString PRESTA_CONNECTION = QStringLiteral("Shop imported");
// The shop's products, each with a text in two languages: the import holds at a product's row.
const int PRESTA_PRODUCTS = 500;

// A shop's host that takes every connection (its web server and its FTP server alike), answers a
// request with the start of a reply and holds the rest: a transfer under way with no byte moving,
// until the program lets go.
class HeldHost
{
public:
    bool listen()
    {
        QObject::connect(&mServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = mServer.nextPendingConnection()) {
                ++mHeld;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (socket->property("held").toBool())
                        return;
                    socket->setProperty("held", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n{\"");
                });
            }
        });
        return mServer.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/shop/").arg(mServer.serverPort()); }
    int port() const { return mServer.serverPort(); }
    // Connections taken.
    int held() const { return mHeld; }

private:
    QTcpServer mServer;
    int mHeld = 0;
};

// A PrestaShop host with two languages, a category and PRESTA_PRODUCTS products in it; "" when
// it runs, else why not.
QString startPrestaShop(PrestaHostFixture& shop)
{
    QString why;
    if (!shop.start(&why)
        || !shop.sql({"INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES"
                      " (1, 'Fran\u00e7ais', 1, 'fr', 'fr'), (2, 'English', 1, 'en', 'en-us')",
                      "INSERT INTO tsh_category (id_category, id_parent, level_depth, nleft, nright, active, date_add, date_upd,"
                      " is_root_category) VALUES (1, 0, 0, 1, 6, 1, NOW(), NOW(), 0), (2, 1, 1, 2, 5, 1, NOW(), NOW(), 1),"
                      " (3, 2, 2, 3, 4, 1, NOW(), NOW(), 0)",
                      "INSERT INTO tsh_category_lang (id_category, id_shop, id_lang, name, link_rewrite) VALUES"
                      " (1, 1, 1, 'Racine', 'racine'), (2, 1, 1, 'Accueil', 'accueil'), (3, 1, 1, 'Disques', 'disques'),"
                      " (3, 1, 2, 'Records', 'records')",
                      QStringLiteral("INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference,"
                                     " weight, date_add, date_upd) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                     " WHERE i < %1) SELECT i, 3, 1, i, CONCAT('SHOP-', i), 0.5, NOW(), NOW() FROM n")
                          .arg(PRESTA_PRODUCTS),
                      "INSERT INTO tsh_product_lang (id_product, id_shop, id_lang, name, link_rewrite, description, description_short)"
                      " SELECT id_product, 1, l.id_lang, CONCAT('Disque ', id_product), CONCAT('d-', id_product), '', ''"
                      " FROM tsh_product JOIN tsh_lang l",
                      "INSERT INTO tsh_category_product (id_category, id_product, position) SELECT 3, id_product, id_product"
                      " FROM tsh_product"},
                     &why))
        return QStringLiteral("the PrestaShop host can't start here: ") + why;
    shop.put(QStringLiteral("tm_api/presta_discover/.keep"), QByteArray());
    shop.putInstall16(QString());
    return QString();
}

// The count of a query's first value on the open project; -1 when it fails.
long long countOf(const QString& sql)
{
    QSqlQuery query(ProjectShop::instance()->activeLocalDB()->database());
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

// The products of `category` by default, among those of references "REF-…".
QString inCategorySql(long long category)
{
    const TableProduct* products = productTableOf(ProjectShop::instance()->activeLocalDB());
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND %4 LIKE 'REF-%'")
        .arg(products->sqlName(), products->fieldDefaultCategory()->sqlName())
        .arg(category)
        .arg(products->getField(TableProduct::F_REFERENCE)->sqlName());
}

long long changeLogSize()
{
    const Table* log = ProjectShop::instance()->activeLocalDB()->base_modele()->getTable(TableChangeLog::TABLE_NAME);
    return countOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(log->sqlName()));
}

long long productCount()
{
    return countOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(productTableOf(ProjectShop::instance()->activeLocalDB())->sqlName()));
}

// The products of the project that an import brought.
long long importedProducts()
{
    const TableProduct* products = productTableOf(ProjectShop::instance()->activeLocalDB());
    const QString imported = products->getField(NetSqlTable::FIELD_IMPORT_EXTERN_ID)->sqlName();
    return countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND %2 <> ''").arg(products->sqlName(), imported));
}

// ---- The program started by the test ----

// The import's thread held in its copying step, a fifth of the products written.
std::shared_ptr<ImportGate> importGate;

// The import wizard driven as a merchant drives it: the connection chosen in the wallet, Next,
// the installation found, Next.
void runImportWizard()
{
    ServerSettings shop;
    shop.read(qEnvironmentVariable(PRESTA_VARIABLE));
    shop.setFtpPassword(qEnvironmentVariable(PRESTA_FTP_PASSWORD_VARIABLE));
    shop.setName(PRESTA_CONNECTION);
    if (!ConnexionWalletManager().save(shop))
        return;
    WizardImportPrestashopDialog wizard;
    onNextModal<WizardImportPrestashopDialog>([](WizardImportPrestashopDialog* shown) {
        chooseWalletConnection(*shown, PRESTA_CONNECTION);
        merchantClick(shown->buttonNext());
        if (!QTest::qWaitFor([shown] { return shown->currentIndex() == WizardImportPrestashopDialog::SLIDE_INSTALLS; }, CONDITION_WAIT_MS))
            return;
        clickRow(shown->findChild<QListWidget*>(QStringLiteral("listWidget")), 0);
        merchantClick(shown->buttonNext());
        if (shown->thread())
            importGate = ImportGate::atRowsOf(shown->thread(), QStringLiteral("product"), 0.2);
    });
    wizard.exec();
}

ServerSettings heldConnexion()
{
    ServerSettings settings;
    settings.setConnexionId(QStringLiteral("held-host"));
    settings.setName(QStringLiteral("Held host"));
    settings.setPublicFullAdress(qEnvironmentVariable(HOST_VARIABLE));
    settings.setAdminPassword(HELD_HOST_PASSWORD);
    settings.setFtpHost(QStringLiteral("127.0.0.1"));
    settings.setFtpPort(QUrl(settings.publicFullAdress()).port());
    settings.setFtpUser(QStringLiteral("shop"));
    settings.setFtpPassword(HELD_HOST_PASSWORD);
    settings.setFtpFolder(QStringLiteral("/shop"));
    return settings;
}

// A server wizard driven as a merchant drives it: Next, the password, Next, Yes to sending it
// over plain http.
void runServerWizard(WizardServerDialog* wizard)
{
    wizard->setConnexion(heldConnexion());
    onNextModal<WizardServerDialog>([](WizardServerDialog* shown) {
        merchantClick(shown->buttonNext(), Qt::LeftButton);
        merchantTypeInto(shown->passwordEdit(), HELD_HOST_PASSWORD);
        if (shown->passwordConfirmEdit())
            merchantTypeInto(shown->passwordConfirmEdit(), HELD_HOST_PASSWORD);
        onNextModal<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
        merchantClick(shown->buttonNext(), Qt::LeftButton);
    });
    wizard->exec();
}

void startWork(ForcedWork work)
{
    ProjectShop* project = ProjectShop::instance();
    const LocalSqlDatabase* database = project->activeLocalDB();
    switch (work) {
    case ForcedWork::CategoryRemoval:
        removeCategoriesAsMerchant({categoryNamed(database, REMOVED_CATEGORY)}, Qt::Key_Y);
        break;
    case ForcedWork::Duplication: {
        const TableProduct* products = productTableOf(database);
        QSqlQuery query(database->database());
        QList<DocumentID> ids;
        query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT %3").arg(products->fieldId()->sqlName(), products->sqlName()).arg(DUPLICATED));
        while (query.next())
            ids << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, query.value(0).toLongLong());
        DBViewProducts::runDuplication(database, ids);
        break;
    }
    case ForcedWork::Synchronisation:
        project->syncServer();
        break;
    case ForcedWork::ServerJoin: {
        WizardJoinDialog wizard(nullptr, project);
        runServerWizard(&wizard);
        break;
    }
    case ForcedWork::ServerInstall: {
        WizardInstallDialog wizard(nullptr, project);
        runServerWizard(&wizard);
        break;
    }
    case ForcedWork::Import:
        runImportWizard();
        break;
    case ForcedWork::BusyGuiThread: {
        // A change left unfinished, then the GUI thread held without turning its event loop.
        const TableProduct* products = productTableOf(database);
        QSqlQuery query(database->database());
        query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        query.exec(QStringLiteral("UPDATE %1 SET %2 = '%3'")
                       .arg(products->sqlName(), products->getField(TableProduct::F_REFERENCE)->sqlName(), UNFINISHED_REFERENCE));
        std::cout << WORKING.constData() << std::endl;
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 120000)
            QThread::msleep(10);
        break;
    }
    case ForcedWork::SlowEndAfterClose:
        // After the application is gone, the process lingers past the last resort's time.
        std::atexit([] {
            QThread::msleep(SLOW_END_MS);
            const QByteArray line = ENDED_LATE + '\n';
            const ssize_t written = ::write(STDOUT_FILENO, line.constData(), size_t(line.size()));
            (void)written;
        });
        std::cout << WORKING.constData() << std::endl;
        break;
    case ForcedWork::TaxRuleTyped: {
        RuleTaxItem rule;
        rule.zone = DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, QString());
        rule.customTax = 7;
        EditionTaxRuleDialog dialog(nullptr, DocumentGlobalShopParameters(database, -1).shopFiscalZone(), &rule);
        onNextModal<EditionTaxRuleDialog>([](EditionTaxRuleDialog* shown) {
            merchantTypeInto(shown->findChild<LineEdit*>(QStringLiteral("edit_tax")), QStringLiteral("19,6"), true);
        });
        dialog.exec();
        break;
    }
    }
}

bool workUnderWay(ForcedWork work)
{
    switch (work) {
    case ForcedWork::CategoryRemoval:
        return LongWork::isRunning();
    case ForcedWork::Duplication:
        return LongWork::isRunning();
    case ForcedWork::Synchronisation:
        return ProjectShop::instance()->operationThreadRunning();
    case ForcedWork::ServerJoin:
    case ForcedWork::ServerInstall: {
        auto* wizard = qobject_cast<WizardServerDialog*>(QApplication::activeModalWidget());
        return wizard && wizard->isWorking();
    }
    case ForcedWork::TaxRuleTyped: {
        auto* dialog = qobject_cast<EditionTaxRuleDialog*>(QApplication::activeModalWidget());
        auto* rate = dialog ? dialog->findChild<LineEdit*>(QStringLiteral("edit_tax")) : nullptr;
        return rate && rate->isModified();
    }
    case ForcedWork::Import: {
        auto* wizard = qobject_cast<WizardImportPrestashopDialog*>(QApplication::activeModalWidget());
        return wizard && wizard->isWorking() && wizard->currentIndex() == WizardImportPrestashopDialog::SLIDE_IMPORT && importGate
            && importGate->held.loadAcquire();
    }
    case ForcedWork::BusyGuiThread:
    case ForcedWork::SlowEndAfterClose:
        // These say WORKING themselves.
        return false;
    }
    return false;
}

// The program as it starts (its log, its long work's box, its end on SIGTERM), the project
// opened, then the work once the test says so; WORKING is written once the work has run 300 ms.
int runWorkUntilTold(int, char**)
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    StartupSequence::afterApplication(StartupSequence::LogFile | StartupSequence::LongWorkProgress | StartupSequence::SessionEnd);
    AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings&, QString& password) {
        password = HELD_HOST_PASSWORD;
        return true;
    });
    const auto work = ForcedWork(qEnvironmentVariableIntValue(WORK_VARIABLE));
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(qEnvironmentVariable(PROJECT_VARIABLE), false, nullptr))
        return 3;
    project->loadLangObjects();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
    std::cout << OPENED.constData() << std::endl;
    std::string line;
    std::getline(std::cin, line);

    QTimer watch;
    QElapsedTimer underWay;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!workUnderWay(work)) {
            underWay.invalidate();
            return;
        }
        if (!underWay.isValid())
            underWay.start();
        if (underWay.elapsed() >= 300) {
            std::cout << WORKING.constData() << std::endl;
            watch.stop();
        }
    });
    watch.start();
    QTimer::singleShot(0, [work] { startWork(work); });
    return QApplication::exec();
}

// ---- The test ----

// The program's computer: its folders, the project (a copy of a demo project with what the
// work needs), closed cleanly where the program looks for it.
class ForcedCloseHome
{
public:
    QString make(ForcedWork work, const QString& hostUrl)
    {
        if (!mDir.isValid())
            return QStringLiteral("no temporary folder");
        mProject = mDir.filePath(QStringLiteral("shop/"));
#ifdef TM_DEMO_PROJECTS_DIR
        if (!FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/demo_numeric_products"), mProject))
            return QStringLiteral("the demo project was not copied");
#endif
        QString why;
        const bool opened = open();
        if (!opened)
            return QStringLiteral("the project was not opened");
        const LocalSqlDatabase* database = ProjectShop::instance()->activeLocalDB();
        const QList<long long> langs = ProjectShop::instance()->langIds();
        bool made = true;
        if (work == ForcedWork::CategoryRemoval) {
            // REMOVED_PRODUCTS products, each in the removed category by default and by a link.
            mCategory = categoryNamed(database, REMOVED_CATEGORY);
            const TableProduct* products = productTableOf(database);
            const TableRelation* links = categoryLinkTableOf(database);
            QSqlQuery query(database->database());
            made = mCategory > 0 && insertManyProducts(database, langs, REMOVED_PRODUCTS, &why)
                && query.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 LIKE 'REF-%'")
                                  .arg(products->sqlName(), products->fieldDefaultCategory()->sqlName())
                                  .arg(mCategory)
                                  .arg(products->getField(TableProduct::F_REFERENCE)->sqlName()))
                && query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, lower(hex(randomblob(16))) FROM %7 "
                                             "WHERE %8 LIKE 'REF-%'")
                                  .arg(links->sqlName(), links->fieldLinkTable(products)->sqlName(),
                                       links->fieldLinkTable(database->base_modele()->getNsTable(TableCategory::TABLE_NAME))->sqlName(),
                                       links->getField(NetSqlTable::FIELD_UNID_CREATION)->sqlName(), products->fieldId()->sqlName())
                                  .arg(mCategory)
                                  .arg(products->sqlName(), products->getField(TableProduct::F_REFERENCE)->sqlName()));
            if (!made && why.isEmpty())
                why = query.lastError().text();
        } else if (work == ForcedWork::Duplication) {
            made = insertManyProducts(database, langs, CATALOGUE, &why);
        } else if (work == ForcedWork::Synchronisation) {
            NexaDBInformation information;
            information.setInstalled(true);
            information.setConnexionId(QStringLiteral("held-host"));
            information.setShopUrl(hostUrl);
            made = ProjectShop::instance()->setNexaDBInformation(information, ProjectShop::instance());
        }
        mProducts = productCount();
        mChangeLog = changeLogSize();
        if (work == ForcedWork::Import)
            mRows = allDatabaseRows(database);
        close();
        if (!made)
            return QStringLiteral("the project's data were not written: ") + why;
        return QString();
    }

    // Opened here, with the program's cache of clean closes.
    bool open()
    {
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir.filePath(QStringLiteral("cache"))));
        ProjectShop* project = ProjectShop::instance();
        const bool opened = project->openProject(mProject, false, nullptr);
        qputenv("XDG_CACHE_HOME", cache);
        if (opened) {
            project->loadLangObjects();
            GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
        }
        return opened;
    }
    void close()
    {
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir.filePath(QStringLiteral("cache"))));
        ProjectShop::instance()->closeProject();
        qputenv("XDG_CACHE_HOME", cache);
    }

    QProcessEnvironment environment(const QString& display, ForcedWork work, const QString& hostUrl,
                                    const PrestaHostFixture* shop = nullptr) const
    {
        QProcessEnvironment environment = programTestEnvironment(mDir.path(), display);
        environment.insert(QStringLiteral("TM_LOG_FILE"), logFile());
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("forcedCloseWork"));
        environment.insert(QString::fromLatin1(WORK_VARIABLE), QString::number(int(work)));
        environment.insert(QString::fromLatin1(PROJECT_VARIABLE), mProject);
        environment.insert(QString::fromLatin1(HOST_VARIABLE), hostUrl);
        if (shop) {
            ServerSettings settings = shop->settings();
            const QString file = mDir.filePath(QStringLiteral("prestashop.xml"));
            settings.write(file);
            environment.insert(QString::fromLatin1(PRESTA_VARIABLE), file);
            environment.insert(QString::fromLatin1(PRESTA_FTP_PASSWORD_VARIABLE), settings.ftpPassword());
        }
        return environment;
    }

    QString logFile() const { return mDir.filePath(QStringLiteral("tessaline.log")); }
    QString databaseFile() const { return mProject + QStringLiteral("local.sqlite"); }
    QString log() const { return readProgramLog(logFile()); }

    // Closed cleanly: no journal beside the database, its state kept for the next opening, which
    // then does not read it whole.
    bool closedCleanly() const { return projectClosedCleanly(mProject, mDir.filePath(QStringLiteral("cache"))); }

    long long category() const { return mCategory; }
    long long products() const { return mProducts; }
    long long changeLog() const { return mChangeLog; }
    // Every row of the project as made (only for an import).
    QStringList rows() const { return mRows; }

private:
    QTemporaryDir mDir;
    QString mProject;
    long long mCategory = -1;
    long long mProducts = 0;
    long long mChangeLog = 0;
    QStringList mRows;
};

// What the log tells from the end asked: its level-1 and level-2 messages, without their time.
QString logFromSigterm(const QString& log)
{
    const int signalled = log.indexOf(QStringLiteral("SIGTERM received"));
    const int from = signalled < 0 ? 0 : log.lastIndexOf(QLatin1Char('\n'), signalled) + 1;
    QStringList told;
    for (const QString& line : log.mid(from).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QStringLiteral(" [1] ")) || line.contains(QStringLiteral(" [2] ")))
            told << line.section(QLatin1Char(' '), 1);
    }
    return told.join(QLatin1Char('\n')).right(2500);
}

} // namespace

TM_REGISTER_CHILD(forcedCloseWork, runWorkUntilTold);

void TestForcedClose::initTestCase()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#endif
    MarketDatabaseModel::initSettingsNexaDBForShop();
}

void TestForcedClose::sigtermDuringWork_data()
{
    QTest::addColumn<ForcedWork>("work");
    QTest::newRow("category removal of 10k products") << ForcedWork::CategoryRemoval;
    QTest::newRow("duplication in a catalogue of 100k") << ForcedWork::Duplication;
    QTest::newRow("synchronisation, host held mid-transfer") << ForcedWork::Synchronisation;
    QTest::newRow("server join, host held") << ForcedWork::ServerJoin;
    QTest::newRow("server install, host held") << ForcedWork::ServerInstall;
    QTest::newRow("new tax rule, its rate typed") << ForcedWork::TaxRuleTyped;
    QTest::newRow("PrestaShop import in its copying step") << ForcedWork::Import;
    QTest::newRow("GUI thread busy, a change unfinished") << ForcedWork::BusyGuiThread;
    QTest::newRow("nothing under way, the process ending late") << ForcedWork::SlowEndAfterClose;
}

void TestForcedClose::sigtermDuringWork()
{
    QFETCH(ForcedWork, work);
    HeldHost host;
    QVERIFY(host.listen());
    std::unique_ptr<PrestaHostFixture> shop;
    if (work == ForcedWork::Import) {
        shop.reset(new PrestaHostFixture);
        const QString down = startPrestaShop(*shop);
        if (!down.isEmpty())
            TM_MISSING(qPrintable(down));
    }
    ForcedCloseHome home;
    const QString missing = home.make(work, host.url());
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    PrivateXServer screen;
    const QString display = screen.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");

    std::unique_ptr<QSqlDatabase> writer;
    const auto letGo = [&writer] {
        if (!writer)
            return;
        QSqlQuery(*writer).exec(QStringLiteral("COMMIT"));
        writer->close();
        writer.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("forcedCloseWriter"));
    };

    QProcess program;
    program.setProcessEnvironment(home.environment(display, work, host.url(), shop.get()));
    program.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QByteArray output;
    const auto told = [&](const QByteArray& what) {
        return QTest::qWaitFor([&] {
            output += program.readAllStandardOutput();
            return program.state() != QProcess::Running || output.contains(what);
        }, CONDITION_WAIT_MS) && program.state() == QProcess::Running;
    };
    // The category removal then waits for the file, which the test holds until it is told to end.
    if (told(OPENED) && work == ForcedWork::CategoryRemoval) {
        writer.reset(new QSqlDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("forcedCloseWriter"))));
        writer->setDatabaseName(home.databaseFile());
        QVERIFY(writer->open());
        QVERIFY(QSqlQuery(*writer).exec(QStringLiteral("BEGIN IMMEDIATE")));
    }
    program.write("go\n");
    const bool working = told(WORKING);
    if (!working || program.state() != QProcess::Running) {
        program.kill();
        program.waitForFinished();
        letGo();
        QFAIL(qPrintable(QStringLiteral("the work did not start; log:\n") + home.log().right(3000)
                         + QString::fromUtf8(program.readAllStandardError().right(2000))));
    }
    // The program says it works once its work has run 300 ms; the host holds it once this side's
    // event loop has taken its connection (an FTP client then waits for a greeting that never comes).
    if (work == ForcedWork::Synchronisation || work == ForcedWork::ServerJoin || work == ForcedWork::ServerInstall)
        QVERIFY2(QTest::qWaitFor([&] { return host.held() > 0 || program.state() != QProcess::Running; },
                                 CONDITION_WAIT_MS)
                     && host.held() > 0,
                 "the host was never reached");

    QElapsedTimer ended;
    ended.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    // The file the removal waits for is let go as the program ends.
    letGo();
    // Told at once, whatever the GUI thread does.
    bool signalLogged = false;
    (void)QTest::qWaitFor([&] {
        signalLogged = home.log().contains(QStringLiteral("SIGTERM received: the program is asked to close"));
        return signalLogged || program.state() == QProcess::NotRunning;
    }, FORCED_END_MS);
    // Waited for with the event loop turning: the held host keeps its connections.
    const int endMs = work == ForcedWork::SlowEndAfterClose ? FORCED_END_MS + SLOW_END_MS : FORCED_END_MS;
    const bool gone = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, endMs);
    const qint64 endedMs = ended.elapsed();
    const QString log = home.log();
    if (!gone) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(gone, qPrintable(QStringLiteral("still running %1 ms after SIGTERM; log:\n%2").arg(endedMs).arg(logFromSigterm(log))));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             qPrintable(QStringLiteral("exit %1: %2").arg(program.exitCode()).arg(QString::fromUtf8(program.readAllStandardError().right(2000)))));
    qInfo("%s: ended %lld ms after SIGTERM; the log from there:\n%s", QTest::currentDataTag(), endedMs,
          qPrintable(logFromSigterm(log)));
    QVERIFY2(signalLogged, qPrintable(logFromSigterm(log)));
    const bool lastResort = log.contains(QStringLiteral("the program ends now without closing the project"));
    if (work == ForcedWork::BusyGuiThread) {
        // Ended by the last resort, which says what the GUI thread was doing.
        QVERIFY2(lastResort && log.contains(QStringLiteral("SIGTERM received: still busy with other work (the close not begun) after 4500 ms")),
                 qPrintable(logFromSigterm(log)));
        QVERIFY2(!log.contains(QStringLiteral("project closed")), qPrintable(logFromSigterm(log)));
    } else {
        QVERIFY2(!lastResort, qPrintable(logFromSigterm(log)));
        QVERIFY2(log.contains(QStringLiteral("project closed")), qPrintable(logFromSigterm(log)));
        QVERIFY2(home.closedCleanly(), qPrintable(logFromSigterm(log)));
    }
    if (work == ForcedWork::SlowEndAfterClose) {
        // The last resort, disarmed as the application went, let the process end in its own time.
        output += program.readAllStandardOutput();
        QVERIFY2(output.contains(ENDED_LATE), output.constData());
    }

    // The next opening finds the project as the work's own stop leaves it, and the work runs again.
    QVERIFY(home.open());
    verifyNoDanglingRows();
    switch (work) {
    case ForcedWork::CategoryRemoval: {
        QCOMPARE(countOf(inCategorySql(home.category())), qint64(REMOVED_PRODUCTS));
        QCOMPARE(changeLogSize(), home.changeLog());
        const CategoryRemovalRun again = removeCategoriesAsMerchant({home.category()}, Qt::Key_Y);
        QVERIFY2(again.problem.isEmpty(), qPrintable(again.problem));
        QCOMPARE(again.result, int(QDialog::Accepted));
        QCOMPARE(countOf(inCategorySql(home.category())), 0);
        break;
    }
    case ForcedWork::Duplication:
        // Stopped as its Stop stops it: the whole duplication rolled back.
        QCOMPARE(productCount(), home.products());
        QCOMPARE(changeLogSize(), home.changeLog());
        break;
    case ForcedWork::Import: {
        // Stopped as its Stop stops it: the whole import rolled back, its scripts gone from the
        // host; run again, it imports the whole shop.
        QCOMPARE(allDatabaseRows(ProjectShop::instance()->activeLocalDB()), home.rows());
        QCOMPARE(shop->importScripts(), QStringList());
        PrestaImporter importer(ProjectShop::instance()->activeLocalDB(), shop->settings());
        PrestaInstallInfo install;
        install.setPrefix(PrestaHostFixture::prefix());
        install.setSqlSettings(shop->sqlSettings());
        install.setVersion(QStringLiteral("1.6.1.24"));
        QVERIFY2(importer.importShop(install), qPrintable(importer.errorString()));
        QCOMPARE(importedProducts(), qint64(PRESTA_PRODUCTS));
        verifyNoDanglingRows();
        break;
    }
    case ForcedWork::BusyGuiThread:
        // The unfinished change rolled back.
        QCOMPARE(countOf(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = '%3'")
                             .arg(productTableOf(ProjectShop::instance()->activeLocalDB())->sqlName(),
                                  productTableOf(ProjectShop::instance()->activeLocalDB())->getField(TableProduct::F_REFERENCE)->sqlName(),
                                  UNFINISHED_REFERENCE)),
                 0);
        Q_FALLTHROUGH();
    case ForcedWork::SlowEndAfterClose:
        QCOMPARE(productCount(), home.products());
        QCOMPARE(changeLogSize(), home.changeLog());
        break;
    case ForcedWork::TaxRuleTyped:
        // The edit dropped is named.
        QVERIFY2(log.contains(QStringLiteral("EditionTaxRuleDialog: closed with its edits dropped (edit_tax)")),
                 qPrintable(logFromSigterm(log)));
        Q_FALLTHROUGH();
    case ForcedWork::Synchronisation:
    case ForcedWork::ServerJoin:
    case ForcedWork::ServerInstall:
        // Nothing received, nothing lost: what was to send is still to send.
        QCOMPARE(productCount(), home.products());
        QCOMPARE(changeLogSize(), home.changeLog());
        break;
    }
    home.close();
}

#include "tst_forced_close.moc"
