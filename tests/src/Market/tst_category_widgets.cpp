/*
 * Checks on a real project that the category tree, the stored product links and the chips agree on
 * which categories are checked. initTestCase builds one small fixture, Clothes with its child
 * Shirts and then Shoes under the root, plus a saved product, and the tests find these through
 * shared ids. Checks enter the tree from the keyboard or from links, leave it as ids or link
 * records, and reach the chips through connectTreeView. The database is common to all tests, so
 * links stored by one are removed before it ends.
 */
#include "ConditionWait.h"
#include "TestFiles.h"
#include "CategoryDisplayWidget.h"
#include "CategoryDisplayWidgetItem.h"
#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "DocumentComputation.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "TableCommonProductProperty.h"
#include "TestMain.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <QLineEdit>

#include <memory>

namespace {

// Closes the first message box that shows, remembering its text.
void closeMessageBoxSoon(QString* text)
{
    QTimer::singleShot(0, [text]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->done(QMessageBox::Ok);
    });
}

// The user presses Space on the category's row (toggles its check box).
void toggleByKeyboard(TreeCategoriesWidget* tree, long long id)
{
    TreeCategoryItem* item = tree->findItem(id);
    QVERIFY(item);
    // Space acts on the tree's current row, so the item has to be made current before the key is
    // sent.
    tree->setCurrentItem(item);
    QTest::keyClick(tree->viewport(), Qt::Key_Space);
}

QList<RelationRecord> linksTo(const Document& product, const QList<long long>& categoryIds)
{
    // Builds one record per id in the given order and keeps duplicates, which the data rows rely
    // on. Nothing is written to the database, but the product must already be saved so that its
    // sqlId is real.
    QList<RelationRecord> links;
    for (long long id : categoryIds) {
        RelationRecord link(product.activeSqlDatabase());
        link.linkDocToDoc(product.typeDocument(), product.sqlId(), DocumentInfos::DOCUMENT_CATEGORY, id);
        links << link;
    }
    return links;
}

} // namespace

// The category tree and its chips on a real project.
class TestCategoryWidgets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void treeFollowsCategoryTable();
    void userChecksGiveIdsInTreeOrderAndLinkRecords();
    void setCheckedCategoriesFromLinks_data();
    void setCheckedCategoriesFromLinks();
    void chipsDefaultMarkAndRemoval();

private:
    long long addCategory(const QString& name, long long parent, int position);
    const LocalSqlDatabase* db() const { return ProjectShop::instance()->activeLocalDB(); }

    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<DocumentProduct> mProduct;
    long long mRoot = -1, mClothes = -1, mShirts = -1, mShoes = -1;
};

void TestCategoryWidgets::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));

    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(mRoot));
    QVERIFY(mRoot >= 0);
    // Stored out of position order on purpose.
    mShoes = addCategory(QStringLiteral("Shoes"), mRoot, 1);
    // A parent has to be saved before its child, because the child stores the parent's id: Clothes
    // must exist before Shirts is added.
    mClothes = addCategory(QStringLiteral("Clothes"), mRoot, 0);
    mShirts = addCategory(QStringLiteral("Shirts"), mClothes, 0);

    mProduct.reset(new DocumentProduct(db(), GlobalNexaDBEventDispatcher::currentIdLang()));
    QVERIFY(mProduct->saveAndMarkAsUpdated());
}

// Leaves the process as the other test classes of this executable expect it.
void TestCategoryWidgets::cleanupTestCase()
{
    // The product was built on the project's database, so it is released before the project
    // closes.
    mProduct.reset();
    QVERIFY(ProjectShop::instance()->closeProject());
    FormProduct::setDefaultCurrency(QString());
}

// Every test leaves no row pointing at a missing row.
void TestCategoryWidgets::cleanup()
{
    verifyNoDanglingRows();
}

long long TestCategoryWidgets::addCategory(const QString& name, long long parent, int position)
{
    DocumentCategory category(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    category.setPosition(position);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

void TestCategoryWidgets::treeFollowsCategoryTable()
{
    TreeCategoriesWidget tree;
    QVERIFY(!tree.rootItem());
    QVERIFY(tree.checkedCategories().isEmpty());
    tree.refresh();

    TreeCategoryItem* root = tree.rootItem();
    QVERIFY(root);
    QCOMPARE(root->idCategory(), mRoot);
    QCOMPARE(root->childCount(), 2);
    // Shoes was saved first but has position 1, so it must come after Clothes at position 0:
    // siblings follow the position, not the order of creation.
    QCOMPARE(root->child(0)->text(0), QStringLiteral("Clothes"));
    QCOMPARE(root->child(1)->text(0), QStringLiteral("Shoes"));
    QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("Shirts"));
    QCOMPARE(tree.filDarianeCategory(mShirts),
             QStringList({root->text(0), QStringLiteral("Clothes"), QStringLiteral("Shirts")}));
    // Not checkable: no check boxes, nothing checked.
    QVERIFY(!(root->flags() & Qt::ItemIsUserCheckable));
    QVERIFY(tree.checkedCategories().isEmpty());
}

void TestCategoryWidgets::userChecksGiveIdsInTreeOrderAndLinkRecords()
{
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy modified(&tree, &TreeCategoriesWidget::modified);
    QSignalSpy checkedChanged(&tree, &TreeCategoriesWidget::checkedElementChanged);

    toggleByKeyboard(&tree, mShirts);
    toggleByKeyboard(&tree, mShoes);
    toggleByKeyboard(&tree, mClothes);
    toggleByKeyboard(&tree, mShoes); // unchecked again
    QCOMPARE(modified.count(), 4);
    QCOMPARE(checkedChanged.count(), 4);
    // The signal carries the number of checked categories. The four key presses take it through 1,
    // 2, 3 and back to 2, as the second press on Shoes unchecks it.
    QCOMPARE(checkedChanged.last().at(0).toInt(), 2);
    // Pre-order from the root, whatever the order of the clicks.
    QCOMPARE(tree.checkedCategories(), QList<long long>({mClothes, mShirts}));

    // A refresh keeps the checks.
    tree.refresh();
    QCOMPARE(tree.checkedCategories(), QList<long long>({mClothes, mShirts}));

    const QList<RelationRecord> links = tree.checkedCategoriesToLinkRecords(mProduct.get());
    QCOMPARE(links.size(), 2);
    for (const RelationRecord& link : links)
        QCOMPARE(link.link_idToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT), mProduct->sqlId());
    QCOMPARE(links.at(0).link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY), mClothes);
    QCOMPARE(links.at(1).link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY), mShirts);

    // Written and read back, the links check the same categories in another tree.
    GenericDocumentManager manager(db());
    // The first list holds the links as they were and the second as they should be. An empty first
    // list therefore adds both links, and the call at the end, with `stored` first and nothing
    // second, removes them again.
    QVERIFY(manager.commitChangements(RelationRecordComputation({}, links)));
    QList<RelationRecord> stored;
    QVERIFY(manager.getRelationsToDoc(mProduct->id(), DocumentInfos::DOCUMENT_CATEGORY, stored));
    QCOMPARE(stored.size(), 2);
    TreeCategoriesWidget other;
    other.setCheckable(true);
    other.refresh();
    other.setCheckedCategories(stored);
    QCOMPARE(other.checkedCategories(), QList<long long>({mClothes, mShirts}));
    QVERIFY(manager.commitChangements(RelationRecordComputation(stored, {})));
}

// Qt Test calls this after initTestCase, so the category ids are already set when the rows are
// built.
void TestCategoryWidgets::setCheckedCategoriesFromLinks_data()
{
    QTest::addColumn<QList<long long>>("linked");
    QTest::addColumn<QList<long long>>("checked");
    QTest::addColumn<int>("count");
    // Before each row Shoes is checked: the links replace it.
    QTest::newRow("one leaf") << QList<long long>{mShirts} << QList<long long>{mShirts} << 1;
    // The links name Shirts before the root, yet the result starts with the root, since
    // checkedCategories walks the tree from the top.
    QTest::newRow("root and leaf") << QList<long long>{mShirts, mRoot} << QList<long long>{mRoot, mShirts} << 2;
    QTest::newRow("duplicate link") << QList<long long>{mShirts, mShirts} << QList<long long>{mShirts} << 1;
    // The count covers the distinct ids asked for, not the rows found: 999999 has no item, so one
    // category is checked but 2 is reported. The duplicate link above counts once.
    QTest::newRow("unknown id counted") << QList<long long>{mClothes, 999999} << QList<long long>{mClothes} << 2;
    QTest::newRow("none") << QList<long long>{} << QList<long long>{} << 0;
}

void TestCategoryWidgets::setCheckedCategoriesFromLinks()
{
    QFETCH(QList<long long>, linked);
    QFETCH(QList<long long>, checked);
    QFETCH(int, count);
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    tree.setCheckedCategories(QList<long long>{mShoes});
    // The spies are made after Shoes is checked, so that they record only the signals of the call
    // under test.
    QSignalSpy modified(&tree, &TreeCategoriesWidget::modified);
    QSignalSpy checkedChanged(&tree, &TreeCategoriesWidget::checkedElementChanged);

    tree.setCheckedCategories(linksTo(*mProduct, linked));
    QCOMPARE(tree.checkedCategories(), checked);
    QCOMPARE(checkedChanged.count(), 1);
    QCOMPARE(checkedChanged.at(0).at(0).toInt(), count);
    // Setting checks from code announces the new count once but not a modification; a key press by
    // the user emits both signals.
    QCOMPARE(modified.count(), 0);
}

void TestCategoryWidgets::chipsDefaultMarkAndRemoval()
{
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    CategoryDisplayWidget chips;
    // The chips are connected before the checks are set, so they are filled by the tree's change
    // and not by a direct call.
    chips.connectTreeView(&tree);
    tree.setCheckedCategories(linksTo(*mProduct, {mShoes, mShirts}));
    chips.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chips));

    QList<CategoryDisplayWidgetItem*> items = chips.items();
    QCOMPARE(items.size(), 2);
    // The links were given as Shoes, Shirts, but the chips follow the tree order, where Shirts
    // under Clothes comes first.
    QCOMPARE(items.at(0)->text(), QStringLiteral("Shirts"));
    QCOMPARE(items.at(0)->toolTip(), tree.filDarianeCategory(mShirts).join(QStringLiteral(" / ")));
    QCOMPARE(items.at(1)->data().toLongLong(), mShoes);

    // Both signals write into one list, so their relative order can be checked, which two separate
    // spies would not show.
    QStringList events;
    connect(&chips, &CategoryDisplayWidget::defaultCategoryChanged, &chips,
            [&events](const QVariant& id) { events << QStringLiteral("default %1").arg(id.toLongLong()); });
    connect(&chips, &CategoryDisplayWidget::modified, &chips, [&events] { events << QStringLiteral("modified"); });
    QSignalSpy treeModified(&tree, &TreeCategoriesWidget::modified);

    // Set by the owner: marked, nothing emitted.
    chips.setDefaultCategory(QVariant(int(mShirts)));
    QVERIFY(items.at(0)->isDefaultCategory());
    QVERIFY(events.isEmpty());

    // The user marks Shoes: the signal with its id, then modified.
    merchantClick(items.at(1)->defaultButton(), Qt::LeftButton);
    QCOMPARE(events, QStringList({QStringLiteral("default %1").arg(mShoes), QStringLiteral("modified")}));
    QVERIFY(items.at(1)->isDefaultCategory());
    QVERIFY(!items.at(0)->isDefaultCategory());
    QCOMPARE(chips.defaultCategory().toLongLong(), mShoes);
    // Marking the default chip again changes nothing.
    events.clear();
    merchantClick(items.at(1)->defaultButton(), Qt::LeftButton);
    QVERIFY(events.isEmpty());

    // Removing the default chip unchecks it and clears the default silently; a second click is ignored.
    QAbstractButton* remove = items.at(1)->removeButton();
    // The same button pointer is clicked twice, so the chip must not be destroyed during the first
    // click. The single "modified" in each count below shows that the second click had no effect.
    merchantClick(remove, Qt::LeftButton);
    merchantClick(remove, Qt::LeftButton);
    QCOMPARE(events, QStringList({QStringLiteral("modified")}));
    QCOMPARE(treeModified.count(), 1);
    QCOMPARE(tree.checkedCategories(), QList<long long>({mShirts}));
    QVERIFY(!chips.defaultCategory().isValid());
    TM_TRY_COMPARE(chips.items().size(), 1);
}

TM_REGISTER_TEST(TestCategoryWidgets);
#include "tst_category_widgets.moc"
