// The PrestaShop import of a 20,000-product shop (two languages, two combinations a product,
// one image every ten products) from a PrestaShop host on 127.0.0.1 into a new project:
// products per second without images, images per second, peak memory.
#include "PeakMemory.h"
#include "PrestaHostFixture.h"
#include "TestFiles.h"

#include "MarketDatabaseModel.h"
#include "PrestaImporter.h"
#include "ProjectShop.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int BENCH_PRODUCTS = 20000;

bool benchImport(PrestaHostFixture& host, qint64* msec)
{
    PrestaInstallInfo install;
    install.setPrefix(PrestaHostFixture::prefix());
    install.setSqlSettings(host.sqlSettings());
    PrestaImporter importer(ProjectShop::instance()->activeLocalDB(), host.settings());
    QElapsedTimer timer;
    timer.start();
    const bool imported = importer.importShop(install);
    *msec = timer.elapsed();
    if (!imported)
        std::fprintf(stderr, "import failed: %s\n", qPrintable(importer.errorString()));
    return imported;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    useTestFolders(dir.path());
    qputenv("TM_SOURCE_DIR", TM_BENCH_SOURCE_DIR);
    QApplication app(argc, argv);
    PrestaHostFixture host;
    QString why;
    if (!host.start(&why)) {
        std::fprintf(stderr, "the PrestaShop host can't start: %s\n", qPrintable(why));
        return 1;
    }
    const QString n = QString::number(BENCH_PRODUCTS);
    const QStringList data = {
        "INSERT INTO tsh_lang (id_lang, name, active, iso_code, language_code) VALUES (1, 'Fr', 1, 'fr', 'fr-fr'), (2, 'En', 1, 'en', 'en-us')",
        "INSERT INTO tsh_attribute_group (id_attribute_group) VALUES (1)",
        "INSERT INTO tsh_attribute_group_lang VALUES (1, 1, 'Taille', 'Taille'), (1, 2, 'Size', 'Size')",
        "INSERT INTO tsh_attribute (id_attribute, id_attribute_group) VALUES (1, 1), (2, 1)",
        "INSERT INTO tsh_attribute_lang VALUES (1, 1, 'S'), (1, 2, 'S'), (2, 1, 'M'), (2, 2, 'M')",
        "INSERT INTO tsh_category (id_category, id_parent, date_add, date_upd, is_root_category) VALUES"
        " (1, 0, NOW(), NOW(), 0), (2, 1, NOW(), NOW(), 1), (3, 2, NOW(), NOW(), 0)",
        "INSERT INTO tsh_category_lang (id_category, id_lang, name, link_rewrite) VALUES (3, 1, 'Tout', 'tout'), (3, 2, 'All', 'all')",
        "INSERT INTO tsh_product (id_product, id_category_default, id_tax_rules_group, price, reference, date_add, date_upd)"
        " SELECT seq, 3, 1, seq / 100, CONCAT('REF-', seq), NOW(), NOW() FROM seq_1_to_" + n,
        "INSERT INTO tsh_product_lang (id_product, id_lang, name, link_rewrite, description)"
        " SELECT seq, 1, CONCAT('Produit ', seq), 'p', '<p>Un <b>produit</b></p>' FROM seq_1_to_" + n,
        "INSERT INTO tsh_product_lang (id_product, id_lang, name, link_rewrite, description)"
        " SELECT seq, 2, CONCAT('Product ', seq), 'p', '<p>A <b>product</b></p>' FROM seq_1_to_" + n,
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
    if (!ProjectShop::instance()->openProject(project, true, nullptr)) {
        std::fprintf(stderr, "no project: %s\n", qPrintable(ProjectShop::instance()->errorMessage()));
        return 1;
    }
    qint64 withoutImages = 0;
    if (!benchImport(host, &withoutImages))
        return 1;
    std::printf("%d products (2 languages, 2 combinations each) without images: %.1f s, %.0f products/s\n",
                BENCH_PRODUCTS, withoutImages / 1000.0, BENCH_PRODUCTS * 1000.0 / qMax<qint64>(1, withoutImages));

    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    const int images = BENCH_PRODUCTS / 10;
    for (int id = 1; id <= images; ++id) {
        QString path = QStringLiteral("img/p");
        for (const QChar digit : QString::number(id))
            path += QLatin1Char('/') + digit;
        host.put(path + QStringLiteral("/%1.jpg").arg(id), jpeg);
    }
    if (!host.sql({"INSERT INTO tsh_image (id_image, id_product, position, cover) SELECT seq, seq * 10, 1, 1 FROM seq_1_to_"
                   + QString::number(images)},
                  &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    qint64 withImages = 0;
    if (!benchImport(host, &withImages))
        return 1;
    std::printf("the same with %d images: %.1f s, %.0f images/s (the time beyond the import without images)\n", images,
                withImages / 1000.0, images * 1000.0 / qMax<qint64>(1, withImages - withoutImages));
    std::printf("peak memory: %ld MB\n", peakMemoryKb() / 1024);
    ProjectShop::instance()->closeProject();
    host.stop();
    return 0;
}
