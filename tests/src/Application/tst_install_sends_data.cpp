#include "tst_install_sends_data.h"

#include "ConditionWait.h"
#include "DemoShopOnHost.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "MissingPart.h"
#include "ModalWidgets.h"
#include "PrivateXServer.h"
#include "ProgramEnd.h"
#include "ProgramEnvironment.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "XSessionManager.h"

#include "AuthenticationCacheManager.h"
#include "BaseThreadSynchroGlobal.h"
#include "ConnexionWalletDialog.h"
#include "ConnexionWalletManager.h"
#include "DashboardWidget.h"
#include "DocumentGlobalShopParameters.h"
#include "FileUtils.h"
#include "MarketDatabaseModel.h"
#include "ModulePayment.h"
#include "ProjectShop.h"
#include "SecretStore.h"
#include "StartupSequence.h"
#include "SystemTables.h"
#include "ServerPasswordProvider.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WizardInstallDialog.h"
#include "WizardSlideError.h"
#include "WizardSlideFinish.h"
#include "WizardSlideProgress.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QtTest>

#include <csignal>
#include <iostream>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Install-Sends-Data-86");
// A wait for the servers' work, not a speed target.
const int WORK_WAIT_MSEC = 300000;

// What the host does with the synchronisation's first call to the shop (its count of what to
// receive) while the flag file is there: holds it until the flag goes, or answers 500.
enum class FirstCall { Held, Failing };

// The flag and the mark the script leaves once it holds a call, in a folder the web server writes.
QString flagFile(const ShopServerFixture& servers)
{
    return servers.root() + QStringLiteral("/first_call/flag");
}
QString heldMark(const ShopServerFixture& servers)
{
    return servers.root() + QStringLiteral("/first_call/held");
}

// Opens a new copy of the demo shop, ready for the check-up before synchronisation.
bool openDemoCopy(const QString& folder, QString* why)
{
#ifndef TM_DEMO_PROJECTS_DIR
    *why = QStringLiteral("the build makes no demo projects");
    return false;
#else
    ProjectShop* project = ProjectShop::instance();
    project->closeProject();
    if (!FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder)
        || !project->openProject(folder, false, nullptr)) {
        *why = QStringLiteral("the demo shop's copy can't be opened: ") + project->errorMessage();
        return false;
    }
    DocumentGlobalShopParameters parameters(project->activeLocalDB(), -1);
    parameters.setContactEmail(QStringLiteral("contact@fashion.example"));
    QList<Document> payments;
    if (!parameters.saveAndMarkAsUpdated() || !ModulePayment::retrievePaymentSystems(project->activeLocalDB(), payments)
        || (payments.isEmpty() && !ModulePayment::createDemoPayments(project->activeLocalDB()))) {
        *why = QStringLiteral("the shop's e-mail or payments can't be set");
        return false;
    }
    return true;
#endif
}

// The wizard's course as the merchant runs it: the wallet's connection `id`, the admin password
// twice, Yes to sending it over plain http.
void runInstallCourse(WizardInstallDialog* wizard, const QString& id)
{
    onNextModal<ConnexionWalletDialog>([id](ConnexionWalletDialog* wallet) {
        const ModalInHand hand(wallet);
        auto* list = wallet->findChild<QListWidget*>(QStringLiteral("connexions"));
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == id)
                merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        }
        merchantClick(wallet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
    });
    merchantClick(wizard->buttonChooseConnexion());
    QVERIFY(wizard->buttonNext()->isEnabled());
    merchantClick(wizard->buttonNext());
    merchantTypeInto(wizard->passwordEdit(), ADMIN_PASSWORD);
    merchantTypeInto(wizard->passwordConfirmEdit(), ADMIN_PASSWORD);
    onNextModal<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::Yes)); });
    merchantClick(wizard->buttonNext());
}

// The program started by endedDuringLastStep(): its project, its wallet's connection, the mark
// of the held call, and what it writes once the last step waits on the host.
const char* const INSTALL_PROJECT_VARIABLE = "TM_INSTALL_PROJECT";
const char* const INSTALL_CONNEXION_VARIABLE = "TM_INSTALL_CONNEXION";
const char* const INSTALL_HELD_VARIABLE = "TM_INSTALL_HELD";
const QByteArray LAST_STEP_WORKING = "working";
// Told to end, the program is gone within this.
const int INSTALL_END_MS = 5000;

long long pendingChanges()
{
    QSqlQuery query(ProjectShop::instance()->activeLocalDB()->database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM %1")
                          .arg(ProjectShop::instance()->activeLocalDB()->base_modele()->getTable(TableChangeLog::TABLE_NAME)->sqlName()))
               && query.next()
        ? query.value(0).toLongLong()
        : -1;
}

// The program as it starts (its log, its end on SIGTERM), the project open, the install wizard
// run as the merchant runs it; LAST_STEP_WORKING once its last step waits on the host.
int installUntilTold(int, char**)
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    StartupSequence::afterApplication(StartupSequence::LogFile | StartupSequence::LongWorkProgress | StartupSequence::SessionEnd);
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(qEnvironmentVariable(INSTALL_PROJECT_VARIABLE), false, nullptr))
        return 3;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        auto* wizard = qobject_cast<WizardInstallDialog*>(QApplication::activeModalWidget());
        if (wizard && wizard->isWorking() && wizard->succeeded() && QFile::exists(qEnvironmentVariable(INSTALL_HELD_VARIABLE))) {
            std::cout << LAST_STEP_WORKING.constData() << std::endl;
            watch.stop();
        }
    });
    watch.start();
    QTimer::singleShot(0, [project] {
        WizardInstallDialog wizard(nullptr, project);
        onNextModal<WizardInstallDialog>([](WizardInstallDialog* shown) {
            runInstallCourse(shown, qEnvironmentVariable(INSTALL_CONNEXION_VARIABLE));
        });
        wizard.exec();
    });
    return QApplication::exec();
}

} // namespace

TM_REGISTER_CHILD(installUntilTold, installUntilTold);

void TestInstallSendsData::initTestCase()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    TM_VERIFY_ON_HOST(openDemoShopForServerWizards(mServers, mDir));
    // Before every request of every shop of the host (its root's .htaccess): the first call's
    // hold or failure while the flag is there.
    const QString script = mServers.root() + QStringLiteral("/first_call/first_call.php");
    QVERIFY(QDir().mkpath(QFileInfo(script).absolutePath()));
    QVERIFY(QFile::setPermissions(QFileInfo(script).absolutePath(), QFileDevice::Permissions(0x7777)));
    writeFile(script, QStringLiteral("<?php\n$tmCall = json_decode((string) file_get_contents('php://input'), true);\n"
                                     "if (is_array($tmCall) && ($tmCall['class'] ?? '') === 'SyncData' && ($tmCall['action'] ?? '') === 'count'"
                                     " && is_file('%1')) {\n"
                                     "    if (trim((string) file_get_contents('%1')) === 'fail') {\n"
                                     "        http_response_code(500);\n        exit;\n    }\n"
                                     "    touch('%2');\n"
                                     "    for ($i = 0; is_file('%1') && $i < 1200; ++$i) {\n        usleep(50000);\n        clearstatcache();\n    }\n"
                                     "}\nunset($tmCall);\n")
                          .arg(flagFile(mServers), heldMark(mServers))
                          .toUtf8());
    writeFile(mServers.root() + QStringLiteral("/.htaccess"), QStringLiteral("php_value auto_prepend_file %1\n").arg(script).toUtf8());
#endif
}

void TestInstallSendsData::cleanupTestCase()
{
    AuthenticationCacheManager().removeCache();
    leaveDemoShopOnHost(mServers);
}

void TestInstallSendsData::lastStepCut_data()
{
    QTest::addColumn<int>("firstCall");
    QTest::addColumn<QString>("said");
    QTest::newRow("stopped by the merchant") << int(FirstCall::Held) << "You stopped the sending of its data";
    QTest::newRow("failing") << int(FirstCall::Failing) << "but its data could not be sent: ";
}

// Stopped or failing, the last step leaves the shop installed and empty, the last page saying
// that the catalogue comes with the next synchronisation; stopped, the tile shows what waits. The
// tile's synchronisation then fills the storefront with the project's online products.
void TestInstallSendsData::lastStepCut()
{
#ifdef TM_DEMO_PROJECTS_DIR
    QFETCH(int, firstCall);
    QFETCH(QString, said);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0);
    QString why;
    QVERIFY2(openDemoCopy(mDir.filePath(tag), &why), qPrintable(why));
    ServerSettings connexion;
    QVERIFY2(mServers.makeShop(tag, tag, &connexion, &why), qPrintable(why));
    connexion.setName(tag);
    QVERIFY(ConnexionWalletManager().save(connexion));
    QVERIFY(QFile::remove(heldMark(mServers)) || !QFile::exists(heldMark(mServers)));
    writeFile(flagFile(mServers), firstCall == int(FirstCall::Failing) ? "fail" : "hold");
    const auto letGo = qScopeGuard([this] { QFile::remove(flagFile(mServers)); });

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* dashboard = new DashboardWidget(&window);
    layout->addWidget(dashboard);
    window.resize(1100, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TuileItemWidget* tile = dashboard->tuileBoard()->getTuile(QStringLiteral("synchronize"));
    QVERIFY(tile);

    QString finish;
    QString stopAsked;
    bool installed = false;
    bool missed = false;
    onNextModal<WizardInstallDialog>([&](WizardInstallDialog* wizard) {
        const ModalInHand hand(wizard);
        runInstallCourse(wizard, connexion.connexionId());
        if (firstCall == int(FirstCall::Held)) {
            // The install done, its last step waits for the shop's answer: the merchant stops it.
            const bool held = QTest::qWaitFor([this] { return QFile::exists(heldMark(mServers)); }, WORK_WAIT_MSEC);
            QVERIFY2(held, qPrintable(wizard->errorSlide()->errorString() + QLatin1Char('\n') + mServers.apacheLog()));
            QVERIFY(wizard->succeeded());
            QCOMPARE(wizard->currentIndex(), int(WizardServerDialog::SLIDE_PROGRESS));
            QCOMPARE(wizard->progressSlide()->subProgressText(), WizardInstallDialog::tr("Sending the shop's data"));
            onNextModal<QMessageBox>([&stopAsked](QMessageBox* box) {
                stopAsked = box->text();
                merchantClick(box->button(QMessageBox::Yes));
            });
            merchantClick(wizard->buttonCancel());
            QFile::remove(flagFile(mServers));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!wizard->isWorking() && wizard->currentIndex() != WizardServerDialog::SLIDE_PROGRESS,
                                 WORK_WAIT_MSEC);
        QCOMPARE(wizard->currentIndex(), int(WizardServerDialog::SLIDE_FINISH));
        installed = wizard->succeeded();
        finish = wizard->finishSlide()->text();
        merchantClick(wizard->buttonCancel()); // Close
    }, &missed);
    merchantClick(tile);
    QVERIFY(!missed);
    QVERIFY2(installed, qPrintable(finish));
    QVERIFY2(finish.contains(connexion.publicFullAdress()) && finish.contains(said)
                 && finish.contains("the catalogue reaches the shop with the next synchronisation", Qt::CaseInsensitive),
             qPrintable(finish));
    if (firstCall == int(FirstCall::Held))
        QVERIFY2(stopAsked.contains("The shop is installed. Stop sending its data?"), qPrintable(stopAsked));
    else
        QVERIFY2(finish.contains("500"), qPrintable(finish));
    QVERIFY(ProjectShop::instance()->isConnectedToCloud());
    QCOMPARE(storefrontProductNames(connexion.publicFullAdress(), &why), QStringList());
    QVERIFY2(why.isEmpty(), qPrintable(why));
    if (firstCall == int(FirstCall::Held)) {
        // The tile shows what waits to go up.
        TM_TRY_VERIFY(tile->label().contains(QStringLiteral("&uarr;")));
        QVERIFY(tile->label().startsWith(DashboardWidget::tr("Synchronize")));
    }

    // The next synchronisation, from the tile, sends the catalogue.
    QFile::remove(flagFile(mServers));
    BaseThreadSynchroGlobal* synchronisation = ProjectShop::instance()->threadSync();
    QSignalSpy finished(synchronisation, &BaseThreadSynchroGlobal::syncFinished);
    merchantClick(tile);
    QVERIFY(finished.wait(WORK_WAIT_MSEC) || !finished.isEmpty());
    synchronisation->wait();
    QVERIFY2(synchronisation->lastRunSucceeded(), qPrintable(synchronisation->errorMessages() + mServers.apacheLog()));
    const QStringList storefront = storefrontProductNames(connexion.publicFullAdress(), &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(storefront.size() >= 12);
    QCOMPARE(storefront, onlineProductNames());
    TM_TRY_VERIFY(!tile->label().contains(QStringLiteral("&uarr;")));
#endif
}

void TestInstallSendsData::endedDuringLastStep_data()
{
    QTest::addColumn<bool>("logout");
    QTest::newRow("SIGTERM") << false;
    QTest::newRow("session's end, no question allowed") << true;
}

// SIGTERM or a logout while the last step waits on the host: the program ends within its five
// seconds with 0, the project closed cleanly; the shop stays installed, nothing was sent, and the
// next synchronisation fills the storefront.
void TestInstallSendsData::endedDuringLastStep()
{
#ifdef TM_DEMO_PROJECTS_DIR
    QFETCH(bool, logout);
    const QString shop = logout ? QStringLiteral("logout") : QStringLiteral("sigterm");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString folder = home.filePath(QStringLiteral("shop/"));
    QString why;
    QVERIFY2(openDemoCopy(folder, &why), qPrintable(why));
    const long long pending = pendingChanges();
    QVERIFY(pending > 100);
    ProjectShop::instance()->closeProject();
    ServerSettings connexion;
    QVERIFY2(mServers.makeShop(shop, shop, &connexion, &why), qPrintable(why));
    {
        // In the wallet of the program's own settings.
        const QByteArray settings = qgetenv(ApplicationUtils::ENV_SETTINGS_DIR);
        qputenv(ApplicationUtils::ENV_SETTINGS_DIR, QFile::encodeName(home.filePath(QStringLiteral("settings"))));
        const bool saved = ConnexionWalletManager().save(connexion);
        qputenv(ApplicationUtils::ENV_SETTINGS_DIR, settings);
        QVERIFY(saved);
    }
    QFile::remove(heldMark(mServers));
    writeFile(flagFile(mServers), "hold");
    const auto letGo = qScopeGuard([this] { QFile::remove(flagFile(mServers)); });

    PrivateXServer screen;
    const QString display = screen.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    const QString logFile = home.filePath(QStringLiteral("tessaline.log"));
    QProcessEnvironment environment = programTestEnvironment(home.path(), display);
    environment.insert(QStringLiteral("TM_LOG_FILE"), logFile);
    XSessionManager sessionManager;
    if (logout) {
        QString error;
        QVERIFY2(sessionManager.start(&error), qPrintable(error));
        environment.insert(QStringLiteral("SESSION_MANAGER"), sessionManager.address());
    } else {
        environment.remove(QStringLiteral("SESSION_MANAGER"));
    }
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("installUntilTold"));
    environment.insert(QString::fromLatin1(SecretStore::ENV_STORE), QStringLiteral("file"));
    environment.insert(QString::fromLatin1(INSTALL_PROJECT_VARIABLE), folder);
    environment.insert(QString::fromLatin1(INSTALL_CONNEXION_VARIABLE), connexion.connexionId());
    environment.insert(QString::fromLatin1(INSTALL_HELD_VARIABLE), heldMark(mServers));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QByteArray output;
    // Registered with the session manager as it starts, which waits for its answer.
    const bool working = (!logout || sessionManager.serveUntil([&] { return sessionManager.hasClient(); }, WORK_WAIT_MSEC))
        && sessionManager.serveUntil([&] {
               output += program.readAllStandardOutput();
               return program.state() != QProcess::Running || output.contains(LAST_STEP_WORKING);
           }, WORK_WAIT_MSEC)
        && program.state() == QProcess::Running;
    if (!working) {
        program.kill();
        program.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the last step was not reached; log:\n") + readProgramLog(logFile).right(3000)
                         + mServers.apacheLog()));
    }

    bool gone = false;
    if (logout) {
        sessionManager.endSession(false);
        gone = sessionManager.serveUntil([&] { return program.state() == QProcess::NotRunning; }, INSTALL_END_MS);
    } else {
        ::kill(pid_t(program.processId()), SIGTERM);
        gone = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, INSTALL_END_MS);
    }
    const QString log = readProgramLog(logFile);
    if (!gone) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(gone, qPrintable(log.right(3000)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(log.contains(QStringLiteral("project closed")), qPrintable(log.right(3000)));
    QVERIFY2(!log.contains(QStringLiteral("the program ends now without closing the project")), qPrintable(log.right(3000)));
    QVERIFY2(projectClosedCleanly(folder, home.filePath(QStringLiteral("cache"))), qPrintable(log.right(3000)));
    // Stopped as its Stop stops it.
    QVERIFY2(log.contains(WizardInstallDialog::tr("The shop is installed. Stop sending its data? They then reach the shop with the "
                                                  "next synchronisation.") + QStringLiteral("\" answered Stop"))
                 && log.contains(QStringLiteral("stopped before its end")),
             qPrintable(log.right(3000)));

    // Installed, nothing sent: the next synchronisation sends it all.
    QFile::remove(flagFile(mServers));
    QVERIFY(ProjectShop::instance()->openProject(folder, false, nullptr));
    QVERIFY(ProjectShop::instance()->isConnectedToCloud());
    // Every change still waits (the install adds its own: the shop's cache counters).
    QVERIFY2(pendingChanges() >= pending, qPrintable(QString::number(pendingChanges())));
    QCOMPARE(storefrontProductNames(connexion.publicFullAdress(), &why), QStringList());
    QVERIFY2(why.isEmpty(), qPrintable(why));
    answerSignInsWith(ADMIN_PASSWORD);
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    QCOMPARE(storefrontProductNames(connexion.publicFullAdress(), &why), onlineProductNames());
    QVERIFY2(why.isEmpty(), qPrintable(why));
#endif
}
