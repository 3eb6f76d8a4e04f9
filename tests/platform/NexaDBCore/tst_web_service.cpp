// The web-service client (WebServiceRequest, ApiUpdater) against the server half as a host runs
// it: PHP's own web server serving a shop folder (the entry files as generated, the framework
// in "loader/", the program's classes in "app/") on a private MariaDB holding the server schema
// of a small shop model.
#include "MissingPart.h"
#include "TestRegistry.h"

#include "ApiUpdater.h"
#include "AuthenticationCacheManager.h"
#include "MariaDbDialect.h"
#include "PhpShopHost.h"
#include "SqlSynchroContext.h"
#include "StorefrontModel.h"
#include "WebServiceRequest.h"

#include <QtTest>

namespace {

const QString PASSWORD = QStringLiteral("the shop's admin password");

// The failure's last error carries this typed code.
template <typename Enum>
bool lastErrorIs(const Errorable& errorable, Enum code)
{
    return errorable.lastError().is(code);
}

} // namespace

class TestWebService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void signedCallsAndSessionRenewal();
    void wrongPasswordRefusedAndThrottled();
    void pauseChangesTheStorefront();
    void lockedServerKeepsItsPause();
    void unusableAnswers_data();
    void unusableAnswers();
    void unusableShopAddresses_data();
    void unusableShopAddresses();

private:
    QString shopUrl() const { return mHost.url(); }
    WebServiceSettings settings() const { return WebServiceSettings(shopUrl(), QStringLiteral("wallet-id-1")); }
    // GET of the storefront: [status, page].
    QPair<int, QString> storefront() const;
    bool sql(const QString& statement);

    PhpShopHost mHost;
    QString mPassword;
    int mPasswordAsked = 0;
};

void TestWebService::initTestCase()
{
    QString why;
    if (!mHost.startDatabase(&why))
        TM_MISSING(qPrintable(QStringLiteral("MariaDB server can't start: ") + why));

    // The shop's database: the framework's tables come with the install, the shop's from the model.
    StorefrontModel model;
    SqlSynchroContext context{QLatin1String(PhpShopHost::DATABASE_ID)};
    QVERIFY2(mHost.database().runStatements(MariaDbDialect().schemaStatements(&model, &context), PhpShopHost::DATABASE, &why),
             qPrintable(why));
    QVERIFY(sql(QStringLiteral("INSERT INTO t1_system_lang (sqlid_reserved_id, vc_64_reserved_unid, vc_16_lang_code) "
                               "VALUES (1, 'l1', 'en-gb'), (2, 'l2', 'fr-fr')")));
    QVERIFY(sql(QStringLiteral("INSERT INTO t1_global_shop_params (vc_64_reserved_unid, vc_3_currency) VALUES ('g1', 'EUR')")));
    QVERIFY(sql(QStringLiteral("INSERT INTO t1_product (sqlid_reserved_id, vc_64_reserved_unid, bool_product_offline, dbl_price) "
                               "VALUES (1, 'p1', 0, 12.5), (2, 'p2', 1, 3)")));
    QVERIFY(sql(QStringLiteral("INSERT INTO t1_product_loc (vc_64_reserved_unid, sqlid_fk_product_id, sqlid_fk_system_lang_id, "
                               "vc_128_loc_name) VALUES ('n1', 1, 1, 'Tea <b>&</b>'), ('n2', 1, 2, 'Thé'), ('n3', 2, 1, 'Hidden')")));

    // The shop folder as the installer lays it out.
    QVERIFY2(mHost.layOut(&why), qPrintable(why));
    QVERIFY(mHost.writeConfig(QStringLiteral(", 'login_failures_before_lock' => 3")));
    // Hosts that do not answer as the web service: an HTML page, a slow script.
    QVERIFY(PhpShopHost::writeFile(mHost.www(QStringLiteral("html.php")),
                                   "<!DOCTYPE html><html><body>Welcome to our host</body></html>"));
    QVERIFY(PhpShopHost::writeFile(mHost.www(QStringLiteral("later.php")), "<?php echo '{\"code\":25,\"result\":{}}';"));
    // (PHP's server answers one request at a time: the slow one holds it for 2 s.)
    QVERIFY(PhpShopHost::writeFile(mHost.www(QStringLiteral("slow.php")), "<?php sleep(2); echo '{\"code\":0,\"result\":{}}';"));
    QVERIFY2(mHost.startPhp(&why), qPrintable(why));
    QVERIFY2(mHost.install(PASSWORD, &why), qPrintable(why));

    AuthenticationCacheManager::setPasswordProvider([this](const WebServiceSettings& asked, QString& password) {
        ++mPasswordAsked;
        if (mPassword.isEmpty() || asked.connexionId() != QLatin1String("wallet-id-1"))
            return false;
        password = mPassword;
        return true;
    });
}

void TestWebService::cleanupTestCase()
{
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    AuthenticationCacheManager().removeCache();
    mHost.stop();
}

void TestWebService::init()
{
    AuthenticationCacheManager().removeCache();
    mPassword = PASSWORD;
    mPasswordAsked = 0;
}

QPair<int, QString> TestWebService::storefront() const
{
    HTTPCurl http;
    CurlClient::Options options;
    options.retries = 0;
    http.setOptions(options);
    QByteArray page;
    http.getData(shopUrl() + QStringLiteral("shop_index.php"), page);
    return {http.HTTPResponseCode(), QString::fromUtf8(page)};
}

bool TestWebService::sql(const QString& statement)
{
    QString problem;
    const bool ran = mHost.database().runStatements({statement}, PhpShopHost::DATABASE, &problem);
    if (!ran)
        qWarning() << problem;
    return ran;
}

void TestWebService::signedCallsAndSessionRenewal()
{
    WebServiceRequest request(settings());
    QVERIFY2(request.exec(QStringLiteral("Updater"), QStringLiteral("state")), qPrintable(request.errorMessages()));
    QCOMPARE(request.serverErrorCode(), ServerErrorCode::NO_ERROR);
    QCOMPARE(request.response().value("paused"), QJsonValue(false));
    QCOMPARE(mPasswordAsked, 1);

    // The session serves the next calls, of this request and of another.
    QVERIFY(request.exec(QStringLiteral("Updater"), QStringLiteral("state")));
    WebServiceRequest other(settings());
    QVERIFY(other.exec(QStringLiteral("Updater"), QStringLiteral("state"), QByteArray("{}"), true));
    QCOMPARE(mPasswordAsked, 1);
    QCOMPARE(mHost.rows(QStringLiteral("SELECT COUNT(*) FROM nxdb_session")), QStringList{"1"});

    // A session the server forgot is dropped and one new login follows.
    QVERIFY(sql(QStringLiteral("DELETE FROM nxdb_session")));
    QVERIFY2(request.exec(QStringLiteral("Updater"), QStringLiteral("state")), qPrintable(request.errorMessages()));
    QCOMPARE(mPasswordAsked, 2);

    // An unknown action is the server's refusal, not a success.
    QVERIFY(!request.exec(QStringLiteral("Updater"), QStringLiteral("nothing")));
    QCOMPARE(request.serverErrorCode(), ServerErrorCode::ERROR_COMMUNICATION);
    QVERIFY(request.response().isEmpty());
}

void TestWebService::wrongPasswordRefusedAndThrottled()
{
    // No password at all: nothing is sent.
    mPassword.clear();
    ApiUpdater updater(settings());
    QVERIFY(!updater.pauseServer());
    QVERIFY(lastErrorIs(updater, ApiUpdater::AUTHENTICATION_FAILED));
    QVERIFY(updater.errors().first().is(WebServiceRequest::ERROR_NO_PASSWORD));

    mPassword = QStringLiteral("a wrong password");
    WebServiceRequest request(settings());
    QVERIFY(!request.exec(QStringLiteral("Updater"), QStringLiteral("state")));
    QCOMPARE(request.serverErrorCode(), ServerErrorCode::ERROR_AUTHENTICATION);
    QVERIFY(lastErrorIs(request, ServerErrorCode::ERROR_AUTHENTICATION));
    QCOMPARE(request.retryAfterSeconds(), 0);
    QVERIFY(!updater.pauseServer());
    QVERIFY(lastErrorIs(updater, ApiUpdater::AUTHENTICATION_FAILED));
    QCOMPARE(mHost.rows(QStringLiteral("SELECT COUNT(*) FROM nxdb_state WHERE name = 'paused'")),
             QStringList{"0"});

    // The third wrong password locks this client out, the right one included.
    QVERIFY(!request.exec(QStringLiteral("Updater"), QStringLiteral("state")));
    QVERIFY(request.retryAfterSeconds() > 0);
    QVERIFY2(request.errorMessage().contains(QString::number(request.retryAfterSeconds())), qPrintable(request.errorMessage()));
    mPassword = PASSWORD;
    QVERIFY(!request.exec(QStringLiteral("Updater"), QStringLiteral("state")));
    QCOMPARE(request.serverErrorCode(), ServerErrorCode::ERROR_AUTHENTICATION);
    QVERIFY(request.retryAfterSeconds() > 0);

    QVERIFY(sql(QStringLiteral("DELETE FROM nxdb_login_failure")));
    QVERIFY2(request.exec(QStringLiteral("Updater"), QStringLiteral("state")), qPrintable(request.errorMessages()));
}

void TestWebService::pauseChangesTheStorefront()
{
    QPair<int, QString> page = storefront();
    QCOMPARE(page.first, 200);
    QVERIFY2(page.second.contains(QStringLiteral("Tea &lt;b&gt;&amp;&lt;/b&gt;")), qPrintable(page.second));
    QVERIFY(page.second.contains(QStringLiteral("12.50 EUR")));
    QVERIFY(!page.second.contains(QStringLiteral("Hidden")));

    ApiUpdater updater(settings());
    bool paused = false;
    QVERIFY2(updater.pauseServer(), qPrintable(updater.errorMessages()));
    QVERIFY(updater.chekingServerIsPaused(paused));
    QVERIFY(paused);
    page = storefront();
    QCOMPARE(page.first, 503);
    QVERIFY2(page.second.contains(QStringLiteral("maintenance")), qPrintable(page.second));
    QVERIFY(!page.second.contains(QStringLiteral("Tea")));

    QVERIFY(updater.unpauseServer());
    QVERIFY(updater.chekingServerIsPaused(paused));
    QVERIFY(!paused);
    QCOMPARE(storefront().first, 200);
}

void TestWebService::lockedServerKeepsItsPause()
{
    QVERIFY(sql(QStringLiteral("INSERT INTO nxdb_state (name, value) VALUES ('locked', '1')")));
    ApiUpdater updater(settings());
    bool locked = false;
    QVERIFY(updater.chekingServerIsLocked(locked));
    QVERIFY(locked);
    QCOMPARE(storefront().first, 503);
    QVERIFY(!updater.pauseServer());
    QVERIFY(lastErrorIs(updater, ApiUpdater::SERVER_LOCKED));
    QCOMPARE(updater.serverErrorCode(), ServerErrorCode::ERROR_SERVER_LOCKED);
    bool paused = true;
    QVERIFY(updater.chekingServerIsPaused(paused));
    QVERIFY(!paused);

    QVERIFY(sql(QStringLiteral("DELETE FROM nxdb_state WHERE name = 'locked'")));
    QVERIFY(updater.chekingServerIsLocked(locked));
    QVERIFY(!locked);
    QCOMPARE(storefront().first, 200);
}

void TestWebService::unusableAnswers_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("indexFile");
    QTest::addColumn<int>("serverCode");
    QTest::addColumn<QString>("errorType");
    QTest::addColumn<int>("errorCode");

    const QString requestError = ErrorableCode::typeNameOf<WebServiceRequest::Error>();
    const QString curlError = ErrorableCode::typeNameOf<CURLcode>();
    QTest::newRow("HTML page") << QString() << "html.php" << int(ServerErrorCode::ERROR_COMMUNICATION) << requestError
                               << int(WebServiceRequest::ERROR_INVALID_ANSWER);
    QTest::newRow("no such file") << QString() << "missing.php" << int(ServerErrorCode::ERROR_COMMUNICATION)
                                  << requestError << int(WebServiceRequest::ERROR_INVALID_ANSWER);
    // A code of a later server, unknown here: the request fails as a communication with the shop
    // does, the code said in its message.
    QTest::newRow("unknown server code") << QString() << "later.php" << int(ServerErrorCode::ERROR_COMMUNICATION)
                                         << ErrorableCode::typeNameOf<ServerErrorCode::ErrorCode>()
                                         << int(ServerErrorCode::ERROR_COMMUNICATION);
    QTest::newRow("time-out") << QString() << "slow.php" << int(ServerErrorCode::ERROR_SERVER_UNREACHABLE) << curlError
                              << int(CURLE_OPERATION_TIMEDOUT);
    QTest::newRow("nobody listening") << QStringLiteral("http://127.0.0.1:%1/shop/").arg(PhpShopHost::freePort()) << "api_app.php"
                                      << int(ServerErrorCode::ERROR_SERVER_UNREACHABLE) << curlError
                                      << int(CURLE_COULDNT_CONNECT);
}

void TestWebService::unusableAnswers()
{
    QFETCH(QString, url);
    QFETCH(QString, indexFile);
    QFETCH(int, serverCode);
    QFETCH(QString, errorType);
    QFETCH(int, errorCode);

    WebServiceRequest request(url.isEmpty() ? settings() : WebServiceSettings(url, QStringLiteral("wallet-id-1")));
    request.setIndexFile(indexFile);
    CurlClient::Options options;
    options.timeoutMsec = 1000;
    options.retryDelayMsec = 10;
    request.setTransferOptions(options);
    QVERIFY(!request.exec(QStringLiteral("Updater"), QStringLiteral("state"), QByteArray(), true));
    QCOMPARE(int(request.serverErrorCode()), serverCode);
    QVERIFY(request.response().isEmpty());
    QVERIFY2(request.lastError().matches(errorType, errorCode), qPrintable(request.errorMessages()));
    QVERIFY(!request.errorMessage().isEmpty());
    if (indexFile == QLatin1String("later.php"))
        QVERIFY2(request.errorMessage().contains(QStringLiteral("server code 25")), qPrintable(request.errorMessage()));
}

void TestWebService::unusableShopAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("indexFile");
    QTest::newRow("empty") << QString() << "api_app.php";
    QTest::newRow("ftp") << "ftp://127.0.0.1/shop/" << "api_app.php";
    QTest::newRow("space in path") << "http://127.0.0.1/my shop/" << "api_app.php";
    QTest::newRow("parent folder") << "http://127.0.0.1/shop/../admin/" << "api_app.php";
    QTest::newRow("encoded parent") << "http://127.0.0.1/shop/%2e%2e/admin/" << "api_app.php";
    QTest::newRow("query") << "http://127.0.0.1/shop/?x=1" << "api_app.php";
    QTest::newRow("user in address") << "http://admin:secret@127.0.0.1/shop/" << "api_app.php";
    QTest::newRow("entry file with a folder") << "http://127.0.0.1/shop/" << "../api_app.php";
    QTest::newRow("entry file not PHP") << "http://127.0.0.1/shop/" << "config.inc";
}

void TestWebService::unusableShopAddresses()
{
    QFETCH(QString, url);
    QFETCH(QString, indexFile);
    WebServiceRequest request(WebServiceSettings(url, QStringLiteral("wallet-id-1")));
    request.setIndexFile(indexFile);
    QVERIFY(!request.exec(QStringLiteral("Updater"), QStringLiteral("state")));
    QVERIFY(request.lastError().is(WebServiceRequest::ERROR_INVALID_ADDRESS));
    QCOMPARE(request.serverErrorCode(), ServerErrorCode::ERROR_COMMUNICATION);
    QCOMPARE(mPasswordAsked, 0);
    QVERIFY(!request.errorMessage().contains(QStringLiteral("secret")));
}

TM_REGISTER_TEST(TestWebService);
#include "tst_web_service.moc"
