// The PrestaShop import of a 20,000-product shop (two languages, two combinations a product)
// from a PrestaShop host on 127.0.0.1 into a new project: products per second without images;
// then the same shop with 2,000 product images of about 100 KB, stored as files of the
// project: images per second; peak memory. Beside each figure its baseline, the same work
// without the import (the host's tables read page by page, the image files fetched with plain
// GETs and written to a folder), and the targets.
//
// Runs without a display and whatever TMPDIR holds: the host's servers work in a folder of
// their own under a short path.
#include "BenchWorkFolder.h"
#include "PeakMemory.h"
#include "PrestaHostFixture.h"
#include "TestFiles.h"

#include "HTTPCurl.h"
#include "MarketDatabaseModel.h"
#include "NetSqlRecordFile.h"
#include "PrestaDBRequester.h"
#include "PrestaImporter.h"
#include "ProjectShop.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// The product count also sizes the SQL sequences in main: one row a product in most tables, two in
// the language and combination ones. BENCH_IMAGES must not exceed it, since image N is attached to
// product N.
const int BENCH_PRODUCTS = 20000;
const int BENCH_IMAGES = 2000;
const double TARGET_PRODUCTS_PER_S = 1000;
const double TARGET_IMAGES_PER_S = 100;
const long TARGET_PEAK_MB = 300;

// Both the import and the table-read baseline connect through this description, so they read the
// same tables. The INSERT statements in main spell the prefix tsh_ out, so the fixture's prefix
// has to agree with them.
PrestaInstallInfo benchInstall(const PrestaHostFixture& host)
{
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(host.sqlSettings());
    return install;
}

// Each call makes an importer of its own on the open project's database, built before the timer
// starts. Time and report are filled in on failure too, so only the returned value says whether
// they count.
bool benchImport(PrestaHostFixture& host, qint64* msec, PrestaImportReport* report)
{
    PrestaImporter importer(ProjectShop::instance()->activeLocalDB(), host.settings());
    QElapsedTimer timer;
    timer.start();
    const bool imported = importer.importShop(benchInstall(host));
    *msec = timer.elapsed();
    if (!imported)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(importer.errorString()));
    *report = importer.report();
    return imported;
}

// Baseline of the import without images: the tables it reads, page by page as it reads them,
// through the same requester, nothing written.
bool readTablesBaseline(PrestaHostFixture& host, qint64* msec, qint64* rows)
{
    PrestaDBRequester requester(host.settings(), benchInstall(host));
    // With only main's rows in these tables the total is 180,009: 20,000 each for
    // category_product, product and stock_available, 40,000 each for product_lang,
    // product_attribute and product_attribute_combination, and 9 in the four small tables.
    const QStringList tables = {"lang", "category", "category_lang", "category_product", "product", "product_lang",
                                "stock_available", "product_attribute", "product_attribute_combination", "attribute"};
    QElapsedTimer timer;
    timer.start();
    *rows = 0;
    for (const QString& table : tables) {
        // A page shorter than 10,000 rows ends a table. One whose size is an exact multiple costs
        // a further, empty request: the 20,000 products are asked for at offsets 0, 10,000 and
        // 20,000.
        for (int offset = 0;; offset += 10000) {
            QJsonArray page;
            if (!requester.sendRequest(page, table, offset, 10000)) {
                std::fprintf(stderr, "baseline read of %s: %s\n", qPrintable(table), qPrintable(requester.error()));
                return false;
            }
            *rows += page.size();
            if (page.size() < 10000)
                break;
        }
    }
    *msec = timer.elapsed();
    // Done once the time is taken, so that the clean-up on the server isn't counted as reading.
    requester.removeFromServer();
    return true;
}

// Baseline of the images: each file fetched from the web server with a plain GET and written
// into a folder.
bool fetchImagesBaseline(PrestaHostFixture& host, qint64* msec)
{
    // The folder and the files in it are deleted when this object goes, after the time has been
    // taken.
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    QElapsedTimer timer;
    timer.start();
    // Ids start at 1, as the files put on the host and the tsh_image rows do.
    for (int id = 1; id <= BENCH_IMAGES; ++id) {
        HTTPCurl http;
        QByteArray body;
        // An empty body counts as a failure: writing it would succeed and make the baseline look
        // faster than it is.
        if (!http.getData(host.url(PrestaDBRequester::imagePath(id)), body) || body.isEmpty()) {
            std::fprintf(stderr, "baseline GET of image %d failed\n", id);
            return false;
        }
        // The file is a local of the loop's body, so its flush and closing fall within the
        // measured time.
        QFile file(folder.filePath(QStringLiteral("%1.jpg").arg(id)));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
            return false;
    }
    *msec = timer.elapsed();
    return true;
}

// A photo-like JPEG of about 100 KB, different for each seed.
QByteArray benchJpeg(quint32 seed)
{
    // The generator is seeded with the image's id, so the test pictures don't change from run to
    // run and the figures stay comparable.
    QRandomGenerator random(seed);
    QImage image(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 holds 32 bits a pixel, the size of a QRgb, which is what lets a scan line
        // be written as an array of them.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red follows x and green follows y, each with noise of 0 to 63 and wrapped at 256 (x =
        // 500 with noise 63 gives 563 % 256 = 51); blue is noise alone. Noise compresses badly,
        // which keeps the JPEG large.
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + int(random.bounded(64))) % 256, (y + int(random.bounded(64))) % 256, int(random.bounded(256)));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 70);
    return jpeg;
}

const char* verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application is made, so it is set before that; a platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchWorkFolder work("bench_presta");
    if (!work.isValid())
        return 1;
    // The block below ends the application and removes the temporary folder before main returns;
    // the work folder, declared outside it, outlives both.
    int status = 1;
    {
        QTemporaryDir dir;
        useTestFolders(dir.path());
        qputenv("TM_SOURCE_DIR", TM_BENCH_SOURCE_DIR);
        QApplication app(argc, argv);
        // The steps run in a lambda so that a failure can return 1 from anywhere and still destroy
        // the host first, then the application and its folder.
        status = [&]() -> int {
            PrestaHostFixture host;
            QString why;
            if (!host.start(&why)) {
                std::fprintf(stderr, "the PrestaShop host can't start: %s\n", qPrintable(why));
                return 1;
            }
            // The seq_1_to_N tables come from MariaDB's sequence engine and yield the numbers 1 to
            // N, so one INSERT ... SELECT fills a whole table on the server.
            const QString n = QString::number(BENCH_PRODUCTS);
            // Product 10, for example, gets price 0.10, weight (10 MOD 7) / 4 = 0.75 and is
            // inactive, as every tenth one is. Combinations 1 and 2 belong to product 1, 3 and 4
            // to product 2; the odd one has attribute 1 (S) and is the default, the even one has
            // attribute 2 (M) and a NULL default_on. Stock is given per product only
            // (id_product_attribute 0).
            const QStringList data = {
                "INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES"
                " (1, 'Fran\u00e7ais (French)', 1, 'fr', 'fr'), (2, 'English (English)', 1, 'en', 'en-us')",
                "INSERT INTO tsh_configuration (name, value, date_add, date_upd) VALUES ('PS_LANG_DEFAULT', '1', NOW(), NOW()),"
                " ('PS_STOCK_MANAGEMENT', '1', NOW(), NOW())",
                "INSERT INTO tsh_attribute_group (id_attribute_group) VALUES (1)",
                "INSERT INTO tsh_attribute_group_lang VALUES (1, 1, 'Taille', 'Taille'), (1, 2, 'Size', 'Size')",
                "INSERT INTO tsh_attribute (id_attribute, id_attribute_group) VALUES (1, 1), (2, 1)",
                "INSERT INTO tsh_attribute_lang VALUES (1, 1, 'S'), (1, 2, 'S'), (2, 1, 'M'), (2, 2, 'M')",
                "INSERT INTO tsh_category (id_category, id_parent, active, date_add, date_upd, is_root_category) VALUES"
                " (1, 0, 1, NOW(), NOW(), 0), (2, 1, 1, NOW(), NOW(), 1), (3, 2, 1, NOW(), NOW(), 0)",
                "INSERT INTO tsh_category_lang (id_category, id_lang, name, link_rewrite) VALUES (3, 1, 'Tout', 'tout'),"
                " (3, 2, 'All', 'all')",
                "INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference, weight, active,"
                " date_add, date_upd) SELECT seq, 3, 1, seq / 100, CONCAT('REF-', seq), seq MOD 7 / 4, seq MOD 10 > 0, NOW(), NOW()"
                " FROM seq_1_to_" + n,
                "INSERT INTO tsh_product_lang (id_product, id_lang, name, link_rewrite, description)"
                " SELECT seq, 1, CONCAT('Produit ', seq), CONCAT('produit-', seq), '<p>Un <b>produit</b></p>' FROM seq_1_to_" + n,
                "INSERT INTO tsh_product_lang (id_product, id_lang, name, link_rewrite, description)"
                " SELECT seq, 2, CONCAT('Product ', seq), CONCAT('product-', seq), '<p>A <b>product</b></p>' FROM seq_1_to_" + n,
                "INSERT INTO tsh_category_product (id_category, id_product) SELECT 3, seq FROM seq_1_to_" + n,
                "INSERT INTO tsh_product_attribute (id_product_attribute, id_product, price, default_on)"
                " SELECT seq, (seq + 1) DIV 2, 1.5, IF(seq MOD 2 = 1, 1, NULL) FROM seq_1_to_" + QString::number(2 * BENCH_PRODUCTS),
                "INSERT INTO tsh_product_attribute_combination (id_attribute, id_product_attribute)"
                " SELECT 2 - seq MOD 2, seq FROM seq_1_to_" + QString::number(2 * BENCH_PRODUCTS),
                "INSERT INTO tsh_stock_available (id_product, id_product_attribute, id_shop, id_shop_group, quantity)"
                " SELECT seq, 0, 1, 0, 10 FROM seq_1_to_" + n};
            if (!host.sql(data, &why)) {
                std::fprintf(stderr, "the shop's data can't be written: %s\n", qPrintable(why));
                return 1;
            }
            MarketDatabaseModel::initSettingsNexaDBForShop();
            const QString project = dir.filePath(QStringLiteral("project/"));
            QDir().mkpath(project);
            // The second argument is true because the project is new; its folder has to exist by
            // now.
            if (!ProjectShop::instance()->openProject(project, true, nullptr)) {
                std::fprintf(stderr, "no project: %s\n", qPrintable(ProjectShop::instance()->errorMessage()));
                return 1;
            }

            qint64 baselineRead = 0;
            qint64 rowsRead = 0;
            // The baseline goes first, so the import that follows finds tables the host has
            // already read once.
            if (!readTablesBaseline(host, &baselineRead, &rowsRead))
                return 1;
            qint64 withoutImages = 0;
            PrestaImportReport report;
            if (!benchImport(host, &withoutImages, &report))
                return 1;
            // At least 1 ms is assumed, so the division can't be by zero. An import of 16,000 ms
            // gives 20,000 * 1000 / 16,000 = 1250 products/s.
            const double productsPerS = BENCH_PRODUCTS * 1000.0 / qMax<qint64>(1, withoutImages);
            std::printf("%d products (2 languages, 2 combinations each) without images: %.1f s, %.0f products/s\n",
                        BENCH_PRODUCTS, withoutImages / 1000.0, productsPerS);
            std::printf("  baseline: the same %lld rows read page by page, nothing written: %.1f s, %.0f products/s\n",
                        rowsRead, baselineRead / 1000.0, BENCH_PRODUCTS * 1000.0 / qMax<qint64>(1, baselineRead));

            qint64 bytes = 0;
            // The images are made and put on the host only now, after the first import, which
            // therefore finds none; making them is in no measured time.
            for (int id = 1; id <= BENCH_IMAGES; ++id) {
                const QByteArray jpeg = benchJpeg(quint32(id));
                bytes += jpeg.size();
                host.put(PrestaDBRequester::imagePath(id), jpeg);
            }
            // One image a product for the first products, the cover.
            if (!host.sql({"INSERT INTO tsh_image (id_image, id_product, position, cover) SELECT seq, seq, 1, 1 FROM seq_1_to_"
                           + QString::number(BENCH_IMAGES)},
                          &why)) {
                std::fprintf(stderr, "%s\n", qPrintable(why));
                return 1;
            }
            qint64 baselineImages = 0;
            if (!fetchImagesBaseline(host, &baselineImages))
                return 1;
            qint64 withImages = 0;
            // This goes into the same open project, which already holds the first import's
            // products, and replaces the first report.
            if (!benchImport(host, &withImages, &report))
                return 1;
            // Every image must be a stored file of the project.
            const int files = QDir(NetSqlRecordFile::projectDir(ProjectShop::instance()->activeLocalDB())
                                   + QStringLiteral("resources"))
                                  .entryList(QDir::Files)
                                  .size();
            // Checked before any image rate is printed: a run that stored even one file too few or
            // too many ends with status 1.
            if (files != BENCH_IMAGES || !report.missingImages.isEmpty()) {
                std::fprintf(stderr, "%d image files stored, %d missing, instead of %d\n", files, int(report.missingImages.size()),
                             BENCH_IMAGES);
                return 1;
            }
            // The images' share is what the second import took beyond the first: 30,000 ms against
            // 16,000 ms leaves 14,000 ms, or about 143 images/s. The lower bound of 1 ms keeps the
            // divisor positive when the difference is zero or negative.
            const qint64 imageTime = qMax<qint64>(1, withImages - withoutImages);
            const double imagesPerS = BENCH_IMAGES * 1000.0 / imageTime;
            std::printf("the same with %d images of %.0f KB on average, stored as files: %.1f s, %.0f images/s"
                        " (the time beyond the import without images)\n",
                        BENCH_IMAGES, bytes / 1024.0 / BENCH_IMAGES, withImages / 1000.0, imagesPerS);
            std::printf("  baseline: the same files fetched with plain GETs and written to a folder: %.1f s, %.0f images/s\n",
                        baselineImages / 1000.0, BENCH_IMAGES * 1000.0 / qMax<qint64>(1, baselineImages));
            // The division drops the remainder: 307,199 KB becomes 299 MB and meets the target of
            // less than 300, while 307,200 KB doesn't.
            const long peakMb = peakMemoryKb() / 1024;
            std::printf("peak memory: %ld MB\n", peakMb);
            // A missed target is only printed; the status stays 0, and 1 is kept for runs that
            // couldn't be completed.
            std::printf("targets: >= %.0f products/s %s, >= %.0f images/s %s, peak < %ld MB %s\n", TARGET_PRODUCTS_PER_S,
                        verdict(productsPerS >= TARGET_PRODUCTS_PER_S), TARGET_IMAGES_PER_S,
                        verdict(imagesPerS >= TARGET_IMAGES_PER_S), TARGET_PEAK_MB, verdict(peakMb < TARGET_PEAK_MB));
            // The project is closed while the application and the temporary folder holding its
            // files still exist.
            ProjectShop::instance()->closeProject();
            host.stop();
            return 0;
        }();
    }
    return status;
}
