// A merchant's whole road through the product editor on real projects: a standard product with
// every tab filled in two languages, saved and found again on reopening; and a newcomer adding a
// product from the products frame and finding it in the list.
#include "ShopDocumentTypes.h"
#include "ShopDb.h"
#include "MessageBoxAnswer.h"
#include "TestMain.h"
#include "ModalWidgets.h"
#include "ShopModuleRecords.h"

#include "Button.h"
#include "CategoryDisplayWidget.h"
#include "CategoryChips.h"
#include "CategoryManager.h"
#include "ClassicDelivery.h"
#include "ClassicTaxRule.h"
#include "ClassicTaxRuleSettings.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "Document.h"
#include "DocumentCategory.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "Field.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionProducts.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ImageResourceButton.h"
#include "LangRecord.h"
#include "LineEdit.h"
#include "ListProductDeliveryWays.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "ModuleShop.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "NetSqlTableLocalized.h"
#include "NewProductDialog.h"
#include "ProjectShop.h"
#include "QuantityGroupBox.h"
#include "RelationRecord.h"
#include "SqliteQueryMultiThread.h"
#include "StockDataRecord.h"
#include "SystemTables.h"
#include "TabDelivery.h"
#include "TabGeneralWidget.h"
#include "TabPrice.h"
#include "TabQuantity.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "TextEditorCMS.h"
#include "ToolbarFrame.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {


QVariant storedValue(const QString& sql)
{
    QSqlQuery query;
    // The query is built without naming a connection, so it goes through initQuery with the
    // project's database before it is executed.
    SqliteQueryMultiThread::initQuery(query, db());
    // A fresh result stands before its first row, so next() is needed even for a single value; it
    // is not tried when exec() has failed.
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// One column of the product's main row, read in SQL.
QVariant productColumn(long long id, const QString& fieldName)
{
    // Table and column names come from the schema objects, so the tests use logical field names
    // and never spell the SQL ones.
    const NetSqlTable* table = db()->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    // The three-argument arg() fills %1 to %3 in one pass and leaves %4 for the id.
    return storedValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                        .arg(table->getField(fieldName)->sqlName(), table->sqlName(), table->fieldId()->sqlName())
                        .arg(id));
}

// Finds a page by its class alone, at whatever depth it sits in the frame. It returns null when
// there is no such page, which the tests check once after opening an editor.
template <typename T>
T* roundtripTab(const FrameEditOneProduct& frame)
{
    return frame.findChild<T*>();
}

// Finds a widget by class and object name, also on pages that are not the current one. The names
// are a contract with the editor's widgets: an unknown name gives null, and most calls use the
// result at once, so both sides must be renamed together.
template <typename T>
T* named(const QWidget& parent, const char* name)
{
    return parent.findChild<T*>(QLatin1String(name));
}

// Types `text` key by key; unlike QTest::keyClicks, characters outside Latin-1 arrive intact.
void typeText(QWidget* widget, const QString& text)
{
    // Goes by UTF-16 unit, so a character that needs a surrogate pair would be sent as two key
    // events. The texts used here, the Japanese ones included, take one unit each.
    for (const QChar c : text) {
        // A line break goes out as the Return key, which starts a new paragraph in a text edit;
        // the French summary relies on it.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces a line edit's text by typing, as the merchant does.
void retype(QLineEdit* edit, const QString& text)
{
    // Delete does the clearing, not the first typed character, so an empty `text` leaves an empty
    // field and a value already shown, such as "0.00", is gone before typing starts.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Reads the field as a number through LineEdit's own conversion, so a check doesn't depend on how
// many decimals the field shows. Text that is no number gives -1, which differs from the positive
// values expected here.
double shownNumber(QLineEdit* edit)
{
    bool ok = false;
    const double value = LineEdit::stringEditToDouble(edit->text(), &ok);
    return ok ? value : -1.0;
}

// The language buttons of the editor's top bar, as the frame stack shows them when it raises it.
void switchLanguage(FrameEditOneProduct& frame, long long idLang)
{
    // The frame is shown on its own in these tests, with no frame stack to raise it, so the raise
    // is called by hand before the buttons are read.
    frame.onFrameRaise();
    for (Button* button : frame.toolbar()->langButtons()) {
        // Each button carries its language id in a dynamic property; the match is on that id, not
        // on the button's text or place.
        if (button->property("idlang").toLongLong() == idLang) {
            // Leaves right after the click, so the list of buttons is not walked any further once
            // the language has changed.
            merchantClick(button, Qt::LeftButton);
            return;
        }
    }
    // QFAIL returns from this helper only: the test is marked as failed, but the caller goes on
    // with the language unchanged.
    QFAIL("no button for the language");
}

// Texts one language of the full product holds.
struct ProductTexts
{
    // The two sets of texts are built by position, and the six members have the same type, so a
    // member added or moved here shifts the texts without a compile error.
    QString name;
    QString summary;
    QString description;
    QString metaTitle;
    QString metaDescription;
    QString url;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. The open project is a
// singleton shared by both tests: the first leaves its project open, the second closes it and
// opens one of its own, and cleanupTestCase closes that last one.
class TestProductRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void fullStandardProductReopensEqual();
    void newcomerAddsProductFromProductsFrame();

private:
    long long createModuleRecord(ModuleShop::TypeShopModule type, const QString& key, const QString& localName,
                                 const QString& settings);
    long long createTaxRule(const QString& name, double rateInShopCountry);
    long long addCategory(const QString& name, long long parent);
    void fillTexts(FrameEditOneProduct& frame, const ProductTexts& texts);
    void checkTexts(FrameEditOneProduct& frame, const ProductTexts& texts);

    // Holds the settings, the project folders and the source image, and is deleted with the test
    // object; the projects must therefore be closed before.
    QTemporaryDir mDir;
    // Both language ids stay -1 until the first test has opened its project. They belong to that
    // project, so the newcomer's test asks its own project for a language.
    long long mFrench = -1;
    long long mEnglish = -1;
};

void TestProductRoundTrip::initTestCase()
{
    // Without a valid folder the paths below would lead nowhere useful, so nothing else is set up.
    QVERIFY(mDir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    // The three folders are redirected before the first call to the shop's classes in this run, to
    // keep data, settings and documents inside mDir. encodeName gives the byte form that qputenv
    // takes.
    qputenv("TM_DATA_DIR", QFile::encodeName(mDir.filePath(QStringLiteral("data"))));
    qputenv("TM_SETTINGS_DIR", QFile::encodeName(mDir.filePath(QStringLiteral("settings"))));
    qputenv("TM_DOCUMENTS_DIR", QFile::encodeName(mDir.filePath(QStringLiteral("documents"))));
    MarketDatabaseModel::initSettingsNexaDBForShop();
    // The newcomer's test expects this currency in the list, as in "39.90 EUR".
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
}

void TestProductRoundTrip::cleanupTestCase()
{
    // Closes the project the newcomer's test left open, while its folder still exists.
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductRoundTrip::cleanup()
{
    // Qt Test calls this after each test function, a failed one too. The tests leave their project
    // open at the end, so there is still a database to look into.
    verifyNoDanglingRows();
}

// Stores a module record in the open project; the test uses the value returned as its id and
// expects it to be above 0.
long long TestProductRoundTrip::createModuleRecord(ModuleShop::TypeShopModule type, const QString& key,
                                                   const QString& localName, const QString& settings)
{
    return storeModuleRecord(db(), type, key, localName, settings);
}

// The rate is in percent: 20 makes 12.50 without tax into 15.00 with it.
long long TestProductRoundTrip::createTaxRule(const QString& name, double rateInShopCountry)
{
    return storeTaxRule(db(), name, rateInShopCountry);
}

// The name is stored in the language mFrench, so that id has to be set first. A refused save gives
// -1, which the caller's check for positive ids catches.
long long TestProductRoundTrip::addCategory(const QString& name, long long parent)
{
    DocumentCategory category(db(), mFrench);
    category.setLocalizedName(name);
    category.setParentCategoryId(parent);
    return category.saveAndMarkAsUpdated() ? category.sqlId() : -1;
}

// Fills the six texts of the language the editor shows at that moment, on two pages, and leaves
// the last page current. Callers choose the language before and go back to the page they need
// after.
void TestProductRoundTrip::fillTexts(FrameEditOneProduct& frame, const ProductTexts& texts)
{
    frame.tabWidget()->setCurrentWidget(roundtripTab<TabGeneralWidget>(frame));
    retype(named<QLineEdit>(frame, "edit_product_name"), texts.name);
    // The summary is typed without clearing, and the two other rich texts are added the same way,
    // so this works only on a language whose texts are still empty.
    typeText(named<TextEditorCMS>(frame, "edit_resume")->textEdit(), texts.summary);
    // Inserted in one step: the French description has over 5000 characters, and typing would send
    // a key event for each one.
    named<TextEditorCMS>(frame, "edit_description")->textEdit()->insertPlainText(texts.description);
    // The page with the search-engine texts is taken by position, as the last one. A page added
    // behind it would make the wrong page current here.
    frame.tabWidget()->setCurrentIndex(frame.tabWidget()->count() - 1);
    retype(named<QLineEdit>(frame, "edit_meta_title"), texts.metaTitle);
    typeText(named<TextEditorCMS>(frame, "edit_meta_description")->textEdit(), texts.metaDescription);
    retype(named<QLineEdit>(frame, "edit_utl_rewriting"), texts.url);
}

// Compares the six fields without changing page, since the lookup by name reaches hidden pages
// too. A failed QCOMPARE leaves only this helper, so the caller's next steps still run.
void TestProductRoundTrip::checkTexts(FrameEditOneProduct& frame, const ProductTexts& texts)
{
    QCOMPARE(named<QLineEdit>(frame, "edit_product_name")->text(), texts.name);
    QCOMPARE(named<TextEditorCMS>(frame, "edit_resume")->plainText(), texts.summary);
    QCOMPARE(named<TextEditorCMS>(frame, "edit_description")->plainText(), texts.description);
    QCOMPARE(named<QLineEdit>(frame, "edit_meta_title")->text(), texts.metaTitle);
    QCOMPARE(named<TextEditorCMS>(frame, "edit_meta_description")->plainText(), texts.metaDescription);
    QCOMPARE(named<QLineEdit>(frame, "edit_utl_rewriting")->text(), texts.url);
}

void TestProductRoundTrip::fullStandardProductReopensEqual()
{
    const QString folder = mDir.filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    // The list is read only after loadLangObjects(). On an empty list value() gives -1 instead of
    // reading out of range.
    mFrench = project->langIds().value(0, -1);
    // The first language plays the French one for the whole test and is made current before
    // documents and frames are created.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    LangRecord english(db());
    english.setLangCode(QStringLiteral("en-us"));
    QVERIFY(english.saveAndMarkAsUpdated());
    mEnglish = english.idlang();
    // The languages were loaded before English was saved, so they are loaded once more to take it
    // in.
    project->loadLangObjects();
    // A condition for the rest of the test: switchLanguage needs a button for each of the two
    // languages.
    QVERIFY(GlobalNexaDBEventDispatcher::isShopMultiLang(db()));

    DocumentGlobalShopParameters parameters(db(), -1);
    // The shop's country is saved before the tax rules, whose rates are given for that country.
    parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")));
    QVERIFY(parameters.saveAndMarkAsUpdated());
    const long long normalRate = createTaxRule(QStringLiteral("Normal"), 20);
    // This rule is never chosen. It gives the combo box another entry, so that finding "Normal"
    // again after reopening proves something.
    QVERIFY(createTaxRule(QStringLiteral("Reduced"), 5.5) > 0);
    const long long express = createModuleRecord(ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                                 QStringLiteral("Express"), QString());
    const long long relay = createModuleRecord(ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                               QStringLiteral("Point relais"), QString());
    // This delivery way is never ticked; a save that linked every way would show it in the sets
    // compared below.
    const long long unused = createModuleRecord(ModuleShop::TYPE_MODULE_DELIVERY, ClassicDelivery::ID_MODULE,
                                                QStringLiteral("Pigeon"), QString());
    long long root = -1;
    // The new project already has a root category. The two added below form a chain, root >
    // Chaussures > Bottes, so a parent and its child can both be ticked.
    QVERIFY(CategoryManager(db()).retrieveRootCategoryItemId(root));
    const long long shoes = addCategory(QStringLiteral("Chaussures"), root);
    const long long boots = addCategory(QStringLiteral("Bottes"), shoes);
    // One check for all the ids made above, as a failed creation gives no positive id.
    QVERIFY(normalRate > 0 && express > 0 && relay > 0 && unused > 0 && boots > 0);

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // The space and the accent in the file name are deliberate test data: the name is compared
    // again after the product has been reopened.
    const QString imagePath = mDir.filePath(QStringLiteral("botte été.png"));
    QVERIFY(image.save(imagePath));

    // Long and non-ASCII texts, at the fields' limits where they have one.
    QString frenchName = QStringLiteral("Bottes d'hiver « Église » — cuir tanné, 日本製 ✓ ");
    // Fills the name up to exactly 128 characters: the text above has 46, so 82 "é" are added. A
    // limit counted in bytes, or a shorter one, would cut the name and fail the comparison.
    frenchName += QString(128 - frenchName.size(), QChar(0x00E9));
    QString frenchDescription;
    // Adds whole numbered lines until 5000 characters are reached, so a lost or swapped paragraph
    // changes the text.
    for (int i = 0; frenchDescription.size() < 5000; ++i)
        frenchDescription += QStringLiteral("Paragraphe %1 : cousu à la main, semelle crantée, œillets laiton.\n").arg(i);
    // The closing words come last and without a line break; a description cut at its end would
    // lose them.
    frenchDescription += QStringLiteral("Fin — ½ pointure au-dessus.");
    const ProductTexts french{frenchName,
                              QStringLiteral("Bottes chaudes pour l'hiver\nDoublure laine, talon 3 cm"),
                              frenchDescription,
                              QStringLiteral("Bottes d'hiver en cuir — été comme hiver"),
                              QStringLiteral("Des bottes à porter toute l'année, imperméables et légères."),
                              QStringLiteral("bottes-hiver-cuir")};
    // All six texts differ from the French ones, so a text stored under the wrong language cannot
    // pass unseen.
    const ProductTexts englishTexts{QStringLiteral("Winter boots \"Église\" – tanned leather"),
                                    QStringLiteral("Warm boots for winter"),
                                    QStringLiteral("Hand-stitched.\nCleated sole, brass eyelets."),
                                    QStringLiteral("Leather winter boots"),
                                    QStringLiteral("Boots to wear all year long."),
                                    QStringLiteral("winter-boots")};

    // Declared outside the block below, because its id is read after the first editor has been
    // destroyed.
    DocumentProduct product(db(), mFrench);
    // Answers message boxes with OK and keeps their texts. The list is compared with an empty one
    // after the save and at the very end, so an unexpected box fails the test instead of blocking
    // it.
    MessageBoxAnswer boxes(QMessageBox::Ok);
    {
        // The first editor lives in this block only and is gone before the product is opened
        // again.
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* general = roundtripTab<TabGeneralWidget>(frame);
        auto* price = roundtripTab<TabPrice>(frame);
        auto* delivery = roundtripTab<TabDelivery>(frame);
        auto* quantity = roundtripTab<TabQuantity>(frame);
        QVERIFY(general && price && delivery && quantity);

        // General page: texts, image, categories with the default one.
        fillTexts(frame, french);
        // fillTexts has left the last page current, hence the return to the general page.
        frame.tabWidget()->setCurrentWidget(general);
        retype(named<QLineEdit>(frame, "edit_reference"), QStringLiteral("BT-42/A"));
        QVERIFY(general->imagesButton()->setFilePath(imagePath));
        // Parent and child are ticked one by one, as both are expected among the checked
        // categories after reopening.
        general->treeCategories()->findItem(shoes)->setCheckState(0, Qt::Checked);
        general->treeCategories()->findItem(boots)->setCheckState(0, Qt::Checked);
        // Looked up after the ticks, for the chip stands for a chosen category. Its button makes
        // Bottes the default instead of Chaussures.
        CategoryDisplayWidgetItem* bootsChip = chipOf(general->categoryDisplay(), boots);
        QVERIFY(bootsChip);
        merchantClick(bootsChip->defaultButton(), Qt::LeftButton);

        // Prices: a decimal comma, then the tax rule, the price including tax following.
        frame.tabWidget()->setCurrentWidget(price);
        auto* excluding = named<LineEdit>(*price, "edit_amount_ht");
        auto* including = named<LineEdit>(*price, "edit_amount_ttc");
        retype(excluding, QStringLiteral("12,5"));
        auto* rules = named<QComboBox>(*price, "cb_tva_rule");
        const int target = rules->findData(QVariant::fromValue<qlonglong>(normalRate));
        // findData gives -1 for a missing rule; 0 is refused too, so the rule must not be the very
        // first entry.
        QVERIFY(target > 0);
        rules->setFocus();
        // Walks the combo box one entry at a time with the arrow keys, up or down as needed, so
        // the change comes from the keyboard as it would from the merchant.
        while (rules->currentIndex() != target)
            QTest::keyClick(rules, rules->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        // 12.5 plus 20 % is 15.00. The field without tax must keep "12,5" as typed: the
        // calculation goes one way and doesn't rewrite its source.
        QCOMPARE(including->text(), QStringLiteral("15.00"));
        QCOMPARE(excluding->text(), QStringLiteral("12,5"));

        // Delivery: dimensions, weight and two of the three ways.
        frame.tabWidget()->setCurrentWidget(delivery);
        // The four numbers mix a whole number, decimal commas and a decimal point; the SQL checks
        // below expect 30, 12.5, 10.25 and 1.75.
        retype(named<LineEdit>(*delivery, "edit_width"), QStringLiteral("30"));
        retype(named<LineEdit>(*delivery, "edit_height"), QStringLiteral("12,5"));
        retype(named<LineEdit>(*delivery, "edit_depth"), QStringLiteral("10.25"));
        retype(named<LineEdit>(*delivery, "edit_weight"), QStringLiteral("1,75"));
        ListProductDeliveryWays* ways = delivery->listDeliveryWays();
        ways->setFocus();
        for (int row = 0; row < ways->count(); ++row) {
            // Rows are recognised by the id they carry, so the order in which the list shows the
            // ways doesn't matter.
            const long long id = ways->item(row)->data(Qt::UserRole).toLongLong();
            if (id == express || id == relay) {
                // The row is made current first, since Space toggles the current one.
                ways->setCurrentRow(row);
                QTest::keyClick(ways, Qt::Key_Space);
            }
        }
        QCOMPARE(ways->checkedIds(), (QSet<long long>{express, relay}));

        // Stock: managed, 25 in stock.
        frame.tabWidget()->setCurrentWidget(quantity);
        // Switched on before the quantity is typed, because Qt disables the children of a
        // checkable group box while it is unchecked.
        quantity->quantityGroupBox()->setChecked(true);
        retype(named<QLineEdit>(*quantity, "edit_quantity"), QStringLiteral("25"));

        // The second language: its own texts, the French ones kept.
        switchLanguage(frame, mEnglish);
        // The button moves the application's current language as well as the texts in the editor.
        QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), mEnglish);
        // An untranslated name shows empty, not the French one; fillTexts also needs these fields
        // empty.
        QVERIFY(named<QLineEdit>(frame, "edit_product_name")->text().isEmpty());
        fillTexts(frame, englishTexts);
        // Nothing has been saved yet, so this proves that the editor itself holds the texts of
        // both languages while it switches.
        switchLanguage(frame, mFrench);
        checkTexts(frame, french);

        QVERIFY(frame.buttonSave()->isEnabled());
        merchantClick(frame.buttonSave(), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList());
        // The product was new, so a valid id shows that the save reached the database. The form
        // must then count as unmodified and its button be disabled again.
        QVERIFY(product.id().isValid());
        QVERIFY(!frame.form()->isModified());
        QVERIFY(!frame.buttonSave()->isEnabled());
    }
    const long long id = product.sqlId();

    // In SQL: the values the merchant typed, not their text.
    QCOMPARE(productColumn(id, FormProduct::F_PRICE).toDouble(), 12.5);
    QCOMPARE(productColumn(id, QStringLiteral("dim_width")).toDouble(), 30.0);
    QCOMPARE(productColumn(id, QStringLiteral("dim_height")).toDouble(), 12.5);
    QCOMPARE(productColumn(id, QStringLiteral("dim_depth")).toDouble(), 10.25);
    QCOMPARE(productColumn(id, QStringLiteral("weight")).toDouble(), 1.75);
    QCOMPARE(productColumn(id, FormProduct::F_TYPE_PRODUCT).toInt(), int(FormProduct::TYPE_PRODUCT_STANDARD));
    QCOMPARE(productColumn(id, TableProduct::F_VAL_STOCK_ENABLED).toInt(), 1);
    // The cast gives access to fieldTaxRule(), which the general table type does not offer.
    const auto* productTable =
        static_cast<const TableProduct*>(db()->base_modele()->getNsTable(TableProduct::TABLE_NAME));
    QCOMPARE(productColumn(id, productTable->fieldTaxRule()->name()).toLongLong(), normalRate);
    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    // One row of texts for each language: French and English make two.
    QCOMPARE(storedValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                          .arg(localized->sqlName(), localized->getField(QStringLiteral("fk_product_id"))->sqlName())
                          .arg(id))
                 .toInt(),
             2);
    QList<RelationRecord> links;
    // The delivery ways are kept as relations from the product to other documents, not as a
    // column, so they are read through the document manager.
    QVERIFY(GenericDocumentManager(db()).getRelationsToDoc(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, id),
                                                           DocumentInfos::DOCUMENT_GENERATED_CODE, links));
    QSet<long long> linkedWays;
    for (const RelationRecord& link : qAsConst(links))
        linkedWays.insert(link.link_idToDoc(DocumentInfos::DOCUMENT_GENERATED_CODE));
    QCOMPARE(linkedWays, (QSet<long long>{express, relay}));

    // Images are stored under the empty key; a caller passing a null key finds them too.
    QList<NetSqlRecordFile*> files;
    QVERIFY(NetSqlRecordFile::loadFiles(TableResourceFile::tableAttachFile(productTable), db(), id, QString(), files));
    QCOMPARE(files.size(), 1);
    // loadFiles hands over the records it creates, so they are deleted here.
    qDeleteAll(files);

    // Reopened from the database: every value as typed.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(mFrench);
    // A new document is loaded, so nothing the first one still has in memory can stand in for a
    // value that was not stored.
    DocumentProduct stored(db(), mFrench);
    QVERIFY(stored.load(id));
    // The default category is held in the product's own foreign key; it must be the one whose chip
    // was clicked.
    QCOMPARE(stored.getIdToForeignKey(CATEGORY), boots);
    // Opened on purpose with another type than the stored one: the check two lines below shows
    // that the type loaded with the product wins.
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_DEMATERIALIZED, &stored);
    frame.show();
    QCOMPARE(frame.typeProduct(), FormProduct::TYPE_PRODUCT_STANDARD);
    auto* general = roundtripTab<TabGeneralWidget>(frame);
    auto* price = roundtripTab<TabPrice>(frame);
    auto* delivery = roundtripTab<TabDelivery>(frame);
    auto* quantity = roundtripTab<TabQuantity>(frame);
    QCOMPARE(frame.windowTitle(), french.name);
    checkTexts(frame, french);
    QCOMPARE(named<QLineEdit>(frame, "edit_reference")->text(), QStringLiteral("BT-42/A"));
    QCOMPARE(general->imagesButton()->list_files().size(), 1);
    NetSqlRecordFile* stillThere = general->imagesButton()->list_files().first();
    QCOMPARE(stillThere->fileName(), QStringLiteral("botte été.png"));
    QVERIFY(QFile::exists(stillThere->absoluteAttachFilepath()));
    // The attached file is read back as an image, and its 64 by 48 size shows that it arrived as a
    // readable picture.
    QCOMPARE(QImage(stillThere->absoluteAttachFilepath()).size(), image.size());
    // A list is compared here, so the order counts: the parent comes before its child.
    QCOMPARE(general->treeCategories()->checkedCategories(), (QList<long long>{shoes, boots}));
    QCOMPARE(general->defaultCategory().toLongLong(), boots);
    // Numbers are compared by value, since a reopened field need not show "12,5" as it was typed.
    // The price with tax is compared as text, to fix its two decimals.
    QCOMPARE(shownNumber(named<LineEdit>(*price, "edit_amount_ht")), 12.5);
    QCOMPARE(named<LineEdit>(*price, "edit_amount_ttc")->text(), QStringLiteral("15.00"));
    QCOMPARE(named<QComboBox>(*price, "cb_tva_rule")->currentText(), QStringLiteral("Normal"));
    QCOMPARE(shownNumber(named<LineEdit>(*delivery, "edit_width")), 30.0);
    QCOMPARE(shownNumber(named<LineEdit>(*delivery, "edit_height")), 12.5);
    QCOMPARE(shownNumber(named<LineEdit>(*delivery, "edit_depth")), 10.25);
    QCOMPARE(shownNumber(named<LineEdit>(*delivery, "edit_weight")), 1.75);
    QCOMPARE(delivery->listDeliveryWays()->checkedIds(), (QSet<long long>{express, relay}));
    QVERIFY(quantity->quantityGroupBox()->isChecked());
    QCOMPARE(named<QLineEdit>(*quantity, "edit_quantity")->text(), QStringLiteral("25"));
    StockDataRecord stock;
    // The stock is not a column of the product: it is read from its own record by kind and by the
    // product's main record id.
    stock.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    stock.retrieveValues(stored.mainRecordId());
    QCOMPARE(stock.valueDeltaStock(), 25);
    switchLanguage(frame, mEnglish);
    checkTexts(frame, englishTexts);
    switchLanguage(frame, mFrench);
    // Loading the fields and going through both languages also changes widgets, yet none of it may
    // count as an edit.
    QVERIFY2(!frame.form()->isModified(), "reopening and switching languages is not a change");
    QCOMPARE(boxes.texts, QStringList());
}

// From an empty shop, as a newcomer: the products frame, "Add product", the standard type, a
// name and a price, OK; the product is in the list.
void TestProductRoundTrip::newcomerAddsProductFromProductsFrame()
{
    ProjectShop* project = ProjectShop::instance();
    // The first test's project is still open in the singleton, so it is closed before another
    // folder is opened.
    project->closeProject();
    const QString folder = mDir.filePath(QStringLiteral("newcomer/"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().value(0, -1));
    const QString name = QStringLiteral("Théière en fonte « Zen »");

    FrameEditionProducts frame(nullptr);
    frame.setWindowTitle(QStringLiteral("Products"));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    DBViewProducts* view = frame.viewProducts();
    // Counted before the click, so the later checks don't depend on what a new project already
    // holds.
    const int before = view->rowCount();
    Button* add = nullptr;
    for (Button* button : frame.toolbarSecondary()->findChildren<Button*>()) {
        // Compared with the translated text, so the button is found whatever language the
        // interface is in.
        if (button->text() == FrameEditionProducts::tr("Add product"))
            add = button;
    }
    QVERIFY(add);

    // Shared by the three handlers below; it must still be false once the click has returned.
    bool missed = false;
    bool editorSeen = false;
    QStringList questions;
    // Modal windows block the call that opens them, so each handler is set before the action that
    // opens its window: the click on "Add product", then the one on the type, then the one on the
    // back button. That is why they are nested.
    onNextModal<NewProductDialog>(
        [&](NewProductDialog* dialog) {
            onNextModal<FrameEditOneProduct>(
                [&](FrameEditOneProduct* editor) {
                    editorSeen = true;
                    typeText(editor->findChild<QLineEdit*>(QStringLiteral("edit_product_name")), name);
                    auto* price = editor->findChild<TabPrice*>();
                    editor->tabWidget()->setCurrentWidget(price);
                    // The new product's price shows "0.00": the merchant types over it.
                    retype(price->findChild<LineEdit*>(QStringLiteral("edit_amount_ht")), QStringLiteral("39,90"));
                    // Back with changes asks whether to save: Yes saves and closes (the OK road).
                    onNextModal<QMessageBox>(
                        [&](QMessageBox* box) {
                            // Kept for the comparison after the run, which expects this one
                            // question and no other.
                            questions << box->text();
                            merchantClick(box->button(QMessageBox::Yes));
                        },
                        &missed);
                    merchantClick(editor->toolbar()->backButton(), Qt::LeftButton);
                    // The qualified call goes straight to the base class and skips any reject()
                    // the editor defines itself, so no second question can hold up the run.
                    if (editor->isVisible()) // a refused save: do not leave the run blocked
                        editor->FrameMarketBaseDialog::reject();
                },
                &missed);
            auto* list = dialog->findChild<QListWidget*>();
            // On a mismatch QCOMPARE leaves this handler without clicking the type.
            QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), int(FormProduct::TYPE_PRODUCT_STANDARD));
            // An item view takes its clicks on the viewport, and visualItemRect() is in viewport
            // coordinates.
            merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        },
        &missed);
    // Returns only when the chain of windows above has closed, so everything from here on sees the
    // final state.
    merchantClick(add, Qt::LeftButton);
    QVERIFY(!missed);
    QVERIFY(editorSeen);
    QCOMPARE(questions, QStringList{QStringLiteral("Save changes before quit ?")});

    QCOMPARE(view->rowCount(), before + 1);
    DBViewModel* rows = view->dbView()->model();
    QCOMPARE(rows->totalRowCount(), before + 1);
    // The model fetches rows on demand; asking for the last one brings in all of them, so the loop
    // below misses none.
    rows->ensureRowFetched(rows->totalRowCount() - 1);
    int found = -1;
    for (int row = 0; row < rows->fetchedRowCount(); ++row) {
        if (rows->data(rows->index(row, 1)).toString() == name)
            found = row;
    }
    QVERIFY2(found >= 0, "the new product is listed under its name");
    // "39,90" was typed with a comma; the list shows two decimals, a point and the default
    // currency.
    QCOMPARE(rows->data(rows->index(found, 3)).toString(), QStringLiteral("39.90 EUR"));

    const NetSqlTableLocalized* localized = db()->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, db());
    // The name is bound as a value, so its quotes and accents need no escaping. Only the schema
    // names are put into the text.
    QVERIFY(query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(localized->getField(QStringLiteral("fk_product_id"))->sqlName(), localized->sqlName(),
                                   localized->getField(FormProduct::F_LOC_NAME)->sqlName())));
    query.addBindValue(name);
    QVERIFY(query.exec() && query.next());
    const long long id = query.value(0).toLongLong();
    // The id found through the localized name leads back to the main row, which ties the text, the
    // price and the type to the same product.
    QCOMPARE(productColumn(id, FormProduct::F_PRICE).toDouble(), 39.9);
    QCOMPARE(productColumn(id, FormProduct::F_TYPE_PRODUCT).toInt(), int(FormProduct::TYPE_PRODUCT_STANDARD));
}

TM_REGISTER_TEST(TestProductRoundTrip);
#include "tst_product_roundtrip.moc"
