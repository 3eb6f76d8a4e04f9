// The catalogue's windows as a merchant meets them, in a new empty shop and in the fashion demo
// shop: the categories window reached from the products frame.
#include "TestMain.h"

#include "CategoryManager.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DocumentProduct.h"
#include "ElidedLabel.h"
#include "DanglingRows.h"
#include "DocumentCategory.h"
#include "FileUtils.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionProducts.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "ManagementCategoriesDialog.h"
#include "MarketDatabaseModel.h"
#include "MerchantClicks.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "ProjectShop.h"
#include "TestFiles.h"
#include "ToolbarSecondaryFrame.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

const LocalSqlDatabase* catalogueDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

// The stored category named `name` in the edition language; -1 when there is none.
long long catalogueCategoryId(const QString& name)
{
    QList<DocumentCategory> all;
    CategoryManager(catalogueDb()).getAllCategories(all, GlobalNexaDBEventDispatcher::currentIdLang());
    for (const DocumentCategory& category : qAsConst(all)) {
        if (category.localizedName() == name)
            return category.sqlId();
    }
    return -1;
}

QAbstractButton* catalogueToolbarButton(FrameEditionProducts& frame, const QString& text)
{
    for (QAbstractButton* button : frame.toolbarSecondary()->findChildren<QAbstractButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The shown push button of `dialog` reading `text`.
QPushButton* catalogueShownButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// Selects `item` with a click on its row.
void catalogueClickItem(TreeCategoriesWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    tree->doItemsLayout();
    tree->scrollToItem(item);
    merchantClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCOMPARE(tree->currentItem(), item);
}

// Adds a category under `parent` with the window's Add button, named in the in-place editor.
void catalogueAddCategory(ManagementCategoriesDialog* dialog, QTreeWidgetItem* parent, const QString& name)
{
    TreeCategoriesWidget* tree = dialog->tree();
    catalogueClickItem(tree, parent);
    merchantClick(catalogueShownButton(dialog, ManagementCategoriesDialog::tr("Add")));
    QLineEdit* editor = nullptr;
    for (QLineEdit* open : tree->viewport()->findChildren<QLineEdit*>()) {
        if (open->isVisible())
            editor = open;
    }
    QVERIFY2(editor, "no name editor opened");
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The last category of the tree that has no sub-category, the root and `except` left out.
QTreeWidgetItem* catalogueLastLeaf(TreeCategoriesWidget* tree, const QString& except)
{
    QTreeWidgetItem* leaf = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->childCount() == 0 && *it != tree->rootItem() && (*it)->text(0) != except)
            leaf = *it;
    }
    return leaf;
}

// In the categories window: adds "Sandals" under the root, removes a category (`removed`, added
// first in a new shop; in a demo one of its own, whose name `removed` receives) and saves.
void catalogueAddAndRemove(ManagementCategoriesDialog* dialog, bool newShop, QString& removed)
{
    TreeCategoriesWidget* tree = dialog->tree();
    for (const char* role : {"Add", "Remove", "Edit"})
        QVERIFY2(catalogueShownButton(dialog, ManagementCategoriesDialog::tr(role)), role);
    catalogueAddCategory(dialog, tree->rootItem(), QStringLiteral("Sandals"));
    if (newShop)
        catalogueAddCategory(dialog, tree->rootItem(), removed);
    QTreeWidgetItem* leaf = newShop ? tree->findItems(removed, Qt::MatchExactly | Qt::MatchRecursive).value(0)
                                    : catalogueLastLeaf(tree, QStringLiteral("Sandals"));
    QVERIFY(leaf);
    removed = leaf->text(0);
    catalogueClickItem(tree, leaf);
    {
        MessageBoxAnswer yes(QMessageBox::Yes);
        merchantClick(catalogueShownButton(dialog, ManagementCategoriesDialog::tr("Remove")));
    }
    QVERIFY(tree->findItems(removed, Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

} // namespace

class TestCatalogueWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void categoriesAddedAndRemovedFromTheFrame_data();
    void categoriesAddedAndRemovedFromTheFrame();
    void productColumnsShareWidthByContent();
    void longProductNameElidedInTitle();

private:
    // Opens a new empty shop (`demo` empty) or a copy of that demo shop.
    void openShop(const QString& demo);

    QTemporaryDir mDir;
};

void TestCatalogueWindows::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestCatalogueWindows::cleanup()
{
    verifyNoDanglingRows();
    ProjectShop::instance()->closeProject();
}

void TestCatalogueWindows::openShop(const QString& demo)
{
    static int opened = 0;
    const QString folder = mDir.filePath(QStringLiteral("shop%1").arg(++opened));
    ProjectShop* project = ProjectShop::instance();
    if (demo.isEmpty()) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    } else {
#ifdef TM_DEMO_PROJECTS_DIR
        QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
        QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
#else
        QFAIL("the build makes no demo projects");
#endif
    }
    project->loadLangObjects();
    QVERIFY(!project->langObjects().isEmpty());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langObjects().first().idlang());
}

void TestCatalogueWindows::categoriesAddedAndRemovedFromTheFrame_data()
{
    QTest::addColumn<QString>("demo");
    QTest::newRow("new empty shop") << QString();
    QTest::newRow("fashion demo") << QStringLiteral("DEMO_SHOP_FASHION");
}

// The categories window offers Add, Remove and Edit: a category is added under the root, and
// one removed (in the new shop the one just added, in the demo one of its own).
void TestCatalogueWindows::categoriesAddedAndRemovedFromTheFrame()
{
    QFETCH(QString, demo);
    openShop(demo);
    QString removed = QStringLiteral("Boots");
    {
        FrameEditionProducts frame(nullptr);
        QVERIFY(showOnScreen(&frame));
        bool missed = false;
        onNextModal<ManagementCategoriesDialog>(
            [&](ManagementCategoriesDialog* dialog) {
                catalogueAddAndRemove(dialog, demo.isEmpty(), removed);
                // A failed step leaves the window open: it goes, so that the test ends.
                if (dialog->isVisible())
                    dialog->reject();
            },
            &missed);
        merchantClick(catalogueToolbarButton(frame, FrameEditionProducts::tr("Edit categories")));
        QVERIFY(!missed);
    }
    long long root = -1;
    QVERIFY(CategoryManager(catalogueDb()).retrieveRootCategoryItemId(root));
    const long long sandals = catalogueCategoryId(QStringLiteral("Sandals"));
    QVERIFY(sandals > 0);
    DocumentCategory stored(catalogueDb(), GlobalNexaDBEventDispatcher::currentIdLang());
    QVERIFY(stored.load(sandals));
    QCOMPARE(stored.idParentCategory(), root);
    QCOMPARE(catalogueCategoryId(removed), -1LL);
}

// The fashion demo's list on a 1366 pixels wide window: no column cuts what it shows (the
// price and the price with tax), and the width left goes to the names, not to the empty
// combinations column.
void TestCatalogueWindows::productColumnsShareWidthByContent()
{
    openShop(QStringLiteral("DEMO_SHOP_FASHION"));
    FrameEditionProducts frame(nullptr);
    frame.resize(1366, 698);
    QVERIFY(showOnScreen(&frame));
    QTableView* table = frame.viewProducts()->dbView()->tableView();
    QHeaderView* header = table->horizontalHeader();
    const DBViewModel* rows = frame.viewProducts()->dbView()->model();
    QVERIFY(rows->rowCount() > 0);
    QVERIFY2(rows->data(rows->index(0, 3)).toString().count(QStringLiteral("EUR")) == 2,
             "the demo shows the price with tax");
    for (int c = 0; c < header->count(); ++c) {
        const int content = qMax(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c));
        QVERIFY2(header->sectionSize(c) >= content, qPrintable(QStringLiteral("column %1 is %2 wide for %3")
                                                                    .arg(c).arg(header->sectionSize(c)).arg(content)));
    }
    const int combinations = header->sectionSize(5);
    QVERIFY2(combinations < header->sectionSize(1) && combinations < header->sectionSize(3),
             qPrintable(QStringLiteral("combinations %1, name %2, price %3")
                            .arg(combinations).arg(header->sectionSize(1)).arg(header->sectionSize(3))));
}

// A product named in capitals with the 128 characters a name may have, in a shop of two
// languages: the
// editor's title ends in "…" (the whole name in its tooltip), the frame fits a 1366 pixels
// wide screen and both language buttons stay on it, usable.
void TestCatalogueWindows::longProductNameElidedInTitle()
{
    openShop(QString());
    LangRecord english(catalogueDb());
    english.setLangCode(QStringLiteral("en-us"));
    QVERIFY(english.saveAndMarkAsUpdated());
    ProjectShop::instance()->loadLangObjects();
    const QString name = QStringLiteral("Long sleeved organic cotton shirt with mother-of-pearl buttons, "
                                        "two chest pockets and a relaxed fit, navy and white stripes, size XL")
                             .toUpper()
                             .left(128);
    QCOMPARE(name.size(), 128);
    DocumentProduct product(catalogueDb(), GlobalNexaDBEventDispatcher::currentIdLang());
    product.setValue(FormProduct::F_LOC_NAME, name);
    QVERIFY(product.saveAndMarkAsUpdated());

    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    frame.resize(1366, 698);
    QVERIFY(showOnScreen(&frame));
    QVERIFY2(frame.minimumSizeHint().width() <= 1366, qPrintable(QString::number(frame.minimumSizeHint().width())));
    QCOMPARE(frame.width(), 1366);
    ElidedLabel* title = frame.toolbar()->titleLabel();
    QCOMPARE(title->text(), name);
    QVERIFY(title->isElided());
    QVERIFY(title->shownText().endsWith(QChar(0x2026)));
    const QList<Button*> langs = frame.toolbar()->langButtons();
    QCOMPARE(langs.size(), 2);
    for (Button* lang : langs) {
        const QRect onFrame(lang->mapTo(&frame, QPoint()), lang->size());
        QVERIFY2(frame.rect().contains(onFrame), qPrintable(lang->text()));
    }
    merchantClick(langs.at(1));
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), english.idlang());
    merchantClick(langs.at(0));
}

TM_REGISTER_TEST(TestCatalogueWindows);
#include "tst_catalogue_windows.moc"
