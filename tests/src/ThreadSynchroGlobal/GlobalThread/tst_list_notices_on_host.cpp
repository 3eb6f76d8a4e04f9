// The products list of a catalogue of 100,000 products besides the demo fashion shop's, the shop
// installed on its host (FTP, Apache with mod_php, MariaDB on 127.0.0.1), filtered by a keyword
// search and scrolled to its middle: a synchronisation bringing the shop's new name of a product
// the search doesn't find leaves the list as it is (nothing read again); renamed into the
// search, the product is listed; renamed out of it again, it goes; the merchant's place stays.
#include "CategoryRemoval.h"
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "DemoShopOnHost.h"
#include "ManyProducts.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "ShopHostData.h"
#include "ShopServerFixture.h"
#include "TestRegistry.h"

#include "ConnexionWalletManager.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "FrameEditionProducts.h"
#include "GlobalNexaDBEventDispatcher.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString LISTS_HOST_PASSWORD = QStringLiteral("Lists-adm1n-of-the-shop");
const QString LISTS_HOST_FOLDER = QStringLiteral("listshop");
const int LISTS_MANY_PRODUCTS = 100000;
const int LISTS_NAME_COLUMN = 1;

} // namespace

class TestListNoticesOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void filteredListReadsOnlyTheShopsChangesOfItsRows();

private:
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }
    // The shop renames the product's name row in the edition language, as its back office does.
    bool renameOnTheShop(long long product, const QString& name);
    // The name of the product in the edition language, in the project.
    QString localName(long long product) const;
    // The shop's SQL name of a table of the project.
    QString shopTable(const Table* table);

    QTemporaryDir mDir;
    ShopServerFixture mServers;
    ServerSettings mSettings;
    std::unique_ptr<FrameEditionProducts> mFrame;
};

void TestListNoticesOnHost::initTestCase()
{
    TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, LISTS_HOST_FOLDER, LISTS_HOST_PASSWORD, &mSettings));
    answerSignInsWith(LISTS_HOST_PASSWORD);
    ServerSettings connexion = mSettings;
    QVERIFY(ConnexionWalletManager().save(connexion));
    ProjectShop* project = ProjectShop::instance();
    project->loadLangObjects();
    QVERIFY(!project->langIds().isEmpty());
    if (GlobalNexaDBEventDispatcher::currentIdLang() < 0)
        GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
    // The demo shop's rows go to the shop; the large catalogue stays on this computer.
    QString why;
    QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
    QVERIFY2(insertManyProducts(db(), project->langIds(), LISTS_MANY_PRODUCTS, &why), qPrintable(why));

    mFrame.reset(new FrameEditionProducts(nullptr));
    mFrame->resize(1000, 700);
    QVERIFY(showOnScreen(mFrame.get()));
}

void TestListNoticesOnHost::cleanupTestCase()
{
    mFrame.reset();
    if (db())
        verifyNoDanglingRows();
    leaveDemoShopOnHost(mServers);
}

QString TestListNoticesOnHost::shopTable(const Table* table)
{
    return mServers.database()
        .rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = '%1' "
                             "AND table_name LIKE '%\\_%2'")
                  .arg(LISTS_HOST_FOLDER, table->sqlName()))
        .value(0);
}

bool TestListNoticesOnHost::renameOnTheShop(long long product, const QString& name)
{
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(localized->fieldUnid()->sqlName(), localized->sqlName(), localized->fieldMainId()->sqlName(),
                           localized->fieldLang()->sqlName()));
    query.addBindValue(product);
    query.addBindValue(GlobalNexaDBEventDispatcher::currentIdLang());
    const QString table = shopTable(localized);
    if (!query.exec() || !query.next() || table.isEmpty())
        return false;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = '%3', %4 = %5 WHERE %6 = '%7'")
                            .arg(table, localized->getField(FormProduct::F_LOC_NAME)->sqlName(), name,
                                 localized->fieldVersionServer()->sqlName(), ShopHostData::nextVersion(),
                                 localized->fieldUnid()->sqlName(), query.value(0).toString());
    return ShopHostData(mServers, LISTS_HOST_FOLDER).run({sql});
}

QString TestListNoticesOnHost::localName(long long product) const
{
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                      .arg(localized->getField(FormProduct::F_LOC_NAME)->sqlName(), localized->sqlName(),
                           localized->fieldMainId()->sqlName(), localized->fieldLang()->sqlName()));
    query.addBindValue(product);
    query.addBindValue(GlobalNexaDBEventDispatcher::currentIdLang());
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

void TestListNoticesOnHost::filteredListReadsOnlyTheShopsChangesOfItsRows()
{
    DBView* list = mFrame->viewProducts()->dbView();
    DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    // "Produit 77", "Produit 770" to "Produit 779"...: 1,111 products, by name.
    QVERIFY(merchantTypeInto(mFrame->viewProducts()->searchLineEdit(), QStringLiteral("Produit 77\n")));
    QHeaderView* header = table->horizontalHeader();
    QVERIFY(merchantClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header->sectionViewportPosition(LISTS_NAME_COLUMN) + header->sectionSize(LISTS_NAME_COLUMN) / 2,
                                 header->height() / 2)));
    TM_TRY_VERIFY(!rows->isReading() && header->sortIndicatorSection() == LISTS_NAME_COLUMN);
    QCOMPARE(rows->totalRowCount(), 1111);
    const int middle = rows->totalRowCount() / 2;
    QVERIFY(rows->ensureRowFetched(middle + 50));
    table->verticalScrollBar()->setValue(table->verticalHeader()->sectionPosition(middle));
    QCoreApplication::processEvents();
    QVERIFY(merchantClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(rows->index(table->rowAt(0) + 3, LISTS_NAME_COLUMN)).center()));
    const DocumentID top = rows->documentId(table->rowAt(0));
    const QList<DocumentID> selected = list->selectedDocIds();
    QCOMPARE(selected.size(), 1);
    const auto samePlace = [&] { return rows->documentId(table->rowAt(0)) == top && list->selectedDocIds() == selected; };
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy reads(rows, &DBViewModel::readingChanged);
    // The synchronisation's notices of the products' names, queued from its thread: each one
    // reaches the list before this receiver, connected after it.
    const QString names = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME)->name();
    int namesNoticed = 0;
    QObject noticed;
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::tableDatasChanged, &noticed,
            [&](const QString& table) { namesNoticed += table == names; });

    // The shop renames a dress the search doesn't find (received, the list reads nothing), then
    // into the search (the dress is listed), then out of it again (it goes).
    const DocumentID dress(MarketDatabaseModel::DOCUMENT_PRODUCT, productWithReference(db(), QStringLiteral("FW-DR-01")));
    QVERIFY(dress.sqlId() > 0);
    struct Rename
    {
        QString name;
        int resets;
        bool listed;
    };
    for (const Rename& rename : {Rename{QStringLiteral("Robe longue"), 0, false},
                                 Rename{QStringLiteral("Produit 77 en soie"), 1, true},
                                 Rename{QStringLiteral("Robe de soie"), 2, false}}) {
        QVERIFY(renameOnTheShop(dress.sqlId(), rename.name));
        const int noticedBefore = namesNoticed;
        const int resetsBefore = resets.count();
        reads.clear();
        QString why;
        QVERIFY2(synchroniseAsDashboard(mServers, &why), qPrintable(why));
        QCOMPARE(localName(dress.sqlId()), rename.name);
        TM_TRY_VERIFY(namesNoticed > noticedBefore);
        TM_TRY_VERIFY(resets.count() == rename.resets && !rows->isReading());
        // A rename outside the search reads nothing; one that changes the result may show
        // "Reading..." while the result is read again on its thread (a loaded machine).
        if (rename.resets == resetsBefore)
            QVERIFY(reads.isEmpty());
        QCOMPARE(rows->totalRowCount(), 1111 + int(rename.listed));
        QCOMPARE(rows->fetchDocuments({dress}).size(), int(rename.listed));
        QVERIFY2(samePlace(), qPrintable(rename.name));
    }
}

TM_REGISTER_TEST(TestListNoticesOnHost);
#include "tst_list_notices_on_host.moc"
