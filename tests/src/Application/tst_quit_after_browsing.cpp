#include "tst_quit_after_browsing.h"

#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DashboardWidget.h"
#include "FormProduct.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "FrameEditionProducts.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "MainWindow.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableProduct.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "UserApplicationSettings.h"

#include "MerchantClicks.h"
#include "ModalWidgets.h"
#include "PrivateXServer.h"
#include "TestRegistry.h"

#include <QProcess>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QWindow>
#include <QtTest>

namespace {

const int PRODUCTS = 100000;
const int QUITS = 20;
const char* const ENV_PROJECT = "TM_QUIT_TEST_PROJECT";

// The merchant's session, as the program's main() runs it: the project manager opens the last
// project (Return), the products tile opens the list, the list is scrolled down page after page,
// then Ctrl+Q quits. Exit code 0 once the window is gone (3: no project, 4: no list, 5: no window).
int runBrowseThenQuit(int, char**)
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    ProjectShop::instance();
    UserApplicationSettings::settings()->addOpenedProject(qEnvironmentVariable(ENV_PROJECT));
    bool missed = false;
    onNextModal<ProjectManagerDialog>([](ProjectManagerDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Return); },
                                      &missed);
    int exitCode = 0;
    {
        MainWindow window;
        if (missed || !ProjectShop::instance()->isOpen())
            return 3;
        window.show();
        window.activateWindow();
        window.raise();
        if (!QTest::qWaitForWindowActive(&window))
            return 5;
        QTimer::singleShot(0, &window, [&window, &missed] {
            auto* dashboard = window.findChild<FrameDashboard*>();
            TuileItemWidget* products = nullptr;
            for (TuileItemWidget* tile : dashboard->dashboardWidget()->tuileBoard()->tuiles()) {
                if (tile->label() == QStringLiteral("Products edition"))
                    products = tile;
            }
            // The frame runs modally in the window: reached from inside its own loop.
            auto* poll = new QTimer(&window);
            QObject::connect(poll, &QTimer::timeout, [poll] {
                auto* frame = qobject_cast<FrameEditionProducts*>(FrameDialogMgr::instance()->topFrame());
                if (!frame || !frame->isVisible())
                    return;
                poll->stop();
                QTableView* table = frame->viewProducts()->dbView()->tableView();
                QScrollBar* bar = table->verticalScrollBar();
                for (int page = 0; page < 30; ++page) {
                    bar->setValue(bar->maximum());
                    QCoreApplication::processEvents();
                }
                // Typed into the window, through the platform's key bindings (Ctrl+Q on X11).
                QWindow* focused = QGuiApplication::focusWindow();
                QTest::keyClick(focused ? focused : frame->window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            });
            poll->start(20);
            if (!merchantClick(products, Qt::LeftButton))
                missed = true;
        });
        exitCode = QApplication::exec();
    }
    return missed ? 4 : exitCode;
}

} // namespace

TM_REGISTER_CHILD(browseThenQuit, runBrowseThenQuit);

// A shop of PRODUCTS products (a name in each language), written with SQL into a new project.
void TestQuitAfterBrowsing::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    mProject = mRoot->filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(mProject));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(mProject, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    const LocalSqlDatabase* database = project->activeLocalDB();
    const NetSqlTable* product = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* localized = database->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVERIFY(product && localized);
    const auto column = [](const NetSqlTable* table, const QString& name) { return table->getField(name)->sqlName(); };
    QSqlQuery query(database->database());
    QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                .arg(PRODUCTS);
    QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) %6SELECT 'REF-' || i, 10 + i % 100, 0, "
                                       "1577836800000 + i * 60000 FROM n")
                            .arg(product->sqlName(), column(product, TableProduct::F_REFERENCE),
                                 column(product, FormProduct::F_PRICE), column(product, FormProduct::F_PRODUCT_OFFLINE),
                                 column(product, NetSqlTable::RESERVED_TIME_CREATION), numbers)),
             qPrintable(query.lastError().text()));
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    for (long long lang : project->langIds()) {
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, 'Product ' || %5 FROM %7")
                                .arg(localized->sqlName(), column(localized, fkProduct), column(localized, fkLang),
                                     column(localized, FormProduct::F_LOC_NAME), product->syncId()->sqlName())
                                .arg(lang)
                                .arg(product->sqlName())),
                 qPrintable(query.lastError().text()));
    }
    QVERIFY(query.exec(QStringLiteral("COMMIT")));
    query.finish();
    QVERIFY(project->closeProject());
}

// Each session browses the list down some thousands of rows of the 100,000, then quits: the
// program ends normally every time.
void TestQuitAfterBrowsing::quitAfterScrollingTheProductsList()
{
    // On an X server, whose key bindings quit with Ctrl+Q (the offscreen platform's have no Quit).
    PrivateXServer server;
    const QString display = server.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TM_LOG_FILE"));
    environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("browseThenQuit"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QString::fromLatin1(ENV_PROJECT), mProject);
    for (int quit = 0; quit < QUITS; ++quit) {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const char* name : {"TM_DATA_DIR", "TM_SETTINGS_DIR", "TM_DOCUMENTS_DIR"})
            environment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
        QProcess session;
        session.setProcessEnvironment(environment);
        session.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(session.waitForFinished(120000));
        QVERIFY2(session.exitStatus() == QProcess::NormalExit && session.exitCode() == 0,
                 qPrintable(QStringLiteral("session %1: %2 exit %3: %4")
                                .arg(quit)
                                .arg(session.exitStatus() == QProcess::CrashExit ? QStringLiteral("crash")
                                                                                 : QStringLiteral("normal"))
                                .arg(session.exitCode())
                                .arg(QString::fromUtf8(session.readAllStandardError().right(2000)))));
    }
}
