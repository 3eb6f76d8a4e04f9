// The product editor on a real shop project: tabs per product type, the save road (nothing
// written without changes or on refused input, failures reported), a full product saved and
// reopened, previous/next and leaving with changes.
#include "ShopDocumentTypes.h"
#include "ShopDb.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "CategoryDisplayWidget.h"
#include "CategoryManager.h"
#include "CategoryChips.h"
#include "MessageBoxAnswer.h"
#include "Document.h"
#include "DocumentCategory.h"
#include "DocumentProduct.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ImageResourceButton.h"
#include "LangRecord.h"
#include "MarketDatabaseModel.h"
#include "NetSqlRecordFile.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "SwitchButton2.h"
#include "TabDematResource.h"
#include "TabEditionCommon.h"
#include "TabGeneralWidget.h"
#include "TableProduct.h"
#include "Field.h"
#include "TableRelation.h"
#include "TextEditorCMS.h"
#include "TreeCategoriesWidget.h"
#include "TrashLogManager.h"
#include "TreeCategoryItem.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "QuestionReplies.h"
#include "FrameStackWindow.h"
#include "DanglingRows.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <QToolButton>

namespace {


// Runs one query on the shop database and returns the first column of its first row as a number. A
// failed query and a result without rows both give -1, a value that a COUNT or total_changes()
// cannot produce.
qlonglong sqlValue(const QString& sql)
{
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Rows changed by this connection so far: equal before and after means nothing was written.
qlonglong totalChanges()
{
    // SQLite counts here the rows inserted, updated and deleted since the connection was opened. A
    // SELECT does not raise the number, so the tests can read the database between two calls
    // without disturbing the comparison.
    return sqlValue(QStringLiteral("SELECT total_changes()"));
}

// Asks an empty product document for its main table, so that the trigger in
// failedFirstSaveStopsWithWarning() is set on the table the editor really writes to, with no table
// name fixed in the tests.
QString productTable()
{
    DocumentProduct product(db(), GlobalNexaDBEventDispatcher::currentIdLang());
    return product.mainTable()->sqlName();
}

// Takes the name of the table that joins products and categories from the relation description.
// The failure tests use it to count all links and to set a trigger that refuses new ones.
QString categoryLinkTable()
{
    return GenericDocumentManager::searchTableRelation(db(), MarketDatabaseModel::DOCUMENT_PRODUCT, CATEGORY)->sqlName();
}

// Links of one product to categories.
qlonglong categoryLinkCount(long long productId)
{
    const TableRelation* relation =
        GenericDocumentManager::searchTableRelation(db(), MarketDatabaseModel::DOCUMENT_PRODUCT, CATEGORY);
    // The relation is asked which of its columns points at the product table. Only the table of
    // this throwaway document matters, so the language id -1 plays no part.
    const Field* toProduct = relation->fieldLinkTable(DocumentProduct(db(), -1).mainTable());
    // The first arg() fills %1 and %2 together with the table and column names, the second one
    // fills %3 with the product id.
    return sqlValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                        .arg(relation->sqlName(), toProduct->sqlName())
                        .arg(productId));
}

// Lists the titles of the pages now in the tab widget, from left to right. Comparing the whole
// list checks presence, absence and order at once.
QStringList tabTexts(const FrameEditOneProduct& frame)
{
    QStringList texts;
    for (int i = 0; i < frame.tabWidget()->count(); ++i)
        texts << frame.tabWidget()->tabText(i);
    return texts;
}

// Finds a tab by its class anywhere below the editor, or gives null. It says nothing about whether
// the tab is shown, and with two tabs of the same class it would return just one of them.
template <typename T>
T* tabOf(const FrameEditOneProduct& frame)
{
    return frame.findChild<T*>();
}

// Counts what the editor asks of it; optionally refuses validation.
class ProbeTab : public TabEditionCommon
{
public:
    ProbeTab(QWidget* parent, Document* product, bool valid = true)
        : TabEditionCommon(parent, product)
        , mValid(valid)
    {
    }
    bool validate() override
    {
        // Counted before the answer is given, so a refused validation is counted too.
        ++validated;
        return mValid;
    }
    // Writes nothing, so a change in the database during a save does not come from the probe.
    void saveProperties() override { ++saved; }
    QString titleTab() const override { return QStringLiteral("probe"); }
    int validated = 0;
    int saved = 0;

private:
    bool mValid;
};

} // namespace

// One shop project is opened for the whole class and closed at the end, so the tests share its
// database and what one stores stays there for the next. Each test therefore creates its own
// products and checks them by id or by a difference between two counts. The editor is driven
// through its widgets, and results are then read back with a second document loaded from the
// database. Qt Test runs the private slots, with init() before and cleanup() after each test and
// each data row.
class TestProductEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void init();

    void tabsFollowProductType_data();
    void tabsFollowProductType();
    void unmodifiedProductSavesNothing();
    void tabLeavesTheLicenceKey();
    void refusedInputWritesNothing_data();
    void refusedInputWritesNothing();
    void hiddenTabsAreNeitherValidatedNorSaved();
    void failedFirstSaveStopsWithWarning();
    void failedCategoryCommitIsReported();
    void fullProductSavesAndReopensEqual();
    void noCategoryLinksRootAsDefault();
    void defaultCategoryWithoutLinkIsKept();
    void previousNextAndQuit();
    void leavingWithChangesCanStay_data();
    void leavingWithChangesCanStay();

private:
    // Both helpers return the id of the stored row, or -1 when the save failed.
    long long newStoredProduct(FormProduct::TypeProduct type, const QString& name);
    long long addCategory(const QString& name, long long parent);

    // Holds the project and the attached files. As a member it outlives all the tests, and its
    // destructor removes the folder.
    QTemporaryDir mDir;
    // Both ids stay -1 until initTestCase() has opened the project. They are only read afterwards.
    long long mFrench = -1;
    long long mRootCategory = -1;
};

// Opens a new shop in the temporary folder and keeps the two ids the tests build on. When a check
// fails here, Qt Test runs none of the tests.
void TestProductEditor::initTestCase()
{
    QVERIFY(mDir.isValid());
    useTestFolders(mDir.path());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    ProjectShop* project = ProjectShop::instance();
    QVERIFY(project);
    const QString folder = mDir.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    // The tests start from a shop with exactly one language. fullProductSavesAndReopensEqual()
    // adds a second one and removes it again at its end.
    QCOMPARE(project->langIds().size(), 1);
    mFrench = project->langIds().first();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    // The id comes back through the argument. The next check also catches a call that reports
    // success but leaves it at -1.
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(mRootCategory));
    QVERIFY(mRootCategory >= 0);
}

// The project is closed here, while its folder still exists, since mDir is only removed with the
// test object.
void TestProductEditor::cleanupTestCase()
{
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductEditor::cleanup()
{
    verifyNoDanglingRows();
}

// A test that changes the current language can stop at a failed check before it restores it, so
// French is set again before each test.
void TestProductEditor::init()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
}

// Stores a product through the document alone, without the editor. Only type and French name are
// set, so no category link is written, which defaultCategoryWithoutLinkIsKept() relies on.
long long TestProductEditor::newStoredProduct(FormProduct::TypeProduct type, const QString& name)
{
    DocumentProduct product(db(), mFrench);
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(type));
    product.setValue(FormProduct::F_LOC_NAME, name);
    if (!product.saveAndMarkAsUpdated())
        return -1;
    return product.sqlId();
}

// Stores a category under the given parent, named in French. The parent must be stored first,
// because its id is what the child keeps.
long long TestProductEditor::addCategory(const QString& name, long long parent)
{
    DocumentCategory category(db(), mFrench);
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    if (!category.saveAndMarkAsUpdated())
        return -1;
    return category.sqlId();
}

void TestProductEditor::tabsFollowProductType_data()
{
    // The type travels as an int and is cast back to FormProduct::TypeProduct in the test. The
    // rows cover the values 0 to 3.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<bool>("combinationsButton");
    const QString general = QStringLiteral("general title");
    const QString prices = QStringLiteral("Prices");
    const QString seo = QStringLiteral("SEO tab title");
    // Only the standard product has the quantity and delivery tabs and the button for
    // combinations.
    QTest::newRow("standard") << 0
                              << QStringList{general, QStringLiteral("Quantity tab title"), QStringLiteral("Delivery settings"),
                                             prices, seo}
                              << true;
    QTest::newRow("pack") << 1 << QStringList{general, prices, seo} << false;
    QTest::newRow("course") << 2 << QStringList{general, prices, seo} << false;
    // The resources tab comes second, between the general tab and the prices. The lists are
    // compared as a whole, so a tab in another place fails the test.
    QTest::newRow("downloadable") << 3 << QStringList{general, QStringLiteral("Dematerialized resources"), prices, seo}
                                  << false;
}

void TestProductEditor::tabsFollowProductType()
{
    QFETCH(int, type);
    QFETCH(QStringList, tabs);
    QFETCH(bool, combinationsButton);

    // A new product takes the chosen type; a stored one its own, whatever the caller says.
    DocumentProduct fresh(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TypeProduct(type), &fresh);
    QVERIFY(showOnScreen(&frame));
    QCOMPARE(tabTexts(frame), tabs);
    QCOMPARE(frame.tabWidget()->currentIndex(), 0);
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false when
    // only a parent is not on screen.
    QCOMPARE(!frame.buttonCombinations()->isHidden(), combinationsButton);
    if (combinationsButton)
        QCOMPARE(frame.buttonCombinations()->text(), QStringLiteral("Activate combinations..."));
    QVERIFY2(frame.buttonSave()->isEnabled(), "a new product can be saved at once");
    QCOMPARE(frame.windowTitle(), QStringLiteral("New product"));
    // On a freshly opened editor neither neighbour can be opened. Tests that need Previous or Next
    // enable the button themselves.
    QVERIFY(!frame.buttonPrevious()->isEnabled());
    QVERIFY(!frame.buttonNext()->isEnabled());

    DocumentProduct stored(db(), mFrench);
    // The product is stored with an empty name, which is what leads to the title "Untitled
    // product" checked below.
    QVERIFY(stored.load(newStoredProduct(FormProduct::TypeProduct(type), QString())));
    // The caller passes the standard type for each row. For the types 1 to 3 this differs from the
    // stored one, so the tabs can only be right if the editor reads the type from the document.
    FrameEditOneProduct reopened(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &stored);
    QVERIFY(showOnScreen(&reopened));
    QCOMPARE(reopened.typeProduct(), FormProduct::TypeProduct(type));
    QCOMPARE(tabTexts(reopened), tabs);
    // Unlike a new product, a stored one that was just opened has nothing to save yet.
    QVERIFY(!reopened.buttonSave()->isEnabled());
    QCOMPARE(reopened.windowTitle(), QStringLiteral("Untitled product"));
}

void TestProductEditor::unmodifiedProductSavesNothing()
{
    DocumentProduct product(db(), mFrench);
    // A downloadable product is used so that loading its resources tab is covered as well as the
    // common tabs.
    QVERIFY(product.load(newStoredProduct(FormProduct::TYPE_PRODUCT_DEMATERIALIZED, QStringLiteral("Guide"))));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    QVERIFY2(!frame.form()->isModified(), "loading the tabs is not a change");
    // Read once the editor is on screen, so the comparison covers the save alone and not the
    // storing of the product or the opening.
    const qlonglong before = totalChanges();
    QVERIFY(frame.saveProperties());
    QCOMPARE(totalChanges(), before);

    // Also through Next: closes with the direction, still without writing.
    QTimer::singleShot(0, &frame, [&] { merchantClick(frame.buttonNext(), Qt::LeftButton); });
    frame.buttonNext()->setEnabled(true);
    QCOMPARE(frame.exec(), int(QDialog::Accepted));
    // The direction is 1 after Next, -1 after Previous and 0 when no neighbour was asked for.
    QCOMPARE(frame.relativeIndexProductToOpen(), 1);
    QCOMPARE(totalChanges(), before);
}

// Tab in a download's licence key, which the customer receives, moves on to the next field: no
// tab character is typed, and the key is stored as typed.
void TestProductEditor::tabLeavesTheLicenceKey()
{
    DocumentProduct product(db(), mFrench);
    QVERIFY(product.load(newStoredProduct(FormProduct::TYPE_PRODUCT_DEMATERIALIZED, QStringLiteral("Licence"))));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_DEMATERIALIZED, &product);
    QVERIFY(showOnScreen(&frame));
    auto* demat = tabOf<TabDematResource>(frame);
    QVERIFY(demat);
    // The resources tab must be in front before its field can be clicked and take the focus.
    QVERIFY(merchantClickTab(frame.tabWidget(), frame.tabWidget()->indexOf(demat)));
    auto* key = frame.findChild<QPlainTextEdit*>(QStringLiteral("edit_resource_text_code"));
    // A QPlainTextEdit receives its mouse events in the viewport, so the click has to go there and
    // not to the outer widget.
    QVERIFY(merchantClick(key->viewport()));
    QVERIFY(key->hasFocus());
    merchantType(QStringLiteral("KEY-1234"));
    // By default a QPlainTextEdit types a tab character on this key. Losing the focus and keeping
    // the text unchanged together show that the key moves on instead.
    QVERIFY(merchantKey(Qt::Key_Tab));
    QVERIFY(!key->hasFocus());
    QCOMPARE(key->toPlainText(), QStringLiteral("KEY-1234"));
    QVERIFY(merchantClick(frame.buttonSave(), Qt::LeftButton));
    // A second document is loaded so that the key is read from the database and not from the
    // object the editor worked on.
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(product.sqlId()));
    QCOMPARE(stored.valueString(TableProduct::F_DEMAT_CODE), QStringLiteral("KEY-1234"));
}

void TestProductEditor::refusedInputWritesNothing_data()
{
    // The field is looked up by its object name, so another refused input can be covered with one
    // more row.
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("text");
    QTest::newRow("meta title of 71 characters") << QStringLiteral("edit_meta_title") << QString(71, QLatin1Char('t'));
    QTest::newRow("reference with a dollar") << QStringLiteral("edit_reference") << QStringLiteral("AB$12");
}

void TestProductEditor::refusedInputWritesNothing()
{
    QFETCH(QString, objectName);
    QFETCH(QString, text);

    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* edit = frame.findChild<QLineEdit*>(objectName);
    QVERIFY(edit);
    // A name is filled in, so that the field under test is the only bad input.
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Bad"));
    // setText() is not filtered by a validator as typing would be, so the bad text surely stands
    // in the field when Save is clicked.
    edit->setText(text);

    const qlonglong before = totalChanges();
    // Must exist before the click, because the warning opens inside it and would wait for an
    // answer.
    MessageBoxAnswer answer(QMessageBox::Ok);
    merchantClick(frame.buttonSave(), Qt::LeftButton);
    QCOMPARE(answer.count, 1);
    // An id of -1 means the product was never stored.
    QCOMPARE(product.sqlId(), -1LL);
    QCOMPARE(totalChanges(), before);
    QVERIFY(frame.form()->isModified());
    // The refused field's page must come to the front. The check takes the page as the grandparent
    // of the field, so a change in the nesting of the widgets has to be followed here.
    QCOMPARE(frame.tabWidget()->currentWidget(), edit->parentWidget()->parentWidget());
}

void TestProductEditor::hiddenTabsAreNeitherValidatedNorSaved()
{
    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    auto* shown = new ProbeTab(&frame, &product);
    // This probe would refuse validation, so if the editor asked it while hidden, the first save
    // would fail.
    auto* hidden = new ProbeTab(&frame, &product, false);
    frame.addProductTab(shown);
    frame.addProductTab(hidden);
    // Hiding takes the page out of the tab widget, which is why its index is -1 afterwards.
    frame.setTabVisible(hidden, 1, hidden->titleTab(), false);
    QCOMPARE(frame.tabWidget()->indexOf(hidden), -1);
    // A page that is not a TabEditionCommon has nothing to validate or save. The save must pass
    // over it.
    frame.tabWidget()->addTab(new QWidget, QStringLiteral("plain page"));

    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Lamp"));
    QVERIFY(frame.saveProperties());
    QCOMPARE(shown->validated, 1);
    QCOMPARE(shown->saved, 1);
    QCOMPARE(hidden->validated, 0);
    QCOMPARE(hidden->saved, 0);
    QVERIFY(product.id().isValid());

    // Shown again at its place, its refusal stops the save before anything is written.
    frame.setTabVisible(hidden, frame.tabWidget()->count(), hidden->titleTab(), true);
    QVERIFY(frame.tabWidget()->indexOf(hidden) >= 0);
    // The save just before left nothing to write. Without this mark saveProperties() would have no
    // reason to validate, and the refusal would not be reached.
    frame.form()->emitModified(true);
    const qlonglong before = totalChanges();
    QVERIFY(!frame.saveProperties());
    QCOMPARE(hidden->validated, 1);
    // Still 1 from the first save, although this tab stands before the refusing one. Validation of
    // the tabs therefore has to be finished before the first of them is saved.
    QCOMPARE(shown->saved, 1);
    QCOMPARE(totalChanges(), before);
}

void TestProductEditor::failedFirstSaveStopsWithWarning()
{
    // Makes SQLite refuse each new product row with an error. A TEMP trigger belongs to this
    // connection only and is not stored in the shop's database file.
    QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse_product BEFORE INSERT ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(productTable())));
    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* probe = new ProbeTab(&frame, &product);
    frame.addProductTab(probe);
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Chair"));
    // Counts the links of all products, since this one has no id yet to search by.
    const qlonglong links = sqlValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(categoryLinkTable()));

    MessageBoxAnswer answer(QMessageBox::Ok);
    const bool saved = frame.saveProperties();
    // Dropped before the result is checked. A failed check leaves the test at once, and the
    // trigger would go on refusing products in the tests that follow.
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_product")));
    QVERIFY(!saved);
    QCOMPARE(answer.texts, QStringList{QStringLiteral("The product could not be saved.")});
    // Without a product row the tabs have no id to attach their data to, so none of them may be
    // saved.
    QCOMPARE(probe->saved, 0);
    QCOMPARE(product.sqlId(), -1LL);
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(categoryLinkTable())), links);
    QVERIFY(frame.form()->isModified());

    // Once the database accepts it again, the same editor saves it.
    QVERIFY(frame.saveProperties());
    QVERIFY(product.id().isValid());
}

void TestProductEditor::failedCategoryCommitIsReported()
{
    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Table"));
    // Set on the link table only, so the product row itself is accepted and the failure comes from
    // the categories.
    QVERIFY(sqlExec(QStringLiteral("CREATE TEMP TRIGGER refuse_link BEFORE INSERT ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .arg(categoryLinkTable())));
    MessageBoxAnswer answer(QMessageBox::Ok);
    const bool saved = frame.saveProperties();
    // Also dropped before the checks, so that a failure here cannot disturb later tests.
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuse_link")));
    QVERIFY2(!saved, "a failed commit of the categories is not a success");
    QCOMPARE(answer.texts, QStringList{QStringLiteral("The categories of the product could not be saved.")});
    QVERIFY2(frame.form()->isModified(), "the next save tries again");

    QVERIFY(frame.saveProperties());
    // Still the one message from the failed attempt, so the second save raised none.
    QCOMPARE(answer.count, 1);
    // No category was chosen, so this one link is the root category, as
    // noCategoryLinksRootAsDefault() shows in detail.
    QCOMPARE(categoryLinkCount(product.sqlId()), 1LL);
}

void TestProductEditor::fullProductSavesAndReopensEqual()
{
    // A second language is stored and the project reloads its list, so that the editor works on a
    // shop with several languages.
    LangRecord english(db());
    english.setLangCode(QStringLiteral("en-us"));
    QVERIFY(english.saveAndMarkAsUpdated());
    ProjectShop::instance()->loadLangObjects();
    QVERIFY(GlobalNexaDBEventDispatcher::isShopMultiLang(db()));
    const long long shoes = addCategory(QStringLiteral("Chaussures"), mRootCategory);
    // Boots lie below shoes, so the test covers a parent and its child both being ticked.
    const long long boots = addCategory(QStringLiteral("Bottes"), shoes);
    QVERIFY(boots > 0);

    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString imagePath = mDir.filePath(QStringLiteral("photo.png"));
    QVERIFY(image.save(imagePath));
    const QString filePath = mDir.filePath(QStringLiteral("manual.pdf"));
    {
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 manual");
    }
    // The name has 120 characters and takes 224 bytes in UTF-8, because each é needs two bytes and
    // the dash three. A cut or a wrong encoding would show when the name is compared after
    // reopening.
    const QString longName = QStringLiteral("Guide complet été — ") + QString(100, QChar(0x00E9));
    const QString description = QStringLiteral("Un guide à lire\nsur deux lignes");

    DocumentProduct product(db(), mFrench);
    {
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_DEMATERIALIZED, &product);
        QVERIFY(showOnScreen(&frame));
        auto* general = tabOf<TabGeneralWidget>(frame);
        auto* demat = tabOf<TabDematResource>(frame);
        QVERIFY(general && demat);
        frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"))->setText(longName);
        frame.findChild<TextEditorCMS*>(QStringLiteral("edit_description"))->textEdit()->insertPlainText(description);
        QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_reference")), QStringLiteral("REF-12/A"));
        merchantClick(general->switchOffline(), Qt::LeftButton);
        QCOMPARE(general->labelOffline()->text(), QStringLiteral("Product not active"));
        QVERIFY(general->imagesButton()->setFilePath(imagePath));
        QVERIFY(general->treeCategories()->findItem(boots));
        // Parent and child are ticked one by one. Two ticks have to give two links, counted after
        // the second save.
        general->treeCategories()->findItem(shoes)->setCheckState(0, Qt::Checked);
        general->treeCategories()->findItem(boots)->setCheckState(0, Qt::Checked);
        // Boots were ticked last and are made the default by a click on their chip, so a default
        // merely taken from the first category would be noticed.
        CategoryDisplayWidgetItem* bootsChip = chipOf(general->categoryDisplay(), boots);
        QVERIFY(bootsChip);
        merchantClick(bootsChip->defaultButton(), Qt::LeftButton);
        frame.findChild<QLineEdit*>(QStringLiteral("edit_meta_title"))->setText(QStringLiteral("Titre méta"));
        QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_utl_rewriting")), QStringLiteral("guide-ete"));
        frame.findChild<TextEditorCMS*>(QStringLiteral("edit_meta_description"))
            ->textEdit()
            ->insertPlainText(QStringLiteral("Le guide de l'été"));
        frame.findChild<QPlainTextEdit*>(QStringLiteral("edit_resource_text_code"))
            ->insertPlainText(QStringLiteral("KEY-1234\nline two"));
        QVERIFY(demat->filesButton()->setFilePath(filePath));

        // The second language: its own name, the French one kept.
        GlobalNexaDBEventDispatcher::setCurrentIdLang(english.idlang());
        GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
        auto* name = frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
        // An empty field shows that the editor now displays the English name and does not carry
        // the French one over.
        QVERIFY(name->text().isEmpty());
        QTest::keyClicks(name, QStringLiteral("Summer guide"));
        QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_meta_title")), QStringLiteral("Meta title"));

        // One click has to save both languages, including the French texts that are no longer
        // displayed.
        merchantClick(frame.buttonSave(), Qt::LeftButton);
        QVERIFY(product.id().isValid());
        QVERIFY(!frame.form()->isModified());
        QVERIFY(!frame.buttonSave()->isEnabled());

        // Saving again creates no duplicate links.
        frame.form()->emitModified(true);
        QVERIFY(frame.saveProperties());
        QVERIFY(product.id().isValid());
        QCOMPARE(categoryLinkCount(product.sqlId()), 2LL);
    }
    // Back to French before reopening, because the texts expected in the fields below are the
    // French ones.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);

    // Reopened from the database.
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(product.sqlId()));
    // 3 is the downloadable type, the same value as in the rows of tabsFollowProductType_data().
    QCOMPARE(stored.intValue(FormProduct::F_TYPE_PRODUCT), 3LL);
    QVERIFY(stored.value(TableProduct::F_NEW_PRODUCT_DATETIME).toLongLong() > 0);
    // The default category is kept in the product row itself, apart from the links, so both are
    // checked.
    QCOMPARE(stored.getIdToForeignKey(CATEGORY), boots);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &stored);
    QVERIFY(showOnScreen(&frame));
    auto* general = tabOf<TabGeneralWidget>(frame);
    auto* demat = tabOf<TabDematResource>(frame);
    QCOMPARE(frame.windowTitle(), longName);
    QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"))->text(), longName);
    QCOMPARE(frame.findChild<TextEditorCMS*>(QStringLiteral("edit_description"))->plainText(), description);
    QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edit_reference"))->text(), QStringLiteral("REF-12/A"));
    QVERIFY(general->switchOffline()->isChecked());
    QCOMPARE(general->imagesButton()->fileCount(), 1);
    QCOMPARE(general->imagesButton()->list_files().first()->fileName(), QStringLiteral("photo.png"));
    QVERIFY(QFile::exists(general->imagesButton()->list_files().first()->absoluteAttachFilepath()));
    // Lists are equal only in the same order, so the parent is expected before its child.
    QCOMPARE(general->treeCategories()->checkedCategories(), (QList<long long>{shoes, boots}));
    QCOMPARE(general->defaultCategory().toLongLong(), boots);
    QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edit_meta_title"))->text(), QStringLiteral("Titre méta"));
    QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edit_utl_rewriting"))->text(), QStringLiteral("guide-ete"));
    QCOMPARE(frame.findChild<TextEditorCMS*>(QStringLiteral("edit_meta_description"))->plainText(),
             QStringLiteral("Le guide de l'été"));
    QCOMPARE(frame.findChild<QPlainTextEdit*>(QStringLiteral("edit_resource_text_code"))->toPlainText(),
             QStringLiteral("KEY-1234\nline two"));
    QCOMPARE(demat->filesButton()->fileCount(), 1);
    QCOMPARE(demat->filesButton()->list_files().first()->key(), QStringLiteral("demat_files"));
    // The English texts are read by language id from the loaded document, without switching the
    // editor again.
    QCOMPARE(stored.localizedValue(FormProduct::F_LOC_NAME, english.idlang()).toString(), QStringLiteral("Summer guide"));
    QCOMPARE(stored.localizedValue(FormProduct::F_META_TITLE, english.idlang()).toString(), QStringLiteral("Meta title"));
    QVERIFY(!frame.form()->isModified());

    // Leave a one-language shop to the other tests: the language goes with its texts.
    QVERIFY(TrashLogManager(db()).removeRecordAndMarkAsTrashed(english.table(), english.idlang()));
    // The project is told to read its languages again, so that the removed one no longer counts.
    ProjectShop::instance()->loadLangObjects();
}

void TestProductEditor::noCategoryLinksRootAsDefault()
{
    DocumentProduct product(db(), mFrench);
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* general = tabOf<TabGeneralWidget>(frame);
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Bench"));
    // Nothing is ticked before the save, so the root category seen afterwards was added by saving
    // and not by opening the editor.
    QVERIFY(general->treeCategories()->checkedCategories().isEmpty());
    QVERIFY(frame.saveProperties());
    QCOMPARE(general->treeCategories()->checkedCategories(), QList<long long>{mRootCategory});
    QCOMPARE(general->defaultCategory().toLongLong(), mRootCategory);
    // Both the tree and the stored row must show the root, so the default is not only a matter of
    // display.
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(product.sqlId()));
    QCOMPARE(stored.getIdToForeignKey(CATEGORY), mRootCategory);
}

// Older or imported rows may hold a default category without its link: the editor counts it
// among the categories and a save writes the missing link.
void TestProductEditor::defaultCategoryWithoutLinkIsKept()
{
    const long long accessories = addCategory(QStringLiteral("Accessoires"), mRootCategory);
    const long long id = newStoredProduct(FormProduct::TYPE_PRODUCT_STANDARD, QStringLiteral("Scarf"));
    {
        // The default is written through the document alone, which leaves the product without a
        // link. The count of 0 below confirms that starting point.
        DocumentProduct row(db(), mFrench);
        QVERIFY(row.load(id));
        row.setIdToForeignKey(CATEGORY, accessories);
        QVERIFY(row.saveAndMarkAsUpdated());
    }
    QCOMPARE(categoryLinkCount(id), 0LL);

    DocumentProduct product(db(), mFrench);
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* general = tabOf<TabGeneralWidget>(frame);
    QCOMPARE(general->treeCategories()->checkedCategories(), QList<long long>{accessories});
    CategoryDisplayWidgetItem* chip = chipOf(general->categoryDisplay(), accessories);
    QVERIFY(chip);
    QVERIFY(chip->isDefaultCategory());
    QCOMPARE(general->defaultCategory().toLongLong(), accessories);
    // If it counted as a change, just opening and closing such a product would ask whether to
    // save.
    QVERIFY2(!frame.form()->isModified(), "showing the default category is not a change");

    // The cursor stands at the end of the loaded name, so typing makes "Scarf wool". The edit
    // gives the save something to do.
    QTest::keyClicks(frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral(" wool"));
    QVERIFY(frame.saveProperties());
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(id));
    QCOMPARE(stored.valueString(FormProduct::F_LOC_NAME), QStringLiteral("Scarf wool"));
    QCOMPARE(stored.getIdToForeignKey(CATEGORY), accessories);
    // One record pointing at the accessories shows that the missing link was added once, and that
    // the root category was not added beside it.
    QList<RelationRecord> links;
    QVERIFY(GenericDocumentManager(db()).getRelationsToDoc(stored.id(), CATEGORY, links));
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().link_idToDoc(CATEGORY), accessories);
}

void TestProductEditor::previousNextAndQuit()
{
    const long long id = newStoredProduct(FormProduct::TYPE_PRODUCT_STANDARD, QStringLiteral("Sofa"));
    auto nameEdit = [](FrameEditOneProduct& frame) { return frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name")); };

    {
        // A refused Next keeps the editor open and forgets the direction; a later OK (Yes to
        // the quit question) closes without asking for the neighbour.
        DocumentProduct product(db(), mFrench);
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        frame.buttonNext()->setEnabled(true);
        auto* meta = frame.findChild<QLineEdit*>(QStringLiteral("edit_meta_title"));
        // 71 characters are refused here as in refusedInputWritesNothing_data(), so Next cannot
        // close the editor.
        meta->setText(QString(71, QLatin1Char('m')));
        MessageBoxAnswer answer(QMessageBox::Yes);
        // The steps run in order inside exec(): the refused Next, the corrected title, then the
        // request to close.
        QTimer::singleShot(0, &frame, [&] {
            merchantClick(frame.buttonNext(), Qt::LeftButton);
            QVERIFY(frame.isVisible());
            QCOMPARE(frame.relativeIndexProductToOpen(), 0);
            meta->setText(QStringLiteral("Sofa"));
            // Asks to close with changes pending. The prepared Yes saves them, so exec() ends with
            // Accepted although the way out was reject().
            frame.reject();
        });
        QCOMPARE(frame.exec(), int(QDialog::Accepted));
        QCOMPARE(frame.relativeIndexProductToOpen(), 0);
        // One message for the refused title and one for the question on leaving.
        QCOMPARE(answer.count, 2);
        QCOMPARE(answer.texts.last(), QStringLiteral("Save changes before quit ?"));
        DocumentProduct stored(db(), mFrench);
        QVERIFY(stored.load(id));
        QCOMPARE(stored.valueString(FormProduct::F_META_TITLE), QStringLiteral("Sofa"));
    }
    {
        // Back with changes, answered No: nothing written, the document back as it was.
        DocumentProduct product(db(), mFrench);
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        QTest::keyClicks(nameEdit(frame), QStringLiteral(" bed"));
        MessageBoxAnswer answer(QMessageBox::No);
        // Read after typing and before leaving, so it covers the answer No alone.
        const qlonglong before = totalChanges();
        QTimer::singleShot(0, &frame, [&] { merchantClick(frame.toolbar()->backButton(), Qt::LeftButton); });
        QCOMPARE(frame.exec(), int(QDialog::Rejected));
        QCOMPARE(answer.texts, QStringList{QStringLiteral("Save changes before quit ?")});
        QCOMPARE(totalChanges(), before);
        // The check is on the document the editor used, not on a reloaded one. The typed "Sofa
        // bed" has to be gone from memory as well.
        QCOMPARE(product.valueString(FormProduct::F_LOC_NAME), QStringLiteral("Sofa"));
    }
    {
        // Back without changes closes without a question; Previous saves the change first.
        DocumentProduct product(db(), mFrench);
        QVERIFY(product.load(id));
        FrameEditOneProduct quiet(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&quiet));
        // With no question expected, the answer does not matter. Only its count of 0 does.
        MessageBoxAnswer none(QMessageBox::No);
        QTimer::singleShot(0, &quiet, [&] { merchantClick(quiet.toolbar()->backButton(), Qt::LeftButton); });
        QCOMPARE(quiet.exec(), int(QDialog::Rejected));
        QCOMPARE(none.count, 0);

        // A second editor on the same document, which the first one left unchanged.
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        frame.buttonPrevious()->setEnabled(true);
        QTest::keyClicks(nameEdit(frame), QStringLiteral(" XL"));
        QTimer::singleShot(0, &frame, [&] { merchantClick(frame.buttonPrevious(), Qt::LeftButton); });
        QCOMPARE(frame.exec(), int(QDialog::Accepted));
        QCOMPARE(frame.relativeIndexProductToOpen(), -1);
        DocumentProduct stored(db(), mFrench);
        QVERIFY(stored.load(id));
        // The name is "Sofa" plus " XL". The " bed" typed in the previous block was discarded and
        // must not turn up here.
        QCOMPARE(stored.valueString(FormProduct::F_LOC_NAME), QStringLiteral("Sofa XL"));
    }
}

void TestProductEditor::leavingWithChangesCanStay_data()
{
    // Each row says how the editor is left, the reply that keeps it open and the last reply that
    // closes it.
    addStayThenLeaveRows();
}

// Leaving with changes asks; Cancel, Escape or closing the question keeps the editor open with
// its edits and writes nothing; asked again, Yes saves and No discards.
void TestProductEditor::leavingWithChangesCanStay()
{
    QFETCH(bool, byEscape);
    QFETCH(QuestionReply, stay);
    QFETCH(QuestionReply, last);
    const long long id = newStoredProduct(FormProduct::TYPE_PRODUCT_STANDARD, QStringLiteral("Lamp"));
    // Loads the product anew at each call, so it tells what the database holds at that moment. A
    // failed load gives a text that no expected name equals.
    const auto storedName = [&] {
        DocumentProduct stored(db(), mFrench);
        return stored.load(id) ? stored.valueString(FormProduct::F_LOC_NAME) : QStringLiteral("<missing>");
    };
    DocumentProduct product(db(), mFrench);
    QVERIFY(product.load(id));
    FrameStackWindow window;
    QVERIFY(window.shown());
    // The editor is stacked on the window's base frame, which must be on top again once it has
    // closed.
    FrameEditOneProduct frame(window.base(), FormProduct::TYPE_PRODUCT_STANDARD, &product);
    const auto leave = [&] { window.leaveTopFrame(byEscape, frame.toolbar()->backButton()); };

    AskedQuestion asked;
    // Filled inside the lambda after the typing and used again after exec() to check that No wrote
    // nothing.
    qlonglong before = -1;
    const int result = FrameStackWindow::exec(frame, [&] {
        auto* name = frame.findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
        QVERIFY(merchantTypeInto(name, QStringLiteral(" desk")));
        before = totalChanges();
        // The reply is prepared before leaving, because the question opens inside leave() and
        // blocks until it is answered.
        replyToNextQuestion(&frame, stay, &asked);
        leave();
        // The count runs over both attempts: 1 after the first question, 2 after the second.
        QCOMPARE(asked.count, 1);
        QVERIFY(FrameDialogMgr::instance()->topFrame() == &frame);
        QVERIFY(frame.isVisible());
        QCOMPARE(name->text(), QStringLiteral("Lamp desk"));
        QVERIFY(frame.form()->isModified());
        QCOMPARE(totalChanges(), before);
        // The field shows "Lamp desk" while the database still holds "Lamp", so the edit was kept
        // but not written.
        QCOMPARE(storedName(), QStringLiteral("Lamp"));

        replyToNextQuestion(&frame, last, &asked);
        leave();
        QCOMPARE(asked.count, 2);
        QVERIFY(isSaveBeforeLeavingQuestion(asked, QStringLiteral("Save changes before quit ?")));
    });
    // Yes closes the editor as accepted, since the changes were saved. Another last reply closes
    // it as rejected.
    QCOMPARE(result, last == QuestionReply::Yes ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), window.base());
    QCOMPARE(storedName(), last == QuestionReply::Yes ? QStringLiteral("Lamp desk") : QStringLiteral("Lamp"));
    // Checked for No only, because after Yes the saved name itself raises the number of changed
    // rows.
    if (last == QuestionReply::No)
        QCOMPARE(totalChanges(), before);
}

// Makes the class known to the test program. The moc file is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
TM_REGISTER_TEST(TestProductEditor);
#include "tst_product_editor.moc"
