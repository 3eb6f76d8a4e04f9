// The developer panel's image reduction on a real project: a stored PNG product image comes
// back as a JPEG within 800 x 800 (a 100 x 50 image becomes 800 x 400), its record naming the
// new file and its size.
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "tst_developer_menu.h"

#include "TestFiles.h"

#include "Button.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "MenuDeveloper.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "ProjectShop.h"
#include "TableProduct.h"
#include "TableResourceFile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

void TestDeveloperMenu::reduceImageSizeRewritesStoredImages()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    useTestFolders(dir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString project = dir.filePath(QStringLiteral("project/"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY2(ProjectShop::instance()->openProject(project, true, nullptr), qPrintable(ProjectShop::instance()->errorMessage()));
    const LocalSqlDatabase* db = ProjectShop::instance()->activeLocalDB();
    const NetSqlTable* products = db->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    NetSqlRecord product(products, db);
    QVERIFY(product.saveAndMarkAsUpdated());
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    QVERIFY(image.save(png, "PNG"));
    NetSqlRecordFile file(TableResourceFile::tableAttachFile(products), db);
    file.linkTo(NetSqlId(products, product.sqlId(), -1));
    file.setAttachedFile(png);
    QVERIFY(file.save());

    MenuDeveloper menu(nullptr);
    menu.show();
    Button* reduce = nullptr;
    for (Button* button : menu.findChildren<Button*>())
        if (button->text() == QLatin1String("REDUCE IMAGE SIZE MAX"))
            reduce = button;
    QVERIFY(reduce && reduce->isVisible() && reduce->isEnabled());
    merchantClick(reduce, Qt::LeftButton);

    NetSqlRecordFile reloaded(TableResourceFile::tableAttachFile(products), db);
    QVERIFY(reloaded.load(file.sqlId()));
    const QString stored = reloaded.absoluteAttachFilepath();
    QImageReader reader(stored);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(800, 400));
    QCOMPARE(reloaded.value(TableResourceFile::F_FILE_SIZE).toLongLong(), QFileInfo(stored).size());
    QVERIFY(ProjectShop::instance()->closeProject());
}

