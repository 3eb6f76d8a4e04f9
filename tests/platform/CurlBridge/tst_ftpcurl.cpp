/*
 * Drives FTPCurl against a local FTP server and checks files on the server's disk as well as the
 * client's answers. initTestCase starts one server for the whole class; tests make their own
 * FTPCurl, and connect points it at the www folder there. The server's files outlive a test, so
 * tests that write use names of their own.
 */
#include "MissingPart.h"
#include "TestRegistry.h"

#include "LoopbackServers.h"

#include "FTPCurl.h"
#include "LogUtils.h"

#include <QSignalSpy>

class TestFTPCurl : public QObject
{
    Q_OBJECT
private:
    loopback::FtpServer mServer;

    // The server starts with an empty root, so www exists only after an upload that may create
    // folders. A failed QVERIFY returns from this helper only, not from the calling test.
    void connect(FTPCurl& ftp, const QString& password = loopback::FtpServer::password())
    {
        QVERIFY(ftp.setServer(QStringLiteral("127.0.0.1"), mServer.port()));
        ftp.setCredentials(loopback::FtpServer::user(), password);
        QVERIFY(ftp.setFolder(QStringLiteral("www")));
    }
    // The marker makes a missing file differ from an empty one in a failed comparison.
    static QByteArray readDisk(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        QString why;
        // start returns true only once the port accepts connections, so the tests can connect at
        // once.
        if (!mServer.start(&why))
            TM_MISSING(qPrintable(QStringLiteral("no FTP server on 127.0.0.1: ") + why));
    }

    // Upload into folders that don't exist yet, read back on disk and over FTP, list, remove.
    void uploadListReadRemove()
    {
        FTPCurl ftp;
        connect(ftp);
        // The bytes c3 a9 are one accented letter in UTF-8; a transfer that converted text would
        // change them.
        const QByteArray content = "<?php echo 'caf\xc3\xa9';\n";
        QVERIFY2(ftp.putData(content, QStringLiteral("shop/api/v1/app.php"), true), qPrintable(ftp.errorMessage()));
        const QString onDisk = mServer.root() + QStringLiteral("/www/shop/api/v1/app.php");
        QCOMPARE(readDisk(onDisk), content);

        // Replaced, not appended.
        QVERIFY2(ftp.putData("short", QStringLiteral("shop/api/v1/app.php"), true), qPrintable(ftp.errorMessage()));
        // Five bytes replace twenty, so a file that was not truncated would still show its old
        // tail.
        QCOMPARE(readDisk(onDisk), QByteArray("short"));

        QByteArray read;
        QVERIFY2(ftp.getData(QStringLiteral("shop/api/v1/app.php"), read), qPrintable(ftp.errorMessage()));
        QCOMPARE(read, QByteArray("short"));

        QStringList names;
        QVERIFY2(ftp.list(QStringLiteral("shop/api/v1"), names), qPrintable(ftp.errorMessage()));
        QCOMPARE(names, QStringList{QStringLiteral("app.php")});

        QVERIFY2(ftp.remove(QStringLiteral("shop/api/v1/app.php")), qPrintable(ftp.errorMessage()));
        QVERIFY(!QFile::exists(onDisk));
        // An emptied folder still lists successfully, and names, which held app.php, must come
        // back empty.
        QVERIFY(ftp.list(QStringLiteral("shop/api/v1"), names));
        QVERIFY(names.isEmpty());

        // Removing or reading what is not there fails.
        QVERIFY(!ftp.remove(QStringLiteral("shop/api/v1/app.php")));
        QVERIFY(!ftp.getData(QStringLiteral("shop/nothing.txt"), read));
        QVERIFY(!ftp.errorMessage().isEmpty());

        // Without creating folders, a missing folder is a failure.
        QVERIFY(!ftp.putData("x", QStringLiteral("other/file.txt"), false));
        QVERIFY(!QFile::exists(mServer.root() + QStringLiteral("/www/other")));
    }

    // A local file uploaded from the caller's thread, with progress reported.
    void backgroundUpload()
    {
        QTemporaryDir local;
        const QString source = local.filePath(QStringLiteral("big.bin"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray content(3 * 1024 * 1024, 'z');
        file.write(content);
        // Closing flushes buffered bytes, so the upload reads the whole file.
        file.close();

        FTPCurl ftp;
        connect(ftp);
        // Both spies are attached before the start, so no signal is missed.
        QSignalSpy progress(&ftp, &CurlClient::progress);
        QSignalSpy finished(&ftp, &CurlClient::finished);
        ftp.startPutFile(source, QStringLiteral("media/big.bin"));
        QVERIFY(finished.wait(60000));
        QVERIFY2(finished.first().first().toBool(), qPrintable(ftp.errorMessage()));
        QCOMPARE(readDisk(mServer.root() + QStringLiteral("/www/media/big.bin")), content);
        QVERIFY(!progress.isEmpty());
        // The last report must reach the full size, 3 * 1024 * 1024 = 3145728 bytes.
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(content.size()));
    }

    void wrongPasswordRefused()
    {
        FTPCurl ftp;
        connect(ftp, QStringLiteral("wrong-one"));
        QVERIFY(!ftp.putData("x", QStringLiteral("denied.txt"), true));
        QVERIFY(ftp.lastError().is(CURLE_LOGIN_DENIED));
        QVERIFY(!QFile::exists(mServer.root() + QStringLiteral("/www/denied.txt")));
        QStringList names;
        QVERIFY(!ftp.list(QString(), names));
        // Counts the attempts of the list call just above, not of the earlier upload.
        QCOMPARE(ftp.lastAttempts(), 1); // a refusal is not tried again

        // The real password is looked for too, because earlier tests logged in with it in this
        // process.
        const QString log = LogUtils::recentLines().join(QLatin1Char('\n'));
        QVERIFY(!log.contains(QStringLiteral("wrong-one")));
        QVERIFY(!log.contains(loopback::FtpServer::password()));
    }

    void unsafePathsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << QStringLiteral("../x");
        // From www, a/.. leads back to www and the next .. to the server root, so checking only
        // the start of a path would miss this.
        QTest::newRow("parent inside") << QStringLiteral("a/../../x");
        QTest::newRow("current") << QStringLiteral("a/./x");
        QTest::newRow("backslash") << QStringLiteral("..\\x");
        // FTP commands end at CR LF, so the rest of this name would reach the server as a second
        // command.
        QTest::newRow("command") << QStringLiteral("x\r\nDELE y");
    }
    void unsafePathsRefused()
    {
        QFETCH(QString, path);
        FTPCurl ftp;
        connect(ftp);
        QVERIFY(!ftp.putData("x", path, true));
        // The text tells a refused path from a transfer that failed for another reason.
        QVERIFY(ftp.errorMessage().contains(QStringLiteral("not allowed")));
        QByteArray data;
        QVERIFY(!ftp.getData(path, data));
        QStringList names;
        QVERIFY(!ftp.list(path, names));
        QVERIFY(!ftp.remove(path));
        QVERIFY(!ftp.setFolder(path));
        // Seen from www, ../x is x in the server root; one level further up is the folder outside
        // it.
        QVERIFY(!QFile::exists(mServer.outside() + QStringLiteral("/x")));
        QVERIFY(!QFile::exists(mServer.root() + QStringLiteral("/x")));
    }

    void badServerRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("a URL") << QStringLiteral("http://127.0.0.1");
        QTest::newRow("a path") << QStringLiteral("127.0.0.1/www");
        QTest::newRow("user") << QStringLiteral("me@127.0.0.1");
        QTest::newRow("empty") << QString();
    }
    void badServerRefused()
    {
        QFETCH(QString, host);
        FTPCurl ftp;
        // The port is valid, so only the host can cause the refusal.
        QVERIFY(!ftp.setServer(host, 21));
        QVERIFY(ftp.errorMessage().contains(QStringLiteral("not a valid host")));
        QByteArray data;
        // After a refused setServer, a transfer must fail too.
        QVERIFY(!ftp.getData(QStringLiteral("a.txt"), data));
    }
};

TM_REGISTER_TEST(TestFTPCurl);
#include "tst_ftpcurl.moc"
