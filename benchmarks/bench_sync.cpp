// The data exchange with a shop on 127.0.0.1 (FTP, Apache with mod_php, MariaDB, as the sync
// tests start them): the fashion demo project is installed on the shop and sent once, then
// `count` new products with a text in each of two languages are made offline and sent (timed),
// then a second, empty project joined to the same shop receives the whole shop (timed).
// Prints the rows per second each way, counting every table row exchanged (a product is three
// rows: itself and its two texts) and also products alone, and the process's peak memory.
// Exits with 2 when the servers can't start here, 1 when a step fails.
// Usage: bench_sync [count] (10000 by default).
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "AuthenticationCacheManager.h"
#include "FileUtils.h"
#include "FormProduct.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "SqlSession.h"
#include "SqlSynchronizer.h"
#include "SynchroDataInfos.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"

#include "PeakMemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QString ADMIN_PASSWORD = QStringLiteral("Adm1n-of-the-bench");
const double TARGET_ROWS_PER_SECOND = 2000;
const long TARGET_PEAK_KB = 200 * 1024;

long long count(const LocalSqlDatabase* database, const QString& table)
{
    QSqlQuery query(database->database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toLongLong() : -1;
}

// `count` products, each with a name in every language of the project, saved through the
// record layer (so each row gets its pending change) in one transaction.
bool makeProducts(const LocalSqlDatabase* database, int count)
{
    const NetSqlDatabase* model = database->base_modele();
    const auto* product = dynamic_cast<const NetSqlTable*>(model->getTable(TableProduct::TABLE_NAME));
    const auto* localized = dynamic_cast<const NetSqlTable*>(model->getNsTableLocalized(TableProduct::TABLE_NAME));
    if (!product || !localized)
        return false;
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    QList<long long> langs;
    for (const LangRecord& lang : ProjectShop::instance()->langObjects())
        langs << lang.idlang();
    if (langs.size() != 2) {
        std::fprintf(stderr, "the demo project has %d languages, not 2\n", int(langs.size()));
        return false;
    }
    TransactionSqlToken token(database);
    for (int i = 0; i < count; ++i) {
        NetSqlRecord row(product, database);
        row.setValue(TableProduct::F_REFERENCE, QStringLiteral("BENCH-%1").arg(i));
        row.setValue(FormProduct::F_PRICE, 10.0 + i % 100);
        row.setValue(FormProduct::F_PRODUCT_OFFLINE, 0);
        if (!row.saveAndMarkAsUpdated())
            return false;
        for (int l = 0; l < langs.size(); ++l) {
            NetSqlRecord text(localized, database);
            text.setValue(fkProduct, row.sqlId());
            text.setValue(fkLang, langs.at(l));
            text.setValue(FormProduct::F_LOC_NAME,
                          (l == 0 ? QStringLiteral("Produit banc %1") : QStringLiteral("Bench product %1")).arg(i));
            if (!text.saveAndMarkAsUpdated())
                return false;
        }
    }
    return token.commit();
}

// The machine's load averages (1, 5 and 15 minutes), which the figures depend on.
QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.mid(0, 3).join(' ');
}

double perSecond(long long rows, qint64 nsecs)
{
    return nsecs > 0 ? rows * 1e9 / nsecs : 0;
}

const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    useTestFolders(dir.path());
    QApplication app(argc, argv);
    const int products = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (products <= 0 || !dir.isValid())
        return 1;
#ifndef TM_DEMO_PROJECTS_DIR
    std::fprintf(stderr, "the build makes no demo projects\n");
    return 1;
#else
    ShopServerFixture servers;
    QString why;
    if (!servers.start(&why)) {
        std::fprintf(stderr, "the shop's servers can't start here: %s\n", qPrintable(why));
        return 2;
    }
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = dir.filePath(QStringLiteral("shop"));
    if (!FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder))
        return 1;
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(folder, false, nullptr)) {
        std::fprintf(stderr, "cannot open the demo project: %s\n", qPrintable(project->errorMessage()));
        return 1;
    }
    project->loadLangObjects();
    ServerSettings settings;
    if (!servers.makeShop(QStringLiteral("shop"), QStringLiteral("benchdb"), &settings, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    ServerInstallOperation install(settings, project, ADMIN_PASSWORD);
    if (!install.run()) {
        std::fprintf(stderr, "install: %s\n%s\n", qPrintable(install.errorMessage()), qPrintable(servers.apacheLog()));
        return 1;
    }
    const WebServiceSettings service = project->webServiceSettings();
    AuthenticationCacheManager::setPasswordProvider([](const WebServiceSettings&, QString& password) {
        password = ADMIN_PASSWORD;
        return true;
    });
    const LocalSqlDatabase* first = project->activeLocalDB();
    int result = 0;
    {
        // The demo's own rows first, so that the timed send holds only the new products.
        SqlSynchronizer synchronizer(first, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        QElapsedTimer timer;
        timer.start();
        if (!synchronizer.receiveDatas(&infos) || !synchronizer.sendDatas(&infos)) {
            std::fprintf(stderr, "demo send: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
            return 1;
        }
        std::printf("demo project sent: %d rows in %.0f ms\n", synchronizer.sentRows(), timer.nsecsElapsed() / 1e6);
    }

    std::printf("load average before the timed exchanges: %s\n", loadAverage().constData());
    QElapsedTimer timer;
    timer.start();
    if (!makeProducts(first, products)) {
        std::fprintf(stderr, "making the products failed\n");
        return 1;
    }
    const long long pending = count(first, first->base_modele()->getTable(TableChangeLog::TABLE_NAME)->sqlName());
    std::printf("made %d products with 2 texts each offline in %.0f ms (%lld pending changes)\n", products,
                timer.nsecsElapsed() / 1e6, pending);

    double sendRate = 0;
    {
        SqlSynchronizer synchronizer(first, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        timer.restart();
        if (!synchronizer.sendDatas(&infos)) {
            std::fprintf(stderr, "send: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
            return 1;
        }
        const qint64 elapsed = timer.nsecsElapsed();
        sendRate = perSecond(synchronizer.sentRows(), elapsed);
        std::printf("send: %d rows (%d products, %d texts) in %.0f ms: %.0f rows/s, %.0f products/s\n",
                    synchronizer.sentRows(), products, 2 * products, elapsed / 1e6, sendRate, perSecond(products, elapsed));
    }

    double receiveRate = 0;
    {
        // A second project joined to the same shop: an empty database of the same model.
        LocalSqlDatabase second(dir.filePath(QStringLiteral("second.sqlite")), first->base_modele());
        Errorable error;
        if (!second.open(true, &error) || !second.updateSchema(&error)) {
            std::fprintf(stderr, "second project: %s\n", qPrintable(error.errorMessages()));
            return 1;
        }
        SqlSynchronizer synchronizer(&second, SqlSynchronizer::CONTEXT_WORKER_THREAD, service, SyncOptions(), QString());
        SynchroDataInfos infos;
        timer.restart();
        const bool received = synchronizer.receiveDatas(&infos);
        const qint64 elapsed = timer.nsecsElapsed();
        if (!received) {
            std::fprintf(stderr, "receive: %s\n%s\n", qPrintable(infos.string_error()), qPrintable(servers.apacheLog()));
            result = 1;
        } else {
            const long long productRows = count(&second, QStringLiteral("product"));
            receiveRate = perSecond(synchronizer.receivedRows(), elapsed);
            std::printf("receive: %d rows (the whole shop, %lld products) in %.0f ms: %.0f rows/s, %.0f products/s\n",
                        synchronizer.receivedRows(), productRows, elapsed / 1e6, receiveRate, perSecond(productRows, elapsed));
            if (count(&second, QStringLiteral("product")) != count(first, QStringLiteral("product"))
                || count(&second, QStringLiteral("product_loc")) != count(first, QStringLiteral("product_loc"))) {
                std::fprintf(stderr, "the second project does not hold the first one's products\n");
                result = 1;
            }
        }
        SqlSession::clearCurrentThread();
        second.close();
    }

    std::printf("load average after: %s\n", loadAverage().constData());
    const long peak = peakMemoryKb();
    std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);
    std::printf("targets: send >= %.0f rows/s %s, receive >= %.0f rows/s %s, peak < 200 MB %s\n", TARGET_ROWS_PER_SECOND,
                verdict(sendRate >= TARGET_ROWS_PER_SECOND), TARGET_ROWS_PER_SECOND,
                verdict(receiveRate >= TARGET_ROWS_PER_SECOND), verdict(peak >= 0 && peak < TARGET_PEAK_KB));
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    project->closeProject();
    servers.stop();
    return result;
#endif
}
