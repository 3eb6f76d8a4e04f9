#include "TestFiles.h"
#include "TestMain.h"
#include "CategoryDisplayWidget.h"
#include "CategoryDisplayWidgetItem.h"
#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "Field.h"
#include "NetSqlTableLocalized.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "EditionCategoryDialog.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ManagementCategoriesDialog.h"
#include "MiniToolbarDialog.h"
#include "ModalWidgets.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "TabGeneralWidget.h"
#include "TableCategory.h"
#include "TableCategoryLocalized.h"
#include "TextEditorCMS.h"
#include "TransactionSqlToken.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "ViewButtonBox.h"
#include "../GuiBackOffice/EditionProducts/MessageBoxAnswer.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const LocalSqlDatabase* db()
{
    return ProjectShop::instance()->activeLocalDB();
}

bool sqlExec(const QString& sql)
{
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    return query.exec(sql);
}

// Every row of every table: equal before and after means nothing was written.
QString databaseDump()
{
    QSqlQuery tables;
    SqliteQueryMultiThread::initQuery(tables, db());
    tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList dump;
    while (tables.next()) {
        QSqlQuery rows;
        SqliteQueryMultiThread::initQuery(rows, db());
        rows.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tables.value(0).toString()));
        while (rows.next()) {
            QStringList values{tables.value(0).toString()};
            for (int i = 0; i < rows.record().count(); ++i)
                values << rows.value(i).toString();
            dump << values.join(QLatin1Char('|'));
        }
    }
    return dump.join(QLatin1Char('\n'));
}

QString localizedTable()
{
    return DocumentCategory(db(), -1).localizedTable()->sqlName();
}

QString localizedNameColumn()
{
    return DocumentCategory(db(), -1).localizedTable()->getField(TableCategoryLocalized::F_LOC_NAME)->sqlName();
}

// The stored categories in `idLang`.
QList<DocumentCategory> storedCategories(long long idLang)
{
    QList<DocumentCategory> all;
    CategoryManager(db()).getAllCategories(all, idLang);
    return all;
}

// The stored category of that name in `idLang` (an empty document when none).
DocumentCategory storedCategory(const QString& name, long long idLang)
{
    for (const DocumentCategory& category : storedCategories(idLang)) {
        if (category.localizedName() == name)
            return category;
    }
    return DocumentCategory(db(), idLang);
}

int storedRootCount()
{
    int roots = 0;
    for (const DocumentCategory& category : storedCategories(GlobalNexaDBEventDispatcher::currentIdLang()))
        roots += category.idParentCategory() < 0 ? 1 : 0;
    return roots;
}

TreeCategoryItem* itemNamed(const TreeCategoriesWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : dynamic_cast<TreeCategoryItem*>(found.first());
}

// A click on the row of `item`, as the merchant selects it.
void clickItem(TreeCategoriesWidget* tree, QTreeWidgetItem* item)
{
    // Rows added since the last paint are laid out first.
    tree->doItemsLayout();
    tree->scrollToItem(item);
    merchantClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCOMPARE(tree->currentItem(), item);
}

// The in-place editor the tree shows (closed ones linger hidden until deleted).
QLineEdit* openEditor(const TreeCategoriesWidget* tree)
{
    for (QLineEdit* editor : tree->viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Types into the in-place editor the tree opened and confirms with Return.
void typeInPlace(TreeCategoriesWidget* tree, const QString& text)
{
    QLineEdit* editor = openEditor(tree);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes from the event loop.
    QCoreApplication::processEvents();
    QVERIFY(!editor->isVisible());
}

void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void clickLanguage(QWidget* dialog, long long idLang)
{
    auto* bar = dialog->findChild<MiniToolbarDialog*>();
    QVERIFY(bar);
    for (Button* button : bar->langButtons()) {
        if (button->property("idlang").toLongLong() == idLang) {
            merchantClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no button for the language");
}

QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* button = box->button(which))
            return button;
    }
    return nullptr;
}

void clickRole(ManagementCategoriesDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    merchantClick(button, Qt::LeftButton);
}

// Adds a category named `name` under `parent` with the dialog's add button and the in-place editor.
void addThroughDialog(ManagementCategoriesDialog& dialog, QTreeWidgetItem* parent, const QString& name)
{
    QVERIFY(parent);
    clickItem(dialog.tree(), parent);
    clickRole(dialog, "bt_add");
    typeInPlace(dialog.tree(), name);
}

} // namespace

// The category manager and tree on a real project: root query, pre-order, breadcrumbs.
class TestCategoryTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void rootQuery_data();
    void rootQuery();
    void checkedIdsInPreOrder_data();
    void checkedIdsInPreOrder();
    void breadcrumbs_data();
    void breadcrumbs();

private:
    long long addCategory(const QString& name, long long parent, int position);

    std::unique_ptr<QTemporaryDir> mDir;
    QMap<QString, long long> mIds;
};

void TestCategoryTree::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    long long root = -1;
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(root));
    mIds.insert(QStringLiteral("Root"), root);
    // Root > Shoes, Clothes > Trousers > Jeans, Clothes > Shirts, stored out of position order.
    mIds.insert(QStringLiteral("Clothes"), addCategory(QStringLiteral("Clothes"), root, 1));
    mIds.insert(QStringLiteral("Shoes"), addCategory(QStringLiteral("Shoes"), root, 0));
    mIds.insert(QStringLiteral("Shirts"), addCategory(QStringLiteral("Shirts"), mIds.value("Clothes"), 1));
    mIds.insert(QStringLiteral("Trousers"), addCategory(QStringLiteral("Trousers"), mIds.value("Clothes"), 0));
    mIds.insert(QStringLiteral("Jeans"), addCategory(QStringLiteral("Jeans"), mIds.value("Trousers"), 0));
    for (long long id : qAsConst(mIds))
        QVERIFY(id > 0);
}

void TestCategoryTree::cleanupTestCase()
{
    QVERIFY(ProjectShop::instance()->closeProject());
}

// Every test leaves no row pointing at a missing row.
void TestCategoryTree::cleanup()
{
    verifyNoDanglingRows();
}

long long TestCategoryTree::addCategory(const QString& name, long long parent, int position)
{
    DocumentCategory category(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    category.setPosition(position);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

void TestCategoryTree::rootQuery_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rootExpected");
    QTest::addColumn<int>("categories");
    QTest::newRow("one root") << QString() << true << 6;
    QTest::newRow("second root stored later") << QStringLiteral("second root") << true << 7;
    QTest::newRow("empty table") << QStringLiteral("DELETE FROM %1") << false << 0;
}

void TestCategoryTree::rootQuery()
{
    QFETCH(QString, change);
    QFETCH(bool, rootExpected);
    QFETCH(int, categories);
    // Each row changes the table in a transaction it rolls back.
    TransactionSqlToken token(db());
    if (change == QLatin1String("second root"))
        QVERIFY(addCategory(QStringLiteral("Other root"), -1, 0) > 0);
    else if (!change.isEmpty())
        QVERIFY(sqlExec(change.arg(TableCategory::TABLE_NAME)));

    long long id = 12345;
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(id));
    QCOMPARE(id, rootExpected ? mIds.value("Root") : -1LL);
    QList<DocumentCategory> all;
    QVERIFY(CategoryManager(db()).getAllCategories(all, GlobalNexaDBEventDispatcher::currentIdLang()));
    QCOMPARE(all.size(), categories);

    // An editable empty tree offers its central add button; a filled one does not.
    TreeCategoriesWidget tree;
    tree.setEditable(true);
    tree.refresh();
    QVERIFY(tree.newDocumentButton());
    QCOMPARE(!tree.newDocumentButton()->isHidden(), categories == 0);
    token.rollback();
}

void TestCategoryTree::checkedIdsInPreOrder_data()
{
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("one leaf") << QStringList{"Jeans"} << QStringList{"Jeans"};
    QTest::newRow("deep first") << QStringList{"Jeans", "Shoes", "Clothes"} << QStringList{"Shoes", "Clothes", "Jeans"};
    QTest::newRow("root and siblings") << QStringList{"Shirts", "Root", "Trousers"}
                                       << QStringList{"Root", "Trousers", "Shirts"};
    QTest::newRow("checked twice is unchecked") << QStringList{"Shoes", "Jeans", "Shoes"} << QStringList{"Jeans"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestCategoryTree::checkedIdsInPreOrder()
{
    QFETCH(QStringList, clicked);
    QFETCH(QStringList, checked);
    TreeCategoriesWidget tree;
    tree.setCheckable(true);
    tree.refresh();
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    // The root's text is the translated default name.
    TreeCategoryItem* root = tree.rootItem();
    QVERIFY(root);
    root->setText(0, QStringLiteral("Root"));
    for (const QString& name : clicked) {
        TreeCategoryItem* item = tree.findItem(mIds.value(name));
        QVERIFY(item);
        tree.setCurrentItem(item);
        QTest::keyClick(tree.viewport(), Qt::Key_Space);
    }
    QList<long long> ids;
    for (const QString& name : checked)
        ids << mIds.value(name);
    QCOMPARE(tree.checkedCategories(), ids);
    QList<long long> docIds;
    for (const DocumentCategory& category : tree.checkedDocCategories())
        docIds << category.sqlId();
    QCOMPARE(docIds, ids);

    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(product.saveAndMarkAsUpdated());
    QList<long long> linked;
    for (const RelationRecord& link : tree.checkedCategoriesToLinkRecords(&product))
        linked << link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY);
    QCOMPARE(linked, ids);
    QVERIFY(product.removeAndMarkAsTrashed());
}

void TestCategoryTree::breadcrumbs_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("path");
    QTest::newRow("root") << QStringLiteral("Root") << QStringList{"Root"};
    QTest::newRow("first level") << QStringLiteral("Shoes") << QStringList{"Root", "Shoes"};
    QTest::newRow("three levels down") << QStringLiteral("Jeans") << QStringList{"Root", "Clothes", "Trousers", "Jeans"};
    QTest::newRow("unknown id") << QStringLiteral("none") << QStringList{};
}

void TestCategoryTree::breadcrumbs()
{
    QFETCH(QString, category);
    QFETCH(QStringList, path);
    TreeCategoriesWidget tree;
    tree.refresh();
    QVERIFY(tree.rootItem());
    tree.rootItem()->setText(0, QStringLiteral("Root"));
    QCOMPARE(tree.filDarianeCategory(mIds.value(category, 999999)), path);
}

TM_REGISTER_TEST(TestCategoryTree);

// The categories window, the category edit dialog and the product's categories, driven through
// their widgets on a real project with two languages.
class TestCategoryDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();

    void nestedCategoriesInOnePassThenOnProduct();
    void removalRefused_data();
    void removalRefused();
    void cancelLeavesDatabaseUnchanged();
    void languageSwitchKeepsTypedText();
    void failedSaveKeepsDialogOpenAndWritesNothing();
    void unreadableTreeKeepsProductLinks();

private:
    long long addCategory(const QString& name, long long parent, int position);

    std::unique_ptr<QTemporaryDir> mDir;
    long long mFrench = -1;
    long long mEnglish = -1;
    long long mRoot = -1;
};

void TestCategoryDialogs::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    const QString path = mDir->path() + QStringLiteral("/shop/");
    QDir().mkpath(path);
    QVERIFY(ProjectShop::instance()->openProject(path, true, nullptr));
    mFrench = GlobalNexaDBEventDispatcher::currentIdLang();
    LangRecord english(db());
    english.setLangCode(QStringLiteral("en-us"));
    QVERIFY(english.saveAndMarkAsUpdated());
    mEnglish = english.idlang();
    ProjectShop::instance()->loadLangObjects();
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(mRoot));
}

void TestCategoryDialogs::cleanupTestCase()
{
    QVERIFY(ProjectShop::instance()->closeProject());
    FormProduct::setDefaultCurrency(QString());
}

// Every test leaves no row pointing at a missing row.
void TestCategoryDialogs::cleanup()
{
    verifyNoDanglingRows();
}

void TestCategoryDialogs::init()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
}

long long TestCategoryDialogs::addCategory(const QString& name, long long parent, int position)
{
    DocumentCategory category(db(), mFrench);
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    category.setPosition(position);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

void TestCategoryDialogs::nestedCategoriesInOnePassThenOnProduct()
{
    ManagementCategoriesDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TreeCategoriesWidget* tree = dialog.tree();
    QVERIFY(tree->rootItem());

    // Root > Vetements > Robes, Root > Chaussures: all new, saved by one OK.
    addThroughDialog(dialog, tree->rootItem(), QStringLiteral("Vetements"));
    addThroughDialog(dialog, tree->rootItem(), QStringLiteral("Chaussures"));
    addThroughDialog(dialog, itemNamed(tree, QStringLiteral("Vetements")), QStringLiteral("Robes"));

    // Names and SEO texts of Robes in both languages through its edit dialog.
    clickItem(tree, itemNamed(tree, QStringLiteral("Robes")));
    bool missed = false;
    onNextModal<EditionCategoryDialog>(
        [this](EditionCategoryDialog* edit) {
            retype(edit->findChild<QLineEdit*>(QStringLiteral("edit_name")), QStringLiteral("  Robes   longues "));
            retype(edit->findChild<QLineEdit*>(QStringLiteral("edit_meta_title")), QStringLiteral("Robes d'ete"));
            QTest::keyClicks(edit->findChild<TextEditorCMS*>()->textEdit(), QStringLiteral("Toutes nos robes"));
            clickLanguage(edit, mEnglish);
            retype(edit->findChild<QLineEdit*>(QStringLiteral("edit_name")), QStringLiteral("Dresses"));
            retype(edit->findChild<QLineEdit*>(QStringLiteral("edit_meta_title")), QStringLiteral("Summer dresses"));
            merchantClick(dialogButton(edit, QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &missed);
    clickRole(dialog, "bt_edit");
    QVERIFY(!missed);
    // The management dialog followed the switch to English.
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), mEnglish);
    QVERIFY(itemNamed(tree, QStringLiteral("Dresses")));

    merchantClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const DocumentCategory clothes = storedCategory(QStringLiteral("Vetements"), mFrench);
    const DocumentCategory shoes = storedCategory(QStringLiteral("Chaussures"), mFrench);
    DocumentCategory dress = storedCategory(QStringLiteral("Robes longues"), mFrench);
    QVERIFY(dress.sqlId() > 0);
    QCOMPARE(clothes.idParentCategory(), mRoot);
    QCOMPARE(shoes.idParentCategory(), mRoot);
    QCOMPARE(dress.idParentCategory(), clothes.sqlId());
    QCOMPARE(clothes.position(), 0);
    QCOMPARE(shoes.position(), 1);
    QCOMPARE(storedRootCount(), 1);
    QCOMPARE(dress.valueString(TableCategoryLocalized::F_META_TITLE), QStringLiteral("Robes d'ete"));
    QCOMPARE(dress.valueString(TableCategoryLocalized::F_META_DESCRIPTION), QStringLiteral("Toutes nos robes"));
    dress.setIdLang(mEnglish);
    QCOMPARE(dress.localizedName(), QStringLiteral("Dresses"));
    QCOMPARE(dress.valueString(TableCategoryLocalized::F_META_TITLE), QStringLiteral("Summer dresses"));

    // Two of them on a product, Robes the default chip; saved, then reopened.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    DocumentProduct product(db(), mFrench);
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Robe"));
        auto* general = frame.findChild<TabGeneralWidget*>();
        TreeCategoriesWidget* productTree = general->treeCategories();
        for (long long id : {shoes.sqlId(), dress.sqlId()})
            productTree->findItem(id)->setCheckState(0, Qt::Checked);
        // Chips in tree order: Robes (under Vetements) before Chaussures.
        QList<CategoryDisplayWidgetItem*> chips = general->categoryDisplay()->items();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(1)->data().toLongLong(), shoes.sqlId());
        QCOMPARE(chips.at(0)->toolTip(), QStringList({productTree->rootItem()->text(0), QStringLiteral("Vetements"),
                                                      QStringLiteral("Robes longues")})
                                              .join(QStringLiteral(" / ")));
        merchantClick(chips.at(0)->defaultButton(), Qt::LeftButton);
        QVERIFY(frame.saveProperties());
    }
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(product.sqlId()));
    QCOMPARE(stored.getIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY), dress.sqlId());
    FrameEditOneProduct reopened(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &stored);
    QVERIFY(showOnScreen(&reopened));
    auto* general = reopened.findChild<TabGeneralWidget*>();
    QCOMPARE(general->treeCategories()->checkedCategories(), (QList<long long>{dress.sqlId(), shoes.sqlId()}));
    const QList<CategoryDisplayWidgetItem*> chips = general->categoryDisplay()->items();
    QCOMPARE(chips.size(), 2);
    QVERIFY(chips.at(0)->isDefaultCategory());
    QVERIFY(!chips.at(1)->isDefaultCategory());
}

void TestCategoryDialogs::removalRefused_data()
{
    QTest::addColumn<bool>("root");
    QTest::addColumn<QString>("message");
    QTest::newRow("root") << true << QStringLiteral("Can't remove ROOT category !");
    QTest::newRow("with children") << false << QStringLiteral("Can't remove category item with children !");
}

void TestCategoryDialogs::removalRefused()
{
    QFETCH(bool, root);
    QFETCH(QString, message);
    const long long parent = addCategory(QStringLiteral("Parent"), mRoot, 50);
    const long long child = addCategory(QStringLiteral("Child"), parent, 0);

    ManagementCategoriesDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TreeCategoriesWidget* tree = dialog.tree();
    // The root alone: without children it is refused as the root.
    if (root)
        qDeleteAll(tree->rootItem()->takeChildren());
    clickItem(tree, root ? tree->rootItem() : tree->findItem(parent));
    {
        MessageBoxAnswer answer(QMessageBox::Ok);
        clickRole(dialog, "bt_remove");
        QCOMPARE(answer.texts, QStringList{message});
    }
    QVERIFY(tree->rootItem());
    QVERIFY(root || tree->findItem(parent));
    QVERIFY(!tree->isModified());

    if (!root) {
        // A leaf goes, and the save trashes exactly that category.
        clickItem(tree, tree->findItem(child));
        clickRole(dialog, "bt_remove");
        QVERIFY(!tree->findItem(child));
        merchantClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(storedCategory(QStringLiteral("Parent"), mFrench).sqlId() > 0);
        QCOMPARE(storedCategory(QStringLiteral("Child"), mFrench).sqlId(), -1LL);
    }
    for (long long id : {child, parent}) {
        DocumentCategory left(db(), mFrench);
        if (left.load(id))
            QVERIFY(left.removeAndMarkAsTrashed());
    }
}

void TestCategoryDialogs::cancelLeavesDatabaseUnchanged()
{
    const long long leaf = addCategory(QStringLiteral("Leaf"), mRoot, 60);
    const QString before = databaseDump();
    {
        ManagementCategoriesDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TreeCategoriesWidget* tree = dialog.tree();
        addThroughDialog(dialog, tree->rootItem(), QStringLiteral("Never saved"));
        clickItem(tree, tree->findItem(leaf));
        clickRole(dialog, "bt_remove");

        // The edit dialog cancelled: the item keeps its document and text.
        TreeCategoryItem* item = itemNamed(tree, QStringLiteral("Never saved"));
        clickItem(tree, item);
        bool missed = false;
        onNextModal<EditionCategoryDialog>(
            [](EditionCategoryDialog* edit) {
                retype(edit->findChild<QLineEdit*>(QStringLiteral("edit_name")), QStringLiteral("Changed"));
                merchantClick(dialogButton(edit, QDialogButtonBox::Cancel), Qt::LeftButton);
            },
            &missed);
        clickRole(dialog, "bt_edit");
        QVERIFY(!missed);
        QCOMPARE(item->text(0), QStringLiteral("Never saved"));
        QCOMPARE(item->document().localizedName(), QStringLiteral("Never saved"));

        merchantClick(dialogButton(&dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QCOMPARE(databaseDump(), before);
    DocumentCategory stored(db(), mFrench);
    QVERIFY(stored.load(leaf));
    QVERIFY(stored.removeAndMarkAsTrashed());
}

void TestCategoryDialogs::languageSwitchKeepsTypedText()
{
    const long long id = addCategory(QStringLiteral("Sacs"), mRoot, 70);
    ManagementCategoriesDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TreeCategoriesWidget* tree = dialog.tree();

    // An in-place rename still open when the language changes is kept in French.
    clickItem(tree, tree->findItem(id));
    tree->editItem(tree->findItem(id), 0);
    QLineEdit* editor = openEditor(tree);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Sacs a main"));
    clickLanguage(&dialog, mEnglish);
    QCOMPARE(tree->findItem(id)->text(0), QString());
    tree->editItem(tree->findItem(id), 0);
    typeInPlace(tree, QStringLiteral("Handbags"));

    // The edit dialog keeps the text typed in each language across switches.
    clickItem(tree, tree->findItem(id));
    bool missed = false;
    QString shownAfterSwitchBack;
    onNextModal<EditionCategoryDialog>(
        [this, &shownAfterSwitchBack](EditionCategoryDialog* edit) {
            auto* title = edit->findChild<QLineEdit*>(QStringLiteral("edit_meta_title"));
            retype(title, QStringLiteral("Bags for all"));
            clickLanguage(edit, mFrench);
            retype(title, QStringLiteral("Tous les sacs"));
            clickLanguage(edit, mEnglish);
            shownAfterSwitchBack = title->text();
            merchantClick(dialogButton(edit, QDialogButtonBox::Ok), Qt::LeftButton);
        },
        &missed);
    clickRole(dialog, "bt_edit");
    QVERIFY(!missed);
    QCOMPARE(shownAfterSwitchBack, QStringLiteral("Bags for all"));
    QCOMPARE(tree->findItem(id)->text(0), QStringLiteral("Handbags"));

    merchantClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    DocumentCategory stored(db(), mFrench);
    QVERIFY(stored.load(id));
    QCOMPARE(stored.localizedName(), QStringLiteral("Sacs a main"));
    QCOMPARE(stored.valueString(TableCategoryLocalized::F_META_TITLE), QStringLiteral("Tous les sacs"));
    stored.setIdLang(mEnglish);
    QCOMPARE(stored.localizedName(), QStringLiteral("Handbags"));
    QCOMPARE(stored.valueString(TableCategoryLocalized::F_META_TITLE), QStringLiteral("Bags for all"));
    QVERIFY(stored.removeAndMarkAsTrashed());
}

void TestCategoryDialogs::failedSaveKeepsDialogOpenAndWritesNothing()
{
    const QString before = databaseDump();
    ManagementCategoriesDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TreeCategoriesWidget* tree = dialog.tree();
    addThroughDialog(dialog, tree->rootItem(), QStringLiteral("Broken"));
    addThroughDialog(dialog, tree->rootItem(), QStringLiteral("Fine"));
    addThroughDialog(dialog, itemNamed(tree, QStringLiteral("Broken")), QStringLiteral("Inside"));

    QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse_broken BEFORE INSERT ON %1 "
                                   "WHEN NEW.%2 = 'Broken' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(localizedTable(), localizedNameColumn())));
    {
        MessageBoxAnswer answer(QMessageBox::Ok);
        merchantClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(answer.count, 1);
        QVERIFY2(answer.texts.value(0).contains(QStringLiteral("Broken")), qPrintable(answer.texts.value(0)));
        QVERIFY2(!answer.texts.value(0).contains(QStringLiteral("Inside")), "its subtree was not tried");
    }
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_broken")));
    QVERIFY2(dialog.isVisible(), "a failed save does not close the dialog");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(databaseDump(), before);
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY(itemNamed(tree, QStringLiteral("Inside")));

    // Once the database accepts them, the same edits are saved under the one root.
    merchantClick(dialogButton(&dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const DocumentCategory broken = storedCategory(QStringLiteral("Broken"), mFrench);
    QVERIFY(broken.sqlId() > 0);
    QCOMPARE(storedCategory(QStringLiteral("Inside"), mFrench).idParentCategory(), broken.sqlId());
    QCOMPARE(storedCategory(QStringLiteral("Fine"), mFrench).idParentCategory(), mRoot);
    QCOMPARE(storedRootCount(), 1);
}

void TestCategoryDialogs::unreadableTreeKeepsProductLinks()
{
    const long long kept = addCategory(QStringLiteral("Kept"), mRoot, 80);
    DocumentProduct product(db(), mFrench);
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Lamp"));
        frame.findChild<TabGeneralWidget*>()->treeCategories()->findItem(kept)->setCheckState(0, Qt::Checked);
        QVERIFY(frame.saveProperties());
    }
    GenericDocumentManager manager(db());
    auto linkedIds = [&] {
        QList<RelationRecord> links;
        manager.getRelationsToDoc(product.id(), DocumentInfos::DOCUMENT_CATEGORY, links);
        QList<long long> ids;
        for (const RelationRecord& link : qAsConst(links))
            ids << link.link_idToDoc(DocumentInfos::DOCUMENT_CATEGORY);
        return ids;
    };
    QCOMPARE(linkedIds(), QList<long long>{kept});

    // The category table cannot be read while the editor opens.
    QVERIFY(sqlExec(QStringLiteral("ALTER TABLE %1 RENAME TO hidden_category").arg(TableCategory::TABLE_NAME)));
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(product.sqlId()));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &stored);
    QVERIFY(showOnScreen(&frame));
    QVERIFY(sqlExec(QStringLiteral("ALTER TABLE hidden_category RENAME TO %1").arg(TableCategory::TABLE_NAME)));
    TreeCategoriesWidget* tree = frame.findChild<TabGeneralWidget*>()->treeCategories();
    QVERIFY(!tree->isLoaded());
    QVERIFY(!tree->rootItem());
    retype(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Desk lamp"));
    QVERIFY(frame.saveProperties());

    QCOMPARE(linkedIds(), QList<long long>{kept});
    DocumentProduct reread(db(), mFrench);
    QVERIFY(reread.load(product.sqlId()));
    QCOMPARE(reread.valueString(FormProduct::F_LOC_NAME), QStringLiteral("Desk lamp"));
    QCOMPARE(reread.getIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY), kept);
}

TM_REGISTER_TEST(TestCategoryDialogs);

#include "tst_category_tree.moc"
