// Meta descriptions are plain text, typed and stored as such in the category edit dialog and in
// the product editor's SEO tab; a description that earlier builds stored as HTML is shown, and
// then stored, as its plain text.
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "ShopProjectServer.h"
#include "TestFiles.h"
#include "TestRegistry.h"

#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "DocumentProduct.h"
#include "EditionCategoryDialog.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ManagementCategoriesDialog.h"
#include "ProjectShop.h"
#include "TableCategoryLocalized.h"
#include "TableProduct.h"
#include "TextEditorCMS.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The active database is asked for on each call, so the helper always follows the project that
// initTestCase opened.
const LocalSqlDatabase* metaTextDb()
{
    return ProjectShop::instance()->activeLocalDB();
}

// findChildren searches at every depth, so the button box may sit inside nested layouts or child
// widgets. Boxes without an Ok button are passed over, and null comes back when no box has one.
QPushButton* metaTextOkButton(QWidget* dialog)
{
    for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* button = box->button(QDialogButtonBox::Ok))
            return button;
    }
    return nullptr;
}

// Types `text` at the end of the editor's text, as the merchant does.
void typeAtEnd(TextEditorCMS* editor, const QString& text)
{
    QTextEdit* edit = editor->textEdit();
    edit->setFocus();
    // Ctrl+End puts the cursor behind the text already loaded. Without it, " for all" could land
    // in front of "Shoes & bags" instead of after it.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

} // namespace

// Both editors are put through the same data rows against one shop project. Each test stores a raw
// description, opens the editor on it, saves through the buttons, and then reads the row back with
// a new document.
class TestMetaDescriptionText : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void categoryMetaDescription_data();
    void categoryMetaDescription();
    void productMetaDescription_data();
    void productMetaDescription();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    // The language that is current once the project is open; every document in these tests is
    // loaded and saved in it.
    long long mFrench = -1;
    // Id of the root category, used as the parent of each category the test creates.
    long long mRoot = -1;
};

void TestMetaDescriptionText::initTestCase()
{
    mDir.reset(new QTemporaryDir());
    QVERIFY(mDir->isValid());
    useTestFolders(mDir->path());
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    QString why;
    QVERIFY2(openNewShopProject(mDir->path() + QStringLiteral("/shop/"), &why), qPrintable(why));
    ProjectShop::instance()->loadLangObjects();
    mFrench = GlobalNexaDBEventDispatcher::currentIdLang();
    QVERIFY(CategoryManager(metaTextDb()).retrieveRootCategoryItemId(mRoot));
}

void TestMetaDescriptionText::cleanupTestCase()
{
    // The project lies inside mDir, so it is closed here, before the member's destructor deletes
    // the folder.
    QVERIFY(ProjectShop::instance()->closeProject());
    // The default currency is static state that outlives this object, so it is set back to empty.
    FormProduct::setDefaultCurrency(QString());
}

// In each row, expected equals shown followed by typed. The last row, for example, shows "Shoes &
// bags", types " for all" and expects "Shoes & bags for all".
void TestMetaDescriptionText::categoryMetaDescription_data()
{
    QTest::addColumn<QString>("stored"); // before the dialog opens
    QTest::addColumn<QString>("shown");  // in the field when it opens
    QTest::addColumn<QString>("typed");  // at the end of the field
    QTest::addColumn<QString>("expected");
    QTest::newRow("ampersand typed") << QString() << QString() << "Shoes & bags" << "Shoes & bags";
    QTest::newRow("angle brackets typed") << QString() << QString() << "Sizes <38-42> & more" << "Sizes <38-42> & more";
    // The "<" here opens no tag, so the text must not be taken for HTML: it is shown and stored
    // unchanged.
    QTest::newRow("plain text with a bracket") << "Tom & Jerry <3" << "Tom & Jerry <3" << QString() << "Tom & Jerry <3";
    // Nothing is typed in this row, so confirming the editor is enough to replace the stored HTML
    // with its plain text.
    QTest::newRow("HTML of earlier builds") << "<p>Shoes &amp; bags</p>" << "Shoes & bags" << QString() << "Shoes & bags";
    QTest::newRow("formatted HTML of earlier builds")
        << "<p><b>Shoes</b> &amp; <i>bags</i></p>" << "Shoes & bags" << " for all" << "Shoes & bags for all";
}

void TestMetaDescriptionText::categoryMetaDescription()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    DocumentCategory category(metaTextDb(), mFrench);
    category.setLocalizedName(QStringLiteral("Bags"));
    category.setParentCategoryId(mRoot);
    // The value is set on the document directly, so the database holds it as given, markup
    // included, before an editor sees it.
    category.setValue(TableCategoryLocalized::F_META_DESCRIPTION, stored);
    QVERIFY(category.saveAndMarkAsUpdated());

    // Built after the category is saved, so that its tree has an item for the new id.
    ManagementCategoriesDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    TreeCategoryItem* item = dialog.tree()->findItem(category.sqlId());
    QVERIFY(item);
    {
        // The inner block destroys the edit dialog before the tree dialog that is its parent gets
        // confirmed.
        EditionCategoryDialog edit(&dialog, item);
        edit.show();
        auto* editor = edit.findChild<TextEditorCMS*>(QStringLiteral("edit_meta_description"));
        QVERIFY(editor);
        QCOMPARE(editor->textEdit()->toPlainText(), shown);
        if (!typed.isEmpty())
            typeAtEnd(editor, typed);
        merchantClick(metaTextOkButton(&edit), Qt::LeftButton);
        QCOMPARE(edit.result(), int(QDialog::Accepted));
    }
    merchantClick(metaTextOkButton(&dialog), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // A second document loads from the database, so the comparison can't be satisfied by the value
    // still held in `category`.
    DocumentCategory reloaded(metaTextDb(), mFrench);
    QVERIFY(reloaded.load(category.sqlId()));
    QCOMPARE(reloaded.valueString(TableCategoryLocalized::F_META_DESCRIPTION), expected);
    QVERIFY(reloaded.removeAndMarkAsTrashed());
}

// Sharing the rows holds the product editor to the same results as the category dialog.
void TestMetaDescriptionText::productMetaDescription_data()
{
    categoryMetaDescription_data();
}

void TestMetaDescriptionText::productMetaDescription()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    DocumentProduct product(metaTextDb(), mFrench);
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Bag"));
    product.setValue(FormProduct::F_META_DESCRIPTION, stored);
    QVERIFY(product.saveAndMarkAsUpdated());

    {
        // The frame works on `product` through a pointer, so the inner block ends the frame while
        // the product still exists.
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        frame.show();
        auto* editor = frame.findChild<TextEditorCMS*>(QStringLiteral("edit_meta_description"));
        QVERIFY(editor);
        // The tab page is the editor's grandparent. It has to be the current page for the editor
        // to be visible and take key presses; another nesting level in the form would break this
        // lookup.
        frame.tabWidget()->setCurrentWidget(editor->parentWidget()->parentWidget());
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->textEdit()->toPlainText(), shown);
        if (!typed.isEmpty())
            typeAtEnd(editor, typed);
        // A change elsewhere saves the description as it stands.
        auto* name = frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
        name->setText(QStringLiteral("Bag 2"));
        QVERIFY(frame.buttonSave()->isEnabled());
        merchantClick(frame.buttonSave(), Qt::LeftButton);
        // Saving must also clear the form's modified state.
        QVERIFY(!frame.form()->isModified());
    }
    DocumentProduct reloaded(metaTextDb(), mFrench);
    QVERIFY(reloaded.load(product.sqlId()));
    QCOMPARE(reloaded.valueString(FormProduct::F_META_DESCRIPTION), expected);
    QVERIFY(reloaded.removeAndMarkAsTrashed());
}

TM_REGISTER_TEST(TestMetaDescriptionText);
#include "tst_meta_description_text.moc"
