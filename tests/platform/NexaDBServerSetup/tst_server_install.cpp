// A demo shop installed on a host of its own (FTP, Apache with mod_php, MariaDB on 127.0.0.1)
// through ServerInstallOperation: what lands on the host, what the web server serves and
// refuses, a re-install, an install killed half-way then run again, and hostile inputs.
#include "ConditionWait.h"
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "InstallHelper.h"
#include "ShopServerFixture.h"
#include "TestMain.h"

#include "FTPCurl.h"
#include "FileUtils.h"
#include "HTTPCurl.h"
#include "NexaDBInformation.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "ServerTester.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Shared by the installs and logins of this class, so that a second run on a shop counts as the
// same administrator; only the last step of reinstallSendsOnlyChangedFiles installs with another
// one.
const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");

// The files under `folder`, relative to it, sorted.
QStringList filesUnder(const QString& folder)
{
    // `folder` comes without a trailing slash: with "/srv/shop1", the entry
    // "/srv/shop1/loader/config.php" loses 11 characters and becomes "loader/config.php".
    QStringList files;
    // QDir::Hidden is needed to see .htaccess and leftovers whose names begin with a dot, which
    // several tests look for.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    // QDirIterator promises no order, and callers compare whole lists.
    files.sort();
    return files;
}

// POSTs `request` to the shop's web service; the JSON answer (empty when it was not JSON).
QJsonObject callApi(const QString& shopUrl, const QJsonObject& request)
{
    // The result of postData is not looked at. A reply that is no JSON object gives an empty one,
    // where callers read "code" with toInt(-1): -1 then means no usable answer, and can't pass for
    // 0 (accepted) or 1 (refused).
    HTTPCurl http;
    QByteArray reply;
    http.postData(shopUrl + ServerInstallOperation::API_ENTRY, QJsonDocument(request).toJson(), reply);
    return QJsonDocument::fromJson(reply).object();
}

QJsonObject login(const QString& shopUrl, const QString& password)
{
    return callApi(shopUrl, {{"class", "Auth"}, {"action", "login"}, {"parameters", QJsonObject{{"password", password}}}});
}

} // namespace

// The tests share one set of servers and the one open project, but each makes a shop of its own,
// with its folder and database, numbered by mShops. What one test installs is therefore not found
// by the next, and only the project's connection has to be reset between them, which init() does.
class TestServerInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TM_VERIFY_ON_HOST(openDemoShopOnHost(mServers, mDir));
    }

    void cleanupTestCase()
    {
        // The project goes first, while the servers it may still be connected to are running.
        ProjectShop::instance()->closeProject();
        mServers.stop();
    }

    // Runs before each test and each data row. A successful install leaves the project connected,
    // and hostileInputs, which ends by checking that it is not, would fail after one.
    void init() { QVERIFY(ProjectShop::instance()->detachFromServer(nullptr)); }

    // The checks of the host, each failing with its own test and message; the probe never stays.
    void testerReportsEachFailure_data()
    {
        // "change" names the one setting that is spoiled, "failed" is the code of the test
        // expected to fail (0 for none), and "message" is a part of the expected error.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("message");
        QTest::newRow("all passed") << "" << 0 << "";
        QTest::newRow("wrong FTP password") << "ftp_password" << int(ServerTesterConfig::TEST_FTP_LOGIN) << "refused the login";
        QTest::newRow("address of another folder") << "url" << int(ServerTesterConfig::TEST_URL_SERVES_PROBE) << "not found";
        QTest::newRow("PHP too old") << "php" << int(ServerTesterConfig::TEST_PHP_VERSION) << "needs PHP 99.0";
        QTest::newRow("database refused") << "sql_password" << int(ServerTesterConfig::TEST_DATABASE) << "refused the connection";
    }
    void testerReportsEachFailure()
    {
        QFETCH(QString, change);
        QFETCH(int, failed);
        QFETCH(QString, message);
        ServerSettings settings;
        QString why;
        // The counter moves on for each data row, and newShop() uses it too, so no row meets the
        // files or tables of another: after tester1 to tester5 the next shop is shop6.
        const QString folder = QStringLiteral("tester") + QString::number(++mShops);
        QVERIFY2(mServers.makeShop(folder, folder, &settings, &why), qPrintable(why));
        ServerTesterConfig config = ServerTesterConfig::allTests();
        // The host's PHP is an 8.x, as checked below: it satisfies 7.1.0 and falls short of 99.0.
        config.setMinPhpVersion(change == "php" ? "99.0" : "7.1.0");
        if (change == "ftp_password")
            settings.setFtpPassword("wrong");
        // Still the same web server, but not the folder FTP writes to, so a probe that was
        // uploaded correctly is not found at this address.
        if (change == "url")
            settings.setPublicFullAdress(mServers.url("elsewhere/"));
        if (change == "sql_password") {
            // `sql` is a copy: the wrong password counts only once setSqlSettings() puts it back.
            SQLSettings sql = settings.sqlSettings();
            sql.setPassword("wrong");
            settings.setSqlSettings(sql);
        }
        ServerTester tester(settings, config, nullptr);
        // runTest() gives non-zero on success, so both sides are true on the row where nothing
        // fails and both false on the others.
        QCOMPARE(tester.runTest() != 0, failed == 0);
        QCOMPARE(int(tester.failedTest()), failed);
        QVERIFY2(tester.errorMessage().contains(message), qPrintable(tester.errorMessage()));
        // The codes grow in the order of the tests. After a failed login or address check the
        // version was not reached yet; with a version too old or a refused database it has been
        // read and must be there.
        if (failed == 0 || failed >= int(ServerTesterConfig::TEST_PHP_VERSION))
            QVERIFY2(tester.phpVersion().startsWith("8."), qPrintable(tester.phpVersion()));
        QCOMPARE(filesUnder(mServers.root() + "/" + folder), QStringList());
    }

    void testerOrderOfCodes()
    {
        const ServerTesterConfig upTo = ServerTesterConfig::testInOrderUpTo(ServerTesterConfig::TEST_PHP_VERSION, {});
        // 0x1f is the five lowest bits: the tests up to the PHP version, that one included.
        QCOMPARE(int(upTo.testCodesMandatory()), 0x1f);
        ServerTesterConfig database;
        database.setTestCodesMandatory(ServerTesterConfig::TEST_DATABASE);
        // Asking for the database test alone also runs the ones it depends on: 0x40f is its own
        // bit with the four lowest. The full set, 0x41f, differs from it by 0x10 only, a test the
        // database does not depend on.
        QCOMPARE(int(database.testCodesToRun()), 0x40f);
        QCOMPARE(int(ServerTesterConfig::allTests().testCodesToRun()), 0x41f);
    }

    // The demo shop lands on the host and answers; the loader's files are refused to the web.
    void installsDemoShop()
    {
        ServerSettings settings;
        QVERIFY(newShop(&settings));
        ServerInstallOperation operation(settings, ProjectShop::instance(), ADMIN_PASSWORD);
        QVERIFY2(operation.run(), qPrintable(operation.errorMessage() + "\n" + mServers.apacheLog()));

        // Read straight from the host's disk, so the check does not rely on the transfers being
        // tested.
        const QString folder = mServers.root() + "/" + settings.ftpFolder();
        const QStringList files = filesUnder(folder);
        for (const QString& expected : {"api_app.php", "shop_index.php", ".htaccess", "loader/autoload.php",
                                        "loader/NXDB/apis/Main.php", "loader/config.php", "loader/.htaccess",
                                        "loader/install_manifest.json"})
            QVERIFY2(files.contains(expected), qPrintable(expected));
        QVERIFY(files.filter(QRegularExpression("^app/")).size() > 5);
        // No probe, schema runner or temporary file left.
        QCOMPARE(files.filter(QRegularExpression("nxdb_|\\.nxdb-tmp-")), QStringList());
        const QByteArray config = readFile(folder + "/loader/config.php");
        QVERIFY(config.startsWith("<?php\n"));
        // A second barrier beside the 403 checked below: if the web server did run this file, it
        // would exit before giving anything.
        QVERIFY(config.contains("defined('NXDB_LOADED') || exit;"));
        // The token's value can't be known here, only its form: 48 lower-case hexadecimal digits.
        QVERIFY(QRegularExpression("'install_token' => '[0-9a-f]{48}'").match(QString::fromUtf8(config)).hasMatch());

        // The shop's schema and the framework's tables in its database.
        const QStringList tables = mServers.database().rows(
            QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1'").arg(settings.sqlSettings().database()));
        QVERIFY(tables.contains("nxdb_admin"));
        QVERIFY2(tables.filter(QRegularExpression("^shop_")).size() > 10, qPrintable(tables.join(',')));

        // The web service: refused without a session, a login with the admin password works.
        const QString url = settings.publicFullAdress();
        // A missing session and a wrong password both give code 1; the -1 default keeps a broken
        // answer from passing for a refusal.
        QCOMPARE(callApi(url, {{"class", "Shop"}, {"action", "echo"}, {"parameters", QJsonObject()}}).value("code").toInt(-1), 1);
        QCOMPARE(login(url, "not the password").value("code").toInt(-1), 1);
        const QJsonObject session = login(url, ADMIN_PASSWORD);
        QCOMPARE(session.value("code").toInt(-1), 0);
        QVERIFY(!session.value("result").toObject().value("session").toString().isEmpty());
        // These files were found on the disk above, so 403 shows that they are refused, where 404
        // would only show a wrong path.
        for (const QString& refused : {"loader/config.php", "loader/autoload.php", "loader/install_manifest.json"})
            QCOMPARE(ShopServerFixture::httpStatus(url + refused), 403);

        // The project knows its server, without a secret.
        ProjectShop* project = ProjectShop::instance();
        QVERIFY(project->isConnectedToCloud());
        QCOMPARE(project->nexaDBInformation().connexionId(), settings.connexionId());
        QCOMPARE(project->activeWebAppUrl(), url);
        // Searched as raw bytes, so a secret would be found under whatever key it was written.
        const QByteArray stored = readFile(project->currentProjectDir() + NexaDBInformation::FILE_NAME);
        for (const QString& secret : {ADMIN_PASSWORD, settings.ftpPassword(), settings.sqlSettings().pwd()})
            QVERIFY(!stored.contains(secret.toUtf8()));
        // Read back when the project opens again; forgotten by a detach.
        const QString projectDir = project->currentProjectDir();
        // Closing drops the connection from memory, so the one seen after openProject() can only
        // come from the project's folder.
        QVERIFY(project->closeProject());
        QVERIFY(!project->isConnectedToCloud());
        QVERIFY(project->openProject(projectDir, false, nullptr));
        QVERIFY(project->isConnectedToCloud());
        QCOMPARE(project->webServiceSettings().connexionId(), settings.connexionId());
        QVERIFY(project->detachFromServer(nullptr));
        QVERIFY(!project->isConnectedToCloud());
        QVERIFY(!QFile::exists(project->currentProjectDir() + NexaDBInformation::FILE_NAME));
    }

    // Again on the same host: only what changed is sent, and the same password goes on.
    void reinstallSendsOnlyChangedFiles()
    {
        ServerSettings settings;
        QVERIFY(newShop(&settings));
        ServerInstallOperation first(settings, ProjectShop::instance(), ADMIN_PASSWORD);
        QVERIFY2(first.run(), qPrintable(first.errorMessage()));
        // Makes the next comparison meaningful: the first run had many files to send, the second a
        // single one.
        QVERIFY(first.uploadedFiles().size() > 20);

        ServerInstallOperation again(settings, ProjectShop::instance(), ADMIN_PASSWORD);
        QVERIFY2(again.run(), qPrintable(again.errorMessage()));
        // loader/config.php goes up on each run, even with nothing else to send; the manifest does
        // not.
        QCOMPARE(again.uploadedFiles(), QStringList({"loader/config.php"}));

        // A file the host's manifest holds another version of.
        const QString manifest = mServers.root() + "/" + settings.ftpFolder() + "/" + ServerInstallOperation::MANIFEST_PATH;
        // Only the manifest is changed, not the files it describes: the install decides what to
        // send from the hashes listed there.
        QJsonObject json = QJsonDocument::fromJson(readFile(manifest)).object();
        QJsonArray files = json.value("files").toArray();
        for (int i = 0; i < files.size(); ++i) {
            QJsonObject file = files.at(i).toObject();
            if (file.value("path").toString() == "loader/NXDB/Config.php" || file.value("path").toString() == "api_app.php") {
                // As long as a real SHA-256 in hexadecimal, but matching neither file.
                file.insert("sha256", QString(64, '0'));
                // QJsonArray::at() gives a copy, so the changed object has to be put back, as does
                // the array in `json` below.
                files.replace(i, file);
            }
        }
        json.insert("files", files);
        writeFile(manifest, QJsonDocument(json).toJson());
        ServerInstallOperation repair(settings, ProjectShop::instance(), ADMIN_PASSWORD);
        QVERIFY2(repair.run(), qPrintable(repair.errorMessage()));
        // A file of the framework's pack went up: the model raised its cache counters, whose
        // file of the global settings goes up with it.
        QStringList sent = repair.uploadedFiles();
        const QStringList counters = sent.filter(QRegularExpression("^Modules/5/"));
        QCOMPARE(counters.size(), 1);
        // Only the folder of this file is known beforehand, so it is taken out before the exact
        // comparison.
        sent.removeOne(counters.first());
        // The order counts in this comparison. The manifest comes after the files it lists, so an
        // upload cut short leaves no manifest announcing files that never arrived;
        // installKilledThenRunAgain checks that case.
        QCOMPARE(sent, QStringList({"loader/NXDB/Config.php", "api_app.php", ServerInstallOperation::MANIFEST_PATH,
                                    "loader/config.php"}));
        QVERIFY(readFile(mServers.root() + "/" + settings.ftpFolder() + "/" + counters.first()).contains("key_cache_twig"));
        QCOMPARE(login(settings.publicFullAdress(), ADMIN_PASSWORD).value("code").toInt(-1), 0);

        // Another admin password is not taken over a shop installed before.
        ServerInstallOperation other(settings, ProjectShop::instance(), "someone else");
        QVERIFY(!other.run());
        QVERIFY2(other.errorMessage().contains("another admin password"), qPrintable(other.errorMessage()));
    }

    // The application killed (kill -9) in the middle of the upload, then the install run again.
    void installKilledThenRunAgain()
    {
        ServerSettings settings;
        QVERIFY(newShop(&settings));
        const QString copy = mDir.filePath("killed_copy");
        // The helper installs from a copy, as this process keeps its own project open for the
        // second install.
        QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), copy));
        const QString folder = mServers.root() + "/" + settings.ftpFolder();
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // This same executable: with the program's name, the two arguments make argc 3, which
        // main() hands to runInstallHelper() instead of running the tests.
        helper.start(QCoreApplication::applicationFilePath(), {INSTALL_HELPER_ARGUMENT, copy});
        QVERIFY(helper.waitForStarted());
        helper.write(connectionJson(settings, ADMIN_PASSWORD, mDir.filePath("helper")));
        QVERIFY(helper.waitForBytesWritten());
        // Gives the helper the end of its input.
        helper.closeWriteChannel();
        // Killed once a few files are on the host.
        QElapsedTimer timer;
        timer.start();
        // Eight files are well below the more than 20 a full install sends, so the kill falls
        // during the upload. The time limit keeps a stuck helper from blocking the test.
        while (helper.state() == QProcess::Running && filesUnder(folder).size() < 8 && timer.elapsed() < 120000)
            QThread::msleep(5);
        QCOMPARE(helper.state(), QProcess::Running);
        ::kill(pid_t(helper.processId()), SIGKILL);
        QVERIFY(helper.waitForFinished());
        // SIGKILL leaves the helper no chance to tidy up, yet neither the host nor the copied
        // project may record an install that did not finish.
        QVERIFY(!QFile::exists(folder + "/" + ServerInstallOperation::MANIFEST_PATH));
        QVERIFY(!QFile::exists(copy + "/" + NexaDBInformation::FILE_NAME));

        ServerInstallOperation again(settings, ProjectShop::instance(), ADMIN_PASSWORD);
        QVERIFY2(again.run(), qPrintable(again.errorMessage()));
        // Whatever temporary files the killed run left are gone too, not only those of this run.
        QCOMPARE(filesUnder(folder).filter(QRegularExpression("nxdb_|\\.nxdb-tmp-")), QStringList());
        QCOMPARE(login(settings.publicFullAdress(), ADMIN_PASSWORD).value("code").toInt(-1), 0);
        QVERIFY(ProjectShop::instance()->isConnectedToCloud());
    }

    // Refused with a clear message, before anything is installed.
    void hostileInputs_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("message");
        QTest::newRow("address with a query") << "url_query" << "is refused";
        QTest::newRow("address with a space") << "url_space" << "is refused";
        QTest::newRow("address with a dot-dot") << "url_dots" << "is refused";
        QTest::newRow("FTP folder with ..") << "ftp_dots" << "may not hold";
        QTest::newRow("host answering HTML") << "html" << "something else";
        QTest::newRow("slow host") << "slow" << "does not answer";
    }
    void hostileInputs()
    {
        QFETCH(QString, hostile);
        QFETCH(QString, message);
        ServerSettings settings;
        QVERIFY(newShop(&settings));
        const QString folder = mServers.root() + "/" + settings.ftpFolder();
        const QString url = settings.publicFullAdress();
        // Declared outside its branch so that it still listens while the operation runs.
        loopback::Process slow;
        if (hostile == "url_query")
            settings.setPublicFullAdress(url + "?x=1");
        if (hostile == "url_space")
            settings.setPublicFullAdress(url + "a b/");
        if (hostile == "url_dots")
            settings.setPublicFullAdress(url + "../");
        // From a one-level folder such as shop7, the first ".." reaches the FTP root and the
        // second leaves it.
        if (hostile == "ftp_dots")
            settings.setFtpFolder(settings.ftpFolder() + "/../..");
        if (hostile == "html") {
            // Every address of the folder answers a web page.
            writeFile(folder + "/.htaccess", "RewriteEngine On\nRewriteRule .* page.html [L]\n");
            writeFile(folder + "/page.html", "<html><body>Welcome</body></html>\n");
        }
        if (hostile == "slow") {
            const quint16 port = ShopServerFixture::freePort();
            // A server that accepts connections and never replies. Keeping each one in the list
            // `c` matters: Python would otherwise close a dropped socket, and the client would see
            // the connection end instead of a silence.
            slow.start({"-c", QStringLiteral("import socket,time\ns=socket.socket()\ns.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
                                             "s.bind(('127.0.0.1',%1))\ns.listen(5)\nc=[]\nwhile True:\n    c.append(s.accept())\n").arg(port)});
            // Until the port listens, a connection would be refused at once, which is not the slow
            // host this case needs.
            TM_TRY_VERIFY(loopback::answers(port));
            settings.setPublicFullAdress(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        }
        // Taken after the case is set up, so the .htaccess and page.html of the "html" case count
        // as already there.
        const QStringList before = filesUnder(folder);
        ServerInstallOperation operation(settings, ProjectShop::instance(), ADMIN_PASSWORD);
        CurlClient::Options options;
        // With no retry, the slow host costs one short timeout per request.
        options.timeoutMsec = 2000;
        options.retries = 0;
        operation.setTransferOptions(options);
        QVERIFY(!operation.run());
        QVERIFY2(operation.errorMessage().contains(message), qPrintable(operation.errorMessage()));
        // A refusal leaves no trace in the three places an install writes to: the host's folder,
        // the project's connection and the database, which has no table before an install.
        QCOMPARE(filesUnder(folder), before);
        QVERIFY(!ProjectShop::instance()->isConnectedToCloud());
        QCOMPARE(mServers.database().rows(QStringLiteral("SHOW TABLES"), settings.sqlSettings().database()), QStringList());
    }

private:
    // Makes an empty shop whose folder and database share one new name. It returns a bool for the
    // caller to QVERIFY, because that macro returns without a value and can't be used in a
    // function that gives one.
    bool newShop(ServerSettings* settings)
    {
        const QString name = QStringLiteral("shop") + QString::number(++mShops);
        QString why;
        if (!mServers.makeShop(name, name, settings, &why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        return true;
    }

    // Declared before mServers, so it is destroyed after it: the folder is removed once the
    // servers' object is gone.
    QTemporaryDir mDir;
    ShopServerFixture mServers;
    // Never reset, as the shops of earlier tests stay on the host until the end.
    int mShops = 0;
};

TM_REGISTER_TEST(TestServerInstall);

#include "tst_server_install.moc"
