// The dashboard's pause switch (PauseWidget and its PauseModeThread) on an open project connected
// to the server half as a host runs it: PHP's own web server serving a shop folder on a private
// MariaDB. The switch is clicked; what counts is the storefront's answer and what the widget shows.
#include "MissingPart.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "HTTPCurl.h"
#include "MariaDbDialect.h"
#include "PauseWidget.h"
#include "PhpShopHost.h"
#include "ShopProjectServer.h"
#include "SqlSynchroContext.h"
#include "StorefrontModel.h"
#include "SwitchButton2.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The same value installs the server and is handed out by the password provider, so the two must
// stay equal.
const QString PAUSE_PASSWORD = QStringLiteral("the shop's admin password");
// Links the project's server settings to the password provider, which answers for this id alone.
const QString CONNEXION = QStringLiteral("wallet-id-1");
// Server answers arrive from a thread: generous, never a speed target.
const int ANSWER_WAIT_MS = 30000;

} // namespace

// Drives a PauseWidget against a live shop server and compares three views of the same fact: the
// widget's state and label, the switch position, and the HTTP status of the storefront page.
// initTestCase() builds one host and one project that all the tests share, and each test points
// that project at the server it needs through connectProject(). The tests therefore depend on what
// the former one left behind: the shop has to be active and unlocked when the next one starts.
class TestPauseSwitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void notConnectedLeavesSwitchDisabled();
    void switchPausesAndUnpausesStorefront();
    void refusedChangePutsSwitchBack();
    void unreachableServerGivesUnknownState();

private:
    bool connectProject(const QString& url);
    int storefrontStatus() const;
    bool sql(const QString& statement);

    PhpShopHost mHost;
    QTemporaryDir mFolder;
};

// Each step needs the ones before it: the database has to run before the schema is created, the
// tables have to exist before the two INSERTs, and the shop folder and its configuration are in
// place before PHP starts and the install is requested.
void TestPauseSwitch::initTestCase()
{
    QString why;
    if (!mHost.startDatabase(&why))
        TM_MISSING(qPrintable(QStringLiteral("MariaDB server can't start: ") + why));
    QVERIFY(mFolder.isValid());
    StorefrontModel model;
    SqlSynchroContext context{QLatin1String(PhpShopHost::DATABASE_ID)};
    QVERIFY2(mHost.database().runStatements(MariaDbDialect().schemaStatements(&model, &context), PhpShopHost::DATABASE, &why),
             qPrintable(why));
    QVERIFY(sql(QStringLiteral("INSERT INTO t1_system_lang (sqlid_reserved_id, vc_64_reserved_unid, vc_16_lang_code) "
                               "VALUES (1, 'l1', 'en-gb')")));
    QVERIFY(sql(QStringLiteral("INSERT INTO t1_global_shop_params (vc_64_reserved_unid, vc_3_currency) VALUES ('g1', 'EUR')")));
    QVERIFY2(mHost.layOut(&why), qPrintable(why));
    QVERIFY(mHost.writeConfig());
    QVERIFY2(mHost.startPhp(&why), qPrintable(why));
    QVERIFY2(mHost.install(PAUSE_PASSWORD, &why), qPrintable(why));
    // For another connexion id the provider returns false and leaves the password untouched.
    AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings& asked, QString& password) {
        if (asked.connexionId() != CONNEXION)
            return false;
        password = PAUSE_PASSWORD;
        return true;
    });

    QVERIFY2(openNewShopProject(mFolder.filePath(QStringLiteral("shop")), &why), qPrintable(why));
}

// Qt Test runs this even when initTestCase() stopped early, so there may be no project to close.
// The project is closed while the host still runs, and the provider and cached passwords are
// dropped so that they don't reach later tests.
void TestPauseSwitch::cleanupTestCase()
{
    if (Project::instance())
        Project::instance()->closeProject();
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    AuthenticationCacheManager().removeCache();
    mHost.stop();
}

// Every test leaves no row pointing at a missing row.
void TestPauseSwitch::cleanup()
{
    verifyNoDanglingRows();
}

bool TestPauseSwitch::connectProject(const QString& url)
{
    QString why;
    // An empty URL makes the second argument false, which is how a test gets a project that isn't
    // connected.
    const bool stored = setProjectServer(url, !url.isEmpty(), CONNEXION, &why);
    if (!stored)
        qWarning() << why;
    return stored;
}

int TestPauseSwitch::storefrontStatus() const
{
    HTTPCurl http;
    CurlClient::Options options;
    // One request gives one status: the 503 of a paused shop is an expected answer here, not a
    // failure to try again.
    options.retries = 0;
    http.setOptions(options);
    QByteArray page;
    http.getData(mHost.url() + QStringLiteral("shop_index.php"), page);
    // The page body is ignored; only the status tells an active shop (200) from a paused one
    // (503).
    return http.HTTPResponseCode();
}

bool TestPauseSwitch::sql(const QString& statement)
{
    QString problem;
    const bool ran = mHost.database().runStatements({statement}, PhpShopHost::DATABASE, &problem);
    if (!ran)
        qWarning() << problem;
    return ran;
}

void TestPauseSwitch::notConnectedLeavesSwitchDisabled()
{
    QVERIFY(connectProject(QString()));
    PauseWidget widget;
    // A marker text: refresh() on an unconnected project has to leave the label as it was, so any
    // rewrite would show.
    widget.label()->setText(QStringLiteral("former"));
    widget.refresh();
    QVERIFY(!widget.switchButton()->isEnabled());
    QCOMPARE(widget.label()->text(), QStringLiteral("former"));
    QCOMPARE(widget.state(), PauseWidget::STATE_UNKNOWN);
}

void TestPauseSwitch::switchPausesAndUnpausesStorefront()
{
    // The widget exists before the project is connected and refresh() is never called here, so
    // this also checks that the widget follows a connection change by itself.
    PauseWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Connecting the project reads the server's state: empty until it arrives.
    QVERIFY(connectProject(mHost.url()));
    QVERIFY(widget.switchButton()->isEnabled());
    // The macro keeps processing events while it waits, which lets the answer from the thread
    // reach the widget.
    QTRY_COMPARE_WITH_TIMEOUT(widget.state(), PauseWidget::STATE_ACTIVE, ANSWER_WAIT_MS);
    QCOMPARE(widget.label()->text(), PauseWidget::tr("Shop is active"));
    QVERIFY(widget.switchButton()->isChecked());
    QCOMPARE(storefrontStatus(), 200);

    merchantClick(widget.switchButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(widget.state(), PauseWidget::STATE_PAUSED, ANSWER_WAIT_MS);
    QCOMPARE(widget.label()->text(), PauseWidget::tr("Shop is paused"));
    QVERIFY(!widget.switchButton()->isChecked());
    // Asked of the server directly, so it proves the pause reached the storefront and not just the
    // widget.
    QCOMPARE(storefrontStatus(), 503);

    merchantClick(widget.switchButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(widget.state(), PauseWidget::STATE_ACTIVE, ANSWER_WAIT_MS);
    QVERIFY(widget.switchButton()->isChecked());
    QCOMPARE(storefrontStatus(), 200);
}

// While the server's updater holds its lock, a pause is refused: the switch goes back on.
void TestPauseSwitch::refusedChangePutsSwitchBack()
{
    // Here the connection comes before the widget, so the test calls refresh() itself to read the
    // state. ACTIVE is expected because the former test unpaused the shop.
    QVERIFY(connectProject(mHost.url()));
    PauseWidget widget;
    widget.refresh();
    QTRY_COMPARE_WITH_TIMEOUT(widget.state(), PauseWidget::STATE_ACTIVE, ANSWER_WAIT_MS);

    // The lock is set only once the active state has been read, so the click is the request that
    // meets it.
    QVERIFY(sql(QStringLiteral("INSERT INTO nxdb_state (name, value) VALUES ('locked', '1')")));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    merchantClick(widget.switchButton(), Qt::LeftButton);
    QVERIFY(!widget.switchButton()->isChecked()); // where the user put it, until the answer
    // The wait is on the switch, not on the state: the state was ACTIVE before the click and could
    // match before the refusal arrives.
    QTRY_VERIFY_WITH_TIMEOUT(widget.switchButton()->isChecked(), ANSWER_WAIT_MS);
    QCOMPARE(widget.state(), PauseWidget::STATE_ACTIVE);
    QCOMPARE(widget.label()->text(), PauseWidget::tr("Shop is active"));
    // The lock lives in the shared database, so it is removed before the next test uses the
    // server.
    QVERIFY(sql(QStringLiteral("DELETE FROM nxdb_state WHERE name = 'locked'")));
    // A count of 0 shows that the refused request stored no pause on the server.
    QCOMPARE(mHost.rows(QStringLiteral("SELECT COUNT(*) FROM nxdb_state WHERE name = 'paused'")),
             QStringList{QStringLiteral("0")});
    QCOMPARE(storefrontStatus(), 200);
}

// No server answers: the unknown state, whatever the switch was asked.
void TestPauseSwitch::unreachableServerGivesUnknownState()
{
    QVERIFY(connectProject(mHost.url()));
    PauseWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.refresh();
    QTRY_COMPARE_WITH_TIMEOUT(widget.state(), PauseWidget::STATE_ACTIVE, ANSWER_WAIT_MS);

    // Moves the already open widget from a server that answered to a local port picked as free, so
    // an ACTIVE state has to be given up.
    QVERIFY(connectProject(QStringLiteral("http://127.0.0.1:%1/").arg(PhpShopHost::freePort())));
    QTRY_COMPARE_WITH_TIMEOUT(widget.label()->text(), PauseWidget::tr("Shop state unknown"), ANSWER_WAIT_MS);
    QCOMPARE(widget.state(), PauseWidget::STATE_UNKNOWN);
    QVERIFY(!widget.switchButton()->isChecked());

    // Asking for the shop to be active fails the same way: the switch does not stay on.
    merchantClick(widget.switchButton(), Qt::LeftButton);
    // The unknown state left the switch off, so this click turns it on, and it stays on until the
    // request fails. State and label already read unknown before the click, so only the switch
    // going back off shows that the failure was handled.
    QVERIFY(widget.switchButton()->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(!widget.switchButton()->isChecked(), ANSWER_WAIT_MS);
    QCOMPARE(widget.state(), PauseWidget::STATE_UNKNOWN);
    QCOMPARE(widget.label()->text(), PauseWidget::tr("Shop state unknown"));
}

TM_REGISTER_TEST(TestPauseSwitch);
#include "tst_pause_switch.moc"
