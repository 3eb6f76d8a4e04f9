/*
 * Drives the main window, the dashboard and its tiles by clicks, menu actions and typing, then
 * checks what opens, what shows and what the project stores. A tile or menu action holds its
 * caller until the frame or dialog it opened is left, so a test first queues a timer or a reply,
 * then clicks; the queued code looks at what opened and closes it, and the click returns. The
 * tests share one temporary folder, the project, the frame stack and the environment variables, so
 * a test that changes one of these has to put it back.
 */
#include "ConditionWait.h"
#include "tst_dashboard.h"

#include "ApplicationUtils.h"
#include "BaseThreadSynchroGlobal.h"
#include "DashboardWidget.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "FrameMarketBaseDialog.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MainWindow.h"
#include "Project.h"
#include "ProjectManagerDialog.h"
#include "MarketDatabaseModel.h"
#include "ModalWidgets.h"
#include "SecretStore.h"
#include "ProjectShop.h"
#include "StartupFolders.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WidgetGlobalWarning.h"
#include "WindowSwitcherDialog.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "QuestionReplies.h"
#include "CustomLangMessages.h"
#include "DanglingRows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QCloseEvent>
#include <QToolButton>
#include <QMessageBox>
#include <QPointer>
#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QFontDatabase>

namespace {

// Ends the project manager as soon as it runs: accepted (as if a project were opened) or left.
void closeProjectManagerSoon(bool accept)
{
    // The timer fires at the next turn of an event loop, which is the one the project manager runs
    // while MainWindow is being built. So this has to be called before the window is constructed;
    // otherwise nothing would close the manager and the constructor would wait.
    QTimer::singleShot(0, [accept]() {
        auto* dialog = qobject_cast<ProjectManagerDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // The manager may be up without being the active modal widget, so the visible
            // top-level windows are searched as well.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if ((dialog = qobject_cast<ProjectManagerDialog*>(widget)) && dialog->isVisible())
                    break;
        }
        QVERIFY(dialog);
        // The qualified name calls QDialog's own done() and passes over an override in the
        // manager, so it ends as accepted although no project was chosen in it.
        if (accept)
            dialog->QDialog::done(QDialog::Accepted);
        else
            dialog->reject();
    });
}

// Closes the first message box that shows, remembering its text.
void closeMessageBoxSoon(QString* text)
{
    // Call it just before the action that shows the box: the timer runs inside the box's own event
    // loop. The text is written through the pointer at that moment, so the caller's string must
    // still exist.
    QTimer::singleShot(0, [text]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->done(QMessageBox::Ok);
    });
}

// Gives the first tile whose label matches exactly, or null when there is none; callers check for
// null before they click.
TuileItemWidget* tileLabelled(DashboardWidget* dashboard, const QString& label)
{
    for (TuileItemWidget* tile : dashboard->tuileBoard()->tuiles())
        if (tile->label() == label)
            return tile;
    return nullptr;
}

// A thread that runs until released: a project operation in progress.
class BusyThread : public BaseThreadSynchroGlobal
{
public:
    // It starts with no permit, so run() blocks until a test calls release.release() once. The
    // test must then wait for the thread, as destroying a running QThread aborts the program.
    QSemaphore release;
protected:
    void run() override { release.acquire(); }
};

} // namespace

// The data folder is set before the settings and the project are first used, so that they work in
// the temporary folder. Developer and qualification modes are cleared in case the caller's
// environment sets them, as they change the tiles shown.
void TestDashboard::initTestCase()
{
    QVERIFY(mFolder.isValid());
    qputenv(ApplicationUtils::ENV_DATA_DIR, QFile::encodeName(mFolder.path() + "/data"));
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    qunsetenv(ApplicationUtils::ENV_QUALIF_MODE);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    QVERIFY(ProjectShop::instance());
}

void TestDashboard::cleanupTestCase()
{
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
}

// Every test leaves no row pointing at a missing row.
void TestDashboard::cleanup()
{
    // Qt Test calls cleanup() after each data row too, so a fault is reported next to the row that
    // caused it.
    verifyNoDanglingRows();
}

void TestDashboard::quitFromProjectManagerNeverShowsWindow()
{
    // Leaving the manager with reject() is what makes forceQuitApp() true below; the accepted case
    // in toolsMenuFollowsDashboard expects false.
    closeProjectManagerSoon(false);
    MainWindow window;
    QVERIFY(WindowSwitcherDialog::forceQuitApp());
    QVERIFY(!window.isVisible());
    QVERIFY(!window.isMaximized());
    // The dashboard frame is the bottom of the frame stack all the same.
    QVERIFY(qobject_cast<FrameDashboard*>(FrameDialogMgr::instance()->frames().value(0)));
}

void TestDashboard::toolsMenuFollowsDashboard()
{
    closeProjectManagerSoon(true);
    MainWindow window;
    QVERIFY(!WindowSwitcherDialog::forceQuitApp());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu* tools = window.toolsMenu();
    QVERIFY(tools);
    TM_TRY_VERIFY(tools->isEnabled());

    auto* frame = qobject_cast<FrameDashboard*>(FrameDialogMgr::instance()->frames().value(0));
    QVERIFY(frame);
    TuileItemWidget* payments = tileLabelled(frame->dashboardWidget(), QStringLiteral("Payments"));
    QVERIFY(payments);
    // Starts as false, so the check after the click also fails if the timer's code never ran or
    // stopped early.
    bool disabledWhileOpen = false;
    // Queued before the click because merchantClick returns only once the opened frame is left.
    // The code runs while that frame is on top, reads the menu's state, then leaves by the Back
    // button.
    QTimer::singleShot(0, [&]() {
        disabledWhileOpen = !tools->isEnabled();
        auto* top = qobject_cast<FrameMarketBaseDialog*>(FrameDialogMgr::instance()->topFrame());
        QVERIFY(top);
        merchantClick(top->toolbar()->backButton(), Qt::LeftButton);
    });
    merchantClick(payments, Qt::LeftButton);
    QVERIFY(disabledWhileOpen);
    TM_TRY_VERIFY(tools->isEnabled());
    window.close();
}

// The two rows cover both ways to quit, both ways to stay on the question and both final answers,
// without crossing them all.
void TestDashboard::quitWithUnsavedChangesCanStay_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QuestionReply>("stay");
    QTest::addColumn<QuestionReply>("last");
    QTest::newRow("quit, escape, then yes") << true << QuestionReply::Escape << QuestionReply::Yes;
    QTest::newRow("window closed, cancel, then no") << false << QuestionReply::Cancel << QuestionReply::No;
}

// Quitting while a frame holds unsaved changes leaves that frame as its Back does: it asks, and
// staying on the question keeps the program open with the changes; asked again, Yes saves and
// No discards, and the program closes.
void TestDashboard::quitWithUnsavedChangesCanStay()
{
    QFETCH(bool, byMenu);
    QFETCH(QuestionReply, stay);
    QFETCH(QuestionReply, last);
    ProjectShop* project = ProjectShop::instance();
    // Each row gets a folder of its own, so the second does not find the first one's messages. The
    // tag "quit, escape, then yes" gives "quit-quit,_escape,_then_yes/".
    const QString folder = mFolder.filePath(QStringLiteral("quit-%1/").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    const QString key = QStringLiteral("cart:empty");

    // The project is already open, so the manager only has to be accepted for the window to go on.
    closeProjectManagerSoon(true);
    MainWindow window;
    // A laptop's screen: every tile shows.
    window.showNormal();
    window.resize(1366, 768);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* dashboard = qobject_cast<FrameDashboard*>(FrameDialogMgr::instance()->frames().value(0));
    QVERIFY(dashboard);
    TuileItemWidget* tile = tileLabelled(dashboard->dashboardWidget(), QStringLiteral("Application messages"));
    QVERIFY(tile);
    QAction* quitAction = nullptr;
    // The action is found by its role and not by its text, so the search does not depend on the
    // language. findChildren also goes down into submenus.
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions())
            if (action->menuRole() == QAction::QuitRole)
                quitAction = action;
    }
    QVERIFY(quitAction);
    // File > Quit, or the title bar's close button.
    const auto quit = [&] {
        if (byMenu) {
            merchantTrigger(quitAction);
        } else {
            // The event goes to the QWindow, where the platform delivers a click on the title
            // bar's button, and not straight to the widget.
            QCloseEvent event;
            QCoreApplication::sendEvent(window.windowHandle(), &event);
        }
    };

    // Both replies write to this one record, so its count goes from 1 after the first quit to 2
    // after the second.
    AskedQuestion asked;
    bool stayed = false;
    QTimer::singleShot(0, &window, [&] {
        // Leaving the frame may delete it, and the pointer then becomes null; it is tested again
        // after the checks.
        QPointer<FrameTraductionMessages> frame = qobject_cast<FrameTraductionMessages*>(FrameDialogMgr::instance()->topFrame());
        // A failing QVERIFY or QCOMPARE returns from the function it stands in. Within this inner
        // function it skips only the remaining checks, and the code after it can still close the
        // frame.
        [&] {
            QVERIFY(frame);
            typeMessage(frame->tool(), key, QStringLiteral("Rien ici"));
            // The reply is prepared before quit(), as the question holds that call until it is
            // answered.
            replyToNextQuestion(frame, stay, &asked);
            quit();
            QCOMPARE(asked.count, 1);
            QVERIFY(isSaveBeforeLeavingQuestion(asked, FrameTraductionMessages::tr("Save changes before quit ?")));
            QVERIFY(window.isVisible());
            QCOMPARE(FrameDialogMgr::instance()->topFrame(), frame.data());
            // Staying must keep the typed text in the editor, while the checks below require the
            // project to be still open with nothing stored yet.
            QCOMPARE(shownText(frame->tool(), key), QStringLiteral("Rien ici"));
            QVERIFY(Project::instance()->activeLocalDB());
            QVERIFY(storedCustomLangs().isEmpty());
            // Set only when every check above has passed. The test relies on it because a failure
            // inside the timer's code does not end the outer function.
            stayed = true;

            replyToNextQuestion(frame, last, &asked);
            quit();
        }();
        // A failed check leaves no frame running.
        if (frame && FrameDialogMgr::instance()->contains(frame))
            frame->FrameDialogBaseCommon::done(-1);
    });
    // Opens the messages frame and comes back only when the second quit, or the fallback above,
    // has ended it.
    merchantClick(tile, Qt::LeftButton);
    QVERIFY(stayed);
    QCOMPARE(asked.count, 2);
    TM_TRY_VERIFY(!window.isVisible());
    // Quitting closed the project as well, so it has to be opened again to read what was stored.
    QVERIFY(!Project::instance()->activeLocalDB());

    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
    // After No there is no entry for the language or the key; value() then gives an empty text at
    // each step, which equals QString().
    QCOMPARE(storedCustomLangs().value(QStringLiteral("fr-fr")).value(key),
             last == QuestionReply::Yes ? QStringLiteral("Rien ici") : QString());
    // Checked here as well because cleanup() runs only after the project is closed below.
    verifyNoDanglingRows();
    project->closeProject();
}

// The framework's server actions, each in its submenu, open their dialogs.
void TestDashboard::toolsMenuServerActions()
{
    // Needed only while the window is built, which is when its developer menu is made. It is
    // removed straight after, so a check failing further down does not leave it set for the next
    // tests.
    qputenv(ApplicationUtils::ENV_DEVELOPER_MODE, "1");
    closeProjectManagerSoon(true);
    MainWindow window;
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    QMenu* tools = window.toolsMenu();
    QVERIFY(tools);
    QVERIFY(showOnScreen(&window));
    // Looks only at the menu's direct entries, so an action placed in the wrong submenu is not
    // found and the checks below fail.
    const auto actionIn = [](QMenu* menu, const QString& name) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
        return nullptr;
    };
    auto* advanced = tools->findChild<QMenu*>(QStringLiteral("menuAdvancedOperations"));
    auto* developer = tools->findChild<QMenu*>(QStringLiteral("menuDevQualif"));
    QVERIFY(advanced && developer);
    QCOMPARE(advanced->title(), MainWindow::tr("Advanced operations"));
    QVERIFY(actionIn(tools, "actionCloudify") && actionIn(tools, "actionWallet"));
    QVERIFY(actionIn(advanced, "actionServerManagement") && actionIn(advanced, "actionRepairSystemFiles"));
    QVERIFY(actionIn(developer, "actionJoinCloud") && actionIn(developer, "actionDetachFromCloud"));

    // No keyring runs here: the wallet's protected file.
    qputenv(SecretStore::ENV_STORE, "file");
    // True when the action opens a dialog of exactly this class. The dialog is rejected at once,
    // so none of the wizards goes any further. If no dialog opens, the name stays empty and the
    // result is false.
    const auto opens = [](QAction* action, const char* className) {
        QString opened;
        onNextModal<QDialog>([&opened](QDialog* dialog) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
        merchantTrigger(action);
        return opened == QLatin1String(className);
    };
    QVERIFY(opens(actionIn(tools, "actionCloudify"), "WizardInstallDialog"));
    QVERIFY(opens(actionIn(tools, "actionWallet"), "ConnexionWalletDialog"));
    QVERIFY(opens(actionIn(advanced, "actionServerManagement"), "ServerManagementDialog"));
    QVERIFY(opens(actionIn(developer, "actionJoinCloud"), "WizardJoinDialog"));
    // This entry is looked up by its translated text, unlike the others, which have an object
    // name.
    QAction* import = nullptr;
    for (QAction* action : tools->actions())
        if (action->text() == MainWindow::tr("Import a Prestashop shop"))
            import = action;
    QVERIFY(import && import->isVisible());
    // Without a project it says one is needed; with one it runs the import wizard.
    QVERIFY(opens(import, "QMessageBox"));
    // The project lives in a folder that is removed when the test ends, so it is closed before
    // that.
    QTemporaryDir projectDir;
    const QString projectPath = projectDir.filePath(QStringLiteral("import/"));
    QVERIFY(QDir().mkpath(projectPath));
    QVERIFY(ProjectShop::instance()->openProject(projectPath, true, nullptr));
    QVERIFY(opens(import, "WizardImportPrestashopDialog"));
    QVERIFY(ProjectShop::instance()->closeProject());
    window.close();
}

// Each row gives the tile's label, which is also the title expected on the frame, then the frame's
// class. All rows are marked available, so each frame must show no notice.
void TestDashboard::tileOpensTitledFrame_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("frameClass");
    QTest::addColumn<bool>("available");
    QTest::newRow("products") << "Products edition" << "FrameEditionProducts" << true;
    QTest::newRow("design") << "Design shop" << "FrameEditionPersonalisation" << true;
    QTest::newRow("general") << "General" << "FrameGeneral" << true;
    QTest::newRow("langs") << "Localization and currencies" << "FrameGlobalParameters" << true;
    QTest::newRow("payments") << "Payments" << "FrameEditionPayments" << true;
    QTest::newRow("delivery") << "Delivery" << "FrameEditionReglesFraisPort" << true;
    QTest::newRow("taxes") << "Tax rules" << "FrameEditionTaxes" << true;
    QTest::newRow("discounts") << "Discount management" << "FrameEditionReglesPromotion" << true;
    QTest::newRow("orders") << "Orders and customers" << "FrameEditionClientsCommandes" << true;
    QTest::newRow("statistics") << "Export / Statistics" << "FrameExportStatistics" << true;
    QTest::newRow("messages") << "Application messages" << "FrameTraductionMessages" << true;
}

void TestDashboard::tileOpensTitledFrame()
{
    QFETCH(QString, label);
    QFETCH(QString, frameClass);
    QFETCH(bool, available);
    // A plain QMainWindow is enough for the frames and runs no project manager. The central widget
    // is installed before the dashboard frame is created in it.
    QMainWindow window;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* base = new FrameDashboard(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TuileItemWidget* tile = tileLabelled(base->dashboardWidget(), label);
    QVERIFY(tile);

    // The values are only collected while the frame is open and compared after it is left. A
    // comparison failing inside the timer's code would skip the Back click and leave the frame
    // running.
    QString title, className, notice;
    bool dashboardCovered = false;
    QTimer::singleShot(0, [&]() {
        auto* top = qobject_cast<FrameMarketBaseDialog*>(FrameDialogMgr::instance()->topFrame());
        QVERIFY(top);
        title = top->windowTitle();
        className = QString::fromLatin1(top->metaObject()->className());
        if (auto* label = top->findChild<QLabel*>(QStringLiteral("notAvailableNotice")))
            notice = label->text();
        dashboardCovered = !base->isVisible();
        merchantClick(top->toolbar()->backButton(), Qt::LeftButton);
    });
    merchantClick(tile, Qt::LeftButton);
    QCOMPARE(title, label);
    QCOMPARE(className, frameClass);
    QCOMPARE(notice, available ? QString() : FrameDashboard::messageNotAvailableYet());
    QVERIFY(dashboardCovered);
    // After Back the dashboard must be the top frame again and visible, not merely uncovered by
    // chance of drawing order.
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), base);
    QVERIFY(base->isVisible());
}

void TestDashboard::directCallGivesEmptyTitle()
{
    QMainWindow window;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* base = new FrameDashboard(&window);
    window.show();
    // A starting value that is not empty, so the final check passes only if the title was really
    // read from the frame.
    QString title = QStringLiteral("unset");
    QTimer::singleShot(0, [&]() {
        auto* top = qobject_cast<FrameMarketBaseDialog*>(FrameDialogMgr::instance()->topFrame());
        QVERIFY(top);
        title = top->windowTitle();
        top->reject();
    });
    // The tile gives its label to the frame as a title; called directly there is no tile, and the
    // title must be empty.
    base->dashboardWidget()->editTaxeRules();
    QCOMPARE(title, QString());
}

void TestDashboard::tilesRefuseWhileOperationRuns()
{
    Project* project = Project::instance();
    // Kept to be put back at the end. As a QPointer it becomes null if that thread is deleted
    // meanwhile, so no stale address is restored.
    QPointer<BaseThreadSynchroGlobal> former = project->threadSync();
    BusyThread busy;
    // The project now refers to an object on this function's stack, which must be replaced before
    // the function ends.
    project->setGlobalThread(&busy);
    busy.start();
    QVERIFY(project->operationThreadRunning());

    QMainWindow window;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* base = new FrameDashboard(&window);
    window.show();
    const QStringList labels = {QStringLiteral("Products edition"), QStringLiteral("Payments"),
                                QStringLiteral("Export / Statistics"), QStringLiteral("My shop")};
    for (const QString& label : labels) {
        TuileItemWidget* tile = tileLabelled(base->dashboardWidget(), label);
        QVERIFY2(tile, qPrintable(label));
        QString warning;
        // Prepared before the click, which stays inside the warning box until the box is closed.
        closeMessageBoxSoon(&warning);
        merchantClick(tile, Qt::LeftButton);
        QCOMPARE(warning, DashboardWidget::tr("Opération is running plese wait !"));
        // The dashboard still being on top shows that the tile opened no frame behind the warning.
        QCOMPARE(FrameDialogMgr::instance()->topFrame(), base);
    }

    // The order matters: the permit lets run() end, wait() makes sure it has, and only then does
    // the project get its former thread back.
    busy.release.release();
    busy.wait();
    project->setGlobalThread(former);
    QVERIFY(!project->operationThreadRunning());
}

// Developer mode adds three tiles, 13 + 3 = 16; developerTiles checks their three cells by
// position.
void TestDashboard::developerTiles_data()
{
    QTest::addColumn<bool>("developer");
    QTest::addColumn<int>("count");
    QTest::newRow("user") << false << 13;
    QTest::newRow("developer") << true << 16;
}

void TestDashboard::developerTiles()
{
    QFETCH(bool, developer);
    QFETCH(int, count);
    if (developer)
        qputenv(ApplicationUtils::ENV_DEVELOPER_MODE, "1");
    else
        qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    // The mode must be right before the dashboard is built, as the tiles are made in its
    // constructor.
    QCOMPARE(ApplicationUtils::detectDeveloperModeOrQualifMode(), developer);
    DashboardWidget dashboard;
    const QList<TuileItemWidget*> tiles = dashboard.tuileBoard()->tuiles();
    QCOMPARE(tiles.size(), count);
    QSet<QPair<int, int>> cells;
    for (TuileItemWidget* tile : tiles)
        cells.insert({tile->definition().column(), tile->definition().row()});
    // Pairs are column then row: (0, 4), (0, 5) and (4, 5) hold a tile in developer mode and stay
    // free otherwise.
    for (const QPair<int, int>& cell : {qMakePair(0, 4), qMakePair(0, 5), qMakePair(4, 5)})
        QCOMPARE(cells.contains(cell), developer);
    QCOMPARE(tileLabelled(&dashboard, QStringLiteral("Launch testunit")) != nullptr, developer);
    QCOMPARE(tileLabelled(&dashboard, QStringLiteral("ADMIN messages")) != nullptr, developer);
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
}

// The rows also fix which input wins. Not connected hides the counts 3 and 2, and a code other
// than 0 and 7 gives an empty label in spite of 5 and 5. Only with code 0 do the counts show, the
// down arrow for receiving and the up arrow for sending.
void TestDashboard::synchronizeTileLabel_data()
{
    const QString pending = QStringLiteral(":/dashboard/synchronize_modif_pending.png");
    const QString normal = QStringLiteral(":/dashboard/synchronize.png");
    const QString sync = DashboardWidget::tr("Synchronize");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("toReceive");
    QTest::addColumn<int>("toSend");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("icon");
    QTest::newRow("not connected") << false << 0 << 3 << 2 << DashboardWidget::tr("Put on Cloud") << pending;
    QTest::newRow("update server") << true << 7 << 0 << 0 << DashboardWidget::tr("Update server") << pending;
    QTest::newRow("other code") << true << 3 << 5 << 5 << QString() << normal;
    QTest::newRow("receive") << true << 0 << 3 << 0 << sync + " &darr; 3" << pending;
    QTest::newRow("send") << true << 0 << 0 << 2 << sync + " &uarr; 2" << pending;
    QTest::newRow("both") << true << 0 << 3 << 2 << sync + " &darr; 3 &uarr; 2" << pending;
    // With nothing to exchange the label still ends with a blank, which the comparison requires.
    QTest::newRow("nothing") << true << 0 << 0 << 0 << sync + " " << normal;
}

void TestDashboard::synchronizeTileLabel()
{
    QFETCH(bool, connected);
    QFETCH(int, code);
    QFETCH(int, toReceive);
    QFETCH(int, toSend);
    QFETCH(QString, label);
    QFETCH(QString, icon);
    QString iconPath;
    // This call also fills iconPath, so it has to come before the check of the icon.
    QCOMPARE(DashboardWidget::synchronizeTileLabel(connected, code, toReceive, toSend, &iconPath), label);
    QCOMPARE(iconPath, icon);
}

void TestDashboard::serverCodeBanner_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const auto server = [](int code) { return ServerErrorCode::errorToString(ServerErrorCode::ErrorCode(code)); };
    QTest::newRow("0") << 0 << QString();
    // For these codes the banner shows the plain text of errorToString(), with nothing added by
    // the dashboard.
    for (int code : {1, 2, 14, 16})
        QTest::newRow(qPrintable(QString::number(code))) << code << server(code);
    // The quoted name is the label synchronizeTileLabel() gives the tile for the same code 7, so
    // the message names the tile the merchant sees.
    QTest::newRow("7") << 7
                       << DashboardWidget::tr("Server have to be updated ! click on '%1'")
                              .arg(DashboardWidget::tr("Update server"));
    // The shop's minimum, as installed at start-up.
    QTest::newRow("9") << 9 << "PHP_VERSION_FAILED_ON_SERVER  PHP have to be > 7.1.0";
    QTest::newRow("15") << 15
                        << "<b>(BETA)</b> " + DashboardWidget::tr("Can't communicate with server reinstall may necessary!");
    QTest::newRow("17") << 17 << DashboardWidget::tr("Server is locked, please retry later !");
    QTest::newRow("18") << 18 << DashboardWidget::tr("Server update error. Please try to repair your shop");
    QTest::newRow("19") << 19 << DashboardWidget::tr("Server communication failed. Please try to repair your shop");
    // Codes no enumerator names (within what the type holds: its enumerators fit in five bits).
    QTest::newRow("3") << 3 << "ServerErrorCode #3";
    QTest::newRow("30") << 30 << "ServerErrorCode #30";
}

void TestDashboard::serverCodeBanner()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    // Guards the rows themselves: a code other than 0 with an empty expected text would only prove
    // that the banner stays hidden.
    QVERIFY(code == 0 || !message.isEmpty());
    DashboardWidget dashboard;
    // An older message is put there first, so code 0 has to clear it and the others have to
    // replace it.
    dashboard.warningBanner()->setMessage(QStringLiteral("former"));
    // The dashboard is reached through the dispatcher's signal, not called directly. The checks
    // follow at once, so the signal must be handled before emit returns.
    emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::ErrorCode(code));
    QCOMPARE(dashboard.lastServerCode(), ServerErrorCode::ErrorCode(code));
    QCOMPARE(dashboard.warningBanner()->message(), message);
    QCOMPARE(dashboard.warningBanner()->isMessageVisible(), !message.isEmpty());
    // Coming back on top keeps the banner; the merchant dismisses it.
    dashboard.onFrameRaise();
    QCOMPARE(dashboard.warningBanner()->isMessageVisible(), !message.isEmpty());
    if (!message.isEmpty()) {
        QVERIFY(showOnScreen(&dashboard));
        merchantClick(dashboard.warningBanner()->dismissButton());
        QVERIFY(!dashboard.warningBanner()->isMessageVisible());
    }
}

void TestDashboard::modulesFolderEmptiedOnlyInsideData()
{
    // The folder to empty lies inside data, and "keep" lies beside data, so a path that climbs out
    // with "../" can be seen to do harm.
    const QString data = mFolder.path() + "/datas/";
    const QString modules = data + "webapp/res/Modules/";
    QVERIFY(QDir().mkpath(modules + "sub"));
    QFile file(modules + "sub/a.php");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString sibling = mFolder.path() + "/keep/";
    QVERIFY(QDir().mkpath(sibling));
    QFile kept(sibling + "b.txt");
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();

    // An empty part, or a part that leads outside the data folder, removes nothing.
    QVERIFY(!StartupFolders::emptyModulesWebFolder(data, "", "res/", "Modules/"));
    QVERIFY(!StartupFolders::emptyModulesWebFolder(data, "webapp/", "res/", ""));
    QVERIFY(!StartupFolders::emptyModulesWebFolder("", "webapp/", "res/", "Modules/"));
    // These parts lead to data/../keep/, the sibling folder. The next ones, webapp/../../, climb
    // to the folder that holds both.
    QVERIFY(!StartupFolders::emptyModulesWebFolder(data, "../", "keep/", "./"));
    QVERIFY(!StartupFolders::emptyModulesWebFolder(data, "webapp/", "../", "../"));
    QVERIFY(QFile::exists(modules + "sub/a.php"));
    QVERIFY(QFile::exists(sibling + "b.txt"));

    // The folder itself must remain, without "sub" and the file in it.
    QVERIFY(StartupFolders::emptyModulesWebFolder(data, "webapp/", "res/", "Modules/"));
    QVERIFY(QDir(modules).exists());
    QVERIFY(QDir(modules).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QVERIFY(QFile::exists(sibling + "b.txt"));
}

// The arguments are the frame's size and the picture's, and the result is in picture pixels. For
// 400 x 100 over 200 x 200, the full width 200 needs a height of 200 / 4 = 50, and (200 - 50) / 2
// = 75 is cut above and below. The tall frame gives the same numbers on the other axis.
void TestDashboard::backgroundSourceKeepsAspect()
{
    // A wide frame shows the picture's full width, cut evenly top and bottom.
    QCOMPARE(FrameDashboard::backgroundSourceRect(QSize(400, 100), QSize(200, 200)), QRect(0, 75, 200, 50));
    // A tall frame shows the full height, cut evenly on the sides.
    QCOMPARE(FrameDashboard::backgroundSourceRect(QSize(100, 400), QSize(200, 200)), QRect(75, 0, 50, 200));
}

void TestDashboard::resourcesAndEnglishKeys()
{
    // addApplicationFont() gives -1 for a font that is missing or cannot be read.
    for (const char* font : {":/fonts/OpenSans-Regular.ttf", ":/fonts/OpenSans-Light.ttf", ":/fonts/OpenSans-Bold.ttf"})
        QVERIFY2(QFontDatabase::addApplicationFont(QString::fromLatin1(font)) >= 0, font);
    DashboardWidget dashboard;
    for (TuileItemWidget* tile : dashboard.tuileBoard()->tuiles())
        if (!tile->iconPath().isEmpty())
            QVERIFY2(!QPixmap(tile->iconPath()).isNull(), qPrintable(tile->iconPath()));

    // Texts that are keys read as plain English.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/tessaline_en.qm")));
    // The texts have to be looked up between installing and removing the translator. Without it
    // translate() gives the key back unchanged.
    QCoreApplication::installTranslator(&english);
    const QString install = QCoreApplication::translate("WizardShopInstallDialog", "title install cloud");
    const QString multilang = QCoreApplication::translate(
        "CustomMultilangMessage", "Tooltip icon multilang:This element is dependant of shop language");
    const QString demo = QCoreApplication::translate("DemoDatas", "DEMO_SHOP_FASHION description");
    const QString progress = FrameDashboard::messageDeveloppementInProgress();
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(install, QStringLiteral("Install the shop on its server"));
    QCOMPARE(multilang, QStringLiteral("This element depends on the shop language"));
    // Only the absence of the key is checked, so the description can be reworded without touching
    // this test.
    QVERIFY(!demo.contains(QStringLiteral("DEMO_SHOP_FASHION")));
    QCOMPARE(progress, QStringLiteral("This feature is still being developed."));
}
