// Editing sessions of a product's combinations, driven through the editor's visible controls on
// a real shop project: combinations cleared and made again keep their product and attribute
// links, what the merchant typed in the combination editor is what is stored and what the table
// shows, an attribute removed from the editor takes its combinations, and stock management can
// be switched on while the product has combinations.
#include "ConditionWait.h"
#include "DanglingRows.h"
#include "MerchantClicks.h"
#include "AttributeSelection.h"
#include "AttributeShop.h"
#include "DocumentTiles.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "TestMain.h"

#include "ChildItemDocView.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "EditCombinationDialog.h"
#include "FormDeclinaison.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "StockDataRecord.h"
#include "TabCombinationWidget.h"
#include "TableCombinationWidget.h"
#include "TabQuantity.h"
#include "TableProduct.h"
#include "ViewGroupAttributes.h"
#include "WidgetManagementAttributes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

using namespace AttributeShop;

// A merchant's click: only on what is on screen and enabled.
void clickShownControl(QWidget* widget)
{
    QVERIFY(widget);
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
    QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    merchantClick(widget, Qt::LeftButton);
}

void pressDialogOk(QDialog* dialog)
{
    clickShownControl(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

// Clicks the tab of `page` in the editor's tab bar.
void clickEditorTab(FrameEditOneProduct& frame, QWidget* page)
{
    QTabBar* bar = frame.tabWidget()->tabBar();
    const int index = frame.tabWidget()->indexOf(page);
    QVERIFY(index >= 0);
    merchantClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(frame.tabWidget()->currentWidget(), page);
}

// Clicks the row of `key` in the combinations table.
void clickCombinationRow(TabCombinationWidget* tab, const QString& key)
{
    TableCombinationWidget* table = tab->table();
    const int row = table->findRow(key);
    QVERIFY2(row >= 0, qPrintable(key));
    const QRect cell = table->visualRect(table->model()->index(row, 2));
    merchantClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(table->selectedCombinationKeys(), QStringList{key});
}

struct StoredCombinationRow
{
    qint64 product = -1;
    bool isDefault = false;
    int attributeLinks = 0;
    QString reference;
    int stock = 0;
};

// The rows of the combination table of `productId`, and those of no product, by the signature
// key of their attribute links.
QMultiMap<QString, StoredCombinationRow> combinationRowsOf(qint64 productId)
{
    QMultiMap<QString, StoredCombinationRow> rows;
    QList<Document> documents;
    if (!GenericDocumentManager(db()).getDocuments(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, documents, lang()))
        return rows;
    for (const Document& document : qAsConst(documents)) {
        StoredCombinationRow row;
        row.product = document.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT);
        if (row.product > 0 && row.product != productId)
            continue;
        row.reference = document.valueString(TableProduct::F_REFERENCE);
        row.isDefault = document.boolValue(FormDeclinaison::F_IS_DEFAULT);
        QList<Document> attributes;
        GenericDocumentManager(db()).getDocsRelyToDoc(document.id(), MarketDatabaseModel::DOCUMENT_PROD_ATTRIBUTE,
                                                      attributes, lang());
        QList<qint64> ids;
        for (const Document& attribute : qAsConst(attributes))
            ids << attribute.sqlId();
        row.attributeLinks = ids.count();
        StockDataRecord stock;
        stock.init(db(), StockDataRecord::TYPE_STOCK_DECLINAISON);
        stock.retrieveValues(document.mainRecordId());
        row.stock = stock.initialStock();
        rows.insert(DocumentDeclinaison::signatureKey(ids), row);
    }
    return rows;
}

// The editor of a stored product, on its own copy of the product.
struct StoredProductEditor
{
    // On screen, as the products list opens it.
    explicit StoredProductEditor(qint64 id)
        : product(db(), lang())
    {
        loaded = product.load(id);
        frame.reset(new FrameEditOneProduct(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product));
        frame->show();
        loaded = loaded && QTest::qWaitForWindowExposed(frame.get());
    }
    TabCombinationWidget* tab() const { return frame->findChild<TabCombinationWidget*>(); }

    DocumentProduct product;
    bool loaded = false;
    std::unique_ptr<FrameEditOneProduct> frame;
};

} // namespace

class TestCombinationSessions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { verifyNoDanglingRows(); }
    void initTestCase();
    void cleanupTestCase();
    void clearedAndGeneratedAgainInOneSession();
    void stockShownOnceSaved();
    void newCombinationsStockShownOnceSaved();
    void attributeRemovedFromTheEditor();
    void stockSwitchedOnWithCombinations();

private:
    // A stored standard product; -1 on failure.
    qint64 newProduct(bool stockManaged);
    // A product with Colour and Size attached and their four combinations saved through its
    // editor; -1 on failure.
    qint64 productWithCombinations(bool stockManaged = true);
    // Types a reference and a quantity into the combination editor of `key` and confirms.
    void editCombination(TabCombinationWidget* tab, const QString& key, const QString& reference,
                         const QString& quantity);
    // Ticks the groups in the group dialog that the editor's combinations button opens.
    void chooseGroups(FrameEditOneProduct& frame, const QStringList& groups);
    // Generates from `attributes` through the table's central button.
    void generate(TabCombinationWidget* tab, const QSet<qint64>& attributes);

    QTemporaryDir mDir;
    QSet<qint64> mAttributes;
    QStringList mBothGroups{QStringLiteral("Colour"), QStringLiteral("Size")};
    QString mRedS;
    qint64 mColour = -1, mSize = -1;
    qint64 mRed = -1, mBlue = -1, mS = -1, mM = -1;
};

void TestCombinationSessions::initTestCase()
{
    QVERIFY(open(mDir));
    mColour = addGroup(QStringLiteral("Colour"), AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE, 0);
    mSize = addGroup(QStringLiteral("Size"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 1);
    mRed = addAttribute(mColour, QStringLiteral("Red"), QStringLiteral("red"));
    mBlue = addAttribute(mColour, QStringLiteral("Blue"), QStringLiteral("blue"));
    mS = addAttribute(mSize, QStringLiteral("S"));
    mM = addAttribute(mSize, QStringLiteral("M"));
    QVERIFY(mColour > 0 && mSize > 0 && mRed > 0 && mBlue > 0 && mS > 0 && mM > 0);
    mAttributes = {mRed, mBlue, mS, mM};
    mRedS = DocumentDeclinaison::signatureKey({mRed, mS});
}

void TestCombinationSessions::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

void TestCombinationSessions::chooseGroups(FrameEditOneProduct& frame, const QStringList& groups)
{
    bool missed = false;
    onNextModal<SelectGroupAttributesDialog>(
        [groups](SelectGroupAttributesDialog* dialog) {
            tickGroups(dialog, groups);
            pressDialogOk(dialog);
        },
        &missed);
    clickShownControl(frame.buttonCombinations());
    QVERIFY(!missed);
}

void TestCombinationSessions::generate(TabCombinationWidget* tab, const QSet<qint64>& attributes)
{
    bool missed = false;
    onNextModal<SelectAttributesDialog>(
        [attributes](SelectAttributesDialog* dialog) {
            tickAttributes(dialog, attributes);
            pressDialogOk(dialog);
        },
        &missed);
    clickShownControl(tab->table()->add_new_combination());
    QVERIFY(!missed);
}

qint64 TestCombinationSessions::newProduct(bool stockManaged)
{
    DocumentProduct product(db(), lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
    product.setValue(TableProduct::F_VAL_STOCK_ENABLED, stockManaged);
    return product.saveAndMarkAsUpdated() ? product.sqlId() : -1;
}

qint64 TestCombinationSessions::productWithCombinations(bool stockManaged)
{
    const qint64 id = newProduct(stockManaged);
    StoredProductEditor editor(id);
    if (!editor.loaded)
        return -1;
    chooseGroups(*editor.frame, mBothGroups);
    generate(editor.tab(), mAttributes);
    if (editor.tab()->combinationCount() != 4)
        return -1;
    clickShownControl(editor.frame->buttonSave());
    return QTest::currentTestFailed() || !editor.frame->lastSaveErrors().isEmpty() ? -1 : id;
}

void TestCombinationSessions::editCombination(TabCombinationWidget* tab, const QString& key, const QString& reference,
                                              const QString& quantity)
{
    clickCombinationRow(tab, key);
    bool missed = false;
    onNextModal<EditCombinationDialog>(
        [reference, quantity](EditCombinationDialog* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edit_reference")), reference);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edit_quantity"));
            QVERIFY(edit->isVisible());
            edit->selectAll();
            QTest::keyClicks(edit, quantity);
            pressDialogOk(dialog);
        },
        &missed);
    clickShownControl(tab->findChild<QPushButton*>(QStringLiteral("button_role_3")));
    QVERIFY(!missed);
}

void TestCombinationSessions::clearedAndGeneratedAgainInOneSession()
{
    const qint64 id = productWithCombinations();
    QVERIFY(id > 0);
    QCOMPARE(combinationRowsOf(id).count(), 4);

    // Second session: every group taken off, put back, the combinations generated again and one
    // of them given a reference and a stock, then saved.
    {
        StoredProductEditor editor(id);
        QVERIFY(editor.loaded);
        FrameEditOneProduct& frame = *editor.frame;
        auto* tab = editor.tab();
        {
            MessageBoxAnswer yes(QMessageBox::Yes);
            chooseGroups(frame, {});
            QCOMPARE(yes.count, 1);
        }
        QCOMPARE(tab->combinationCount(), 0);
        QCOMPARE(frame.tabWidget()->indexOf(tab), -1);
        chooseGroups(frame, mBothGroups);
        QCOMPARE(frame.tabWidget()->currentWidget(), tab);
        generate(tab, mAttributes);
        QCOMPARE(tab->combinationCount(), 4);
        editCombination(tab, mRedS, QStringLiteral("SHIRT-RS"), QStringLiteral("12"));

        MessageBoxAnswer warnings(QMessageBox::Ok);
        clickShownControl(frame.buttonSave());
        QCOMPARE(warnings.texts, QStringList());
        QVERIFY(frame.lastSaveErrors().isEmpty());
    }

    // Four rows in all, each of the product with its two attribute links; the typed values on
    // the right one.
    const QMultiMap<QString, StoredCombinationRow> rows = combinationRowsOf(id);
    QCOMPARE(rows.count(), 4);
    for (const StoredCombinationRow& row : rows) {
        QCOMPARE(row.product, id);
        QCOMPARE(row.attributeLinks, 2);
    }
    QCOMPARE(rows.count(mRedS), 1);
    QCOMPARE(rows.value(mRedS).reference, QStringLiteral("SHIRT-RS"));
    QCOMPARE(rows.value(mRedS).stock, 12);

    // Reopened, the editor shows them.
    StoredProductEditor editor(id);
    QVERIFY(editor.loaded);
    FrameEditOneProduct& frame = *editor.frame;
    auto* tab = frame.findChild<TabCombinationWidget*>();
    QCOMPARE(tab->combinationCount(), 4);
    AttrCombination shown;
    QVERIFY(tab->combinations().getCombination(mRedS, shown));
    QCOMPARE(shown.mDocumentCombination.declinaisonReference(), QStringLiteral("SHIRT-RS"));
}

// The table's stock column shows the quantity saved in the combination editor, at once and when
// the product is opened again.
// The first save of generated combinations shows each one's stock as a reopened editor reads it.
void TestCombinationSessions::newCombinationsStockShownOnceSaved()
{
    const qint64 id = newProduct(true);
    const QString blueM = DocumentDeclinaison::signatureKey({mBlue, mM});
    auto stocksShown = [this, &blueM](TabCombinationWidget* tab) {
        QStringList texts;
        for (const QString& key : {mRedS, blueM}) {
            const int row = tab->table()->findRow(key);
            texts << (row >= 0 && tab->table()->item(row, 3) ? tab->table()->item(row, 3)->text() : QStringLiteral("<no row>"));
        }
        return texts;
    };
    const QStringList expected{QStringLiteral("9"), QStringLiteral("0")};
    {
        StoredProductEditor editor(id);
        QVERIFY(editor.loaded);
        chooseGroups(*editor.frame, mBothGroups);
        generate(editor.tab(), mAttributes);
        QCOMPARE(editor.tab()->combinationCount(), 4);
        editCombination(editor.tab(), mRedS, QString(), QStringLiteral("9"));
        clickShownControl(editor.frame->buttonSave());
        QVERIFY(editor.frame->lastSaveErrors().isEmpty());
        QCOMPARE(stocksShown(editor.tab()), expected);
    }
    StoredProductEditor editor(id);
    QCOMPARE(stocksShown(editor.tab()), expected);
}

void TestCombinationSessions::stockShownOnceSaved()
{
    const qint64 id = productWithCombinations();
    QVERIFY(id > 0);
    auto stockShown = [this](TabCombinationWidget* tab) {
        TableCombinationWidget* table = tab->table();
        const int row = table->findRow(mRedS);
        return row >= 0 && table->item(row, 3) ? table->item(row, 3)->text() : QStringLiteral("<no row>");
    };
    {
        StoredProductEditor editor(id);
        QVERIFY(editor.loaded);
        clickEditorTab(*editor.frame, editor.tab());
        QCOMPARE(stockShown(editor.tab()), QStringLiteral("0"));
        editCombination(editor.tab(), mRedS, QString(), QStringLiteral("12"));
        clickShownControl(editor.frame->buttonSave());
        QVERIFY(editor.frame->lastSaveErrors().isEmpty());
        QCOMPARE(stockShown(editor.tab()), QStringLiteral("12"));
    }
    StoredProductEditor editor(id);
    QCOMPARE(stockShown(editor.tab()), QStringLiteral("12"));
}

// The attribute window opened from the editor removes an attribute that some combinations of
// the open product are made with: the editor drops them (they are gone from the database) and
// the next save writes the others, with one default, and nothing half-made.
void TestCombinationSessions::attributeRemovedFromTheEditor()
{
    // A colour of its own, made the default; the other tests keep theirs.
    const qint64 green = addAttribute(mColour, QStringLiteral("Green"), QStringLiteral("green"));
    QVERIFY(green > 0);
    const qint64 id = newProduct(true);
    StoredProductEditor editor(id);
    QVERIFY(editor.loaded);
    FrameEditOneProduct& frame = *editor.frame;
    auto* tab = editor.tab();
    chooseGroups(frame, mBothGroups);
    generate(tab, {mRed, green, mS, mM});
    const QString greenS = DocumentDeclinaison::signatureKey({green, mS});
    clickCombinationRow(tab, greenS);
    clickShownControl(tab->findChild<QPushButton*>(QStringLiteral("button_set_default")));
    clickShownControl(frame.buttonSave());
    QVERIFY(frame.lastSaveErrors().isEmpty());
    const QString goneName = QStringLiteral("Green");
    const qint64 kept = mRed;
    const QString keptS = mRedS;

    QAbstractButton* editAttributes = nullptr;
    for (QAbstractButton* button : frame.findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Edit attributes"))
            editAttributes = button;
    }
    bool missed = false;
    int questions = 0;
    onNextModal<WidgetManagementAttributes>(
        [&questions, goneName](WidgetManagementAttributes* window) {
            ViewGroupAttributes* groups = window->groupView();
            merchantClick(tileNamed(groups, QStringLiteral("Colour")), Qt::LeftButton);
            TM_TRY_VERIFY(groups->childView() && groups->childView()->isVisible());
            DocumentMoveableIconItem* colour = tileNamed(groups->childView(), goneName);
            QVERIFY(colour);
            merchantClick(colour, Qt::LeftButton);
            MessageBoxAnswer yes(QMessageBox::Yes);
            QTest::keyClick(groups->childView(), Qt::Key_Delete);
            questions = yes.count;
            clickShownControl(window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close));
        },
        &missed);
    clickShownControl(editAttributes);
    QVERIFY(!missed);
    QCOMPARE(questions, 1);
    QCOMPARE(tab->combinationCount(), 2);
    QCOMPARE(tab->table()->rowCount(), 2);
    QVERIFY(tab->combinations().hasDefaultDeclinaison());

    clickEditorTab(frame, tab);
    editCombination(tab, keptS, QString(), QStringLiteral("5"));
    MessageBoxAnswer warnings(QMessageBox::Ok);
    clickShownControl(frame.buttonSave());
    QCOMPARE(warnings.texts, QStringList());

    const QMultiMap<QString, StoredCombinationRow> rows = combinationRowsOf(id);
    QStringList keys{DocumentDeclinaison::signatureKey({kept, mM}), keptS};
    keys.sort();
    QCOMPARE(rows.keys(), keys);
    int defaults = 0;
    for (const StoredCombinationRow& row : rows) {
        QCOMPARE(row.product, id);
        QCOMPARE(row.attributeLinks, 2);
        defaults += row.isDefault ? 1 : 0;
    }
    QCOMPARE(defaults, 1);
    QCOMPARE(rows.value(keptS).stock, 5);
}

// A product whose stock is not managed gets combinations: the quantity page goes, and the
// combinations page offers the switch; switched on, the combination editor takes stocks, and the
// save writes the switch and the stocks together.
void TestCombinationSessions::stockSwitchedOnWithCombinations()
{
    const qint64 id = productWithCombinations(false);
    QVERIFY(id > 0);
    auto managed = [id] {
        DocumentProduct product(db(), lang());
        return product.load(id) && product.boolValue(TableProduct::F_VAL_STOCK_ENABLED, false);
    };
    {
        StoredProductEditor editor(id);
        QVERIFY(editor.loaded);
        TabCombinationWidget* tab = editor.tab();
        QCOMPARE(editor.frame->tabWidget()->indexOf(editor.frame->findChild<TabQuantity*>()), -1);
        clickEditorTab(*editor.frame, tab);
        auto* check = tab->findChild<QCheckBox*>(QStringLiteral("check_stock_managed"));
        QVERIFY(check);
        QVERIFY(!check->isChecked());
        TableCombinationWidget* table = tab->table();
        QCOMPARE(table->item(table->findRow(mRedS), 3)->text(), QStringLiteral("-"));

        clickShownControl(check);
        QVERIFY(check->isChecked());
        QCOMPARE(table->item(table->findRow(mRedS), 3)->text(), QStringLiteral("0"));
        QVERIFY(editor.frame->buttonSave()->isEnabled());
        editCombination(tab, mRedS, QString(), QStringLiteral("7"));
        clickShownControl(editor.frame->buttonSave());
        QVERIFY(editor.frame->lastSaveErrors().isEmpty());
    }
    QVERIFY(managed());
    QCOMPARE(combinationRowsOf(id).value(mRedS).stock, 7);

    // Reopened, the switch shows it, and it goes off the same way.
    StoredProductEditor editor(id);
    QVERIFY(editor.loaded);
    clickEditorTab(*editor.frame, editor.tab());
    auto* check = editor.tab()->findChild<QCheckBox*>(QStringLiteral("check_stock_managed"));
    QVERIFY(check->isChecked());
    clickShownControl(check);
    clickShownControl(editor.frame->buttonSave());
    QVERIFY(!managed());
}

TM_REGISTER_TEST(TestCombinationSessions);
#include "tst_combination_sessions.moc"
