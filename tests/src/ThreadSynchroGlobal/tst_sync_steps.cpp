// The stock push (SyncModificationStock) and the e-mail pool pass (SynchroPoolingEmail) through
// the real client against the server half as a host runs it: PHP's own web server serving a shop
// folder (entry file as generated, the framework in "loader/", the program's classes in "app/",
// the third-party libraries of the "app/PHPLibs" pack from the program's resources) on a private
// MariaDB, and an SMTP sink (aiosmtpd) that stores what it receives in a maildir.
#include "MissingPart.h"
#include "TestRegistry.h"

#include "AuthenticationCacheManager.h"
#include "MariaDbDialect.h"
#include "NetSqlDatabase.h"
#include "PhpShopHost.h"
#include "SmtpSink.h"
#include "SqlSynchroContext.h"
#include "SyncModificationStock.h"
#include "SynchroDataInfos.h"
#include "SynchroPoolingEmail.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableModificationDeclinaisonStock.h"
#include "TableModificationProductStock.h"
#include "TableProductStock.h"
#include "Thread.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <functional>

namespace {

// Used twice: the install sets the shop up with it, and the password provider hands it to the
// client. The two must stay equal, or the logins of the real passes fail.
const QString PASSWORD = QStringLiteral("the shop's admin password");
// Part of the settings written by smtpSettings(), and searched for afterwards in the pool's
// last_error and in the logs. It is pasted into single-quoted PHP and SQL text, so it must not
// hold a quote or a backslash.
const QString SMTP_PASSWORD = QStringLiteral("smtp-Secret-7731");

// The stock tables of the shop model and their owners.
class StockModel : public NetSqlDatabase
{
public:
    // Products and combinations are plain tables with no columns added here: the tests fill only
    // their reserved id and unid, which the stock and modification rows refer to.
    StockModel()
    {
        new NetSqlTable(QStringLiteral("product"), this);
        new NetSqlTable(TableDeclinaison::TABLE_NAME, this);
        new TableProductStock(this);
        new TableDeclinaisonStock(this);
        new TableModificationProductStock(this);
        new TableModificationDeclinaisonStock(this);
    }
};

// Runs `work` on a running Thread that has been asked to stop.
class InterruptedThread : public Thread
{
public:
    // The work gets the thread itself as argument, so that it can pass it to the step that has to
    // notice the stop request.
    explicit InterruptedThread(std::function<void(Thread*)> work) : mWork(std::move(work)) {}

protected:
    void run() override
    {
        // Must be called from inside run(): QThread ignores an interruption request made while the
        // thread is not running, so asking before start() would leave the flag unset.
        requestInterruption();
        mWork(this);
    }

private:
    std::function<void(Thread*)> mWork;
};

} // namespace

class TestSyncSteps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void stockSumAndRepeatedPush();
    void stockPushFailureAndInterruption();
    void stockReplies_data();
    void stockReplies();
    void emailReplies_data();
    void emailReplies();
    void pooledEmailsReachTheSink();
    void failingSmtpKeepsEmailsPending();
    void mailTransportUsesPhpMail();
    void unusableMailSettingsFailThePass_data();
    void unusableMailSettingsFailThePass();

private:
    // The real shop, as opposed to the unreachable address of stockPushFailureAndInterruption().
    // The tests with canned replies use these settings too and change only the entry file.
    WebServiceSettings settings() const { return WebServiceSettings(mHost.url(), QStringLiteral("wallet-id-1")); }
    bool sql(const QStringList& statements);
    QStringList rows(const QString& query) const { return mHost.rows(query); }
    // Writes the server's configuration with these e-mail settings (PHP array text, or empty).
    bool writeConfig(const QString& mail);
    // `extra` is pasted in just before the closing bracket, so it has to start with a comma, as in
    // ", 'batch_size' => 2".
    QString smtpSettings(quint16 port, const QString& extra = QString()) const;
    void addEmail(const QString& id, const QString& recipient, const QString& subject);
    QString mailDrop() const { return mDir.filePath(QStringLiteral("sendmail.out")); }
    // Subjects of the messages the sink received.
    QStringList receivedSubjects() const { return mSmtp.receivedSubjects(); }

    // Members are destroyed in reverse order: the sink goes before the temporary folder that holds
    // its maildir and log.
    PhpShopHost mHost;
    QTemporaryDir mDir;
    SmtpSink mSmtp;
};

// The order matters. The database comes first, then the shop's tables and files, then the sink,
// whose port goes into the configuration, and then PHP, which has to be running when the install
// is called. A failed QVERIFY leaves the function at once, so the later steps can count on the
// earlier ones.
void TestSyncSteps::initTestCase()
{
    QString why;
    if (!mHost.startDatabase(&why))
        TM_MISSING(qPrintable(QStringLiteral("MariaDB server can't start: ") + why));
    QVERIFY(mDir.isValid());
    // Needed only to generate the CREATE statements; the tests work on the resulting tables
    // through SQL and through the PHP side.
    StockModel model;
    SqlSynchroContext context{QLatin1String(PhpShopHost::DATABASE_ID)};
    QVERIFY2(mHost.database().runStatements(MariaDbDialect().schemaStatements(&model, &context), PhpShopHost::DATABASE, &why),
             qPrintable(why));
    QVERIFY2(mHost.layOut(&why), qPrintable(why));

    // The third-party libraries as the program ships them in the "app/PHPLibs" pack.
    int libraries = 0;
    // The loop header counts the files while the body advances the iterator with next(). A missing
    // resource folder gives no iteration and leaves the count at 0, which is handled after the
    // loop.
    for (QDirIterator it(QStringLiteral(":/server_packs/app/PHPLibs"), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); ++libraries) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the resource prefix is cut off, so ":/server_packs/app/PHPLibs/x.php" lands in
        // "app/PHPLibs/x.php" below the web root, with its subfolders kept.
        QVERIFY(PhpShopHost::writeFile(mHost.www(path.mid(QStringLiteral(":/server_packs/").size())), file.readAll()));
    }
    if (libraries == 0)
        TM_MISSING("the build found no PHPMailer to ship (package libphp-phpmailer)");
    // A host that answers every call with the same reply (canned.json): a session for the
    // login, the reply for anything else.
    QVERIFY(PhpShopHost::writeFile(mHost.www(QStringLiteral("canned.php")),
                                   "<?php header('Content-Type: application/json');\n"
                                   "$request = json_decode(file_get_contents('php://input'), true);\n"
                                   "if (($request['action'] ?? '') === 'login') {\n"
                                   "    echo json_encode(['code' => 0, 'request_id' => 'r', 'result' => ['session' => str_repeat('a', 64),\n"
                                   "                      'key' => str_repeat('b', 64), 'expires_in' => 3600]]);\n"
                                   "} else {\n"
                                   "    echo file_get_contents(__DIR__ . '/canned.json');\n"
                                   "}\n"));

    // The SMTP sink, storing what it receives in a maildir.
    QVERIFY(QFile::exists(QStringLiteral("/usr/bin/python3")));
    // Started before the configuration is written, because smtpSettings() needs the port the sink
    // listens on.
    QVERIFY2(mSmtp.start(mDir.path(), &why), qPrintable(why));

    // PHP's mail() hands its messages to a stand-in of sendmail that keeps them in a file.
    const QString sendmail = mDir.filePath(QStringLiteral("sendmail.sh"));
    // The script appends, so the file gathers the messages of the whole run and a reader has to
    // search it rather than expect a single message. The quotes keep a path with spaces in one
    // piece.
    QVERIFY(PhpShopHost::writeFile(sendmail, QStringLiteral("#!/bin/sh\ncat >> '%1'\n").arg(mailDrop()).toUtf8()));
    // PHP runs this file as a command, so it needs the execute bit.
    QVERIFY(QFile::setPermissions(sendmail, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY(writeConfig(smtpSettings(mSmtp.port())));
    // sendmail_path can't be changed by a script at run time, so it is given when PHP starts and
    // holds for all tests. Only configurations with the 'mail' transport make use of it.
    QVERIFY2(mHost.startPhp(&why, {QStringLiteral("sendmail_path=") + sendmail}), qPrintable(why));
    // The install makes the framework's tables, the e-mail pool among them.
    QVERIFY2(mHost.install(PASSWORD, &why), qPrintable(why));
    // Proves two things at once: the install created the pool table, since the query would not
    // answer "0" without it, and the pool starts empty.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM nxdb_email_pool")), QStringList{"0"});

    // Answers the client's request for a password without a dialog. The provider is static, so it
    // outlives this object and has to be taken away in cleanupTestCase().
    AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings&, QString& password) {
        password = PASSWORD;
        return true;
    });
}

void TestSyncSteps::cleanupTestCase()
{
    // The provider and the cached sessions are shared by the whole process; left in place, they
    // would reach whatever runs after this class.
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    AuthenticationCacheManager().removeCache();
    // The sink and the host are stopped before their logs are read, so nothing is still being
    // written while the password is searched for.
    mSmtp.stop();
    mHost.stop();
    // The SMTP password never reaches a log.
    for (const QString& log : {mHost.file(QStringLiteral("php.log")), mHost.file(QStringLiteral("php-error.log")),
                               mDir.filePath(QStringLiteral("smtp.log"))}) {
        QFile file(log);
        // A log that can't be opened is skipped, not reported: the check covers the logs that
        // exist.
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains(SMTP_PASSWORD.toUtf8()), qPrintable(log));
    }
}

// Qt Test calls this before each test function and before each data row. Products, combinations,
// the trash table and the sync counter are not reset, so a test that adds a product needs an id of
// its own: 1 and 2 are taken by the first stock test, 3 by the second.
void TestSyncSteps::init()
{
    // canned.php's sessions are not the shop's.
    AuthenticationCacheManager().removeCache();
    // Rows left by an earlier test would change the counts: a pooled e-mail would be picked up by
    // the next pass, and a modification would be applied by the next push.
    QVERIFY(sql({QStringLiteral("DELETE FROM nxdb_email_pool"), QStringLiteral("DELETE FROM t1_modif_stock_product"),
                 QStringLiteral("DELETE FROM t1_modif_stock_declinaison"), QStringLiteral("DELETE FROM t1_stock_prod"),
                 QStringLiteral("DELETE FROM t1_stock_decl")}));
    // Several tests write other mail settings; this puts the working SMTP ones back.
    QVERIFY(writeConfig(smtpSettings(mSmtp.port())));
}

// The database's message goes to the test output, because callers see only the bool and wrap it in
// QVERIFY.
bool TestSyncSteps::sql(const QStringList& statements)
{
    QString problem;
    const bool ran = mHost.database().runStatements(statements, PhpShopHost::DATABASE, &problem);
    if (!ran)
        qWarning() << problem;
    return ran;
}

// The text is a fragment for the middle of a PHP array. An empty `mail` adds nothing, so the
// configuration then has no 'mail' key at all, which is different from a key with an empty array.
bool TestSyncSteps::writeConfig(const QString& mail)
{
    return mHost.writeConfig(mail.isEmpty() ? QString() : QStringLiteral(", 'mail' => ") + mail);
}

// The first arg() fills %1 with the port. The second fills %2 and %3 in one go, so a percent sign
// in the password or in `extra` would not be taken for a placeholder. With ", 'batch_size' => 2"
// the text ends in "'timeout' => 5, 'batch_size' => 2]".
QString TestSyncSteps::smtpSettings(quint16 port, const QString& extra) const
{
    return QStringLiteral("['transport' => 'smtp', 'from' => 'shop@example.test', 'from_name' => 'Test shop', "
                          "'host' => '127.0.0.1', 'port' => %1, 'secure' => '', 'username' => '', 'password' => '%2', "
                          "'timeout' => 5%3]")
        .arg(port)
        .arg(SMTP_PASSWORD, extra);
}

// Adds a row that has not been tried yet: no attempts, no error, no lock. The values go into the
// SQL unescaped, so they must not contain a single quote. A failing QVERIFY here ends only this
// helper; the calling test is marked as failed but runs on.
void TestSyncSteps::addEmail(const QString& id, const QString& recipient, const QString& subject)
{
    QVERIFY(sql({QStringLiteral("INSERT INTO nxdb_email_pool (id, recipient, subject, body, is_html, created_at, attempts, "
                                "last_attempt_at, last_error, locked_until) VALUES ('%1', '%2', '%3', 'Hello from the shop', 0, "
                                "UNIX_TIMESTAMP(), 0, 0, '', 0)")
                     .arg(id, recipient, subject)}));
}

// Has to run before the other test that pushes real modifications, since it compares the whole
// trash table and init() doesn't empty it. Qt Test runs the slots in the order of their
// declaration, which gives that order.
void TestSyncSteps::stockSumAndRepeatedPush()
{
    // Product 1: 10 on the server, 2 sold online since the merchant's last receive, +5 typed
    // offline in two saves. Product 2: no stock row yet, +4. Combination 1: -1 and a reset of
    // its available stock.
    // The shop's sync counter stands at 4, the version of the last row it changed.
    QVERIFY(sql({QStringLiteral("REPLACE INTO nxdb_state (name, value) VALUES ('sync_version', '4')"),
                 QStringLiteral("INSERT INTO t1_product (sqlid_reserved_id, vc_64_reserved_unid) VALUES (1, 'p1'), (2, 'p2')"),
                 QStringLiteral("INSERT INTO t1_combination (sqlid_reserved_id, vc_64_reserved_unid) VALUES (1, 'c1')"),
                 QStringLiteral("INSERT INTO t1_stock_prod (vc_64_reserved_unid, int_reserved_version_server, int_stock_physical, "
                                "int_stock_reserved, int_stock_available, sqlid_fk_product_id) VALUES ('s1', 4, 10, 0, 10, 1)"),
                 QStringLiteral("INSERT INTO t1_stock_decl (vc_64_reserved_unid, int_stock_physical, int_stock_reserved, "
                                "int_stock_available, sqlid_fk_combination_id) VALUES ('s2', 6, 2, 1, 1)"),
                 QStringLiteral("UPDATE t1_stock_prod SET int_stock_physical = 8, int_stock_available = 8 WHERE sqlid_fk_product_id = 1"),
                 QStringLiteral("INSERT INTO t1_modif_stock_product (vc_64_reserved_unid, int_stock_physical, bool_flag_reset_avail, "
                                "sqlid_fk_product_id) VALUES ('m1', 3, 0, 1), ('m2', 2, 0, 1), ('m3', 4, 0, 2)"),
                 QStringLiteral("INSERT INTO t1_modif_stock_declinaison (vc_64_reserved_unid, int_stock_physical, "
                                "bool_flag_reset_avail, sqlid_fk_combination_id) VALUES ('m4', -1, 1, 1)")}));

    SyncModificationStock push(nullptr, SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    // The entry file a step uses by default; the tests with canned replies replace it.
    QCOMPARE(push.request().indexFile(), QStringLiteral("api_app.php"));
    SynchroDataInfos infos;
    QVERIFY2(push.sync(&infos), qPrintable(push.errorMessages()));
    // Counts the modifications applied, m1 to m4, not the three stock rows they changed.
    QCOMPARE(push.countTraited(), 4);
    QVERIFY(!infos.hasError());
    const QString stock = QStringLiteral("SELECT sqlid_fk_product_id, int_stock_physical, int_stock_reserved, int_stock_available "
                                         "FROM t1_stock_prod ORDER BY 1");
    // One string per row, with tabs between the columns. Product 1 goes from the 8 left after the
    // online sales to 8 + 3 + 2 = 13, not to 10 + 5 = 15: the push adds to the server's current
    // value. Product 2 gets a new row that starts from nothing, so it holds 4.
    const QStringList expected{"1\t13\t0\t13", "2\t4\t0\t4"};
    QCOMPARE(rows(stock), expected);
    // Each changed stock row, and the removal of each applied modification, takes the next version
    // of the shop's sync counter, so the next receive (rows above the version the desktop holds)
    // brings them back: every project then drops its copy of the modifications.
    QCOMPARE(rows(QStringLiteral("SELECT int_reserved_version_server FROM t1_stock_prod UNION ALL "
                                 "SELECT int_reserved_version_server FROM t1_stock_decl ORDER BY 1")),
             (QStringList{"5", "6", "10"}));
    // The versions show the order of work: product stock rows 5 and 6, their three modifications 7
    // to 9, the combination's stock row 10, its modification 11.
    QCOMPARE(rows(QStringLiteral("SELECT version, table_name, unid FROM nxdb_sync_trash ORDER BY version")),
             (QStringList{"7\tmodif_stock_product\tm1", "8\tmodif_stock_product\tm2", "9\tmodif_stock_product\tm3",
                          "11\tmodif_stock_declinaison\tm4"}));
    // The counter ends on the last number given out: 4 + 3 stock rows + 4 removals = 11.
    QCOMPARE(rows(QStringLiteral("SELECT value FROM nxdb_state WHERE name = 'sync_version'")), QStringList{"11"});
    // Physical stock 6 - 1 = 5. The reset flag sets the available stock to that same 5 instead of
    // changing the old 1 by -1, and the reserved 2 stays as it was and is not subtracted.
    QCOMPARE(rows(QStringLiteral("SELECT int_stock_physical, int_stock_reserved, int_stock_available FROM t1_stock_decl")),
             QStringList{"5\t2\t5"});
    QCOMPARE(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM t1_modif_stock_product) + (SELECT COUNT(*) FROM t1_modif_stock_declinaison)")),
             QStringList{"0"});
    // Covers the row the server created for product 2 as well: it must have got a unid and a
    // modification time, like the existing row s1.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM t1_stock_prod WHERE dt_reserved_time_modification > 0 AND vc_64_reserved_unid <> ''")),
             QStringList{"2"});

    // The same push again (a retry after a lost answer) applies nothing more.
    SyncModificationStock again(nullptr, SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    // The modifications were removed when they were applied, so a repeat finds none. It still
    // counts as a success, and the null argument shows that the infos are optional.
    QVERIFY(again.sync(nullptr));
    QCOMPARE(again.countTraited(), 0);
    QCOMPARE(rows(stock), expected);
}

void TestSyncSteps::stockPushFailureAndInterruption()
{
    // Nobody answers: false, the error copied when there is somewhere to copy it.
    const WebServiceSettings nowhere(QStringLiteral("http://127.0.0.1:%1/").arg(PhpShopHost::freePort()), QStringLiteral("wallet-id-1"));
    // The port was free a moment ago, so the connection is refused and the step fails without
    // waiting for a server.
    SyncModificationStock failing(nullptr, SynchroProcessCommon::CONTEXT_WORKER_THREAD, nowhere, nullptr);
    SynchroDataInfos infos;
    QVERIFY(!failing.sync(&infos));
    QCOMPARE(failing.countTraited(), 0);
    QCOMPARE(infos.serverErrorCode(), ServerErrorCode::ERROR_SERVER_UNREACHABLE);
    QVERIFY(!infos.string_error().isEmpty());
    QVERIFY(failing.hasError());
    // Same failure with no infos to copy into: the step must not touch the null pointer and still
    // has to return false.
    SyncModificationStock failingAlone(nullptr, SynchroProcessCommon::CONTEXT_WORKER_THREAD, nowhere, nullptr);
    QVERIFY(!failingAlone.sync(nullptr));

    // Stop asked while the call runs: the server applied it, the step says false (with what it
    // applied), no error.
    QVERIFY(sql({QStringLiteral("INSERT INTO t1_product (sqlid_reserved_id, vc_64_reserved_unid) VALUES (3, 'p3')"),
                 QStringLiteral("INSERT INTO t1_modif_stock_product (vc_64_reserved_unid, int_stock_physical, bool_flag_reset_avail, "
                                "sqlid_fk_product_id) VALUES ('m5', 7, 0, 3)")}));
    // Both start with values that the checks below reject, so work that never ran can't pass for a
    // good result.
    bool result = true;
    int count = -1;
    SynchroDataInfos interruptedInfos;
    // The work writes to these locals by reference, so they are read only after wait() has
    // reported the end of the thread.
    InterruptedThread thread([&](Thread* self) {
        // Built inside run(), so the step is created and used on the same thread.
        SyncModificationStock push(self, SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
        push.setThreadForInterrupt(self);
        result = push.sync(&interruptedInfos);
        count = push.countTraited();
    });
    thread.start();
    QVERIFY(thread.wait(60000));
    QVERIFY(!result);
    // The stop request was set before sync() began, yet one modification was applied. An
    // interruption thus doesn't hold back the call; it only turns the result to false afterwards.
    QCOMPARE(count, 1);
    QVERIFY(!interruptedInfos.hasError());
    QCOMPARE(rows(QStringLiteral("SELECT int_stock_physical FROM t1_stock_prod WHERE sqlid_fk_product_id = 3")), QStringList{"7"});
}

// A missing or wrongly typed count reads as 0 and the push still succeeds; only a non-zero reply
// code makes it fail.
void TestSyncSteps::stockReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("count");
    QTest::newRow("count") << QByteArray(R"({"code":0,"request_id":"r","result":{"traited_obj":7}})") << true << 7;
    QTest::newRow("no count") << QByteArray(R"({"code":0,"request_id":"r","result":{}})") << true << 0;
    // A number sent as text is not converted: "7" gives 0, not 7.
    QTest::newRow("count as text") << QByteArray(R"({"code":0,"request_id":"r","result":{"traited_obj":"7"}})") << true << 0;
    QTest::newRow("server error") << QByteArray(R"({"code":15,"request_id":"r","message":"broken"})") << false << 0;
}

void TestSyncSteps::stockReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(int, count);
    QVERIFY(PhpShopHost::writeFile(mHost.www(QStringLiteral("canned.json")), reply));
    SyncModificationStock push(nullptr, SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    // Sends the calls to canned.php, which answers the login itself and then returns the
    // canned.json just written. The file is read on every call, so each data row gets its own
    // reply.
    push.request().setIndexFile(QStringLiteral("canned.php"));
    SynchroDataInfos infos;
    QCOMPARE(push.sync(&infos), ok);
    QCOMPARE(push.countTraited(), count);
    QCOMPARE(infos.hasError(), !ok);
}

void TestSyncSteps::emailReplies_data()
{
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("counts"); // handled, sent, pending
    // "pendind_emails" is the spelling the client reads. Client and server have to agree on it, so
    // it can't be corrected on one side only.
    QTest::newRow("all three") << QByteArray(R"({"traited_emails":5,"successfully_mail_sent":4,"pendind_emails":9})") << true
                               << QList<int>{5, 4, 9};
    QTest::newRow("sent only") << QByteArray(R"({"successfully_mail_sent":3})") << true << QList<int>{0, 3, 0};
    // The correctly spelled key is ignored: the reply says 6, the client reports 0 pending.
    QTest::newRow("pending under another key") << QByteArray(R"({"traited_emails":2,"pending_emails":6})") << true
                                               << QList<int>{2, 0, 0};
    // Text, null and an array, one for each counter: all read as 0 without failing the pass.
    QTest::newRow("not numbers") << QByteArray(R"({"traited_emails":"2","successfully_mail_sent":null,"pendind_emails":[1]})")
                                 << true << QList<int>{0, 0, 0};
    // The empty result is not sent; emailReplies() builds an error reply when `ok` is false.
    QTest::newRow("server error") << QByteArray() << false << QList<int>{0, 0, 0};
}

void TestSyncSteps::emailReplies()
{
    QFETCH(QByteArray, result);
    QFETCH(bool, ok);
    QFETCH(QList<int>, counts);
    // On success the row's JSON object is wrapped in a complete reply. Otherwise the reply carries
    // code 14, which the client has to report as ERROR_SERVER_FILES.
    const QByteArray reply = ok ? R"({"code":0,"request_id":"r","result":)" + result + "}"
                                : QByteArray(R"({"code":14,"request_id":"r","message":"no settings"})");
    QVERIFY(PhpShopHost::writeFile(mHost.www(QStringLiteral("canned.json")), reply));
    SynchroPoolingEmail pass(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QCOMPARE(pass.request().indexFile(), QStringLiteral("api_app.php"));
    pass.request().setIndexFile(QStringLiteral("canned.php"));
    SynchroDataInfos infos;
    QCOMPARE(pass.sync(&infos), ok);
    QCOMPARE((QList<int>{pass.mailTraited(), pass.mailSuccessfullySended(), pass.pendingEmails()}), counts);
    QCOMPARE(infos.hasError(), !ok);
    if (!ok)
        QCOMPARE(infos.serverErrorCode(), ServerErrorCode::ERROR_SERVER_FILES);
}

void TestSyncSteps::pooledEmailsReachTheSink()
{
    QVERIFY(writeConfig(smtpSettings(mSmtp.port(), QStringLiteral(", 'batch_size' => 2"))));
    addEmail(QStringLiteral("e1"), QStringLiteral("ann@example.test"), QStringLiteral("Order 1"));
    addEmail(QStringLiteral("e2"), QStringLiteral("bob@example.test"), QStringLiteral("Order 2"));
    addEmail(QStringLiteral("e3"), QStringLiteral("cid@example.test"), QStringLiteral("Order 3"));
    // Handled, sent and pending for each pass. With a batch size of 2 and three e-mails, the first
    // pass sends two and leaves one, the second sends the last, and the third finds an empty pool
    // and still succeeds.
    const QList<QList<int>> passes{{2, 2, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const QList<int>& expected : passes) {
        SynchroPoolingEmail pass(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
        QVERIFY2(pass.sync(nullptr), qPrintable(pass.errorMessages()));
        QCOMPARE((QList<int>{pass.mailTraited(), pass.mailSuccessfullySended(), pass.pendingEmails()}), expected);
    }
    QCOMPARE(receivedSubjects(), (QStringList{"Order 1", "Order 2", "Order 3"}));
    // A sent e-mail is removed from the pool, so whatever remains there has not been delivered.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM nxdb_email_pool")), QStringList{"0"});
}

void TestSyncSteps::failingSmtpKeepsEmailsPending()
{
    // Nobody listens on the SMTP port; two tries per e-mail, no delay between them.
    QVERIFY(writeConfig(smtpSettings(PhpShopHost::freePort(), QStringLiteral(", 'max_attempts' => 2, 'retry_delay' => 0"))));
    addEmail(QStringLiteral("f1"), QStringLiteral("ann@example.test"), QStringLiteral("Kept"));
    addEmail(QStringLiteral("f2"), QStringLiteral("not an address"), QStringLiteral("Bad recipient"));
    // Columns: id, attempts, 1 if an error is stored, and the position of the SMTP password in
    // that error, where 0 means it is not there.
    const QString state = QStringLiteral("SELECT id, attempts, last_error <> '', INSTR(last_error, '%1') FROM nxdb_email_pool ORDER BY id")
                              .arg(SMTP_PASSWORD);

    SynchroPoolingEmail first(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QVERIFY2(first.sync(nullptr), qPrintable(first.errorMessages()));
    // Failed deliveries don't fail the pass: sync() is true with two handled and none sent. Only
    // f1 counts as pending. f2 was handled once, but its attempts jump to the maximum of 2, which
    // keeps later passes from picking it up.
    QCOMPARE((QList<int>{first.mailTraited(), first.mailSuccessfullySended(), first.pendingEmails()}), (QList<int>{2, 0, 1}));
    // The bad address fails for good at once; the other waits for its next try.
    QCOMPARE(rows(state), (QStringList{"f1\t1\t1\t0", "f2\t2\t1\t0"}));
    QVERIFY(rows(QStringLiteral("SELECT last_error FROM nxdb_email_pool WHERE id = 'f1'")).value(0).contains(QStringLiteral("SMTP")));

    SynchroPoolingEmail second(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QVERIFY(second.sync(nullptr));
    // Only f1 is tried again. That was its second and last try, so nothing is pending although
    // both rows are still in the pool.
    QCOMPARE((QList<int>{second.mailTraited(), second.mailSuccessfullySended(), second.pendingEmails()}), (QList<int>{1, 0, 0}));
    QCOMPARE(rows(state), (QStringList{"f1\t2\t1\t0", "f2\t2\t1\t0"}));

    // Tries used up: kept in the pool with their error, no longer tried.
    SynchroPoolingEmail third(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QVERIFY(third.sync(nullptr));
    QCOMPARE((QList<int>{third.mailTraited(), third.mailSuccessfullySended(), third.pendingEmails()}), (QList<int>{0, 0, 0}));
    // Filtered by subject because the maildir still holds the messages of earlier tests.
    QCOMPARE(receivedSubjects().filter(QStringLiteral("Kept")), QStringList());
}

void TestSyncSteps::mailTransportUsesPhpMail()
{
    // This transport needs only a sender: no host, port or password.
    QVERIFY(writeConfig(QStringLiteral("['transport' => 'mail', 'from' => 'shop@example.test']")));
    addEmail(QStringLiteral("h1"), QStringLiteral("ann@example.test"), QStringLiteral("By mail()"));
    SynchroPoolingEmail pass(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QVERIFY2(pass.sync(nullptr), qPrintable(pass.errorMessages()));
    QCOMPARE((QList<int>{pass.mailTraited(), pass.mailSuccessfullySended(), pass.pendingEmails()}), (QList<int>{1, 1, 0}));
    QFile drop(mailDrop());
    QVERIFY(drop.open(QIODevice::ReadOnly));
    const QByteArray message = drop.readAll();
    // The message goes through the sendmail script, so its raw headers can be searched. On failure
    // the whole text is printed.
    QVERIFY2(message.contains("Subject: By mail()") && message.contains("To: ann@example.test"), message.constData());
}

void TestSyncSteps::unusableMailSettingsFailThePass_data()
{
    QTest::addColumn<QString>("mail");
    // A null string makes writeConfig() leave out the 'mail' key.
    QTest::newRow("none") << QString();
    // From here on each row breaks one setting and keeps the others its transport needs, so a
    // failure points to that setting.
    QTest::newRow("unknown transport") << "['transport' => 'pigeon', 'from' => 'shop@example.test']";
    QTest::newRow("no sender") << "['transport' => 'mail']";
    QTest::newRow("sender not an address") << "['transport' => 'mail', 'from' => 'shop']";
    QTest::newRow("SMTP without host") << "['transport' => 'smtp', 'from' => 'shop@example.test', 'port' => 25]";
    // Ports end at 65535, so 70000 can't be one.
    QTest::newRow("SMTP port out of range") << "['transport' => 'smtp', 'from' => 'shop@example.test', 'host' => 'h', 'port' => 70000]";
    QTest::newRow("unknown security") << "['transport' => 'smtp', 'from' => 'shop@example.test', 'host' => 'h', 'port' => 25, "
                                         "'secure' => 'maybe']";
    QTest::newRow("batch of none") << "['transport' => 'mail', 'from' => 'shop@example.test', 'batch_size' => 0]";
}

void TestSyncSteps::unusableMailSettingsFailThePass()
{
    QFETCH(QString, mail);
    // An empty pool needs no settings.
    QVERIFY(writeConfig(mail));
    // Has to run before the e-mail is added: with nothing to send, the same settings that fail
    // below must not matter.
    SynchroPoolingEmail empty(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    QVERIFY(empty.sync(nullptr));

    // An e-mail waiting: the pass fails and leaves it untouched.
    addEmail(QStringLiteral("g1"), QStringLiteral("ann@example.test"), QStringLiteral("Waiting"));
    SynchroPoolingEmail pass(SynchroProcessCommon::CONTEXT_WORKER_THREAD, settings(), nullptr);
    SynchroDataInfos infos;
    // Unlike an e-mail that can't be delivered, settings that can't be used fail the whole pass,
    // with an error code for the caller.
    QVERIFY(!pass.sync(&infos));
    QCOMPARE(infos.serverErrorCode(), ServerErrorCode::ERROR_SERVER_FILES);
    QCOMPARE((QList<int>{pass.mailTraited(), pass.mailSuccessfullySended(), pass.pendingEmails()}), (QList<int>{0, 0, 0}));
    // No attempt used and no error stored, so bad settings don't eat up the e-mail's tries and it
    // can still be sent once they are put right.
    QCOMPARE(rows(QStringLiteral("SELECT attempts, last_error = '' FROM nxdb_email_pool")), QStringList{"0\t1"});
}

TM_REGISTER_TEST(TestSyncSteps);
#include "tst_sync_steps.moc"
