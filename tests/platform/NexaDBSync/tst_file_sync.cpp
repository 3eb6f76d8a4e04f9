// The file step of the synchronisation (TransfertFileInfos, SynchroFileUpload,
// SynchroFileDownload) against a demo shop installed on its own host (FTP, Apache with mod_php,
// MariaDB on 127.0.0.1): files go up and come down by MD5, an interrupted transfer leaves the
// old file in use on either side, and hostile paths are refused on both sides.
#include "MissingPart.h"
#include "DemoShopOnHost.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "AuthenticationCacheManager.h"
#include "FileUtils.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "SqlSession.h"
#include "SynchroFileDownload.h"
#include "SynchroFileUpload.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "TransfertFileInfos.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <functional>

namespace {

const QString FILE_SYNC_ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-shop");

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QString md5Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// What one run of the file step did.
struct Run
{
    bool compared = false;
    bool uploadOk = true;
    bool downloadOk = true;
    QStringList uploaded;
    QStringList downloaded;
    int toUpload = 0;
    int toDownload = 0;
    QString errors;
};

} // namespace

class TestFileSync : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", FILE_SYNC_ADMIN_PASSWORD));
        mSettings = ProjectShop::instance()->webServiceSettings();
        answerSignInsWith(FILE_SYNC_ADMIN_PASSWORD);
        // PHP runs as another user than the FTP login (www-data when the tests run as root).
        mShop = mServers.root() + "/shop";
        QVERIFY(QDir().mkpath(mShop + "/resources"));
        QVERIFY(QFile::setPermissions(mShop + "/resources", QFileDevice::Permissions(0x7777)));

        mFiles = db()->base_modele()->getNsTable(TableResourceFile::resourceTableName(TableProduct::TABLE_NAME));
        QVERIFY(mFiles);
        SqlSession* session = SqlSession::get(db());
        QVERIFY(session);
        TableSqlInfo* products = session->tableInfo(db()->base_modele()->getTable(TableProduct::TABLE_NAME));
        QSqlQuery query(db()->database());
        QVERIFY(query.exec("SELECT MIN(" + products->columns.at(products->idIndex) + ") FROM " + products->sqlName) && query.next());
        mProduct = query.value(0).toLongLong();
        QVERIFY(mProduct > 0);

        // The demo's own files go up first.
        const Run first = sync();
        QVERIFY2(first.compared && first.uploadOk && first.downloadOk, qPrintable(first.errors));
    }

    void cleanupTestCase()
    {
        ProjectShop::instance()->closeProject();
        mServers.stop();
    }

    // New and changed files go up and equal the project's on the server; unchanged files are not
    // sent again (nor written again on the server).
    void uploadsNewAndChangedFilesOnce()
    {
        const NetSqlRecordFile* a = addFile(randomBytes(3000));
        const NetSqlRecordFile* b = addFile(randomBytes(5000));
        Run run = sync();
        QVERIFY2(run.uploadOk, qPrintable(run.errors));
        QCOMPARE(sorted(run.uploaded), sorted({a->relativePath(), b->relativePath()}));
        QCOMPARE(run.toDownload, 0);

        // b changed in place (its row says so), c new.
        const QByteArray changed = randomBytes(7000);
        writeFile(projectFile(b->relativePath()), changed);
        setRowValue(b->sqlId(), TableResourceFile::F_MD5, md5Of(changed));
        const NetSqlRecordFile* c = addFile(randomBytes(100));
        run = sync();
        QVERIFY2(run.uploadOk, qPrintable(run.errors));
        QCOMPARE(sorted(run.uploaded), sorted({b->relativePath(), c->relativePath()}));
        QCOMPARE(readFile(serverFile(b->relativePath())), changed);

        // Every file of the project is on the server, equal by MD5.
        QList<TransfertFileInfos::FileRow> rows;
        QVERIFY(TransfertFileInfos::readRows(db(), rows, nullptr));
        QVERIFY(rows.size() >= 3);
        for (const TransfertFileInfos::FileRow& row : rows) {
            if (QFile::exists(projectFile(row.path)))
                QCOMPARE(NetSqlRecordFile::fileMd5(serverFile(row.path)), NetSqlRecordFile::fileMd5(projectFile(row.path)));
        }

        // Nothing moves again: no call uploads, no server file is rewritten.
        const QMap<QString, QString> before = serverSnapshot();
        run = sync();
        QVERIFY2(run.compared, qPrintable(run.errors));
        QCOMPARE(run.toUpload + run.toDownload, 0);
        QCOMPARE(serverSnapshot(), before);
    }

    // A file the project lacks, or holds a stale copy of, comes down; a file on neither side is
    // left alone.
    void downloadsWhatTheProjectLacks()
    {
        const NetSqlRecordFile* lost = addFile(randomBytes(4000));
        const NetSqlRecordFile* stale = addFile(randomBytes(4000));
        const NetSqlRecordFile* nowhere = addFile(randomBytes(10));
        QVERIFY(sync().uploadOk);
        QVERIFY(QFile::remove(projectFile(lost->relativePath())));
        // Another project sent a new version of `stale`, and its row came with the data.
        const QByteArray newer = randomBytes(6000);
        writeFile(serverFile(stale->relativePath()), newer);
        setRowValue(stale->sqlId(), TableResourceFile::F_MD5, md5Of(newer));
        QVERIFY(QFile::remove(projectFile(nowhere->relativePath())));
        QVERIFY(QFile::remove(serverFile(nowhere->relativePath())));

        const Run run = sync();
        QVERIFY2(run.downloadOk, qPrintable(run.errors));
        QCOMPARE(run.toUpload, 0);
        QCOMPARE(sorted(run.downloaded), sorted({lost->relativePath(), stale->relativePath()}));
        QCOMPARE(readFile(projectFile(lost->relativePath())), readFile(serverFile(lost->relativePath())));
        QCOMPARE(readFile(projectFile(stale->relativePath())), newer);
        QVERIFY(!QFile::exists(projectFile(nowhere->relativePath())));
    }

    // Stopped half-way, a transfer leaves the old file in use where it goes; the next run
    // completes it.
    void interruptedTransferKeepsOldFile_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("tornPart"); // the part's last chunk half written, as by a killed server
        QTest::newRow("upload") << true << false;
        QTest::newRow("upload over a torn part") << true << true;
        QTest::newRow("download") << false << false;
    }
    void interruptedTransferKeepsOldFile()
    {
        QFETCH(bool, upload);
        QFETCH(bool, tornPart);
        const QByteArray old = randomBytes(2000);
        const NetSqlRecordFile* file = addFile(old);
        QVERIFY(sync().uploadOk);
        const QString path = file->relativePath();
        const QByteArray newer = randomBytes(256 * 1024);
        writeFile(upload ? projectFile(path) : serverFile(path), newer);
        setRowValue(file->sqlId(), TableResourceFile::F_MD5, md5Of(newer));
        const QString target = upload ? serverFile(path) : projectFile(path);

        const Run stopped = sync(16 * 1024, [](SynchroFileTransfer* transfer, QThread* thread) {
            connect(transfer, &SynchroFileTransfer::fileProgress, transfer, [thread](const QString&, qint64 done, qint64 total) {
                if (done >= total / 2)
                    thread->requestInterruption();
            }, Qt::DirectConnection);
        });
        QVERIFY(!(upload ? stopped.uploadOk : stopped.downloadOk));
        QVERIFY2(stopped.errors.contains("stopped"), qPrintable(stopped.errors));
        QCOMPARE(readFile(target), old);
        if (upload) {
            // The part received waits beside it, under a name the web server does not serve.
            const QStringList parts = QDir(QFileInfo(target).path()).entryList({".nxdb-part-*"}, QDir::Files | QDir::Hidden);
            QCOMPARE(parts.size(), 1);
            const QString part = QFileInfo(target).path() + "/" + parts.first();
            QCOMPARE(ShopServerFixture::httpStatus(mServers.url("shop/" + QDir(mShop).relativeFilePath(target))), 200);
            const int status = ShopServerFixture::httpStatus(mServers.url("shop/" + QDir(mShop).relativeFilePath(part)));
            QVERIFY2(status == 403 || status == 404, qPrintable(QString::number(status)));
            if (tornPart) {
                QFile file(part);
                QVERIFY(file.open(QIODevice::Append));
                file.write(randomBytes(1000));
            }
        }

        const Run again = sync(16 * 1024);
        QVERIFY2(again.uploadOk && again.downloadOk, qPrintable(again.errors));
        QCOMPARE(upload ? again.uploaded : again.downloaded, QStringList{path});
        QCOMPARE(readFile(target), newer);
        QCOMPARE(QDir(QFileInfo(target).path()).entryList({".nxdb-part-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The server refuses what leads out of its synchronised folders, a link on the way included.
    void hostilePathsRefusedByServer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::newRow("upload with ..") << "upload" << "resources/../loader/evil.php";
        QTest::newRow("upload absolute") << "upload" << (mDir.path() + "/outside/evil.txt");
        QTest::newRow("upload outside the folders") << "upload" << "loader/config.php";
        QTest::newRow("upload hidden file") << "upload" << "resources/.htaccess";
        QTest::newRow("upload through a linked folder") << "upload" << "resources/outlink/evil.txt";
        QTest::newRow("upload onto a linked file") << "upload" << "resources/linkfile";
        QTest::newRow("upload over the size cap") << "upload" << "resources/huge.jpg";
        QTest::newRow("download of a linked file") << "download" << "resources/linkfile";
        QTest::newRow("download with ..") << "download" << "resources/../loader/config.php";
        QTest::newRow("download outside the folders") << "download" << "loader/config.php";
        QTest::newRow("state of a linked file") << "state" << "resources/linkfile";
    }
    void hostilePathsRefusedByServer()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        const QString outside = mDir.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        writeFile(outside + "/secret.txt", "secret");
        QFile::link(outside, mShop + "/resources/outlink");
        QFile::link(outside + "/secret.txt", mShop + "/resources/linkfile");
        const QByteArray config = readFile(mShop + "/loader/config.php");

        const QByteArray data = "<?php echo 'evil';";
        QJsonObject parameters{{"path", path}};
        const qint64 size = path.contains("huge") ? TransfertFileInfos::MAX_FILE_BYTES + 1 : data.size();
        if (action == "upload")
            parameters = {{"path", path}, {"md5", md5Of(data)}, {"size", size}, {"offset", 0}, {"data", QString(data.toBase64())}};
        if (action == "download")
            parameters = {{"path", path}, {"offset", 0}, {"length", 1000}};
        if (action == "state")
            parameters = {{"paths", QJsonArray{path}}};
        bool done = true;
        QJsonObject answer;
        onWorker([&](QThread*) {
            WebServiceRequest request(mSettings);
            done = request.exec(TransfertFileInfos::API_CLASS, action, QJsonDocument(parameters).toJson());
            answer = request.response();
        });
        if (action == "state") // answered for the other paths of the call, refused for this one
            QVERIFY(done && answer.value("files").toArray().at(0).toObject().value("refused").toBool());
        else
            QVERIFY2(!done, qPrintable(QJsonDocument(answer).toJson()));
        QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"secret.txt"});
        QCOMPARE(readFile(outside + "/secret.txt"), QByteArray("secret"));
        QCOMPARE(readFile(mShop + "/loader/config.php"), config);
        QVERIFY(!QFile::exists(mShop + "/loader/evil.php"));
        QCOMPARE(QDir(mShop + "/resources").entryList({".nxdb-part-*", "huge*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The project side neither compares nor writes a file whose row leads out of the project's
    // resources, a link on the way included.
    void hostilePathsRefusedByClient()
    {
        const QString outside = mDir.filePath("client_outside");
        QVERIFY(QDir().mkpath(outside));
        QVERIFY(QFile::link(outside, projectFile("resources/inlink")));
        // The server holds a file at the link's path (as another project could have sent it).
        QVERIFY(QDir().mkpath(mShop + "/resources/inlink"));
        writeFile(mShop + "/resources/inlink/x.jpg", "x");
        QList<NetSqlId> hostile;
        for (const QString& path : {QString("../evil.txt"), mDir.path() + "/client_outside/abs.txt",
                                    QString("resources/../../evil.txt"), QString("resources/inlink/x.jpg")}) {
            QVERIFY(!TransfertFileInfos::isSynchronizedPath(path) || path.contains("inlink"));
            const NetSqlRecordFile* row = addFile("payload");
            setRowValue(row->sqlId(), TableResourceFile::F_PATH, path);
            hostile << NetSqlId(mFiles, row->sqlId());
        }
        QVERIFY(TransfertFileInfos::localFile(NetSqlRecordFile::projectDir(db()), "resources/inlink/x.jpg").isEmpty());
        // A file of the project whose path is a link on the server: refused there, the others
        // are still compared.
        QFile::link(outside, mShop + "/resources/serverlink.jpg");
        const NetSqlRecordFile* linked = addFile("linked");
        QVERIFY(QFile::rename(projectFile(linked->relativePath()), projectFile("resources/serverlink.jpg")));
        setRowValue(linked->sqlId(), TableResourceFile::F_PATH, "resources/serverlink.jpg");
        const NetSqlRecordFile* plain = addFile("plain");

        const Run run = sync();
        QVERIFY2(run.compared, qPrintable(run.errors));
        QCOMPARE(run.uploaded, QStringList{plain->relativePath()});
        QCOMPARE(run.toDownload, 0);
        QVERIFY(QFileInfo(mShop + "/resources/serverlink.jpg").isSymLink());
        // Asked for those rows all the same, the transfer refuses each one.
        bool done = true;
        QStringList moved;
        onWorker([&](QThread*) {
            SynchroFileDownload download;
            download.setId(db(), hostile, mSettings);
            done = download.runTask();
            moved = download.transferredFiles();
        });
        QVERIFY(!done);
        QCOMPARE(moved, QStringList());
        QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!QFile::exists(mDir.filePath("evil.txt")));
    }

private:
    LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    QString projectFile(const QString& path) const { return NetSqlRecordFile::projectDir(db()) + path; }
    QString serverFile(const QString& path) const { return mShop + "/" + path; }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // A new image row of the first product holding `content`; kept until the end.
    const NetSqlRecordFile* addFile(const QByteArray& content)
    {
        const QString source = mDir.filePath(QStringLiteral("source-%1.jpg").arg(++mSources));
        writeFile(source, content);
        auto* file = new NetSqlRecordFile(mFiles, db());
        mRows.emplace_back(file);
        file->linkTo(mProduct);
        file->setAttachedFile(source);
        if (!file->save())
            qWarning("the file row can't be saved");
        return file;
    }

    void setRowValue(long long sqlId, const QString& field, const QString& value)
    {
        NetSqlRecord row(mFiles, db());
        QVERIFY(row.load(sqlId));
        row.setValue(field, value);
        QVERIFY(row.saveAndMarkAsUpdated());
    }

    // Path -> inode and modification time of every file the server holds in its resources.
    QMap<QString, QString> serverSnapshot() const
    {
        QMap<QString, QString> files;
        QDirIterator it(mShop + "/resources", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            struct stat status;
            stat(QFile::encodeName(file).constData(), &status);
            files.insert(file, QStringLiteral("%1 %2.%3").arg(status.st_ino).arg(status.st_mtim.tv_sec).arg(status.st_mtim.tv_nsec));
        }
        return files;
    }

    // Runs `work` on a thread of its own (as the synchronisation does), the GUI's events going on.
    static void onWorker(const std::function<void(QThread*)>& work)
    {
        QScopedPointer<QThread> thread(QThread::create([&work] { work(QThread::currentThread()); }));
        thread->start();
        while (!thread->wait(10))
            QCoreApplication::processEvents();
    }

    // The file step as the synchronisation runs it: compare, download, upload.
    Run sync(int chunkBytes = SynchroFileTransfer::DEFAULT_CHUNK_BYTES,
             const std::function<void(SynchroFileTransfer*, QThread*)>& hook = {})
    {
        Run run;
        onWorker([&](QThread* thread) {
            TransfertFileInfos infos(mSettings);
            infos.setThreadForInterrupt(thread);
            run.compared = infos.retrieveTransfertInfos(db());
            run.errors = infos.errorMessages();
            run.toUpload = infos.filesToUpload().size();
            run.toDownload = infos.filesToDownload().size();
            auto transfer = [&](SynchroFileTransfer& step, const QList<NetSqlId>& ids, bool& ok, QStringList& moved) {
                if (ids.isEmpty() || thread->isInterruptionRequested())
                    return;
                step.setThreadForInterrupt(thread);
                step.setChunkBytes(chunkBytes);
                step.setId(db(), ids, mSettings);
                if (hook)
                    hook(&step, thread);
                ok = step.runTask();
                moved = step.transferredFiles();
                run.errors += step.errorMessages();
            };
            SynchroFileDownload download;
            transfer(download, infos.filesToDownload(), run.downloadOk, run.downloaded);
            SynchroFileUpload upload;
            transfer(upload, infos.filesToUpload(), run.uploadOk, run.uploaded);
        });
        return run;
    }

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    WebServiceSettings mSettings;
    QString mShop;
    const NetSqlTable* mFiles = nullptr;
    long long mProduct = -1;
    int mSources = 0;
    std::vector<std::unique_ptr<NetSqlRecordFile>> mRows;
};

TM_REGISTER_TEST(TestFileSync);

#include "tst_file_sync.moc"
