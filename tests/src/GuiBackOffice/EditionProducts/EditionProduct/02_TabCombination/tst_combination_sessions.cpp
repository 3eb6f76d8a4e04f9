// Editing sessions of a product's combinations, driven through the editor's visible controls on
// a real shop project: combinations cleared and made again keep their product and attribute
// links, and what the merchant typed in the combination editor is what is stored.
#include "AttributeSelection.h"
#include "AttributeShop.h"
#include "MessageBoxAnswer.h"
#include "ModalWidgets.h"
#include "TestMain.h"

#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "EditCombinationDialog.h"
#include "FormDeclinaison.h"
#include "FrameEditOneProduct.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "SelectAttributesDialog.h"
#include "SelectGroupAttributesDialog.h"
#include "StockDataRecord.h"
#include "TabCombinationWidget.h"
#include "TableCombinationWidget.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "WidgetSelectionAttributeForGroup.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

using namespace AttributeShop;

// A merchant's click: only on what is on screen and enabled.
void clickShownControl(QWidget* widget)
{
    QVERIFY(widget);
    QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
    QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    QTest::mouseClick(widget, Qt::LeftButton);
}

void pressDialogOk(QDialog* dialog)
{
    clickShownControl(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

// Clicks the row of `key` in the combinations table.
void clickCombinationRow(TabCombinationWidget* tab, const QString& key)
{
    TableCombinationWidget* table = tab->table();
    const int row = table->findRow(key);
    QVERIFY2(row >= 0, qPrintable(key));
    const QRect cell = table->visualRect(table->model()->index(row, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(table->selectedCombinationKeys(), QStringList{key});
}

struct RegeneratedCombination
{
    qint64 product = -1;
    int attributeLinks = 0;
    QString reference;
    int stock = 0;
};

// Every row of the combination table, by the signature key of its attribute links.
QMultiMap<QString, RegeneratedCombination> everyCombinationRow()
{
    QMultiMap<QString, RegeneratedCombination> rows;
    QList<Document> documents;
    if (!GenericDocumentManager(db()).getDocuments(MarketDatabaseModel::DOCUMENT_PROD_DECLINAISON, documents, lang()))
        return rows;
    for (const Document& document : qAsConst(documents)) {
        RegeneratedCombination row;
        row.product = document.getIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT);
        row.reference = document.valueString(TableProduct::F_REFERENCE);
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

} // namespace

class TestCombinationSessions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void clearedAndGeneratedAgainInOneSession();
    void stockShownOnceSaved();

private:
    // A stored standard product; -1 on failure.
    qint64 newProduct(bool stockManaged);
    // Opens the product's editor on screen with Colour and Size attached and the four
    // combinations generated (and saved when asked).
    void openWithCombinations(FrameEditOneProduct& frame, bool save);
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

void TestCombinationSessions::openWithCombinations(FrameEditOneProduct& frame, bool save)
{
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    chooseGroups(frame, mBothGroups);
    auto* tab = frame.findChild<TabCombinationWidget*>();
    generate(tab, mAttributes);
    QCOMPARE(tab->combinationCount(), 4);
    if (save) {
        clickShownControl(frame.buttonSave());
        QVERIFY(frame.lastSaveErrors().isEmpty());
    }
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
    const qint64 id = newProduct(true);
    QVERIFY(id > 0);
    {
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        openWithCombinations(frame, true);
    }
    QCOMPARE(everyCombinationRow().count(), 4);

    // Second session: every group taken off, put back, the combinations generated again and one
    // of them given a reference and a stock, then saved.
    {
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        auto* tab = frame.findChild<TabCombinationWidget*>();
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
    const QMultiMap<QString, RegeneratedCombination> rows = everyCombinationRow();
    QCOMPARE(rows.count(), 4);
    for (const RegeneratedCombination& row : rows) {
        QCOMPARE(row.product, id);
        QCOMPARE(row.attributeLinks, 2);
    }
    QCOMPARE(rows.count(mRedS), 1);
    QCOMPARE(rows.value(mRedS).reference, QStringLiteral("SHIRT-RS"));
    QCOMPARE(rows.value(mRedS).stock, 12);

    // Reopened, the editor shows them.
    DocumentProduct again(db(), lang());
    QVERIFY(again.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &again);
    auto* tab = frame.findChild<TabCombinationWidget*>();
    QCOMPARE(tab->combinationCount(), 4);
    AttrCombination shown;
    QVERIFY(tab->combinations().getCombination(mRedS, shown));
    QCOMPARE(shown.mDocumentCombination.declinaisonReference(), QStringLiteral("SHIRT-RS"));
}

// The table's stock column shows the quantity saved in the combination editor, at once and when
// the product is opened again.
void TestCombinationSessions::stockShownOnceSaved()
{
    const qint64 id = newProduct(true);
    QVERIFY(id > 0);
    auto stockShown = [this](TabCombinationWidget* tab) {
        TableCombinationWidget* table = tab->table();
        const int row = table->findRow(mRedS);
        return row >= 0 && table->item(row, 3) ? table->item(row, 3)->text() : QStringLiteral("<no row>");
    };
    {
        DocumentProduct product(db(), lang());
        QVERIFY(product.load(id));
        FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
        openWithCombinations(frame, true);
        auto* tab = frame.findChild<TabCombinationWidget*>();
        QCOMPARE(stockShown(tab), QStringLiteral("0"));
        editCombination(tab, mRedS, QString(), QStringLiteral("12"));
        clickShownControl(frame.buttonSave());
        QVERIFY(frame.lastSaveErrors().isEmpty());
        QCOMPARE(stockShown(tab), QStringLiteral("12"));
    }
    DocumentProduct product(db(), lang());
    QVERIFY(product.load(id));
    FrameEditOneProduct frame(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product);
    QCOMPARE(stockShown(frame.findChild<TabCombinationWidget*>()), QStringLiteral("12"));
}

TM_REGISTER_TEST(TestCombinationSessions);
#include "tst_combination_sessions.moc"
