// Hostile requests to a demo shop installed on its host (FTP, Apache with mod_php, MariaDB on
// 127.0.0.1), as an outsider (plain HTTP) and as the authenticated desktop (signed web-service
// calls): nothing is run, listed or revealed, nothing oversized is decoded, no value is stored
// that does not fit its column, and nothing changes on the host or in its database. The shop is
// served twice: by the tests' minimal Apache, where only the shop's generated .htaccess files
// protect it, and by Apache as Debian configures it (PHP's handler for .php, .phtml and .phar,
// folder listings on).
#include "DemoShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "ProjectShop.h"
#include "SynchroFileUpload.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "TransfertFileInfos.h"
#include "WebServiceRequest.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <sys/stat.h>

namespace {

const QString HOSTILE_ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");
// The product on the server that hostile values are sent over.
const QString HOSTILE_PRODUCT = QStringLiteral("hostile-test-product");
// What a planted script would print and leave behind if it ran.
const QByteArray HOSTILE_SCRIPT = "<?php file_put_contents(__DIR__ . '/ran-marker', 'ran'); echo 'RAN-' . 'SCRIPT';\n";

struct HostileAnswer
{
    int status = 0;
    QByteArray headers; // lower case
    QByteArray body;
};

// One HTTP/1.0 exchange with 127.0.0.1:`port`, read to the end.
HostileAnswer hostileExchange(quint16 port, const QByteArray& method, const QString& path,
                              const QByteArray& extraHeaders = QByteArray(), const QByteArray& body = QByteArray())
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    HostileAnswer answer;
    if (!socket.waitForConnected(10000))
        return answer;
    socket.write(method + ' ' + QUrl(path).toEncoded() + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extraHeaders
                 + (body.isNull() ? QByteArray() : "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n")
                 + "\r\n" + body);
    QByteArray reply;
    QElapsedTimer timer;
    timer.start();
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < 60000) {
        socket.waitForReadyRead(1000);
        reply += socket.readAll();
    }
    reply += socket.readAll();
    const int split = reply.indexOf("\r\n\r\n");
    answer.headers = reply.left(split).toLower();
    answer.body = split < 0 ? QByteArray() : reply.mid(split + 4);
    answer.status = answer.headers.split(' ').value(1).toInt();
    return answer;
}

} // namespace

class TestHostileRequests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TM_VERIFY_ON_HOST(openDemoShopOnHost(mServers, mDir));
        QString why;
        QVERIFY2(mServers.startStockApache(&why), qPrintable("the shop's second host can't start: " + why));
        // PHP runs as another user than the FTP login (www-data when the tests run as root): the
        // shop's folder is writable by both, as on a host where they are one user.
        mShop = mServers.root() + "/shop";
        QVERIFY(QDir().mkpath(mShop));
        QVERIFY(QFile::setPermissions(mShop, QFileDevice::Permissions(0x7777)));
        ServerSettings settings;
        QVERIFY2(installOpenProject(mServers, "shop", HOSTILE_ADMIN_PASSWORD, &settings, &why, "shop"), qPrintable(why));
        mSettings = ProjectShop::instance()->webServiceSettings();
        answerSignInsWith(HOSTILE_ADMIN_PASSWORD);
        // A product on the server, for the values sent over it.
        QString message;
        QVERIFY2(call("SyncData", "send", QJsonObject{{"batch", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                      {"rows", QJsonArray{QJsonObject{{"t", "product"}, {"u", HOSTILE_PRODUCT}, {"op", 1},
                                                                                      {"v", QJsonObject{{"vc_32_reference", "REF-1"}}}}}}},
                      &message),
                 qPrintable(message));
        mPort = QUrl(mServers.url("")).port();
        mStockPort = QUrl(mServers.stockUrl("")).port();
    }

    void cleanupTestCase()
    {
        leaveDemoShopOnHost(mServers);
    }

    // The install gives the folder of the uploaded files its own rules (tested by the requests
    // below), written by PHP, which writes the files there.
    void installProtectsUploadFolder()
    {
        QVERIFY(QFileInfo(mShop + "/resources").isDir());
        QVERIFY(readFile(mShop + "/resources/.htaccess").contains("SetHandler none"));
    }

    // The authenticated desktop can't put on the host a file that a web server would run or
    // read as its configuration: only images and documents are accepted.
    void executableUploadsRefused_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* name : {"x.php", "x.phtml", "x.phar", "x.php5", "x.php7", "x.pht", "x.phps", "X.PHP", "x.PhP",
                                 "x.cgi", "x.pl", "x.shtml", "x.html", "x.svg", "x.php.jpg", "x.jpg.php", "x.jpg.",
                                 ".htaccess", ".user.ini", "x.var", "sub.php/x.jpg", "x"})
            QTest::newRow(name) << QStringLiteral("resources/") + name;
        QTest::newRow("outside the uploaded files") << "x.jpg";
    }
    void executableUploadsRefused()
    {
        QFETCH(QString, path);
        const QString before = hostState();
        const QByteArray data = HOSTILE_SCRIPT;
        const QJsonObject parameters{{"path", path}, {"md5", QString(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex())},
                                     {"size", data.size()}, {"offset", 0}, {"data", QString(data.toBase64())}};
        QString message;
        QVERIFY(!call(TransfertFileInfos::API_CLASS, "upload", parameters, &message));
        QVERIFY2(message.contains("not a synchronised path"), qPrintable(message));
        QCOMPARE(hostState(), before);
    }

    // A script planted among the uploaded files (by an older version, or by hand) is served as
    // it is, never run, whatever Apache's handler mapping; so is one in a subfolder.
    void plantedScriptsDoNotRun_data()
    {
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QString>("path");
        for (const bool stock : {false, true}) {
            for (const char* name : {"resources/x.php", "resources/x.phtml", "resources/x.phar", "resources/sub/x.php"})
                QTest::addRow("%s %s", stock ? "stock" : "minimal", name) << stock << QString(name);
        }
    }
    void plantedScriptsDoNotRun()
    {
        QFETCH(bool, stock);
        QFETCH(QString, path);
        const QString file = mShop + "/" + path;
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        writeFile(file, HOSTILE_SCRIPT);
        const QString before = hostState();
        const HostileAnswer answer = hostileExchange(stock ? mStockPort : mPort, "GET", "/shop/" + path);
        const QString after = hostState();
        QFile::remove(file);
        QDir(mShop + "/resources").rmdir("sub");
        QVERIFY2(!answer.body.contains("RAN-SCRIPT"), answer.body.constData());
        QVERIFY(!QFile::exists(QFileInfo(file).path() + "/ran-marker"));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body, HOSTILE_SCRIPT);
        QVERIFY2(answer.headers.contains("content-type: application/octet-stream"), answer.headers.constData());
        QCOMPARE(after, before);
    }

    // Hidden files (the .htaccess files, uploads under way, anything planted) and folder
    // listings are refused to everyone.
    void hiddenFilesAndListingsRefused_data()
    {
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QString>("path");
        for (const bool stock : {false, true}) {
            for (const char* path : {".htaccess", "resources/.htaccess", "loader/.htaccess", ".nxdb-tmp-planted",
                                     "app/.nxdb-tmp-planted", "resources/.nxdb-part-planted", ".git/config", ".git/",
                                     "resources/", "app/", "loader/", "resources/sub/"})
                QTest::addRow("%s %s", stock ? "stock" : "minimal", path) << stock << QString(path);
        }
    }
    void hiddenFilesAndListingsRefused()
    {
        QFETCH(bool, stock);
        QFETCH(QString, path);
        const QStringList planted{".nxdb-tmp-planted", "app/.nxdb-tmp-planted", "resources/.nxdb-part-planted", ".git/config",
                                  "resources/sub/a.jpg"};
        for (const QString& file : planted) {
            QVERIFY(QDir().mkpath(QFileInfo(mShop + "/" + file).path()));
            writeFile(mShop + "/" + file, "planted-secret");
        }
        const QString before = hostState();
        const HostileAnswer answer = hostileExchange(stock ? mStockPort : mPort, "GET", "/shop/" + path);
        const QString after = hostState();
        for (const QString& file : planted)
            QFile::remove(mShop + "/" + file);
        QDir(mShop).rmdir(".git");
        QDir(mShop + "/resources").rmdir("sub");
        QVERIFY2(answer.status == 403 || answer.status == 404, qPrintable(QString::number(answer.status)));
        QVERIFY2(!answer.body.contains("planted-secret") && !answer.body.contains("Index of")
                     && !answer.body.contains("Require") && !answer.body.contains("Options"),
                 answer.body.constData());
        QCOMPARE(after, before);
    }

    // A large body without a live session is refused unread: nothing of it is decoded, no
    // failed login is counted. A forged session is told to log in.
    void oversizedUnauthenticatedBodyRefused_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QTest::newRow("no session") << QByteArray() << 413;
        QTest::newRow("unknown session") << QByteArray("X-Nxdb-Session: " + QByteArray(64, 'a') + "\r\nX-Nxdb-Timestamp: "
                                                       + QByteArray::number(QDateTime::currentSecsSinceEpoch())
                                                       + "\r\nX-Nxdb-Nonce: nonce-of-the-hostile-test\r\nX-Nxdb-Signature: "
                                                       + QByteArray(64, 'b') + "\r\n")
                                         << 401;
    }
    void oversizedUnauthenticatedBodyRefused()
    {
        QFETCH(QByteArray, headers);
        QFETCH(int, status);
        // 8 MB of a login whose decoding takes far more memory than its size.
        QByteArray body = "{\"class\":\"Auth\",\"action\":\"login\",\"parameters\":{\"password\":\"guess\",\"pad\":[";
        body += QByteArray("[],").repeated((8000000 - body.size()) / 3);
        body += "[]]}}";
        const QString before = hostState();
        QElapsedTimer timer;
        timer.start();
        const HostileAnswer answer = hostileExchange(mPort, "POST", "/shop/api_app.php", headers, body);
        QCOMPARE(answer.status, status);
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(QJsonDocument::fromJson(answer.body).object().value("code").toInt(), status == 401 ? 1 : 15);
        QCOMPARE(hostState(), before);
        QVERIFY(!mServers.apacheLog().contains("memory size"));
    }

    // A value that does not fit its column is refused with the column's name: nothing stored.
    void badValueTypesRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("list for a text") << "vc_32_reference" << QJsonValue(QJsonArray{"a", "b"});
        QTest::newRow("object for a price") << "dbl_price" << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("list for a flag") << "bool_product_offline" << QJsonValue(QJsonArray{1});
        QTest::newRow("price out of range") << "dbl_price" << QJsonValue(1e20);
        QTest::newRow("whole price out of range") << "dbl_price" << QJsonValue(qint64(100000000000000));
        QTest::newRow("flag out of range") << "bool_product_offline" << QJsonValue(300);
        QTest::newRow("whole number out of range") << "int_availability" << QJsonValue(1e30);
        QTest::newRow("fraction for a whole number") << "int_availability" << QJsonValue(2.5);
        QTest::newRow("text for a price") << "dbl_price" << QJsonValue("cheap");
        QTest::newRow("text longer than its column") << "vc_32_reference" << QJsonValue(QString(33, QChar(0xe9)));
    }
    void badValueTypesRefused()
    {
        QFETCH(QString, column);
        QFETCH(QJsonValue, value);
        const QString before = hostState();
        const QJsonObject row{{"t", "product"}, {"u", HOSTILE_PRODUCT}, {"op", 1}, {"v", QJsonObject{{column, value}}}};
        const QJsonObject newRow{{"t", "product"}, {"u", "hostile-new-product"}, {"op", 1}, {"v", QJsonObject{{column, value}}}};
        for (const QJsonObject& sent : {row, newRow}) {
            QString message;
            QVERIFY(!call("SyncData", "send", QJsonObject{{"batch", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                 {"rows", QJsonArray{sent}}}, &message));
            QVERIFY2(message.contains(column) && message.contains(sent.value("u").toString()), qPrintable(message));
            QCOMPARE(hostState(), before);
        }
    }

    // A merchant's attachment named "manual.php" keeps that name for the buyer, is stored and
    // sent under a name no web server runs, and is served as a download.
    void scriptAttachmentIsServedAsDownload()
    {
        const QString source = mDir.filePath("manual.php");
        writeFile(source, HOSTILE_SCRIPT);
        const NetSqlTable* files = db()->base_modele()->getNsTable(TableResourceFile::resourceTableName(TableProduct::TABLE_NAME));
        QVERIFY(files);
        NetSqlRecordFile attachment(files, db());
        attachment.linkTo(firstProduct());
        attachment.setKey(TableProduct::KEY_DEMAT_FILES);
        attachment.setAttachedFile(source);
        QVERIFY(attachment.save());
        QCOMPARE(attachment.fileName(), QStringLiteral("manual.php"));
        const QString path = attachment.relativePath();
        QVERIFY2(QRegularExpression("\\Aresources/manual_php_[A-Za-z0-9]+\\.bin\\z").match(path).hasMatch(), qPrintable(path));

        QStringList sent;
        onHostileWorker([&] {
            TransfertFileInfos infos(mSettings);
            if (!infos.retrieveTransfertInfos(db()))
                return;
            SynchroFileUpload upload;
            upload.setId(db(), infos.filesToUpload(), mSettings);
            upload.runTask();
            sent = upload.transferredFiles();
        });
        QVERIFY(sent.contains(path));
        QCOMPARE(readFile(mShop + "/" + path), HOSTILE_SCRIPT);
        for (const quint16 port : {mPort, mStockPort}) {
            const HostileAnswer answer = hostileExchange(port, "GET", "/shop/" + path);
            QCOMPARE(answer.status, 200);
            QCOMPARE(answer.body, HOSTILE_SCRIPT);
            QVERIFY2(answer.headers.contains("content-type: application/octet-stream"), answer.headers.constData());
        }
        QVERIFY(!QFile::exists(mShop + "/resources/ran-marker"));
    }

private:
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }

    long long firstProduct() const
    {
        QSqlQuery query(db()->database());
        return query.exec("SELECT MIN(sqlid_reserved_id) FROM product") && query.next() ? query.value(0).toLongLong() : -1;
    }

    // Every file of the shop's folder (size, inode and modification time) and a checksum of every
    // table of its database but the sessions' own (a signed call counts its nonce).
    QString hostState()
    {
        QStringList state;
        QDirIterator it(mShop, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            struct stat status;
            lstat(QFile::encodeName(file).constData(), &status);
            state << QStringLiteral("%1 %2 %3 %4.%5").arg(file).arg(status.st_size).arg(status.st_ino)
                         .arg(status.st_mtim.tv_sec).arg(status.st_mtim.tv_nsec);
        }
        state.sort();
        const QStringList tables = mServers.database().rows(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = 'shop' "
            "AND table_name NOT IN ('nxdb_session', 'nxdb_nonce') ORDER BY 1", "shop");
        state << mServers.database().rows("CHECKSUM TABLE " + tables.join(", "), "shop");
        return state.join('\n');
    }

    // A signed call as the desktop makes it; false with the server's message when refused.
    bool call(const QString& className, const QString& action, const QJsonObject& parameters, QString* message)
    {
        bool done = false;
        onHostileWorker([&] {
            WebServiceRequest request(mSettings);
            done = request.exec(className, action, QJsonDocument(parameters).toJson(QJsonDocument::Compact));
            *message = request.serverMessage();
        });
        return done;
    }

    // Runs `work` on a thread of its own (web-service calls block), the GUI's events going on.
    static void onHostileWorker(const std::function<void()>& work)
    {
        QScopedPointer<QThread> thread(QThread::create(work));
        thread->start();
        while (!thread->wait(10))
            QCoreApplication::processEvents();
    }

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    WebServiceSettings mSettings;
    QString mShop;
    quint16 mPort = 0;
    quint16 mStockPort = 0;
};

TM_REGISTER_TEST(TestHostileRequests);

#include "tst_hostile_requests.moc"
