// The combinations of a product edited as a merchant does, on a real shop project: groups
// attached and attributes ticked through the selection dialogs, combinations generated, one
// edited in the combination editor, the default moved, saved and reopened; what lands in the
// database, and what the products list shows of it.
#include "AttributeSelection.h"
#include "AttributeShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "TestMain.h"

#include "AttributesManager.h"
#include "ButtonMoveableIconSelector.h"
#include "CombinationHelper.h"
#include "CombinationList.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "EditCombinationDialog.h"
#include "FormDeclinaison.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "ImageResourceButton.h"
#include "NetSqlRecordFile.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "SelectAttributesDialog.h"
#include "SelectGroupAttributesDialog.h"
#include "StockDataRecord.h"
#include "TabCombinationWidget.h"
#include "TabGeneralWidget.h"
#include "Field.h"
#include "NetSqlTable.h"
#include "TableCombinationWidget.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableResourceFile.h"
#include "WidgetSelectionAttributeForGroup.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlError>
#include <QVBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <limits>

namespace {

using namespace AttributeShop;

// One combination as stored.
struct StoredCombination
{
    // True for one combination of a product at most; defaultCount checks this across the whole
    // map.
    bool isDefault = false;
    QString price;
    QString weight;
    QString reference;
    int stock = 0;
    // Number of attribute documents related to the combination, so 2 for one built from Colour and
    // Size.
    int attributeLinks = 0;
    // Attached-file SQL ids by link position.
    QList<qint64> files;
};

// Reads a product's combinations from the database, keyed by the signature of their attribute ids,
// so a test can look one up with signatureKey({mBlue, mM}) without knowing its SQL id. A failed
// query gives an empty map, just like a product without combinations. Two combinations with the
// same attributes share a key and the later replaces the earlier, so a duplicate would not raise
// the count.
QMap<QString, StoredCombination> storedCombinations(qint64 productId)
{
    QMap<QString, StoredCombination> result;
    GenericDocumentManager manager(db());
    const DocumentID product(MarketDatabaseModel::DOCUMENT_PRODUCT, productId);
    QList<Document> documents;
    if (!manager.getDocsRelyToDoc(product, MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, documents, lang()))
        return result;
    // The product is loaded for its main table, from which the table of attached-file links is
    // derived.
    DocumentProduct productDocument(db(), lang());
    productDocument.load(productId);
    const Table* filesTable = TableResourceFile::tableAttachFile(productDocument.mainTable());
    for (const Document& document : qAsConst(documents)) {
        StoredCombination stored;
        stored.isDefault = document.boolValue(FormDeclinaison::F_IS_DEFAULT);
        stored.price = document.valueString(FormDeclinaison::F_PRICE_IMPACT);
        stored.weight = document.valueString(FormDeclinaison::F_WEIGHT_IMPACT);
        stored.reference = document.valueString(TableProduct::F_REFERENCE);
        // The quantity is not a field of the combination document. It is read from a separate
        // stock record found through the combination's main record id.
        StockDataRecord stock;
        stock.init(db(), StockDataRecord::TYPE_STOCK_DECLINAISON);
        stock.retrieveValues(document.mainRecordId());
        stored.stock = stock.initialStock();
        QList<Document> attributes;
        manager.getDocsRelyToDoc(document.id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE, attributes, lang());
        stored.attributeLinks = attributes.count();
        QList<qint64> ids;
        for (const Document& attribute : qAsConst(attributes))
            ids << attribute.sqlId();
        QList<RelationRecord> links;
        manager.getRelationsToDoc(document.id(), filesTable, links);
        // The position carries the order in which the images were chosen, so the links are sorted
        // by it before their file ids are collected. Comparisons on files then check order as well
        // as content.
        std::sort(links.begin(), links.end(),
                  [](const RelationRecord& a, const RelationRecord& b) { return a.position() < b.position(); });
        for (const RelationRecord& link : qAsConst(links))
            stored.files << link.link_id2();
        result.insert(DocumentDeclinaison::signatureKey(ids), stored);
    }
    return result;
}

// A healthy product with combinations gives 1. A result of 0 means the default was lost, and 2
// means an old one kept its flag.
int defaultCount(const QMap<QString, StoredCombination>& combinations)
{
    return int(std::count_if(combinations.begin(), combinations.end(),
                             [](const StoredCombination& c) { return c.isDefault; }));
}

// Row counts of every table of the shop, to tell that nothing was written.
QMap<QString, int> tableCounts()
{
    // Only row counts are compared, so a row updated in place goes unnoticed; tests that care
    // about content also compare stored values.
    QMap<QString, int> counts;
    QSqlQuery query(db()->database());
    QStringList tables;
    if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        // All names are collected before counting starts, because the same query object is
        // executed again below and that discards its current result set.
        while (query.next())
            tables << query.value(0).toString();
    }
    for (const QString& table : qAsConst(tables)) {
        // A table that cannot be counted is left out of the map, so it shows up as a difference if
        // it was counted in the other snapshot.
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) && query.next())
            counts.insert(table, query.value(0).toInt());
    }
    return counts;
}

// Presses the dialog's own Ok button instead of calling accept(), so whatever the dialog checks on
// Ok also runs. The dialog must contain a QDialogButtonBox with that button.
void clickOk(QDialog* dialog)
{
    QDialogButtonBox* box = dialog->findChild<QDialogButtonBox*>();
    merchantClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

void clickCancel(QDialog* dialog)
{
    QDialogButtonBox* box = dialog->findChild<QDialogButtonBox*>();
    merchantClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// Finds a button by object name. As the tests use them, button_role_1 opens the attribute
// selection, button_role_2 asks and then removes the selected combination, button_role_3 opens the
// combination editor, and button_set_default moves the default.
QPushButton* tabButton(TabCombinationWidget* tab, const QString& name)
{
    return tab->findChild<QPushButton*>(name);
}

// Call this before pressing a button that acts on one combination. The row is looked up by key
// each time, since a row number says nothing lasting about which combination it shows. Both the
// current cell and the row selection are set.
void selectKey(TabCombinationWidget* tab, const QString& key)
{
    TableCombinationWidget* table = tab->table();
    table->setCurrentCell(table->findRow(key), 0);
    table->selectRow(table->findRow(key));
}

} // namespace

// Runs against one shop opened in initTestCase, whose groups and attributes are shared through the
// id members. Each test that saves combinations creates its own product, so no test depends on the
// combinations another one stored. Anything a test changes in the database itself, such as a
// trigger, stays for those that follow unless it is removed.
class TestCombinationEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after every test function and after every data row, so a dangling row is
    // reported against the test that left it.
    void cleanup();
    void generateEditSaveReopen();
    void failedCombinationSaveIsReported();
    void cancelledDialogsWriteNothing();
    void generationAboveLimitRefused();
    void attributeDialogRefusals_data();
    void attributeDialogRefusals();

private:
    // A stored standard product with stock management on; -1 on failure.
    qint64 newProduct(const QString& name);
    QString pngFile(const QString& name, Qt::GlobalColor color);
    // Attaches Colour and Size to the open editor's product and generates red/blue x S/M/L.
    void attachAndGenerate(FrameEditOneProduct& frame);

    // Holds the shop project and the generated images. The folder is deleted with the test object,
    // after cleanupTestCase has closed the project.
    QTemporaryDir mDir;
    // The ids start at -1 so that one never filled in fails the greater-than-zero checks of
    // initTestCase.
    qint64 mColour = -1;
    // A group that never receives attributes, used to check that the selection dialog refuses it
    // by name.
    qint64 mEmpty = -1;
    qint64 mSize = -1;
    // Green exists but is never ticked, so a generation that used every attribute of the group
    // would give 3 x 3 = 9 combinations instead of 6.
    qint64 mRed = -1, mBlue = -1, mGreen = -1;
    qint64 mS = -1, mM = -1, mL = -1;
};

// Groups come first because each attribute needs the id of its group. Everything is verified at
// the end, and a failure here makes Qt Test skip the test functions.
void TestCombinationEditing::initTestCase()
{
    QVERIFY(open(mDir));
    mColour = addGroup(QStringLiteral("Colour"), AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE, 0);
    mSize = addGroup(QStringLiteral("Size"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 1);
    mRed = addAttribute(mColour, QStringLiteral("Red"), QStringLiteral("red"));
    mBlue = addAttribute(mColour, QStringLiteral("Blue"), QStringLiteral("blue"));
    mGreen = addAttribute(mColour, QStringLiteral("Green"), QStringLiteral("green"));
    mS = addAttribute(mSize, QStringLiteral("S"));
    mM = addAttribute(mSize, QStringLiteral("M"));
    mL = addAttribute(mSize, QStringLiteral("L"));
    mEmpty = addGroup(QStringLiteral("Material"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 2);
    QVERIFY(mEmpty > 0);
    QVERIFY(mColour > 0 && mSize > 0 && mRed > 0 && mBlue > 0 && mGreen > 0 && mS > 0 && mM > 0 && mL > 0);
}

void TestCombinationEditing::cleanupTestCase()
{
    // The project has to be closed before mDir removes the folder its files are in.
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestCombinationEditing::cleanup()
{
    verifyNoDanglingRows();
}

// Creates the product directly through its document, without an editor. With the price of 20, the
// impact of -2.5 used later still leaves a positive 17.5. Callers check for an id above zero.
qint64 TestCombinationEditing::newProduct(const QString& name)
{
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, name);
    // Priced, so that a combination may cost less than the product.
    product.setValue(FormProduct::F_PRICE, 20.0);
    product.setValue(TableProduct::F_VAL_STOCK_ENABLED, true);
    return product.saveAndMarkAsUpdated() ? product.sqlId() : -1;
}

// Returns the path of a small one-colour image, or an empty string when it could not be written.
// Different colours keep the two files from having the same content.
QString TestCombinationEditing::pngFile(const QString& name, Qt::GlobalColor color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    const QString path = mDir.filePath(name);
    return image.save(path) ? path : QString();
}

// Follows the merchant's path: choose the groups, then tick attributes and generate. A failing
// QVERIFY only leaves this function, not the test that called it, so a caller has to look at
// QTest::currentTestFailed() to know whether it can go on.
void TestCombinationEditing::attachAndGenerate(FrameEditOneProduct& frame)
{
    bool missed = false;
    // The handler is registered before the click because a modal dialog runs its own event loop:
    // the click does not return until the dialog has closed.
    onNextModal<SelectGroupAttributesDialog>(
        [](SelectGroupAttributesDialog* dialog) {
            tickGroups(dialog, {QStringLiteral("Colour"), QStringLiteral("Size")});
            clickOk(dialog);
        },
        &missed);
    merchantClick(frame.buttonCombinations());
    QVERIFY(!missed);
    auto* tab = frame.findChild<TabCombinationWidget*>();
    QVERIFY(frame.tabWidget()->indexOf(tab) >= 0);
    // The list comparison is ordered, so Colour must come before Size and not merely be present.
    QCOMPARE(tab->currentGroupAttributes(), (QList<qint64>{mColour, mSize}));

    // Two colours and three sizes give the 2 x 3 = 6 combinations expected below.
    const QSet<qint64> ticked{mRed, mBlue, mS, mM, mL};
    onNextModal<SelectAttributesDialog>(
        [ticked](SelectAttributesDialog* dialog) {
            tickAttributes(dialog, ticked);
            clickOk(dialog);
        },
        &missed);
    merchantClick(tab->table()->add_new_combination());
    QVERIFY(!missed);
    // The combinations held by the tab and the rows shown are checked separately, since one could
    // change without the other.
    QCOMPARE(tab->combinationCount(), 6);
    QCOMPARE(tab->table()->rowCount(), 6);
    // Generation marks a default by itself, before the merchant has picked one.
    QVERIFY(tab->combinations().hasDefaultDeclinaison());
}

// Goes through four stages on one product: generate, edit and save; check the database and the
// products list; reopen and remove the default; change the groups. Each editor lives in its own
// scope with a freshly loaded document, so what it shows comes from the database and not from the
// previous editor.
void TestCombinationEditing::generateEditSaveReopen()
{
    const qint64 id = newProduct(QStringLiteral("Shirt"));
    QVERIFY(id > 0);
    const QString front = pngFile(QStringLiteral("front.png"), Qt::red);
    const QString back = pngFile(QStringLiteral("back.png"), Qt::blue);
    QVERIFY(!front.isEmpty() && !back.isEmpty());
    // The signature depends on attribute ids alone, so the same key finds a combination in the
    // tab, in its table and in the map read from the database.
    const QString blueM = DocumentDeclinaison::signatureKey({mBlue, mM});
    const QString redL = DocumentDeclinaison::signatureKey({mRed, mL});

    {
        // The frame works on a pointer to this document, so the document is declared first and
        // destroyed last.
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* general = frame.findChild<TabGeneralWidget*>();
        // Setting a path twice on the same button adds two images rather than replacing the first,
        // as the count below confirms. Front is at index 0 and back at index 1.
        general->imagesButton()->setFilePath(front);
        general->imagesButton()->setFilePath(back);
        const QList<NetSqlRecordFile*> files = frame.list_product_attached_files();
        QCOMPARE(files.count(), 2);
        // Temporary ids beyond 32 bits go through the editor unchanged.
        QVERIFY(files.at(1)->tempId().id() > std::numeric_limits<qint32>::max());
        attachAndGenerate(frame);
        // Without this check the test would carry on with a tab that may hold no combinations and
        // report misleading failures.
        if (QTest::currentTestFailed())
            return;
        auto* tab = frame.findChild<TabCombinationWidget*>();

        // The combination editor: price with a decimal comma, weight, reference, stock, images.
        selectKey(tab, blueM);
        bool missed = false;
        // The images are chosen in reverse, back before front, so that a save falling back to the
        // product's own file order would be caught.
        const QStringList imageKeys{QString::number(files.at(1)->tempId().id()),
                                    QString::number(files.at(0)->tempId().id())};
        onNextModal<EditCombinationDialog>(
            [imageKeys](EditCombinationDialog* dialog) {
                auto* price = dialog->findChild<QLineEdit*>(QStringLiteral("edit_price_impact"));
                price->clear();
                // The price is typed key by key because setText bypasses any validator and input
                // handling of the field, and the comma is the point of this step.
                QTest::keyClicks(price, QStringLiteral("-2,5"));
                dialog->findChild<QLineEdit*>(QStringLiteral("edit_weight_impact"))->setText(QStringLiteral("0.3"));
                dialog->findChild<QLineEdit*>(QStringLiteral("edit_reference"))->setText(QStringLiteral("SHIRT-BM"));
                dialog->findChild<QLineEdit*>(QStringLiteral("edit_quantity"))->setText(QStringLiteral("7"));
                dialog->findChild<ButtonMoveableIconSelector*>(QStringLiteral("bt_images"))->setSelection(imageKeys);
                clickOk(dialog);
            },
            &missed);
        merchantClick(tabButton(tab, QStringLiteral("button_role_3")));
        QVERIFY(!missed);

        // Another one becomes the default.
        selectKey(tab, redL);
        // The generated default must lose its flag at the same time; the single default counted
        // after the save depends on it.
        merchantClick(tabButton(tab, QStringLiteral("button_set_default")));

        // A language switch in the middle keeps every edit.
        GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
        QCOMPARE(tab->combinationCount(), 6);
        QCOMPARE(tab->table()->rowCount(), 6);
        AttrCombination edited;
        QVERIFY(tab->combinations().getCombination(blueM, edited));
        QCOMPARE(edited.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT).toDouble(), -2.5);
        QCOMPARE(edited.mFilesTempIds.count(), 2);
        AttrCombination chosen;
        QVERIFY(tab->combinations().getCombination(redL, chosen));
        QVERIFY(chosen.mDocumentCombination.isDefaultDeclinaison());

        // The save must both return true and leave no error; the error list is joined into the
        // failure message to show what went wrong.
        QVERIFY(frame.saveProperties());
        QVERIFY2(frame.lastSaveErrors().isEmpty(), qPrintable(frame.lastSaveErrors().join('\n')));
    }

    QList<NetSqlRecordFile*> storedFiles;
    {
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        // The loaded records belong to the test, so the two SQL ids are copied out before
        // qDeleteAll frees them.
        NetSqlRecordFile::loadFiles(TableResourceFile::tableAttachFile(product.mainTable()), db(), id, QString(),
                                    storedFiles);
    }
    QCOMPARE(storedFiles.count(), 2);
    const qint64 frontId = storedFiles.at(0)->nsId().sqlId();
    const qint64 backId = storedFiles.at(1)->nsId().sqlId();
    qDeleteAll(storedFiles);

    QMap<QString, StoredCombination> stored = storedCombinations(id);
    // Six distinct keys also mean that no two stored combinations share the same attributes.
    QCOMPARE(stored.count(), 6);
    QCOMPARE(defaultCount(stored), 1);
    QVERIFY(stored.value(redL).isDefault);
    for (const StoredCombination& combination : qAsConst(stored))
        QCOMPARE(combination.attributeLinks, 2);
    const StoredCombination blue = stored.value(blueM);
    QCOMPARE(blue.price.toDouble(), -2.5);
    QCOMPARE(blue.weight.toDouble(), 0.3);
    QCOMPARE(blue.reference, QStringLiteral("SHIRT-BM"));
    QCOMPARE(blue.stock, 7);
    // Back comes first, which is the order chosen in the editor and not the order in which the
    // files were added.
    QCOMPARE(blue.files, (QList<qint64>{backId, frontId}));
    // Images were given to Blue M only, so another combination must not have picked them up.
    QCOMPARE(stored.value(redL).files, QList<qint64>());

    // The products list agrees with what the tab saved.
    {
        // The layout and the view are children of this window on the stack and are destroyed with
        // it.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new DBViewProducts(&window);
        layout->addWidget(view);
        view->initializeDocView();
        window.show();
        const DBViewModel* rows = view->dbView()->model();
        const int row = rows->rowOfDocument(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, id));
        QVERIFY(row >= 0);
        // Column 4 shows the product's stock, here the 7 entered for Blue M, the only quantity
        // given. Column 5 shows the number of combinations.
        QCOMPARE(rows->data(rows->index(row, 4)).toString(), QStringLiteral("7"));
        QCOMPARE(rows->data(rows->index(row, 5)).toString(), QStringLiteral("6"));
    }

    // Reopened: the editor shows what was saved; removing the default moves the flag to the
    // first row; a second save writes no duplicate file link.
    QString firstKey;
    {
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = frame.findChild<TabCombinationWidget*>();
        QVERIFY(frame.tabWidget()->indexOf(tab) >= 0);
        merchantClickTab(frame.tabWidget(), frame.tabWidget()->indexOf(tab));
        QCOMPARE(tab->combinationCount(), 6);
        AttrCombination blueCombination;
        QVERIFY(tab->combinations().getCombination(blueM, blueCombination));
        const QList<NetSqlRecordFile*> files = frame.list_product_attached_files();
        // Temporary ids are compared with the file list of this same editor, which ties the
        // restored links to the files now loaded, again back before front.
        QCOMPARE(blueCombination.mFilesTempIds,
                 (ListVolatilTempID{files.at(1)->tempId(), files.at(0)->tempId()}));
        QCOMPARE(blueCombination.mDocumentCombination.valueString(FormDeclinaison::F_PRICE_IMPACT).toDouble(), -2.5);

        selectKey(tab, redL);
        // The answer must be in place before the click, since the question blocks until it is
        // answered. The count of 1 shows that it was asked exactly once.
        MessageBoxAnswer yes(QMessageBox::Yes);
        merchantClick(tabButton(tab, QStringLiteral("button_role_2")));
        QCOMPARE(yes.count, 1);
        QCOMPARE(tab->combinationCount(), 5);
        // Read after the removal, when row 0 is the combination that should have inherited the
        // default. The key is declared outside the block to be checked against the database once
        // the editor is gone.
        firstKey = tab->table()->keyDeclinaison(0);
        AttrCombination first;
        QVERIFY(tab->combinations().getCombination(firstKey, first));
        QVERIFY(first.mDocumentCombination.isDefaultDeclinaison());
        QVERIFY(frame.saveProperties());
        QVERIFY(frame.lastSaveErrors().isEmpty());
    }
    stored = storedCombinations(id);
    QCOMPARE(stored.count(), 5);
    QVERIFY(!stored.contains(redL));
    QCOMPARE(defaultCount(stored), 1);
    QVERIFY(stored.value(firstKey).isDefault);
    // A second link to the same file would make this list longer than two entries.
    QCOMPARE(stored.value(blueM).files, (QList<qint64>{backId, frontId}));

    // Changing the groups, confirmed with Yes, trashes the old combinations at save.
    {
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        auto* tab = frame.findChild<TabCombinationWidget*>();
        onNextModal<SelectGroupAttributesDialog>([](SelectGroupAttributesDialog* dialog) {
            // Leaving Colour out makes the six-way split meaningless, so the existing combinations
            // cannot be kept and the merchant is asked to confirm.
            tickGroups(dialog, {QStringLiteral("Size")});
            // The question comes from the dialog's caller once it closes.
            clickOk(dialog);
        });
        MessageBoxAnswer yes(QMessageBox::Yes);
        merchantClick(frame.buttonCombinations());
        QCOMPARE(yes.count, 1);
        // The tab is emptied as soon as the change is confirmed, while the stored combinations are
        // only checked after the save.
        QCOMPARE(tab->combinationCount(), 0);
        QCOMPARE(tab->currentGroupAttributes(), QList<qint64>{mSize});
        QVERIFY(frame.saveProperties());
        QVERIFY(frame.lastSaveErrors().isEmpty());
    }
    QCOMPARE(storedCombinations(id).count(), 0);
    QList<qint64> groups;
    // Reads the product's groups from the database, which shows that the link to Colour was
    // dropped and not just hidden in the tab.
    QVERIFY(AttributesManager(db()).getGroupAttributeDocuments(DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, id),
                                                               groups, lang()));
    QCOMPARE(groups, QList<qint64>{mSize});
}

// Makes the database refuse one of six combinations and checks three things: the save reports it,
// nothing of the save remains, and the same editor can save again once the cause is gone.
void TestCombinationEditing::failedCombinationSaveIsReported()
{
    const qint64 id = newProduct(QStringLiteral("Failing shirt"));
    QVERIFY(id > 0);
    // The SQL names of the table and its reference field are taken from the database model, so the
    // trigger does not depend on how they are spelled.
    const NetSqlTable* combinations = db()->base_modele()->getNsTable(TableDeclinaison::TABLE_NAME);
    const QString table = combinations->sqlName();
    const QString reference = combinations->getField(TableProduct::F_REFERENCE)->sqlName();
    QSqlQuery query(db()->database());
    // In SQLite, RAISE(ABORT) undoes only the failing statement and keeps earlier changes of the
    // transaction. Unchanged row counts after the failure therefore show that the save itself took
    // back what it had already written.
    QVERIFY2(query.exec(QStringLiteral("CREATE TRIGGER refuse_fail BEFORE INSERT ON %1 WHEN NEW.%2 = 'FAIL' "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(table, reference)),
             qPrintable(query.lastError().text()));
    // Taken after the product is created and before the editor opens, so the only writes it can
    // reveal are those of the editor.
    const QMap<QString, int> before = tableCounts();

    DocumentProduct product(db(), lang());
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    attachAndGenerate(frame);
    if (QTest::currentTestFailed())
        return;
    auto* tab = frame.findChild<TabCombinationWidget*>();
    const QString redS = DocumentDeclinaison::signatureKey({mRed, mS});
    selectKey(tab, redS);
    onNextModal<EditCombinationDialog>([](EditCombinationDialog* dialog) {
        // Only this combination matches the trigger; the other five could be inserted, which is
        // what makes a partial save possible.
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_reference"))->setText(QStringLiteral("FAIL"));
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_quantity"))->setText(QStringLiteral("4"));
        clickOk(dialog);
    });
    merchantClick(tabButton(tab, QStringLiteral("button_role_3")));

    MessageBoxAnswer ok(QMessageBox::Ok);
    QVERIFY(!frame.saveProperties());
    QCOMPARE(ok.count, 1);
    // The message has to name the combination that failed, so the merchant knows which of the six
    // to correct.
    QVERIFY(ok.texts.first().contains(QStringLiteral("red, S")));
    // Nothing half-written: no combination, no stock row against a missing id, no link.
    QCOMPARE(tableCounts(), before);
    // The edits stay, and once the refusal is gone the same save goes through.
    QCOMPARE(tab->combinationCount(), 6);
    // The trigger also has to go because the database is shared with the tests that follow.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER refuse_fail")));
    QVERIFY(frame.saveProperties());
    QVERIFY(frame.lastSaveErrors().isEmpty());
    const QMap<QString, StoredCombination> stored = storedCombinations(id);
    QCOMPARE(stored.count(), 6);
    QCOMPARE(stored.value(redS).reference, QStringLiteral("FAIL"));
    // Reference and quantity are the values entered before the failed save, so they survived it in
    // the editor.
    QCOMPARE(stored.value(redS).stock, 4);
}

// Opens each dialog on a product that has stored combinations, makes changes in some of them and
// backs out. Neither the form's modified state, the row counts nor the stored references may
// change.
void TestCombinationEditing::cancelledDialogsWriteNothing()
{
    const qint64 id = newProduct(QStringLiteral("Untouched shirt"));
    QVERIFY(id > 0);
    {
        // One combination stored, to have something to edit.
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        QVERIFY(showOnScreen(&frame));
        attachAndGenerate(frame);
        QVERIFY(frame.saveProperties());
    }
    const QMap<QString, int> before = tableCounts();
    // Row counts would miss a reference overwritten in place, so the stored combinations are kept
    // for comparison too.
    const QMap<QString, StoredCombination> storedBefore = storedCombinations(id);

    DocumentProduct product(db(), lang());
    QVERIFY(product.load(id));
    // Allocated on the heap so that the editor can be rejected and destroyed before the database
    // is compared, which includes anything written while closing.
    auto* frame = new FrameEditOneProduct(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(frame));
    auto* tab = frame->findChild<TabCombinationWidget*>();
    onNextModal<SelectGroupAttributesDialog>([](SelectGroupAttributesDialog* dialog) {
        // Unticking every group is the change with the largest effect: had it been accepted, all
        // the combinations would be at stake.
        tickGroups(dialog, {});
        clickCancel(dialog);
    });
    merchantClick(frame->buttonCombinations());
    merchantClickTab(frame->tabWidget(), frame->tabWidget()->indexOf(tab));
    onNextModal<SelectAttributesDialog>([](SelectAttributesDialog* dialog) { clickCancel(dialog); });
    merchantClick(tabButton(tab, QStringLiteral("button_role_1")));
    selectKey(tab, tab->table()->keyDeclinaison(0));
    onNextModal<EditCombinationDialog>([](EditCombinationDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edit_reference"))->setText(QStringLiteral("CANCELLED"));
        clickCancel(dialog);
    });
    merchantClick(tabButton(tab, QStringLiteral("button_role_3")));
    // Answering No to the removal question is the counterpart of cancelling a dialog, and all six
    // combinations must still be there.
    MessageBoxAnswer no(QMessageBox::No);
    merchantClick(tabButton(tab, QStringLiteral("button_role_2")));
    QCOMPARE(no.count, 1);
    QCOMPARE(tab->combinationCount(), 6);
    // Checked before reject(), since a form wrongly marked as modified would already show that a
    // cancelled dialog left a trace.
    QVERIFY(!frame->form()->isModified());
    frame->reject();
    delete frame;

    QCOMPARE(tableCounts(), before);
    const QMap<QString, StoredCombination> storedAfter = storedCombinations(id);
    // QMap returns its keys sorted, so the two lists can be compared directly.
    QCOMPARE(storedAfter.keys(), storedBefore.keys());
    for (const QString& key : storedBefore.keys())
        QCOMPARE(storedAfter.value(key).reference, storedBefore.value(key).reference);
}

void TestCombinationEditing::generationAboveLimitRefused()
{
    // 22 x 22 x 22 = 10,648 combinations, above the limit.
    const qint64 id = newProduct(QStringLiteral("Too many"));
    QVERIFY(id > 0);
    QList<AttrGroup> groups;
    for (int g = 0; g < 3; ++g) {
        AttrGroup group;
        // The groups are created here and not in initTestCase, which keeps the attribute lists of
        // the other tests short.
        group.mIdGroup = addGroup(QStringLiteral("Big %1").arg(g), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 10 + g);
        QVERIFY(group.mIdGroup > 0);
        for (int a = 0; a < 22; ++a)
            group.mAttributes << addAttribute(group.mIdGroup, QStringLiteral("B%1-%2").arg(g).arg(a));
        RelationRecord link(db());
        // The groups are linked to the product directly in the database, so the editor opens with
        // them attached and the group dialog is not needed.
        QVERIFY(link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, id, MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE_GROUP,
                                  group.mIdGroup));
        QVERIFY(link.saveAndMarkAsUpdated());
        groups << group;
    }
    // The helper supplies the refusal text, so the test needs no copy of the wording and also
    // confirms that these groups exceed the limit.
    QString expected;
    QVERIFY(!CombinationHelper().checkCountCombinations(groups, &expected));

    DocumentProduct product(db(), lang());
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QVERIFY(showOnScreen(&frame));
    auto* tab = frame.findChild<TabCombinationWidget*>();
    // The dialog helper takes one set of ids for all groups, here 3 x 22 = 66.
    QSet<qint64> all;
    for (const AttrGroup& group : qAsConst(groups))
        all.unite(QSet<qint64>(group.mAttributes.mIds.begin(), group.mAttributes.mIds.end()));
    onNextModal<SelectAttributesDialog>([all](SelectAttributesDialog* dialog) {
        tickAttributes(dialog, all);
        clickOk(dialog);
    });
    MessageBoxAnswer ok(QMessageBox::Ok);
    merchantClickTab(frame.tabWidget(), frame.tabWidget()->indexOf(tab));
    merchantClick(tab->table()->add_new_combination());
    // Comparing the whole list requires this to be the only message shown, not just one among
    // others.
    QCOMPARE(ok.texts, QStringList{expected});
    QCOMPARE(tab->combinationCount(), 0);
    // A refused generation must not leave the form asking to be saved.
    QVERIFY(!frame.form()->isModified());
}

// Qt Test calls this after initTestCase, so the group and attribute ids used in the rows are
// already filled in.
void TestCombinationEditing::attributeDialogRefusals_data()
{
    QTest::addColumn<QList<qint64>>("groups");
    QTest::addColumn<QList<qint64>>("ticked");
    // Empty: the dialog closes.
    QTest::addColumn<QString>("warning");
    // The text is translated in the dialog's own context and must match its source string
    // character for character, otherwise a translated run would compare different texts.
    const QString named = SelectAttributesDialog::tr("You have to selected attributes in %1");
    // With no group there is nothing left to tick, so Ok is accepted even though no attribute is
    // selected.
    QTest::newRow("no group offered") << QList<qint64>{} << QList<qint64>{} << QString();
    QTest::newRow("every group ticked") << QList<qint64>{mColour, mSize} << QList<qint64>{mRed, mS} << QString();
    QTest::newRow("nothing ticked") << QList<qint64>{mColour, mSize} << QList<qint64>{}
                                    << SelectAttributesDialog::tr("You have to selected attributes");
    // One attribute is enough to change the warning: it then names the group still without a
    // selection instead of speaking of attributes in general.
    QTest::newRow("one group left") << QList<qint64>{mColour, mSize} << QList<qint64>{mBlue}
                                    << named.arg(QStringLiteral("Size"));
    QTest::newRow("a group without attributes") << QList<qint64>{mSize, mEmpty} << QList<qint64>{mM}
                                                << named.arg(QStringLiteral("Material"));
}

// Tests the dialog on its own, without a product or an editor. An expected warning means the
// dialog must stay unaccepted, and no warning means it must close as accepted.
void TestCombinationEditing::attributeDialogRefusals()
{
    QFETCH(QList<qint64>, groups);
    QFETCH(QList<qint64>, ticked);
    QFETCH(QString, warning);
    // The dialog receives a pointer to this list, so the list is declared first and outlives it.
    CombinationList none;
    SelectAttributesDialog dialog(nullptr, db(), groups, &none);
    QCOMPARE(dialog.groupWidgets().count(), groups.count());
    tickAttributes(&dialog, QSet<qint64>(ticked.begin(), ticked.end()));
    MessageBoxAnswer ok(QMessageBox::Ok);
    // show() returns at once where exec() would block, so the test can click Ok itself and then
    // read the result.
    dialog.show();
    clickOk(&dialog);
    // A dialog's result is 0, the value of Rejected, until it is accepted, so a refused Ok leaves
    // it different from Accepted.
    QCOMPARE(dialog.result() == QDialog::Accepted, warning.isEmpty());
    QCOMPARE(ok.texts, warning.isEmpty() ? QStringList() : QStringList{warning});
    // An accepted selection has one entry per group, which for the row without groups means none.
    if (warning.isEmpty())
        QCOMPARE(dialog.selection().count(), groups.count());
}

TM_REGISTER_TEST(TestCombinationEditing);
#include "tst_combination_editing.moc"
