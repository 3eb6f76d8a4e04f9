// The combinations table on a real shop: its column texts and sort values, rows found by
// signature key whatever the sorting, the stock read from the database, the invalid row, the
// selection count and the add button.
#include "AttributeShop.h"
#include "TestMain.h"

#include "Button.h"
#include "CombinationList.h"
#include "CurrencyUtils.h"
#include "DocumentDeclinaison.h"
#include "DocumentProduct.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "TableCombinationWidget.h"
#include "TableCommonStock.h"
#include "TableDeclinaisonStock.h"
#include "TableProduct.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"
#include "DrawnOrder.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <memory>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A combinations table in the editor of a stored product.
struct ProductTable
{
    // The document is loaded before the editor is built on it, and the table then takes that
    // editor and the form. Editor and table are built even when the load fails, so a test must
    // check `loaded` before it uses them.
    explicit ProductTable(qint64 productId) : product(AttributeShop::db(), AttributeShop::lang())
    {
        loaded = product.load(productId);
        frame.reset(new FrameEditOneProduct(nullptr, FormProduct::TYPE_PRODUCT_STANDARD, &product));
        table.reset(new TableCombinationWidget(nullptr, frame.get(), &form));
        // In QtTest mode a broken model rule counts as a failure of the test that is running, so
        // tests need no check of their own for it.
        tester.reset(new QAbstractItemModelTester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    // The order of these members matters: they are destroyed from last to first, so the tester
    // goes before the table whose model it watches, the table before the form and the editor it
    // was given, and the editor before the product.
    DocumentProduct product;
    bool loaded = false;
    std::unique_ptr<FrameEditOneProduct> frame;
    FormDeclinaison form{nullptr, nullptr};
    std::unique_ptr<TableCombinationWidget> table;
    // Qt's checks of the table's model, through every change the test makes.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

class TestCombinationsTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void columnTexts_data();
    void columnTexts();
    void rows_data();
    void rows();
    void sorting_data();
    void sorting();
    void selectionAndButton();

private:
    // A stored product with stock on or off; -1 on failure.
    qint64 newProduct(bool stockEnabled);
    // A stored combination of `product`, with a stored physical stock unless `stock` is null.
    AttrCombination newCombination(qint64 product, const QList<qint64>& attributes, const QString& priceImpact,
                                   const QVariant& stock);
    // The default currency is read at each call, so this must be called while the shop's own
    // currency is set, not while a test has another one in place.
    static QString symbol() { return CurrencyUtils::currencySymbol(FormProduct::defaultCurrency(), QLocale::CurrencySymbol); }

    // Holds the shop's files for the whole run; the directory is removed with the test object,
    // after cleanupTestCase() has closed the project.
    QTemporaryDir mDir;
    // Ids shared by the tests, -1 until initTestCase() fills them.
    qint64 mSize = -1, mColour = -1;
    qint64 mSmall = -1, mMedium = -1, mLarge = -1, mRed = -1;
};

// Builds the shop that the tests share. When a check fails here QtTest runs none of the test
// functions, so they can rely on valid ids.
void TestCombinationsTable::initTestCase()
{
    QVERIFY(AttributeShop::open(mDir));
    mColour = AttributeShop::addGroup(QStringLiteral("Colour"), AttributeCaracteristicProperties::TYPE_MOTIF_COLOR_IMAGE, 1);
    mSize = AttributeShop::addGroup(QStringLiteral("Size"), AttributeCaracteristicProperties::TYPE_TEXTE_VALUE, 2);
    mSmall = AttributeShop::addAttribute(mSize, QStringLiteral("S"));
    mMedium = AttributeShop::addAttribute(mSize, QStringLiteral("M"));
    // Lower case on purpose for the sorting test: by character code "l" (108) comes after "M" (77)
    // and "S" (83), while an order that ignored case would put it first.
    mLarge = AttributeShop::addAttribute(mSize, QStringLiteral("l"));
    // The colour has both a name and a value: the table's cell text holds "#ff0000", the name
    // "Red" is read back from the painter's items.
    mRed = AttributeShop::addAttribute(mColour, QStringLiteral("Red"), QStringLiteral("#ff0000"));
    for (qint64 id : {mColour, mSize, mSmall, mMedium, mLarge, mRed})
        QVERIFY(id > 0);
}

void TestCombinationsTable::cleanupTestCase()
{
    ProjectShop::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestCombinationsTable::cleanup()
{
    // QtTest calls this after each data row as well as after each plain test, so a failure points
    // at the row that left the bad reference.
    verifyNoDanglingRows();
}

qint64 TestCombinationsTable::newProduct(bool stockEnabled)
{
    DocumentProduct product(AttributeShop::db(), AttributeShop::lang());
    product.setValue(FormProduct::F_TYPE_PRODUCT, int(FormProduct::TYPE_PRODUCT_STANDARD));
    product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Shirt"));
    product.setValue(TableProduct::F_VAL_STOCK_ENABLED, stockEnabled);
    return product.saveAndMarkAsUpdated() ? product.sqlId() : -1;
}

// Stores the combination and its stock, but no link to the attributes: their ids exist in the
// returned value alone. That lets a test pass an id the shop doesn't hold without leaving a
// dangling row. A failure shows in the result: no stored document when the combination can't be
// saved, no attribute ids when its stock can't.
AttrCombination TestCombinationsTable::newCombination(qint64 product, const QList<qint64>& attributes,
                                                      const QString& priceImpact, const QVariant& stock)
{
    AttrCombination combination;
    combination.mIdsAttributes = attributes;
    DocumentDeclinaison document(AttributeShop::db(), AttributeShop::lang());
    document.setIdToForeignKey(MarketDatabaseModel::DOCUMENT_PRODUCT, product);
    document.setValue(FormDeclinaison::F_PRICE_IMPACT, priceImpact);
    if (!document.saveAndMarkAsUpdated())
        return combination;
    // Taken after the save, so that the returned document has the id of its row.
    combination.mDocumentCombination = document;
    // A null variant means no stock row at all, which differs from a stored 0 or -1: those are not
    // null and get their row.
    if (!stock.isNull()) {
        NetSqlRecord row(AttributeShop::db()->base_modele()->getNsTable(TableDeclinaisonStock::TABLE_NAME), AttributeShop::db());
        // The stock row refers to the combination by id, so the combination has to be saved first.
        row.setValue(QStringLiteral("fk_combination_id"), document.sqlId());
        row.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, stock);
        if (!row.saveAndMarkAsUpdated())
            combination.mIdsAttributes.clear();
    }
    return combination;
}

// Each row gives an impact as stored and what the table must make of it: cell text, tooltip and
// sort number. An empty tooltip means that the cell already shows the whole value.
void TestCombinationsTable::columnTexts_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("priceImpact");
    QTest::addColumn<QString>("priceShown");
    // The cell's tooltip: the impact as stored when it has more decimals than the currency.
    QTest::addColumn<QString>("priceToolTip");
    QTest::addColumn<double>("priceSorted");
    const QString s = symbol() + QLatin1Char(' ');
    const QString shop = FormProduct::defaultCurrency();
    // An amount in the currency's decimals, signed; a percentage as typed, without currency sign.
    QTest::newRow("amount gets a plus") << shop << "5" << s + "+5.00" << "" << 5.0;
    QTest::newRow("negative amount") << shop << "-2.5" << s + "-2.50" << "" << -2.5;
    // Six decimals stored, two in the cell: -9.136364 is rounded to -9.14 and the tooltip keeps
    // the full amount.
    QTest::newRow("worked back amount") << shop << "-9.136364" << s + "-9.14" << s + "-9.136364" << -9.136364;
    QTest::newRow("worked back positive") << shop << "+8.3267" << s + "+8.33" << s + "+8.3267" << 8.3267;
    QTest::newRow("percentage") << shop << "10%" << "+10%" << "" << 10.0;
    // The number in front of the percent sign is the sort value, so -3% sorts as -3.0 among
    // amounts, whatever the product's price.
    QTest::newRow("negative percentage sorts as its number") << shop << "-3%" << "-3%" << "" << -3.0;
    QTest::newRow("percentage keeps its decimals") << shop << "-2.125%" << "-2.125%" << "" << -2.125;
    // Zero gets neither plus nor minus, but keeps the currency's sign and decimals.
    QTest::newRow("zero") << shop << "0" << s + "0.00" << "" << 0.0;
    QTest::newRow("zero with decimals") << shop << "0.00" << s + "0.00" << "" << 0.0;
    // An Arabic sign would take the amount right to left with it: the text holds the currency's
    // sign, then the amount's, then the digits, and is drawn in that order.
    const QString kwd = CurrencyUtils::currencySymbol(QStringLiteral("KWD"), QLocale::CurrencySymbol) + QLatin1Char(' ');
    // This currency has three decimals, so the same -9.136364 is cut to -9.136 here where two
    // decimals gave -9.14.
    QTest::newRow("right-to-left sign") << "KWD" << "-9.136364" << kwd + "-9.136" << kwd + "-9.136364" << -9.136364;
    QTest::newRow("right-to-left sign, positive") << "KWD" << "1.363636" << kwd + "+1.364" << kwd + "+1.363636" << 1.363636;
    QTest::newRow("right-to-left sign, percentage") << "KWD" << "10%" << "+10%" << "" << 10.0;
    QTest::newRow("explicit plus") << shop << "+4" << s + "+4.00" << "" << 4.0;
    QTest::newRow("empty: no symbol") << shop << "" << "" << "" << 0.0;
    // Text that can't be read as a number is shown as it is behind the currency's sign and sorts
    // as 0.
    QTest::newRow("not a number") << shop << "abc" << s + "abc" << "" << 0.0;
}

void TestCombinationsTable::columnTexts()
{
    QFETCH(QString, currency);
    QFETCH(QString, priceImpact);
    QFETCH(QString, priceShown);
    QFETCH(QString, priceToolTip);
    QFETCH(double, priceSorted);
    // priceText() and priceToolTip() take no currency argument, so the default one is switched
    // around the calls. It is put back before the first check, because a failing QCOMPARE returns
    // at once and would leave the row's currency to the tests that follow.
    const QString shopCurrency = FormProduct::defaultCurrency();
    FormProduct::setDefaultCurrency(currency);
    const QString shown = TableCombinationWidget::priceText(priceImpact).toString();
    const QString toolTip = TableCombinationWidget::priceToolTip(priceImpact);
    const QString sign = CurrencyUtils::currencySymbol(currency, QLocale::CurrencySymbol);
    FormProduct::setDefaultCurrency(shopCurrency);
    // The expected texts are written without direction isolates, so these are removed for the
    // comparison; the check of the drawn order below needs the raw text.
    QCOMPARE(withoutIsolates(shown), priceShown);
    QCOMPARE(withoutIsolates(toolTip), priceToolTip);
    for (const QString& text : {shown, toolTip}) {
        // Order can be checked only where both signs are present. "+10%" has no currency sign, a
        // zero amount has no plus or minus, and an empty tooltip has neither.
        if (!text.contains(sign) || !text.contains(QRegularExpression(QStringLiteral("[-+][0-9]"))))
            continue;
        const QString problem = signDrawnFirstProblem(text, sign);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const QVariant sorted = TableCombinationWidget::priceNumber(priceImpact);
    QCOMPARE(sorted.type(), QVariant::Double);
    QCOMPARE(sorted.toDouble(), priceSorted);
}

void TestCombinationsTable::rows_data()
{
    QTest::addColumn<bool>("stockEnabled");
    QTest::addColumn<QStringList>("stockTexts");
    // Stored stocks: 7, -1, none (a combination without stock row).
    QTest::newRow("stock on") << true << QStringList{"7", "-", "0"};
    // With stock off even the stored 7 is shown as "-". With stock on, "-" stands for the stored
    // -1 and a missing stock row reads as 0.
    QTest::newRow("stock off") << false << QStringList{"-", "-", "-"};
}

// Follows three combinations through the table: added, read cell by cell, refreshed together, then
// one edited and refreshed alone. Rows are looked up by signature key each time, so no check
// depends on where a line landed.
void TestCombinationsTable::rows()
{
    QFETCH(bool, stockEnabled);
    QFETCH(QStringList, stockTexts);
    const qint64 productId = newProduct(stockEnabled);
    ProductTable fixture(productId);
    QVERIFY(fixture.loaded);
    TableCombinationWidget& table = *fixture.table;

    // In order: a priced combination with two attributes and stock, a percentage with stock -1,
    // and one whose attribute id is unknown to the shop, with neither impact nor stock, which
    // gives the invalid row.
    const QList<AttrCombination> combinations{newCombination(productId, {mSmall, mRed}, QStringLiteral("5"), 7),
                                              newCombination(productId, {mMedium}, QStringLiteral("-3%"), -1),
                                              newCombination(productId, {999999}, QString(), QVariant())};
    // Both failure signs of newCombination() are checked: no stored id, or emptied attribute ids.
    for (const AttrCombination& c : combinations)
        QVERIFY(c.mDocumentCombination.sqlId() > 0 && !c.mIdsAttributes.isEmpty());

    // The colour group comes first in the header as in the cells, whatever order is given.
    table.refresh({mSize, mColour});
    QCOMPARE(table.columnCount(), 5);
    QCOMPARE(table.rowCount(), 0);
    // The expected header has the groups in the order passed to refresh(), while the expected cell
    // text further down has the colour before the size.
    QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("Size, Colour"));
    QCOMPARE(table.horizontalHeaderItem(2)->text(), FormDeclinaison::labelPriceImpact());
    QCOMPARE(table.horizontalHeaderItem(3)->text(), QStringLiteral("Total stock"));
    QVERIFY(table.horizontalHeaderItem(0)->text().isEmpty());

    for (const AttrCombination& c : combinations)
        QVERIFY(table.addLine(&table, c) >= 0);
    QCOMPARE(table.rowCount(), 3);
    QCOMPARE(table.allCombinationKeys().count(), 3);

    // These lists run parallel to `combinations`: entry i is what the line of combination i must
    // show. The first one was given its size before its colour, yet its text starts with the
    // colour.
    const QStringList attributeTexts{QStringLiteral("#ff0000 ,S"), QStringLiteral("M"), TableCombinationWidget::tr("Invalid declinaison")};
    const QStringList priceTexts{symbol() + QStringLiteral(" +5.00"), QStringLiteral("-3%"), QString()};
    for (int i = 0; i < combinations.count(); ++i) {
        const int row = table.findRow(combinations.at(i).signatureKey());
        QVERIFY(row >= 0);
        QCOMPARE(table.keyDeclinaison(row), combinations.at(i).signatureKey());
        QCOMPARE(table.item(row, 1)->text(), attributeTexts.at(i));
        QCOMPARE(table.item(row, 1)->data(TableCombinationWidget::ROLE_SORT).toString(), attributeTexts.at(i));
        // Of the three lines, the invalid one (index 2) alone has a background of its own.
        QCOMPARE(table.item(row, 1)->data(Qt::BackgroundRole).isValid(), i == 2);
        QCOMPARE(table.item(row, 2)->text(), priceTexts.at(i));
        QCOMPARE(table.item(row, 3)->text(), stockTexts.at(i));
        QCOMPARE(table.item(row, 0)->data(TableCombinationWidget::ROLE_IMAGE_COUNT).toInt(), 0);
        QVERIFY(table.item(row, 0)->data(TableCombinationWidget::ROLE_IMAGE_PATH).toString().isEmpty());
        QVERIFY(!table.item(row, 0)->flags().testFlag(Qt::ItemIsEditable));
        // The last column has no item, so item() gives null there; code that walks a row's cells
        // must allow for it.
        QVERIFY(!table.item(row, 4));
    }
    // The painter's items of the first row read back from the cell.
    TableAttributeInfos infos;
    // The attributes travel in the cell as one string, which fromString() must be able to parse
    // back into items.
    QVERIFY(infos.fromString(table.item(table.findRow(combinations.at(0).signatureKey()), 1)
                                 ->data(TableCombinationWidget::ROLE_ATTRIBUTES)
                                 .toString()));
    QCOMPARE(infos.items().count(), 2);
    QCOMPARE(infos.items().at(0).mExtra, QStringLiteral("Red"));

    // A key that no line has gives -1, and a row number past the end gives an empty key rather
    // than a failure.
    QCOMPARE(table.findRow(QStringLiteral("1_2_3")), -1);
    QVERIFY(table.keyDeclinaison(99).isEmpty());

    // The lines refreshed with the stock read at once for all of them show what each line read
    // on its own showed, sorted alike.
    QVector<QVariant> sortedStocks;
    QVector<qint64> ids;
    for (const AttrCombination& c : combinations) {
        // Recorded before the joint refresh, as the reference for it; `ids` collects the matching
        // combinations for the single read.
        sortedStocks << table.item(table.findRow(c.signatureKey()), 3)->data(TableCombinationWidget::ROLE_SORT);
        ids << c.mDocumentCombination.sqlId();
    }
    // The three steps belong together: read the values for these ids, refresh the lines, then
    // forget the values so that later refreshes don't work from them.
    table.readRequestValues(ids);
    for (const AttrCombination& c : combinations)
        table.refreshLine(&table, table.findRow(c.signatureKey()), c);
    table.forgetRequestValues();
    for (int i = 0; i < combinations.count(); ++i) {
        const int row = table.findRow(combinations.at(i).signatureKey());
        QCOMPARE(table.item(row, 3)->text(), stockTexts.at(i));
        QCOMPARE(table.item(row, 3)->data(TableCombinationWidget::ROLE_SORT), sortedStocks.at(i));
    }

    // An edit shows at once on the refreshed line, found again by its key.
    AttrCombination edited = combinations.at(1);
    // `edited` is a copy and isn't saved: the line must show the document it is handed, 12 as
    // "+12.00", while the stored impact is still -3%. The key stays the same since the attributes
    // don't change.
    edited.mDocumentCombination.setValue(FormDeclinaison::F_PRICE_IMPACT, QStringLiteral("12"));
    edited.mDocumentCombination.setDefaultDeclinaison(true);
    table.refreshLine(&table, table.findRow(edited.signatureKey()), edited);
    const int row = table.findRow(edited.signatureKey());
    QCOMPARE(table.item(row, 2)->text(), symbol() + QStringLiteral(" +12.00"));
    QVERIFY(table.item(row, 0)->data(TableCombinationWidget::ROLE_DEFAULT).toBool());
}

void TestCombinationsTable::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("attributesTopDown");
    // Prices: S 10, M 9, l -3%; M is the default.
    QTest::newRow("price, numeric") << 2 << QStringList{"l", "M", "S"};
    // Capitals come before lower case, hence "l" last; this also differs from the price order, so
    // the two rows can't pass with the same sorting.
    QTest::newRow("attributes, case-sensitive text") << 1 << QStringList{"M", "S", "l"};
    // "*": either of the two non-default rows.
    QTest::newRow("default flag, as false and true") << 0 << QStringList{"*", "*", "M"};
}

void TestCombinationsTable::sorting()
{
    QFETCH(int, column);
    QFETCH(QStringList, attributesTopDown);
    const qint64 productId = newProduct(true);
    ProductTable fixture(productId);
    QVERIFY(fixture.loaded);
    TableCombinationWidget& table = *fixture.table;
    table.refresh({mSize});
    // Sorting is set while the table is still empty, so each line added below has to find its own
    // place.
    table.sortItems(column, Qt::AscendingOrder);

    // Made ahead of the loop because the default flag has to be set on its document before the
    // line is added; the flag isn't saved.
    AttrCombination byDefault = newCombination(productId, {mMedium}, QStringLiteral("9"), 1);
    byDefault.mDocumentCombination.setDefaultDeclinaison(true);
    // Rows added while the table is sorted land in their sorted place, whole.
    for (const AttrCombination& c : {newCombination(productId, {mSmall}, QStringLiteral("10"), 1), byDefault,
                                     newCombination(productId, {mLarge}, QStringLiteral("-3%"), 1)}) {
        // addLine() must return the row where the line ended up. Sorted by price, S (10) takes row
        // 0, M (9) then pushes it down, and l (-3%) pushes both; by attributes, l ends in row 2
        // instead.
        const int row = table.addLine(&table, c);
        QCOMPARE(table.keyDeclinaison(row), c.signatureKey());
    }
    QCOMPARE(table.rowCount(), attributesTopDown.count());
    // The signature key of a combination with a single attribute is that attribute's id as text.
    const QMap<QString, QString> keyOf{{QStringLiteral("S"), QString::number(mSmall)},
                                       {QStringLiteral("M"), QString::number(mMedium)},
                                       {QStringLiteral("l"), QString::number(mLarge)}};
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString text = table.item(row, 1)->text();
        if (attributesTopDown.at(row) != QLatin1String("*"))
            QCOMPARE(text, attributesTopDown.at(row));
        // Every cell of the row moved with it.
        QCOMPARE(table.keyDeclinaison(row), keyOf.value(text));
    }
}

void TestCombinationsTable::selectionAndButton()
{
    const qint64 productId = newProduct(true);
    ProductTable fixture(productId);
    QVERIFY(fixture.loaded);
    TableCombinationWidget& table = *fixture.table;
    // The table must really be on screen: the test clicks into it by position, and isVisible() is
    // false for a button inside a hidden window.
    table.resize(600, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // No attached group: an empty header, but the texts still come from the whole cache.
    table.refresh({});
    QVERIFY(table.horizontalHeaderItem(1)->text().isEmpty());
    // The add button shows while the table has no line and hides once it has one.
    QVERIFY(table.add_new_combination()->isVisible());

    for (qint64 attribute : {mSmall, mMedium, mLarge})
        table.addLine(&table, newCombination(productId, {attribute}, QStringLiteral("1"), 1));
    QCOMPARE(table.item(table.findRow(QString::number(mMedium)), 1)->text(), QStringLiteral("M"));
    QVERIFY(!table.add_new_combination()->isVisible());

    // QTableView has a selectionChanged() of its own with other parameters, so the int signal has
    // to be named explicitly.
    QSignalSpy spy(&table, QOverload<int>::of(&TableCombinationWidget::selectionChanged));
    table.selectRow(table.findRow(QString::number(mSmall)));
    // Ctrl adds the second line to the selection; a plain click would replace the first.
    merchantClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table.visualRect(table.model()->index(table.findRow(QString::number(mLarge)), 2)).center());
    QVERIFY(!spy.isEmpty());
    // Two lines are selected and the signal carries 8, so its argument isn't a number of lines;
    // the selected combinations come from selectedCombinationKeys().
    QCOMPARE(spy.last().at(0).toInt(), 8);
    QStringList selected = table.selectedCombinationKeys();
    // Both lists are sorted so that the comparison doesn't depend on the order in which the keys
    // are returned.
    selected.sort();
    QStringList expected{QString::number(mSmall), QString::number(mLarge)};
    expected.sort();
    QCOMPARE(selected, expected);

    // The button has to stay hidden until the last line is gone, so it is checked before each
    // removal and again on the empty table.
    while (table.rowCount() > 0) {
        QVERIFY(!table.add_new_combination()->isVisible());
        table.removeRow(0);
    }
    QVERIFY(table.add_new_combination()->isVisible());
    QCOMPARE(table.add_new_combination()->geometry().center(), table.rect().center());
}

TM_REGISTER_TEST(TestCombinationsTable);
#include "tst_combinations_table.moc"
