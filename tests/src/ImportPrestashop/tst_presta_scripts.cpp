// The two scripts the import uploads, run by the host's PHP (Apache with mod_php, its opcode
// cache at its defaults, as another user than the FTP server) against a MariaDB holding
// PrestaShop's own table definitions: the requester serves rows of the imported tables and
// product images only to calls carrying its token, pages through a table, refuses every other
// table, prefix, number or path without running anything, and stops serving once idle; the
// discoverer lists both configuration forms and serves a token once. No token reaches the web
// server's access log, and what a killed program left on the host goes at the next start.
#include "ConditionWait.h"
#include "MissingPart.h"
#include "PhpCli.h"
#include "PrestaHostFixture.h"
#include "TestRegistry.h"

#include "ConnexionWalletManager.h"
#include "PrestaDBRequester.h"
#include "PrestaDiscoverer.h"
#include "PrestaHostScript.h"
#include "PrestaServerScripts.h"
#include "PrestaUploadRecord.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>


namespace {

const QString PRESTA_REQUESTER_FOLDER = QStringLiteral("tm_api/presta_requester/");
const QString PRESTA_DISCOVERER_PATH = QStringLiteral("tm_api/presta_discover/discoverer.php");
const QString PRESTA_TOKEN_PATH = QStringLiteral("tm_api/presta_discover/token.php");

QByteArray prestaJpeg(const QColor& color)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A check that needs PHP to run as another user than the FTP server.
#define REQUIRE_PHP_AS_ANOTHER_USER()                                                                                     \
    if (!PrestaHostFixture::phpIsAnotherUser())                                                                          \
    TM_MISSING("PHP as another user than the FTP server: run the tests as root (Apache's PHP is then www-data)")

const QString NO_REVALIDATION = QStringLiteral("norevalidation");
const QString WRITES_NOWHERE = QStringLiteral("writesnowhere");

// The import's files on the host: its two API folders' contents.
QStringList prestaHostFiles(const QString& root)
{
    QStringList files;
    for (const QString& folder : {QStringLiteral("tm_api/presta_requester"), QStringLiteral("tm_api/presta_discover")}) {
        for (const QString& name : QDir(root + QLatin1Char('/') + folder).entryList(QDir::Files))
            files << folder + QLatin1Char('/') + name;
    }
    return files;
}

// A program killed during an import: uploads a requester and asks a discoverer (whose token
// PHP can't remove) on the saved connection TM_PRESTA_CONNEXION, says "uploaded", then waits
// to be killed.
int prestaUploadThenHang(int, char**)
{
    ServerSettings settings;
    ConnexionWalletManager wallet;
    if (!wallet.load(qEnvironmentVariable("TM_PRESTA_CONNEXION"), settings))
        return 3;
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(settings.sqlSettings());
    PrestaDBRequester requester(settings, install);
    QJsonArray rows;
    PrestaDiscoverer discoverer(settings);
    QByteArray reply;
    if (!requester.sendRequest(rows, QStringLiteral("lang"), 0, 10)
        || !discoverer.sendCommand(reply, QStringLiteral("get_presta_installs"), QString()))
        return 4;
    fputs("uploaded\n", stdout);
    fflush(stdout);
    QThread::sleep(600);
    return 5;
}

TM_REGISTER_CHILD(prestaUploadThenHang, prestaUploadThenHang);

} // namespace

class TestPrestaScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filledScriptIsValidPhp();
    void scriptRefusesUnsafeFill_data();
    void scriptRefusesUnsafeFill();
    void requesterServesEveryImportedTable();
    void requesterPagesThroughATable();
    void requesterRefusesHostileRequests_data();
    void requesterRefusesHostileRequests();
    void requesterServesImagesOnly();
    void requesterIdleLimitCountsFromLastCall();
    void requesterEndsForGood();
    void requesterRefusesPastItsDeadline();
    void discovererEndsForGood();
    void scriptsServeWhateverThisComputersClock();
    void discovererListsBothForms();
    void discovererTokenServesOnce();
    void imagePaths_data();
    void imagePaths();
    void refusalsReadClearly_data();
    void refusalsReadClearly();
    void requesterClientReadsAndLeaves();
    void requesterClientOutlivesIdleLimit_data();
    void requesterClientOutlivesIdleLimit();
    void hostsServeEachUploadAfresh_data();
    void hostsServeEachUploadAfresh();
    void stateOnHostGoesWithItsSession();
    void killedImportLeavesNothingAtNextStart();
    void leftoversOnlyGoOnceGone();
    void configValues_data();
    void configValues();
    void discoveryListsEveryReadableInstallation();
    void accessLogHoldsNoToken();

private:
    QByteArray requester(QList<QPair<QString, QString>> items, bool withToken = true) const;
    QJsonObject requesterJson(const QList<QPair<QString, QString>>& items) const
    {
        return PrestaHostFixture::json(requester(items));
    }
    QList<QPair<QString, QString>> sqlItems(const QString& table, int offset, int limit) const
    {
        return {{QStringLiteral("cmd"), QStringLiteral("sql")}, {QStringLiteral("table"), table},
                {QStringLiteral("prefix"), PrestaHostFixture::prefix()},
                {QStringLiteral("offset"), QString::number(offset)}, {QStringLiteral("limit"), QString::number(limit)}};
    }
    void uploadRequester(int idleSeconds = PrestaServerScripts::REQUESTER_IDLE_SECONDS, qint64 deadline = 0,
                         int lifeSeconds = PrestaServerScripts::SCRIPT_LIFE_SECONDS);
    // The mark of the end of the requester of `token` in PHP's temporary folder.
    QString requesterEndMark(const QString& token)
    {
        return mHost.servers().phpTempFolder() + QStringLiteral("/tm_presta_end_")
            + QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
    }

    PrestaHostFixture mHost;
    QTemporaryDir mFolders;
    QString mRequesterPath;
    QString mToken;
    QByteArray mCoverImage;
};

void TestPrestaScripts::initTestCase()
{
    QString why;
    if (!mHost.start(&why))
        TM_MISSING(qPrintable("the PrestaShop host can't start here: " + why));
    QVERIFY2(mHost.sql({
                 "INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES"
                 " (1, 'Fran\u00e7ais', 1, 'fr', 'fr-fr'), (2, 'English', 1, 'en', 'en-us')",
                 "INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference,"
                 " date_add, date_upd) VALUES (1, 2, 1, 12.5, 'REF-1', NOW(), NOW()), (2, 2, 1, 3, 'REF-2', NOW(), NOW()),"
                 " (3, 2, 1, 4, 'REF-3', NOW(), NOW()), (4, 2, 1, 5, 'REF-4', NOW(), NOW()),"
                 " (5, 2, 1, 6, 'REF-5', NOW(), NOW()), (6, 2, 1, 7, 'REF-6', NOW(), NOW()), (7, 2, 1, 8, 'REF-7', NOW(), NOW())",
                 // A 1.7 shop's texts are utf8mb4: 4-byte characters.
                 "ALTER TABLE tsh_product_lang CONVERT TO CHARACTER SET utf8mb4", "SET NAMES utf8mb4",
                 "INSERT INTO tsh_product_lang (id_product, id_lang, name, link_rewrite, description) VALUES"
                 " (1, 1, 'Chemise', 'chemise', '<p>Belle <b>chemise</b></p>'), (1, 2, 'Shirt', 'shirt', '<p>Nice</p>'),"
                 " (2, 1, 'Tasse \U0001F600', 'tasse', '\U0001F3B8')",
                 // Not a table the import reads: customers and their password hashes.
                 "CREATE TABLE tsh_customer (id_customer int PRIMARY KEY, email varchar(128), passwd varchar(60))",
                 "INSERT INTO tsh_customer VALUES (1, 'client@example.com', '$2y$10$secrethash')"},
                        &why),
             qPrintable(why));
    // PHP's opcode cache as many hosts run it, never checking whether a file changed; and a PHP
    // that may write nowhere.
    ShopServerFixture::PhpOptions noRevalidation;
    noRevalidation.opcacheNeverRevalidates = true;
    noRevalidation.ownTempFolder = true;
    ShopServerFixture::PhpOptions writesNowhere;
    writesNowhere.opcacheAsShipped = true;
    writesNowhere.writesNowhere = true;
    QVERIFY2(mHost.servers().startOtherApache(NO_REVALIDATION, noRevalidation, &why)
                 && mHost.servers().startOtherApache(WRITES_NOWHERE, writesNowhere, &why),
             qPrintable(why));
    useTestFolders(mFolders.path());
    qputenv("TM_SECRET_STORE", "file");
    uploadRequester();
    mCoverImage = prestaJpeg(Qt::red);
    mHost.put(QStringLiteral("img/p/1/2/12.jpg"), mCoverImage);
    mHost.put(QStringLiteral("img/p/7/7.jpg"), prestaJpeg(Qt::blue));
    // Bytes under img/ that are no image, a file outside img/ and a link out of img/.
    mHost.put(QStringLiteral("img/p/9/9.jpg"), "{\"success\":false}");
    mHost.put(QStringLiteral("config/settings.inc.php"),
              "<?php define('_DB_SERVER_', '127.0.0.1'); define('_DB_PASSWD_', 'secret-of-the-shop');");
    mHost.put(QStringLiteral("outside.jpg"), prestaJpeg(Qt::green));
    QVERIFY(QFile::link(mHost.root() + QStringLiteral("/outside.jpg"), mHost.root() + QStringLiteral("/img/p/8.jpg")));
}

void TestPrestaScripts::cleanupTestCase()
{
    mHost.stop();
}

// Put as the FTP server puts it, under a new name: the opcode cache may still serve the last.
void TestPrestaScripts::uploadRequester(int idleSeconds, qint64 deadline, int lifeSeconds)
{
    mToken = PrestaServerScripts::newToken();
    QString why;
    const QByteArray script = PrestaServerScripts::requesterScript(mHost.sqlSettings(), QString(), mToken, &why, idleSeconds,
                                                                   deadline, lifeSeconds);
    QVERIFY2(!script.isEmpty(), qPrintable(why));
    mRequesterPath = PRESTA_REQUESTER_FOLDER + PrestaServerScripts::uploadName(PrestaServerScripts::REQUESTER_FILE);
    mHost.put(mRequesterPath, script);
}



QByteArray TestPrestaScripts::requester(QList<QPair<QString, QString>> items, bool withToken) const
{
    if (withToken)
        items.prepend({QStringLiteral("token"), mToken});
    return mHost.post(mRequesterPath, items);
}

void TestPrestaScripts::filledScriptIsValidPhp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DBImporter.php"));
    writeFile(path, PrestaServerScripts::requesterScript(mHost.sqlSettings(), QStringLiteral("shop/v1"), mToken));
    QByteArray output;
    QVERIFY2(runPhp({QStringLiteral("-l"), path}, &output), output.constData());
    // The password reaches PHP unchanged, as UTF-8.
    QString probe = QString::fromUtf8(readFile(path));
    probe = probe.left(probe.indexOf(QStringLiteral("const MAX_IDLE_SECONDS")));
    probe.remove(QStringLiteral("<?php"));
    writeFile(path, "<?php " + probe.toUtf8() + " echo SQL_PWD, '|', INSTALL_FOLDER;");
    QVERIFY2(runPhp({path}, &output), output.constData());
    QCOMPARE(QString::fromUtf8(output), PrestaHostFixture::hostilePassword() + QStringLiteral("|shop/v1"));
    QVERIFY(PrestaServerScripts::discovererTokenFile(mToken).startsWith("<?php $token=\""));
    writeFile(path, PrestaServerScripts::discovererScript());
    QVERIFY2(runPhp({QStringLiteral("-l"), path}, &output), output.constData());
}

void TestPrestaScripts::scriptRefusesUnsafeFill_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("token");
    const QString token = PrestaServerScripts::newToken();
    QTest::newRow("parent folder") << QStringLiteral("shop/../..") << token;
    QTest::newRow("absolute folder") << QStringLiteral("/etc") << token;
    QTest::newRow("backslash") << QStringLiteral("shop\\x") << token;
    QTest::newRow("short token") << QString() << QStringLiteral("abc123");
    QTest::newRow("token with a quote") << QString() << token + QStringLiteral("'");
}

void TestPrestaScripts::scriptRefusesUnsafeFill()
{
    QFETCH(QString, folder);
    QFETCH(QString, token);
    QString why;
    QVERIFY(PrestaServerScripts::requesterScript(mHost.sqlSettings(), folder, token, &why).isEmpty());
    QVERIFY(!why.isEmpty());
}

void TestPrestaScripts::requesterServesEveryImportedTable()
{
    for (const QString& table : PrestaServerScripts::importedTables()) {
        const QJsonObject answer = requesterJson(sqlItems(table, 0, 100));
        QVERIFY2(answer.value(QStringLiteral("success")).toBool(), qPrintable(table + QJsonDocument(answer).toJson()));
        QVERIFY(answer.value(QStringLiteral("data")).isArray());
    }
    const QJsonArray langs = requesterJson(sqlItems(QStringLiteral("lang"), 0, 100)).value(QStringLiteral("data")).toArray();
    QCOMPARE(langs.size(), 2);
    // Ids and numbers arrive as texts, whatever PHP's version.
    QCOMPARE(langs.at(0).toObject().value(QStringLiteral("id_lang")), QJsonValue(QStringLiteral("1")));
    QCOMPARE(langs.at(0).toObject().value(QStringLiteral("name")), QJsonValue(QStringLiteral("Fran\u00e7ais")));
    const QJsonArray texts = requesterJson(sqlItems(QStringLiteral("product_lang"), 0, 100)).value(QStringLiteral("data")).toArray();
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts.at(0).toObject().value(QStringLiteral("description")),
             QJsonValue(QStringLiteral("<p>Belle <b>chemise</b></p>")));
    // 4-byte characters of a utf8mb4 table come through.
    QCOMPARE(texts.at(2).toObject().value(QStringLiteral("name")), QJsonValue(QStringLiteral("Tasse \U0001F600")));
    QCOMPARE(texts.at(2).toObject().value(QStringLiteral("description")), QJsonValue(QStringLiteral("\U0001F3B8")));
    const QJsonObject product = requesterJson(sqlItems(QStringLiteral("product"), 0, 1)).value(QStringLiteral("data")).toArray().at(0).toObject();
    QCOMPARE(product.value(QStringLiteral("price")), QJsonValue(QStringLiteral("12.500000")));
    QCOMPARE(product.value(QStringLiteral("reference")), QJsonValue(QStringLiteral("REF-1")));
}

void TestPrestaScripts::requesterPagesThroughATable()
{
    QStringList ids;
    for (int offset = 0;; offset += 3) {
        const QJsonArray page = requesterJson(sqlItems(QStringLiteral("product"), offset, 3)).value(QStringLiteral("data")).toArray();
        for (const QJsonValue& row : page)
            ids << row.toObject().value(QStringLiteral("id_product")).toString();
        if (page.size() < 3)
            break;
    }
    QCOMPARE(ids, QStringList({"1", "2", "3", "4", "5", "6", "7"}));
}

void TestPrestaScripts::requesterRefusesHostileRequests_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QString>("message");
    const QString prefix = PrestaHostFixture::prefix();
    auto sql = [&](const QString& table, const QString& thePrefix, const QString& offset, const QString& limit) {
        return QStringList{"cmd", "sql", "table", table, "prefix", thePrefix, "offset", offset, "limit", limit};
    };
    QTest::newRow("no token") << sql("product", prefix, "0", "10") << false << "Token";
    QTest::newRow("wrong token") << (QStringList{"token", PrestaServerScripts::newToken()} + sql("product", prefix, "0", "10"))
                                 << false << "Token";
    QTest::newRow("table outside the list") << sql("customer", prefix, "0", "10") << true << "table not allowed";
    QTest::newRow("SQL in table") << sql("product` UNION SELECT email, passwd FROM tsh_customer -- ", prefix, "0", "10")
                                  << true << "table not allowed";
    QTest::newRow("SQL in prefix") << sql("product", "tsh_customer` -- ", "0", "10") << true << "prefix not valid";
    QTest::newRow("drop in prefix") << sql("lang", "x`; DROP TABLE tsh_product; -- ", "0", "10") << true << "prefix not valid";
    QTest::newRow("SQL in offset") << sql("product", prefix, "0; DROP TABLE tsh_product", "10") << true
                                   << "offset or limit not valid";
    QTest::newRow("negative limit") << sql("product", prefix, "0", "-1") << true << "offset or limit not valid";
    QTest::newRow("zero limit") << sql("product", prefix, "0", "0") << true << "offset or limit not valid";
    QTest::newRow("huge limit") << sql("product", prefix, "0", "100000") << true << "offset or limit not valid";
    QTest::newRow("missing limit") << QStringList{"cmd", "sql", "table", "product", "prefix", prefix, "offset", "0"} << true
                                   << "sql params not set";
    QTest::newRow("no cmd") << QStringList() << true << "cmd not set";
    QTest::newRow("unknown cmd") << QStringList{"cmd", "exec"} << true << "cmd unknown!";
    QTest::newRow("parent in image path") << QStringList{"cmd", "img", "path", "img/../config/settings.inc.php"} << true
                                          << "Wrong image path";
    QTest::newRow("image path above img") << QStringList{"cmd", "img", "path", "img/p/../../../../etc/passwd"} << true
                                          << "Wrong image path";
    QTest::newRow("absolute image path") << QStringList{"cmd", "img", "path", "/etc/passwd"} << true << "Wrong image path";
    QTest::newRow("file outside img") << QStringList{"cmd", "img", "path", "config/settings.inc.php"} << true
                                      << "Wrong image path";
    QTest::newRow("link out of img") << QStringList{"cmd", "img", "path", "img/p/8.jpg"} << true << "Wrong image path";
    QTest::newRow("bytes that are no image") << QStringList{"cmd", "img", "path", "img/p/9/9.jpg"} << true << "Not an image";
    QTest::newRow("missing image") << QStringList{"cmd", "img", "path", "img/p/4/4.jpg"} << true << "Wrong image path";
    QTest::newRow("no image path") << QStringList{"cmd", "img"} << true << "img params not set";
}

void TestPrestaScripts::requesterRefusesHostileRequests()
{
    QFETCH(QStringList, items);
    QFETCH(bool, withToken);
    QFETCH(QString, message);
    QList<QPair<QString, QString>> pairs;
    for (int i = 0; i + 1 < items.size(); i += 2)
        pairs << qMakePair(items.at(i), items.at(i + 1));
    const QByteArray body = requester(pairs, withToken);
    const QJsonObject answer = PrestaHostFixture::json(body);
    QVERIFY2(!answer.isEmpty(), body.constData());
    QCOMPARE(answer.value(QStringLiteral("success")), QJsonValue(false));
    QCOMPARE(answer.value(QStringLiteral("data")).toString(), message);
    // Nothing ran and nothing leaked: the tables stand and no SQL or secret comes back.
    QCOMPARE(mHost.rows(QStringLiteral("SELECT COUNT(*) FROM tsh_product")), QStringList{"7"});
    QCOMPARE(mHost.rows(QStringLiteral("SELECT COUNT(*) FROM tsh_customer")), QStringList{"1"});
    QVERIFY(!body.contains("SELECT") && !body.contains("secret") && !body.contains("passwd"));
}

void TestPrestaScripts::requesterServesImagesOnly()
{
    QCOMPARE(requester({{QStringLiteral("cmd"), QStringLiteral("img")}, {QStringLiteral("path"), QStringLiteral("img/p/1/2/12.jpg")}}),
             mCoverImage);
    QCOMPARE(requester({{QStringLiteral("cmd"), QStringLiteral("img")}, {QStringLiteral("path"), QStringLiteral("img/p/7/7.jpg")}}),
             readFile(mHost.root() + QStringLiteral("/img/p/7/7.jpg")));
    // A token is needed for images too.
    QCOMPARE(PrestaHostFixture::json(requester({{QStringLiteral("cmd"), QStringLiteral("img")},
                                                {QStringLiteral("path"), QStringLiteral("img/p/7/7.jpg")}},
                                               false))
                 .value(QStringLiteral("data")),
             QJsonValue(QStringLiteral("Token")));
}

void TestPrestaScripts::requesterIdleLimitCountsFromLastCall()
{
    // PHP can't renew the time of a file the FTP server wrote: the last call's time is kept
    // where PHP may write.
    REQUIRE_PHP_AS_ANOTHER_USER();
    uploadRequester(2);
    for (int call = 0; call < 4; ++call) {
        QVERIFY(requesterJson(sqlItems(QStringLiteral("lang"), 0, 10)).value(QStringLiteral("success")).toBool());
        QTest::qSleep(1000);
    }
    // Idle four seconds: refused with its token, and calls do not revive it.
    QTest::qSleep(3000);
    for (int call = 0; call < 2; ++call) {
        const QJsonObject answer = requesterJson(sqlItems(QStringLiteral("lang"), 0, 10));
        QCOMPARE(answer.value(QStringLiteral("success")), QJsonValue(false));
        QCOMPARE(answer.value(QStringLiteral("data")), QJsonValue(QStringLiteral("API Timeout")));
    }
    uploadRequester();
    QVERIFY(requesterJson(sqlItems(QStringLiteral("lang"), 0, 10)).value(QStringLiteral("success")).toBool());
}

// Told its end, a requester refuses its own token at once, and so does a copy of it that the
// host made; what marks the end stays until the deadline set at upload, not the end of the told
// copy's own life: a copy the host makes later lives past that.
void TestPrestaScripts::requesterEndsForGood()
{
    const qint64 deadline = QDateTime::currentSecsSinceEpoch() + 3600;
    uploadRequester(PrestaServerScripts::REQUESTER_IDLE_SECONDS, deadline, 600);
    const QString copy = PRESTA_REQUESTER_FOLDER + PrestaServerScripts::uploadName(PrestaServerScripts::REQUESTER_FILE);
    mHost.put(copy, readFile(mHost.root() + QLatin1Char('/') + mRequesterPath));
    const QList<QPair<QString, QString>> lang = sqlItems(QStringLiteral("lang"), 0, 10);
    QVERIFY(requesterJson(lang).value(QStringLiteral("success")).toBool());
    QVERIFY(requesterJson({{QStringLiteral("cmd"), QStringLiteral("end")}}).value(QStringLiteral("success")).toBool());
    for (int call = 0; call < 2; ++call) {
        QCOMPARE(requesterJson(lang).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Ended")));
        QCOMPARE(requesterJson({{QStringLiteral("cmd"), QStringLiteral("end")}}).value(QStringLiteral("data")),
                 QJsonValue(QStringLiteral("Ended")));
        const QJsonObject copied = PrestaHostFixture::json(mHost.post(copy, QList<QPair<QString, QString>>{{QStringLiteral("token"), mToken}} + lang));
        QCOMPARE(copied.value(QStringLiteral("data")), QJsonValue(QStringLiteral("Ended")));
    }
    QCOMPARE(readFile(requesterEndMark(mToken)), QByteArray::number(deadline));
    QVERIFY(QFile::remove(mHost.root() + QLatin1Char('/') + copy));
}

// A requester serves until the deadline written into it at upload, however often it is called
// (each call renewing its idle time), then refuses everyone with the host's time; once the
// deadline has passed, what marked its end goes.
void TestPrestaScripts::requesterRefusesPastItsDeadline()
{
    uploadRequester(PrestaServerScripts::REQUESTER_IDLE_SECONDS, QDateTime::currentSecsSinceEpoch() + 3);
    const QList<QPair<QString, QString>> lang = sqlItems(QStringLiteral("lang"), 0, 10);
    QElapsedTimer since;
    since.start();
    QJsonObject answer;
    while (since.elapsed() < 6000) {
        answer = requesterJson(lang);
        if (!answer.value(QStringLiteral("success")).toBool())
            break;
        QTest::qSleep(500);
    }
    QCOMPARE(answer.value(QStringLiteral("data")), QJsonValue(QStringLiteral("API Timeout")));
    QVERIFY2(since.elapsed() >= 2000, qPrintable(QString::number(since.elapsed())));
    QVERIFY(qAbs(PrestaServerScripts::hostTimeOf(requester(lang)) - QDateTime::currentSecsSinceEpoch()) <= 2);

    uploadRequester(PrestaServerScripts::REQUESTER_IDLE_SECONDS, QDateTime::currentSecsSinceEpoch() + 2);
    QVERIFY(requesterJson({{QStringLiteral("cmd"), QStringLiteral("end")}}).value(QStringLiteral("success")).toBool());
    const QString mark = requesterEndMark(mToken);
    QVERIFY(QFile::exists(mark));
    QTest::qSleep(3500);
    QCOMPARE(requesterJson(lang).value(QStringLiteral("data")), QJsonValue(QStringLiteral("API Timeout")));
    QVERIFY(!QFile::exists(mark));
    uploadRequester();
}

// Told its end, a discoverer refuses every later call, even with the token of its end that the
// program had no time to remove, or a fresh one; past its deadline it refuses everyone.
void TestPrestaScripts::discovererEndsForGood()
{
    // Under a name of its own, as the program uploads it: the mark of its end is this name's.
    const QString name = PrestaServerScripts::uploadName(PrestaServerScripts::DISCOVERER_FILE);
    const QString folder = QStringLiteral("tm_api/presta_discover/");
    const QString script = folder + name;
    const QString tokenFile = folder + PrestaServerScripts::discovererTokenName(name);
    const auto call = [&](const QString& token, const QString& command) {
        return PrestaHostFixture::json(mHost.post(script, {{QStringLiteral("token"), token}, {QStringLiteral("cmd"), command}}));
    };
    const auto newToken = [&] {
        const QString token = PrestaServerScripts::newToken();
        mHost.put(tokenFile, PrestaServerScripts::discovererTokenFile(token));
        return token;
    };
    mHost.put(script, PrestaServerScripts::discovererScript());
    QVERIFY(call(newToken(), QStringLiteral("get_presta_installs")).value(QStringLiteral("success")).toBool());
    const QString last = newToken();
    QVERIFY(call(last, QStringLiteral("end")).value(QStringLiteral("success")).toBool());
    if (!QFile::exists(mHost.root() + QLatin1Char('/') + tokenFile))
        mHost.put(tokenFile, PrestaServerScripts::discovererTokenFile(last));
    QCOMPARE(call(last, QStringLiteral("get_presta_installs")).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Ended")));
    QCOMPARE(call(newToken(), QStringLiteral("get_presta_installs")).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Ended")));

    mHost.put(script, PrestaServerScripts::discovererScript(QDateTime::currentSecsSinceEpoch() - 1));
    const QJsonObject late = call(newToken(), QStringLiteral("get_presta_installs"));
    QCOMPARE(late.value(QStringLiteral("data")), QJsonValue(QStringLiteral("API Timeout")));
    QVERIFY(late.value(QStringLiteral("time")).toDouble() > 0);
    QFile::remove(mHost.root() + QLatin1Char('/') + tokenFile);
    QFile::remove(mHost.root() + QLatin1Char('/') + script);
}

// This computer's clock an hour behind the host's: each script's deadline, written on it, has
// passed on the host at once; the host's refusal gives its time, and a fresh upload serves.
void TestPrestaScripts::scriptsServeWhateverThisComputersClock()
{
    const QStringList before = prestaHostFiles(mHost.root());
    PrestaDiscoverer discoverer(mHost.settings());
    discoverer.setHostClockOffset(-3600);
    QByteArray reply;
    QVERIFY2(discoverer.sendCommand(reply, QStringLiteral("get_presta_installs"), QString()), qPrintable(discoverer.error()));
    QVERIFY(qAbs(discoverer.hostClockOffset()) <= 2);
    QVERIFY2(discoverer.removeFromServer(), qPrintable(discoverer.error()));
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    PrestaDBRequester requester(mHost.settings(), install);
    requester.setHostClockOffset(-3600);
    QJsonArray rows;
    QVERIFY2(requester.sendRequest(rows, QStringLiteral("lang"), 0, 10), qPrintable(requester.error()));
    QCOMPARE(rows.size(), 2);
    QVERIFY(qAbs(requester.hostClockOffset()) <= 2);
    QVERIFY2(requester.removeFromServer(), qPrintable(requester.error()));
    QCOMPARE(prestaHostFiles(mHost.root()), before);
}

void TestPrestaScripts::discovererListsBothForms()
{
    // A 1.6 shop (settings.inc.php), a 1.7 shop (its parameters.php beside a settings file),
    // and a link looping back to the root, which must not hang the scan.
    mHost.put(QStringLiteral("boutique16/config/settings.inc.php"), "<?php define('_DB_PREFIX_', 'ps_');");
    mHost.put(QStringLiteral("v17/config/settings.inc.php"), "<?php ");
    mHost.put(QStringLiteral("v17/app/config/parameters.php"), "<?php return array();");
    QFile::link(mHost.root(), mHost.root() + QStringLiteral("/v17/loop"));
    mHost.put(PRESTA_DISCOVERER_PATH, PrestaServerScripts::discovererScript());
    const QString token = PrestaServerScripts::newToken();
    mHost.put(PRESTA_TOKEN_PATH, PrestaServerScripts::discovererTokenFile(token));
    const QByteArray body = mHost.post(PRESTA_DISCOVERER_PATH, {{QStringLiteral("token"), token},
                                                               {QStringLiteral("cmd"), QStringLiteral("get_presta_installs")}});
    const QJsonObject answer = PrestaHostFixture::json(body);
    QVERIFY2(answer.value(QStringLiteral("success")).toBool(), body.constData());
    QStringList paths;
    for (const QJsonValue& path : answer.value(QStringLiteral("data")).toArray())
        paths << path.toString();
    QCOMPARE(paths, QStringList({"../../boutique16/config/settings.inc.php", "../../config/settings.inc.php",
                                 "../../v17/config/../app/config/parameters.php"}));
    QFile::remove(mHost.root() + QLatin1Char('/') + PRESTA_TOKEN_PATH);
}

void TestPrestaScripts::discovererTokenServesOnce()
{
    // The token is the FTP server's file, which PHP may not be able to remove: it still serves once.
    mHost.put(PRESTA_DISCOVERER_PATH, PrestaServerScripts::discovererScript());
    const QList<QPair<QString, QString>> call = {{QStringLiteral("token"), PrestaServerScripts::newToken()},
                                                 {QStringLiteral("cmd"), QStringLiteral("get_presta_installs")}};
    auto answer = [&](const QString& token) {
        return PrestaHostFixture::json(mHost.post(PRESTA_DISCOVERER_PATH, {{QStringLiteral("token"), token}, call.at(1)}));
    };
    // A wrong token costs the token: the right one then fails too.
    mHost.put(PRESTA_TOKEN_PATH, PrestaServerScripts::discovererTokenFile(call.at(0).second));
    QCOMPARE(answer(QString(64, 'a')).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Token")));
    QCOMPARE(answer(call.at(0).second).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Token")));
    // The right token serves once.
    const QString token = PrestaServerScripts::newToken();
    mHost.put(PRESTA_TOKEN_PATH, PrestaServerScripts::discovererTokenFile(token));
    QVERIFY(answer(token).value(QStringLiteral("success")).toBool());
    QCOMPARE(answer(token).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Token")));
    // A token file that holds anything but a token serves nobody.
    mHost.put(PRESTA_TOKEN_PATH, "<?php $token=\"" + token.toLatin1() + "\"; echo 1;");
    QCOMPARE(answer(token).value(QStringLiteral("data")), QJsonValue(QStringLiteral("Token")));
    QVERIFY(QFile::remove(mHost.root() + QLatin1Char('/') + PRESTA_TOKEN_PATH));
}

void TestPrestaScripts::imagePaths_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("path");
    QTest::newRow("one digit") << qint64(7) << QStringLiteral("img/p/7/7.jpg");
    QTest::newRow("three digits") << qint64(123) << QStringLiteral("img/p/1/2/3/123.jpg");
    QTest::newRow("beyond 32 bits") << qint64(4294967297) << QStringLiteral("img/p/4/2/9/4/9/6/7/2/9/7/4294967297.jpg");
}

void TestPrestaScripts::imagePaths()
{
    QFETCH(qint64, id);
    QFETCH(QString, path);
    QCOMPARE(PrestaDBRequester::imagePath(id), path);
}

void TestPrestaScripts::refusalsReadClearly_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("refused token") << QByteArray(R"({"success":false,"data":"Token"})") << "refused its key";
    QTest::newRow("unreadable table") << QByteArray(R"({"success":false,"data":"Wrong request: the table product_lang can't be read"})")
                                      << "table \"product_lang\"";
    QTest::newRow("error page") << QByteArray("<html><body><h1>500 Internal Server Error</h1></body></html>")
                                << "It answered: 500 Internal Server Error";
    // PHP not run: the script's text comes back, the password in it is not shown.
    QTest::newRow("script as text") << QByteArray("<?php const SQL_PWD = 'secret-of-the-shop';") << "does not run PHP";
}

void TestPrestaScripts::refusalsReadClearly()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shown);
    const QString text = PrestaServerScripts::explainRefusal(body);
    QVERIFY2(text.contains(shown), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1Char('{')) && !text.contains(QLatin1Char('<')) && !text.contains(QStringLiteral("secret")),
             qPrintable(text));
}

void TestPrestaScripts::requesterClientReadsAndLeaves()
{
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    PrestaDBRequester requester(mHost.settings(), install);
    QJsonArray rows;
    QVERIFY2(requester.sendRequest(rows, QStringLiteral("product"), 0, 5), qPrintable(requester.error()));
    QCOMPARE(rows.size(), 5);
    QVERIFY(requester.sendRequest(rows, QStringLiteral("product"), 5, 5));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("id_product")), QJsonValue(QStringLiteral("7")));
    QByteArray image;
    QVERIFY2(requester.getImage(image, 12), qPrintable(requester.error()));
    QCOMPARE(image, mCoverImage);
    // Clear texts for the merchant, no raw answer.
    QVERIFY(!requester.getImage(image, 4));
    QCOMPARE(requester.error(), PrestaServerScripts::tr("The image file is missing on the host."));
    QVERIFY(!requester.getImage(image, 9));
    QCOMPARE(requester.error(), PrestaServerScripts::tr("The file on the host is not an image."));
    // A table the import does not read is not even asked for.
    QVERIFY(!requester.sendRequest(rows, QStringLiteral("customer"), 0, 5));
    // Afterwards the script is gone from the host, and so is the program's note of it.
    const QString script = mHost.root() + QLatin1Char('/') + requester.scriptPath();
    QVERIFY(QFile::exists(script));
    QCOMPARE(QDir(PrestaUploadRecord::folder()).entryList({QStringLiteral("*.json")}).size(), 1);
    QVERIFY2(requester.removeFromServer(), qPrintable(requester.error()));
    QVERIFY(!QFile::exists(script));
    QVERIFY(QDir(PrestaUploadRecord::folder()).entryList({QStringLiteral("*.json")}).isEmpty());
}

void TestPrestaScripts::requesterClientOutlivesIdleLimit_data()
{
    QTest::addColumn<bool>("phpWritesNowhere");
    QTest::newRow("PHP writes its temporary folder") << false;
    QTest::newRow("PHP writes nowhere") << true;
}

void TestPrestaScripts::requesterClientOutlivesIdleLimit()
{
    QFETCH(bool, phpWritesNowhere);
    REQUIRE_PHP_AS_ANOTHER_USER();
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    ServerSettings settings = mHost.settings();
    if (phpWritesNowhere)
        settings.setPublicFullAdress(mHost.servers().otherUrl(WRITES_NOWHERE, QString()));
    PrestaDBRequester requester(settings, install);
    requester.setIdleLimit(2);
    QJsonArray rows;
    QVERIFY2(requester.sendRequest(rows, QStringLiteral("lang"), 0, 10), qPrintable(requester.error()));
    const QString first = requester.scriptPath();
    // A session longer than the limit, each call within it of the last: one upload serves it,
    // or, where PHP can keep no time, the limit counts from the upload and a fresh upload
    // takes over the expired one.
    for (int call = 0; call < 4; ++call) {
        QTest::qSleep(1000);
        QVERIFY2(requester.sendRequest(rows, QStringLiteral("product"), 0, 10), qPrintable(requester.error()));
        QCOMPARE(rows.size(), 7);
    }
    QCOMPARE(requester.scriptPath() != first, phpWritesNowhere);
    QVERIFY(QFile::exists(mHost.root() + QLatin1Char('/') + first) != phpWritesNowhere);
    // Idle past the limit: the expired copy gives way to a fresh one under a new name.
    if (!phpWritesNowhere) {
        QTest::qSleep(4000);
        QVERIFY2(requester.sendRequest(rows, QStringLiteral("lang"), 0, 10), qPrintable(requester.error()));
        QVERIFY(requester.scriptPath() != first);
        QVERIFY(!QFile::exists(mHost.root() + QLatin1Char('/') + first));
    }
    QVERIFY2(requester.removeFromServer(), qPrintable(requester.error()));
    QVERIFY(!QFile::exists(mHost.root() + QLatin1Char('/') + requester.scriptPath()));
}

void TestPrestaScripts::hostsServeEachUploadAfresh_data()
{
    QTest::addColumn<bool>("neverRevalidates");
    QTest::newRow("opcode cache as shipped") << false;
    QTest::newRow("opcode cache never checking times") << true;
}

// Each discovery and each import within a second of the last, as a merchant trying again does:
// whatever the opcode cache still holds, each upload's script serves its own token.
void TestPrestaScripts::hostsServeEachUploadAfresh()
{
    QFETCH(bool, neverRevalidates);
    REQUIRE_PHP_AS_ANOTHER_USER();
    ServerSettings settings = mHost.settings();
    if (neverRevalidates)
        settings.setPublicFullAdress(mHost.servers().otherUrl(NO_REVALIDATION, QString()));
    mHost.putInstall17(QStringLiteral("v17"));
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    const QStringList before = prestaHostFiles(mHost.root());
    for (int session = 0; session < 2; ++session) {
        PrestaDiscoverer discoverer(settings);
        QList<PrestaInstallInfo> installs;
        QVERIFY2(discoverer.listPrestaInstalls(installs), qPrintable(discoverer.error()));
        QVERIFY(!installs.isEmpty());
        PrestaDBRequester requester(settings, install);
        QJsonArray rows;
        QVERIFY2(requester.sendRequest(rows, QStringLiteral("lang"), 0, 10), qPrintable(requester.error()));
        QCOMPARE(rows.size(), 2);
        QVERIFY2(requester.removeFromServer(), qPrintable(requester.error()));
        QTest::qSleep(1000);
    }
    QCOMPARE(prestaHostFiles(mHost.root()), before);
}

// What the scripts keep in PHP's temporary folder (the requester's time, the discoverer's used
// tokens) goes when their discovery or import ends, but the mark of their end; what sessions
// killed before their end left goes at the next upload once stale, and other files stay.
void TestPrestaScripts::stateOnHostGoesWithItsSession()
{
    REQUIRE_PHP_AS_ANOTHER_USER();
    const QString folder = mHost.servers().phpTempFolder();
    const auto states = [&folder] { return QDir(folder).entryList({QStringLiteral("tm_presta_*")}, QDir::Files, QDir::Name); };
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(mHost.sqlSettings());
    // PHP's user, who owns what the scripts keep.
    uint phpUser = 0;
    uint phpGroup = 0;
    // One session of each script; `kept` gets what it keeps on the host while it runs.
    const auto session = [&](bool discovery, QStringList* kept) {
        const QStringList before = states();
        PrestaDiscoverer discoverer(mHost.settings());
        PrestaDBRequester requester(mHost.settings(), install);
        PrestaHostScript& script = discovery ? static_cast<PrestaHostScript&>(discoverer) : requester;
        QByteArray reply;
        QJsonArray rows;
        QVERIFY2(discovery ? discoverer.sendCommand(reply, QStringLiteral("get_presta_installs"), QString())
                           : requester.sendRequest(rows, QStringLiteral("lang"), 0, 10),
                 qPrintable(script.error()));
        *kept = states();
        for (const QString& name : before)
            kept->removeOne(name);
        if (!kept->isEmpty()) {
            const QFileInfo state(folder + QLatin1Char('/') + kept->first());
            phpUser = state.ownerId();
            phpGroup = state.groupId();
        }
        QVERIFY2(script.removeFromServer(), qPrintable(script.error()));
        // Only the mark of its end stays, until its deadline.
        QStringList left = states();
        for (const QString& name : before)
            left.removeOne(name);
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().startsWith(QStringLiteral("tm_presta_end_")), qPrintable(left.first()));
    };
    // While they run, the discoverer remembers the token PHP can't remove, the requester its
    // last call; at their end, both go.
    QStringList kept;
    session(true, &kept);
    QCOMPARE(kept.size(), 1);
    session(false, &kept);
    QCOMPARE(kept.size(), 1);
    QVERIFY(phpUser != 0);

    // Left by killed sessions, as PHP wrote them: two stale, one recent; and someone else's
    // stale file. Each script's first call clears the stale ones of both.
    for (const bool discovery : {true, false}) {
        const QString hex = PrestaServerScripts::newToken();
        const QStringList stale = {QStringLiteral("tm_presta_") + hex,
                                   QStringLiteral("tm_presta_used_") + hex.left(32) + QLatin1Char('_') + hex};
        const QStringList others = {QStringLiteral("tm_presta_") + hex.right(40), QStringLiteral("sess_") + hex.left(26)};
        for (const QString& name : stale + others) {
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
            writeFile(QFile::decodeName(path), "1");
            QCOMPARE(chown(path.constData(), phpUser, phpGroup), 0);
            const time_t when = time(nullptr) - (name == others.first() ? 60 : 7200);
            const utimbuf times{when, when};
            QCOMPARE(utime(path.constData(), &times), 0);
        }
        session(discovery, &kept);
        for (const QString& name : stale)
            QVERIFY2(!QFile::exists(folder + QLatin1Char('/') + name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(QFile::remove(folder + QLatin1Char('/') + name), qPrintable(name));
    }
}

// A program killed during an import, then started again: nothing of it stays on the host.
void TestPrestaScripts::killedImportLeavesNothingAtNextStart()
{
    REQUIRE_PHP_AS_ANOTHER_USER();
    ServerSettings saved = mHost.settings();
    ConnexionWalletManager wallet;
    QVERIFY2(wallet.save(saved), qPrintable(wallet.errorString()));
    const QStringList before = prestaHostFiles(mHost.root());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("prestaUploadThenHang"));
    environment.insert(QStringLiteral("TM_PRESTA_CONNEXION"), saved.connexionId());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QByteArray output;
    while (!output.contains("uploaded\n")) {
        QVERIFY2(child.waitForReadyRead(60000), qPrintable(QStringLiteral("the child stopped, exit code %1").arg(child.exitCode())));
        output += child.readAllStandardOutput();
    }
    // The requester, the discoverer and its token, which PHP could not remove.
    QStringList uploaded = prestaHostFiles(mHost.root());
    for (const QString& file : before)
        uploaded.removeOne(file);
    QCOMPARE(uploaded.size(), 3);
    // While it runs, another program's start leaves its files alone (its two records).
    QCOMPARE(PrestaUploadRecord::removeLeftovers(), 2);
    QCOMPARE(prestaHostFiles(mHost.root()).size(), before.size() + 3);
    child.kill(); // SIGKILL
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QPointer<QThread> cleanup = PrestaUploadRecord::removeLeftoversInBackground();
    QVERIFY(cleanup);
    TM_TRY_VERIFY(!cleanup);
    QCOMPARE(prestaHostFiles(mHost.root()), before);
    QVERIFY(QDir(PrestaUploadRecord::folder()).entryList({QStringLiteral("*.json")}).isEmpty());
    QVERIFY(!PrestaUploadRecord::removeLeftoversInBackground());
}

// Records of a program that ended without removing its files: one whose files are already
// gone (the file, or its whole folder) goes at the next start; one whose connection is no
// longer saved stays, said why.
void TestPrestaScripts::leftoversOnlyGoOnceGone()
{
    ServerSettings saved = mHost.settings();
    ConnexionWalletManager wallet;
    QVERIFY2(wallet.save(saved), qPrintable(wallet.errorString()));
    ServerSettings forgotten = saved;
    forgotten.setConnexionId(QStringLiteral("connexion-removed-since"));
    QString why;
    {
        PrestaUploadRecord gone;
        QVERIFY2(gone.note(saved, QStringLiteral("tm_api/presta_requester/DBImporter_gone.php"), &why), qPrintable(why));
        QVERIFY2(gone.note(saved, QStringLiteral("tm_api/presta_removed_folder/token_gone.php"), &why), qPrintable(why));
        PrestaUploadRecord unsaved;
        QVERIFY2(unsaved.note(forgotten, QStringLiteral("tm_api/presta_requester/DBImporter_unsaved.php"), &why), qPrintable(why));
    }
    QStringList problems;
    QCOMPARE(PrestaUploadRecord::removeLeftovers(&problems), 1);
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(QStringLiteral("connexion-removed-since")), qPrintable(problems.first()));
    const QStringList left = QDir(PrestaUploadRecord::folder()).entryList({QStringLiteral("*.json")});
    QCOMPARE(left.size(), 1);
    QVERIFY(QFile::remove(PrestaUploadRecord::folder() + left.first()));
}

void TestPrestaScripts::configValues_data()
{
    QTest::addColumn<bool>("define");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("map") << false << "  'database_host' => '127.0.0.1',\n" << "database_host" << "127.0.0.1";
    QTest::newRow("map, first of two") << false << "'database_name' => 'a',\n'database_name' => 'b'," << "database_name" << "a";
    QTest::newRow("map, escaped quote and backslash") << false << R"('database_password' => 'it\'s\\x',)"
                                                      << "database_password" << "it's\\x";
    QTest::newRow("map, double quotes") << false << R"("database_password" => "p\"w",)" << "database_password" << "p\"w";
    QTest::newRow("map, unquoted port") << false << "'database_port' => 3306," << "database_port" << "";
    QTest::newRow("map, absent") << false << "'database_user' => 'u'," << "database_host" << "";
    QTest::newRow("define") << true << "define('_DB_PREFIX_', 'ps_');" << "_DB_PREFIX_" << "ps_";
    QTest::newRow("define, blanks") << true << "define( '_DB_SERVER_' ,  'localhost' );" << "_DB_SERVER_" << "localhost";
    QTest::newRow("define, escaped quote") << true << R"(define('_DB_PASSWD_', 'a\'b');)" << "_DB_PASSWD_" << "a'b";
    QTest::newRow("define, double quotes") << true << R"(define("_DB_PASSWD_", "x\\y");)" << "_DB_PASSWD_" << "x\\y";
    QTest::newRow("define, other key") << true << "define('_DB_NAME_', 'n');" << "_DB_PASSWD_" << "";
}

void TestPrestaScripts::configValues()
{
    QFETCH(bool, define);
    QFETCH(QString, content);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(define ? PrestaDiscoverer::parseVarPHPDefine(content, key) : PrestaDiscoverer::parseVarPHPMap(content, key), value);
}

void TestPrestaScripts::discoveryListsEveryReadableInstallation()
{
    // A 1.7 shop on the fixture's database, its password written as PHP writes it.
    mHost.putInstall17(QStringLiteral("v17"));
    mHost.put(QStringLiteral("boutique16/config/settings.inc.php"),
              "<?php define('_DB_SERVER_', '127.0.0.1'); define('_DB_NAME_', 'none'); define('_DB_USER_', 'u');"
              " define('_DB_PASSWD_', 'p'); define('_DB_PREFIX_', 'ps_'); define('_PS_VERSION_', '1.6.1.24');"
              " define('_PS_CREATION_DATE_', '2016-05-06');");
    // A 1.7 shop whose AppKernel.php is missing: reported, the others still listed.
    mHost.put(QStringLiteral("cassee/app/config/parameters.php"), "<?php return array();");
    mHost.put(QStringLiteral("cassee/config/settings.inc.php"), "<?php ");
    const QStringList before = prestaHostFiles(mHost.root());
    PrestaDiscoverer discoverer(mHost.settings());
    QList<PrestaInstallInfo> installs;
    QVERIFY2(discoverer.listPrestaInstalls(installs), qPrintable(discoverer.error()));
    QMap<QString, PrestaInstallInfo> byFolder;
    for (const PrestaInstallInfo& install : installs)
        byFolder.insert(install.folder(), install);
    QCOMPARE(byFolder.keys(), QStringList({"", "boutique16", "v17"}));
    const PrestaInstallInfo v17 = byFolder.value(QStringLiteral("v17"));
    QCOMPARE(v17.version(), QStringLiteral("1.7.8.11"));
    QCOMPARE(v17.prefix(), QStringLiteral("tsh_"));
    QCOMPARE(v17.sqlSettings().pwd(), PrestaHostFixture::hostilePassword());
    QCOMPARE(v17.date(), QDate(2021, 3, 4));
    QVERIFY(v17.sqlSettingsValidated());
    const PrestaInstallInfo v16 = byFolder.value(QStringLiteral("boutique16"));
    QCOMPARE(v16.friendlyLabel(), QStringLiteral("Prestashop (1.6.1.24)"));
    QCOMPARE(v16.prefix(), QStringLiteral("ps_"));
    QCOMPARE(v16.date(), QDate(2016, 5, 6));
    QVERIFY(!v16.sqlSettingsValidated());
    QCOMPARE(discoverer.unreadableInstalls().size(), 1);
    QVERIFY2(discoverer.unreadableInstalls().first().startsWith(QStringLiteral("cassee/")),
             qPrintable(discoverer.unreadableInstalls().first()));
    // The script and its token are gone from the host, though PHP could remove neither.
    QCOMPARE(prestaHostFiles(mHost.root()), before);
}

void TestPrestaScripts::accessLogHoldsNoToken()
{
    const QString log = mHost.servers().accessLog();
    QVERIFY2(log.contains(QStringLiteral("/tm_api/presta_requester/DBImporter_")), qPrintable(log.right(2000)));
    QVERIFY(log.contains(QStringLiteral("/tm_api/presta_discover/discoverer_")));
    QVERIFY2(!log.contains(QStringLiteral("token"), Qt::CaseInsensitive) && !log.contains(QLatin1Char('?')), qPrintable(log.right(2000)));
    QVERIFY(!log.contains(mToken));
}

TM_REGISTER_TEST(TestPrestaScripts);

#include "tst_presta_scripts.moc"
