// The combinations tab on a real shop project: shown only for a standard product with attribute
// groups, a product save keeps the stored combinations and group links as they are, and the tab
// follows another program's renaming of the groups it shows.
#include "TestFiles.h"
#include "TestMain.h"

#include "DocumentAttributeGroup.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TabCombinationWidget.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// All tests share one shop project and one attribute group, both made in initTestCase. Products
// pile up from test to test, so each test works on the id of a product it has just made and never
// counts products overall. A test that changes the group has to restore it, since the others link
// to it as well.
class TestCombinationTab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void visibility_data();
    void visibility();
    void saveKeepsCombinations();
    void groupRenamedElsewhereShown();

private:
    // A stored product of `type`, linked to the attribute group when asked, with one combination.
    long long newProduct(FormProduct::TypeProduct type, bool withGroup);
    // Number of `type` documents tied to the product; -1 when the query fails, so that a failure
    // can't pass for zero.
    int countRelated(long long productId, DocumentID::TypeDocument type) const;
    // The window of the stored standard product `id` (its document read into `product`), shown;
    // null when it can't be.
    static std::unique_ptr<FrameEditOneProduct> openStandard(long long id, DocumentProduct& product);
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }

    QTemporaryDir mDir;
    // SQL id of the shared "Size" group, set by initTestCase.
    long long mGroup = -1;
};

// Test folders and database settings are put in place before the project is opened, and the
// language is set before the group is created, because the group is built with the current
// language id.
void TestCombinationTab::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = mDir.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(ProjectShop::instance()->openProject(folder, true, nullptr));
    ProjectShop::instance()->loadLangObjects();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(ProjectShop::instance()->langIds().first());

    DocumentAttributeGroup group(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    group.setLocalizedName(QStringLiteral("Size"));
    QVERIFY(group.saveAndMarkAsUpdated());
    mGroup = group.sqlId();
}

// Runs once after the last test; the project stays open between tests.
void TestCombinationTab::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestCombinationTab::cleanup()
{
    // Qt Test calls this after every data row too, so each visibility case is checked on its own
    // while the project is still open.
    verifyNoDanglingRows();
}

long long TestCombinationTab::newProduct(FormProduct::TypeProduct type, bool withGroup)
{
    // Each step needs the product's id, so the product is saved first. Any failed save gives -1,
    // which openStandard turns into a null window.
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(type));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
    if (!product.saveAndMarkAsUpdated())
        return -1;
    if (withGroup) {
        RelationRecord link(db());
        if (!link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId(),
                               MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP, mGroup)
            || !link.saveAndMarkAsUpdated())
            return -1;
    }
    // The combination is stored even without a group; this lets the tests check that a combination
    // survives while its tab is hidden.
    DocumentDeclinaison combination(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    combination.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product.sqlId());
    combination.setDeclinaisonReference(QStringLiteral("SHIRT-S"));
    if (!combination.saveAndMarkAsUpdated())
        return -1;
    return product.sqlId();
}

int TestCombinationTab::countRelated(long long productId, DocumentID::TypeDocument type) const
{
    // Groups are tied to a product by relation rows, so the links are counted; combinations hold
    // the product as a foreign key and are counted as documents.
    GenericDocumentManager manager(db());
    const DocumentID product(MarketDatabaseModel::DOCUMENT_PRODUCT, productId);
    if (type == MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP) {
        QList<RelationRecord> links;
        return manager.getRelationsToDoc(product, type, links) ? links.size() : -1;
    }
    QList<Document> documents;
    return manager.getDocsRelyToDoc(product, type, documents, -1) ? documents.size() : -1;
}

std::unique_ptr<FrameEditOneProduct> TestCombinationTab::openStandard(long long id, DocumentProduct& product)
{
    // Accepts the -1 of a failed newProduct directly, so callers can chain the two calls and check
    // only the window.
    if (id <= 0 || !product.load(id))
        return nullptr;
    // The window receives the address of the caller's document, so `product` has to outlive the
    // returned frame: callers declare it first.
    auto frame = std::make_unique<FrameEditOneProduct>(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    return showOnScreen(frame.get()) ? std::move(frame) : nullptr;
}

void TestCombinationTab::visibility_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withGroup");
    QTest::addColumn<bool>("shown");
    // The tab needs both conditions; the other two rows each take one of them away.
    QTest::newRow("standard with a group") << int(FormProduct::TYPE_PRODUCT_STANDARD) << true << true;
    QTest::newRow("standard without group") << int(FormProduct::TYPE_PRODUCT_STANDARD) << false << false;
    QTest::newRow("downloadable with a group") << int(FormProduct::TYPE_PRODUCT_DEMATERIALIZED) << true << false;
}

void TestCombinationTab::visibility()
{
    QFETCH(int, type);
    QFETCH(bool, withGroup);
    QFETCH(bool, shown);
    const long long id = newProduct(FormProduct::TypeProduct(type), withGroup);
    QVERIFY(id > 0);
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.load(id));
    // Built here rather than through openStandard, which handles only the standard type.
    FrameEditOneProduct frame(nullptr, FormProduct::TypeProduct(type), &product);
    QVERIFY(showOnScreen(&frame));
    // The tab object is found among the frame's descendants in every case, even when it isn't
    // shown.
    TabCombinationWidget* tab = frame.findChild<TabCombinationWidget*>();
    QVERIFY(tab);
    // indexOf gives -1 for a widget that is not a page of the tab widget, which is how a hidden
    // tab is recognised.
    QCOMPARE(frame.tabWidget()->indexOf(tab) >= 0, shown);
    // The tab knows the linked group whether it is shown or not: the downloadable product still
    // reports mGroup.
    QCOMPARE(tab->currentGroupAttributes(), withGroup ? QList<qint64>{mGroup} : QList<qint64>{});
    // The count comes from the single combination newProduct stores, in all three cases.
    QCOMPARE(tab->titleTab(), QStringLiteral("Declnaison tab (1)"));
}

void TestCombinationTab::saveKeepsCombinations()
{
    // Runs with the tab shown, then with it hidden; a save must not drop the stored combination in
    // either case.
    for (bool withGroup : {true, false}) {
        const long long id = newProduct(FormProduct::TYPE_PRODUCT_STANDARD, withGroup);
        DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
        const std::unique_ptr<FrameEditOneProduct> frame = openStandard(id, product);
        QVERIFY(frame);
        auto* name = frame->findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
        QVERIFY(name);
        // Typing in the name field gives the save a real change that has nothing to do with
        // combinations.
        QTest::keyClicks(name, QStringLiteral(" blue"));
        QVERIFY(frame->saveProperties());
        QVERIFY(frame->lastSaveErrors().isEmpty());
        // Read back from the database, not from the window: still one combination, and one group
        // link or none, as created.
        QCOMPARE(countRelated(id, MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON), 1);
        QCOMPARE(countRelated(id, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP), withGroup ? 1 : 0);
    }
}

// Another program renames the group while the product's window is open: the tab names it anew,
// the product left unmodified.
void TestCombinationTab::groupRenamedElsewhereShown()
{
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    // If newProduct fails, its -1 makes openStandard return null and the check below fails.
    const std::unique_ptr<FrameEditOneProduct> frame = openStandard(newProduct(FormProduct::TYPE_PRODUCT_STANDARD, true), product);
    QVERIFY(frame);
    TabCombinationWidget* tab = frame->findChild<TabCombinationWidget*>();
    QVERIFY(tab);
    // Looks for the name in parentheses, such as "(Size)", in any label of the tab; a label with
    // the bare word doesn't count.
    const auto groupsShown = [tab](const QString& name) {
        for (const QLabel* label : tab->findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1Char('(') + name + QLatin1Char(')')))
                return true;
        }
        return false;
    };
    // Proves that the old name was on show, so the later wait really observes a change.
    QVERIFY(groupsShown(QStringLiteral("Size")));
    {
        // A second connection to the same file stands for the other program. Plain SQL goes round
        // the document classes, so the window can learn of the rename only from the database.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        other.setDatabaseName(db()->filePath());
        // Waits up to 5000 ms for a lock held by the shop's own connection instead of failing at
        // once.
        other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        QVERIFY(other.open());
        QSqlQuery rename(other);
        QVERIFY2(rename.exec(QStringLiteral("UPDATE attribute_group_loc SET vc_128_loc_name = 'Taille' "
                                            "WHERE sqlid_fk_attribute_group_id = %1").arg(mGroup)),
                 qPrintable(rename.lastError().text()));
        // Ends the statement so that nothing stays active on the connection when it closes.
        rename.finish();
        other.close();
    }
    // Must come after the block: Qt requires every QSqlDatabase and QSqlQuery object of a
    // connection to be gone before it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    // Keeps the event loop running and checks again until the new name appears, for 15 seconds at
    // most.
    QTRY_VERIFY_WITH_TIMEOUT(groupsShown(QStringLiteral("Taille")), 15000);
    // Refreshing the label must not mark the form as edited.
    QVERIFY(!frame->form()->isModified());
    // Named again for the other tests.
    DocumentAttributeGroup group(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    // Loaded afresh, so the save starts from the renamed row.
    QVERIFY(group.load(mGroup));
    group.setLocalizedName(QStringLiteral("Size"));
    QVERIFY(group.saveAndMarkAsUpdated());
}

TM_REGISTER_TEST(TestCombinationTab);
#include "tst_combination_tab.moc"
