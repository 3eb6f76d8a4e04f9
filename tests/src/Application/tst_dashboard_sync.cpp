/*
 * Clicks through the dashboard and the main window on one shop project, opened once for the whole
 * class, and checks what the merchant then sees. The tests share that project, so they set the
 * connection, e-mail, fiscal country or payments they depend on instead of counting on what an
 * earlier test left. Web links end in the class's own URL handler, which records them in mOpened,
 * so no browser starts. A modal dialog blocks the click that opens it, so whatever closes the
 * dialog is put in place before that click.
 */
#include "ConditionWait.h"
#include "tst_dashboard_sync.h"

#include "ApplicationUtils.h"
#include "DashboardWidget.h"
#include "Document.h"
#include "DocumentGlobalShopParameters.h"
#include "FinalShopCheckup.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "HelpSlideShow.h"
#include "MainWindow.h"
#include "ModalWidgets.h"
#include "ModulePayment.h"
#include "ProjectManagerDialog.h"
#include "ShopProjectServer.h"
#include "SecretStore.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WizardInstallDialog.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The final slash matters: shopLinks_data() appends the page names directly to this text.
const QString SHOP_URL = QStringLiteral("http://127.0.0.1:9/shop/");

// The dashboard as the dashboard frame holds it: inside a parent window.
struct DashboardWindow
{
    DashboardWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        dashboard = new DashboardWidget(&window);
        layout->addWidget(dashboard);
        window.resize(1100, 700);
        window.show();
    }
    TuileItemWidget* tile(const QString& identifier) const { return dashboard->tuileBoard()->getTuile(identifier); }
    // For tiles known by their visible text rather than by an identifier. The first match wins;
    // null when no tile carries the label.
    TuileItemWidget* tileLabelled(const QString& label) const
    {
        for (TuileItemWidget* tile : dashboard->tuileBoard()->tuiles())
            if (tile->label() == label)
                return tile;
        return nullptr;
    }

    QWidget window;
    // Owned by window through Qt's parent link, so it goes when window is destroyed.
    DashboardWidget* dashboard;
};

const LocalSqlDatabase* database()
{
    return Project::instance()->activeLocalDB();
}

// Loads the stored parameters before changing two of them, so the save starts from what the shop
// already has. As country defaults to "fr", a call with only an e-mail also puts back the fiscal
// country that an earlier row may have emptied.
bool setContactEmail(const QString& email, const QString& country = QStringLiteral("fr"))
{
    DocumentGlobalShopParameters parameters(nullptr, -1);
    parameters.load(database());
    parameters.setContactEmail(email);
    parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, country));
    return parameters.saveAndMarkAsUpdated();
}

// With false, trashes the payments one by one and stops at the first that fails, leaving those
// after it in place. A shop without payments already counts as success.
bool setPayments(bool any)
{
    if (any)
        return ModulePayment::createDemoPayments(database());
    QList<Document> payments;
    if (!ModulePayment::retrievePaymentSystems(database(), payments))
        return false;
    for (Document& payment : payments)
        if (!payment.removeAndMarkAsTrashed())
            return false;
    return true;
}

} // namespace

void TestDashboardSync::initTestCase()
{
    QVERIFY(mFolder.isValid());
    // The environment is set before the project opens, so the data folder lies inside the
    // temporary folder. The two modes are unset because the test process may inherit them from the
    // shell that starts it.
    qputenv(ApplicationUtils::ENV_DATA_DIR, QFile::encodeName(mFolder.path() + "/data"));
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    qunsetenv(ApplicationUtils::ENV_QUALIF_MODE);
    // No keyring runs here: the wallet's protected file.
    qputenv(SecretStore::ENV_STORE, "file");
    QString why;
    QVERIFY2(openNewShopProject(mFolder.filePath(QStringLiteral("shop")), &why), qPrintable(why));
    // Qt calls the handler by its name, so openUrl() must remain a slot that takes one QUrl.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
}

// The handler is removed while this object still exists, and the project is closed before mFolder
// deletes the files under it.
void TestDashboardSync::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestDashboardSync::cleanup()
{
    verifyNoDanglingRows();
}

// A failed check returns from this helper only: the test is marked as failed but its caller goes
// on, which is why the check-up tests look at currentTestFailed() after applyCheckupRow().
void TestDashboardSync::setConnected(bool connected)
{
    QString why;
    QVERIFY2(setProjectServer(SHOP_URL, connected, QStringLiteral("wallet-id-1"), &why), qPrintable(why));
    QCOMPARE(Project::instance()->isConnectedToCloud(), connected);
}

// Reads the columns of the current data row, so it works only in tests whose rows come from
// checkupBubble_data(). It returns a value, so QVERIFY, which leaves with a bare return, can't be
// used here; qFail() marks the failure instead.
QString TestDashboardSync::applyCheckupRow()
{
    QFETCH(QString, email);
    QFETCH(QString, country);
    QFETCH(bool, payments);
    QFETCH(QString, tile);
    // Not connected, so that a row that passes the check-up ends at the install wizard.
    setConnected(false);
    if (!setContactEmail(email, country) || !setPayments(payments))
        QTest::qFail("the shop's e-mail or payments can't be set", __FILE__, __LINE__);
    return tile;
}

void TestDashboardSync::checkupBubble_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("payments");
    // The tile the bubble points at; empty: the check-up passes.
    QTest::addColumn<QString>("tile");
    // The message of the bubble.
    QTest::addColumn<QString>("message");
    const QString email = FinalShopCheckupHelper::messageContactEmail();
    const QString country = DocumentGlobalShopParameters::messageFiscalCountryUnknown();
    // E-mail, country and payments are all missing, yet only the e-mail is expected: this row
    // fixes which one is asked for first.
    QTest::newRow("nothing: e-mail first") << QString() << QString() << false << "general" << email;
    // Spaces and tabs alone count as no e-mail, while the "ready" row shows that spaces around a
    // real address do no harm.
    QTest::newRow("blank e-mail") << QStringLiteral(" \t ") << "fr" << true << "general" << email;
    QTest::newRow("no fiscal country") << QStringLiteral("shop@example.com") << QString() << true << "general" << country;
    QTest::newRow("no payment") << QStringLiteral("shop@example.com") << "fr" << false << "payments"
                                << FinalShopCheckupHelper::messagePayments();
    QTest::newRow("ready") << QStringLiteral("  shop@example.com ") << "fr" << true << QString() << QString();
}

// The synchronisation tile runs the check-up: one bubble on the tile of the first thing missing;
// a ready shop that is not installed yet gets the install wizard.
void TestDashboardSync::checkupBubble()
{
    const QString tile = applyCheckupRow();
    if (QTest::currentTestFailed())
        return;
    DashboardWindow board;
    QVERIFY(QTest::qWaitForWindowExposed(&board.window));

    QString wizard;
    // Only a passing row expects a dialog. The handler takes any QDialog and keeps its class name,
    // so a wrong dialog is closed too and then shows up by name in the comparison.
    if (tile.isEmpty())
        onNextModal<QDialog>([&wizard](QDialog* dialog) {
            wizard = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
    merchantClick(board.tile(QStringLiteral("synchronize")), Qt::LeftButton);
    const QList<HelpSlideShow*> shows = board.window.findChildren<HelpSlideShow*>();
    if (tile.isEmpty()) {
        TM_TRY_COMPARE(wizard, QStringLiteral("WizardInstallDialog"));
        QVERIFY(shows.isEmpty());
        return;
    }
    QCOMPARE(shows.size(), 1);
    HelpSlideShow* show = shows.first();
    QCOMPARE(show->slideList().size(), 1);
    const HelpSlide slide = show->slideList().first();
    QWidget* expected = tile == QLatin1String("general") ? board.dashboard->buttonGeneral() : board.dashboard->buttonPayments();
    QVERIFY(expected);
    QCOMPARE(slide.widgetList(), QList<QWidget*>{expected});
    QFETCH(QString, message);
    QVERIFY2(slide.text().contains(message), qPrintable(slide.text()));
    TM_TRY_VERIFY(show->isVisible());
    // A click anywhere closes it.
    QPointer<HelpSlideShow> alive(show);
    QTest::mousePress(&board.window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Closing may delete the show or only hide it. The QPointer turns null on deletion, so both
    // are accepted without touching a deleted object.
    TM_TRY_VERIFY(!alive || !alive->isVisible());
}

void TestDashboardSync::checkupShowsNothingWithHelpOff()
{
    QVERIFY(setContactEmail(QString()));
    QVERIFY(setPayments(true));
    DashboardWindow board;
    HelpSlideShow::setHelpEnabled(false);
    const bool allowed = Project::instance()->checkValidityProjectToSynchronize(board.dashboard);
    // Help is a setting shared by the whole program. It is put back before the first check,
    // because a failing QVERIFY leaves the test at once and the later bubble tests would then run
    // without help.
    HelpSlideShow::setHelpEnabled(true);
    QVERIFY(!allowed);
    QTest::qWait(300); // longer than the show's delay before it appears
    // Passes when no show was created as well as when one exists but stays hidden.
    for (HelpSlideShow* show : board.window.findChildren<HelpSlideShow*>())
        QVERIFY(!show->isVisible());
}

void TestDashboardSync::installFromToolsMenuRunsCheckup_data()
{
    checkupBubble_data();
}

// Tools > "Install the shop on a server..." runs the synchronisation tile's check-up first.
void TestDashboardSync::installFromToolsMenuRunsCheckup()
{
    const QString tile = applyCheckupRow();
    if (QTest::currentTestFailed())
        return;
    // The project is open already: the project manager that the window runs first is left at once.
    QTimer::singleShot(0, [] {
        // The qualified call runs QDialog's own done() and skips any override in the project
        // manager. The zero-delay timer fires in the first event loop that runs, here the
        // manager's own.
        if (auto* manager = shownModal<ProjectManagerDialog>())
            manager->QDialog::done(QDialog::Accepted);
    });
    MainWindow window;
    window.show(); // as main() does
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu* tools = window.toolsMenu();
    TM_TRY_VERIFY(tools->isEnabled());
    QAction* install = nullptr;
    for (QAction* action : tools->actions())
        if (action->objectName() == QLatin1String("actionCloudify"))
            install = action;
    QVERIFY(install && install->isEnabled());
    // value(0) gives null on an empty list and qobject_cast passes null through, so the check
    // below catches both no frame and a frame of another type.
    auto* frame = qobject_cast<FrameDashboard*>(FrameDialogMgr::instance()->frames().value(0));
    QVERIFY(frame);
    DashboardWidget* dashboard = frame->dashboardWidget();

    // The wizard, if it comes, is closed from its own run.
    bool wizardShown = false;
    // Polls every 10 ms because most rows expect no wizard at all. Declared after wizardShown, the
    // timer is destroyed first and can't write to a variable that is gone.
    QTimer closeWizard;
    closeWizard.setInterval(10);
    QObject::connect(&closeWizard, &QTimer::timeout, [&wizardShown] {
        if (auto* wizard = shownModal<WizardInstallDialog>()) {
            wizardShown = true;
            wizard->reject();
        }
    });
    closeWizard.start();
    merchantTrigger(install);
    QList<HelpSlideShow*> shows;
    // The window may own shows that have no slides; only one with a slide counts as a bubble.
    for (HelpSlideShow* show : window.findChildren<HelpSlideShow*>())
        if (!show->slideList().isEmpty())
            shows << show;
    if (tile.isEmpty()) {
        QVERIFY(wizardShown);
        QVERIFY(shows.isEmpty());
        return;
    }
    QVERIFY2(!wizardShown, "the install wizard opened without the check-up");
    QCOMPARE(shows.size(), 1);
    QWidget* expected = tile == QLatin1String("general") ? dashboard->buttonGeneral() : dashboard->buttonPayments();
    QCOMPARE(shows.first()->slideList().first().widgetList(), QList<QWidget*>{expected});
    TM_TRY_VERIFY(shows.first()->isVisible());
}

void TestDashboardSync::shopLinks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("url");
    QTest::newRow("my shop") << DashboardWidget::tr("My shop") << SHOP_URL + "shop_index.php?zeph_integration=false";
    QTest::newRow("test page") << "Launch testunit" << SHOP_URL + "shop_testunit.php?zeph_integration=false";
}

void TestDashboardSync::shopLinks()
{
    QFETCH(QString, label);
    QFETCH(QString, url);
    setConnected(true);
    // Developer mode is on only while the board is built, which is when the test page's tile has
    // to be added. It is unset before any check can leave the test.
    qputenv(ApplicationUtils::ENV_DEVELOPER_MODE, "1");
    DashboardWindow board;
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    TuileItemWidget* tile = board.tileLabelled(label);
    QVERIFY(tile);
    mOpened.clear();
    merchantClick(tile, Qt::LeftButton);
    // Comparing the whole list also fails when the click opens nothing or opens the link twice.
    QCOMPARE(mOpened, QList<QUrl>{QUrl(url)});
}

void TestDashboardSync::shopLinkNeedsInstalledShop()
{
    setConnected(false);
    DashboardWindow board;
    mOpened.clear();
    QString warning;
    onNextModal<QMessageBox>([&warning](QMessageBox* box) {
        warning = box->text();
        box->done(QMessageBox::Ok);
    });
    merchantClick(board.tileLabelled(DashboardWidget::tr("My shop")), Qt::LeftButton);
    // Without a message box the text stays empty, so this also proves that the box came.
    QCOMPARE(warning, DashboardWidget::tr("Your shop haven't been installed on cloud !"));
    QVERIFY(mOpened.isEmpty());
}

void TestDashboardSync::developerSyncIndex()
{
    setConnected(true);
    DashboardWindow board;
    // The same dashboard is refreshed twice, with developer mode off and then on: the label must
    // follow the mode at each refresh, not the mode in force when the dashboard was built.
    board.dashboard->updateNexaDBInfoDisplay();
    QCOMPARE(board.dashboard->stateLabel()->text(), SHOP_URL);
    qputenv(ApplicationUtils::ENV_DEVELOPER_MODE, "1");
    board.dashboard->updateNexaDBInfoDisplay();
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    // Nothing received yet: version 0.
    QCOMPARE(board.dashboard->stateLabel()->text(), SHOP_URL + " (@sync 0)");
}
