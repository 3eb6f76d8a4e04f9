// The products frame and list on a real project: computed columns, keyword search, removal,
// duplication, display settings, the product-type chooser and the product requester's SQL.
#include "ConditionWait.h"
#include "ShopDocumentTypes.h"
#include "ShopDb.h"
#include "TestMain.h"
#include "ShopModuleRecords.h"

#include "AdvancedSearchProperties.h"
#include "AdvancedSearchPropertiesProducts.h"
#include "Button.h"
#include "CurrencyUtils.h"
#include "DBListStyle.h"
#include "DBView.h"
#include "DBViewHeader.h"
#include "DBViewItemDelegate.h"
#include "ListStyleOptions.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "DocumentCategory.h"
#include "DocumentDeclinaison.h"
#include "DocumentDef.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentProduct.h"
#include "DocumentProductRequester.h"
#include "FormProduct.h"
#include "FrameEditOneProduct.h"
#include "FrameEditionProducts.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "ListPaging.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "NewProductDialog.h"
#include "NewProductItemDelegate.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "StockDataRecord.h"
#include "TableCommonStock.h"
#include "TableDeclinaisonStock.h"
#include "TableOrder.h"
#include "TableOrderCartRow.h"
#include "TableProduct.h"
#include "TableProductStock.h"
#include "TextEditorCMS.h"
#include "Thread.h"
#include "TransactionSqlToken.h"
#include "UserApplicationSettings.h"
#include "UserCustomSettingsFrameProduct.h"
#include "WidgetKitFileResources.h"
#include "MerchantClicks.h"
#include "ProductsListCell.h"
#include "DanglingRows.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QAbstractAnimation>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollBar>
#include <QPainter>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace {

// The settings these tests write stay out of the user's folders.
const bool gTestPaths = [] {
    QStandardPaths::setTestModeEnabled(true);
    return true;
}();


// The shown widget of class T that runs modally (a dialog, or a frame of the frame stack).
template <typename T>
T* shownWindow()
{
    if (T* modal = qobject_cast<T*>(QApplication::activeModalWidget()))
        return modal;
    for (QWidget* widget : QApplication::allWidgets()) {
        T* candidate = qobject_cast<T*>(widget);
        if (candidate && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// Runs `action` on the next modal widget of class T to open (polled from the event loop, as long
// as a loaded machine may need).
template <typename T>
void onNextWindow(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action] {
        T* widget = shownWindow<T>();
        if (!widget && elapsed->elapsed() < CONDITION_WAIT_MS)
            return;
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (widget)
            action(widget);
    });
    timer->start();
}

// Calls `action` on each widget of class T as it is shown, while it exists.
template <typename T>
class ShowWatcher : public QObject
{
public:
    explicit ShowWatcher(std::function<void(T*)> action)
        : mAction(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (T* widget = qobject_cast<T*>(watched))
                mAction(widget);
        }
        return false;
    }

private:
    std::function<void(T*)> mAction;
};

// The state of the list's vertical scroll bar and the viewport's width at each paint of the
// viewport.
class ListPaintRecorder : public QObject
{
public:
    explicit ListPaintRecorder(QTableView* table) : mTable(table) { table->viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paints << qMakePair(mTable->verticalScrollBar()->isVisible(), mTable->viewport()->width());
        return false;
    }
    QList<QPair<bool, int>> paints;

private:
    QTableView* mTable;
};

const NetSqlDatabase* model()
{
    return db()->base_modele();
}

long long currentLang()
{
    return GlobalNexaDBEventDispatcher::currentIdLang();
}

bool saveStock(const QString& tableName, const QString& ownerKey, long long owner, int physical)
{
    NetSqlRecord stock(model()->getNsTable(tableName), db());
    stock.setValue(ownerKey, owner);
    stock.setValue(TableCommonStock::F_VAL_STOCK_PHYSICAL, physical);
    return stock.saveAndMarkAsUpdated();
}

// The merchant's change of a stock, recorded for the next synchronisation as the editor does.
bool saveStockChange(StockDataRecord::TypeStock type, const NetSqlId& owner, int change)
{
    StockDataRecord stock;
    stock.init(db(), type);
    stock.retrieveValues(owner);
    stock.computeDeltaStock(stock.initialStock() + change);
    return stock.saveAndMarkAsUpdated(owner);
}

struct ProductSeed
{
    QString name;
    QString reference;
    double price = 0;
    bool offline = false;
    bool stockEnabled = true;
    int ownStock = 0;
    QList<int> combinationStocks;
    // Without synchronisation the server's stock rows are missing; the changes stay pending.
    bool synchronised = true;
    int ownChange = 0;
    QList<int> combinationChanges;
};

long long createProduct(const ProductSeed& seed)
{
    DocumentProduct product(db(), currentLang());
    product.setValue(FormProduct::F_LOC_NAME, seed.name);
    product.setValue(TableProduct::F_REFERENCE, seed.reference);
    product.setValue(FormProduct::F_PRICE, seed.price);
    product.setValue(FormProduct::F_PRODUCT_OFFLINE, seed.offline);
    product.setValue(TableProduct::F_VAL_STOCK_ENABLED, seed.stockEnabled);
    if (!product.saveAndMarkAsUpdated())
        return -1;
    const long long id = product.sqlId();
    if (seed.synchronised && !saveStock(TableProductStock::TABLE_NAME, QStringLiteral("fk_product_id"), id, seed.ownStock))
        return -1;
    if (seed.ownChange && !saveStockChange(StockDataRecord::TYPE_STOCK_PRODUCT, product.mainRecordId(), seed.ownChange))
        return -1;
    for (int i = 0; i < seed.combinationStocks.size(); ++i) {
        DocumentDeclinaison combination(db(), currentLang());
        combination.setIdToForeignKey(PRODUCT, id);
        if (!combination.saveAndMarkAsUpdated())
            return -1;
        if (seed.synchronised
            && !saveStock(TableDeclinaisonStock::TABLE_NAME, QStringLiteral("fk_combination_id"), combination.sqlId(),
                          seed.combinationStocks.at(i)))
            return -1;
        const int change = seed.combinationChanges.value(i);
        if (change && !saveStockChange(StockDataRecord::TYPE_STOCK_DECLINAISON, combination.mainRecordId(), change))
            return -1;
    }
    return id;
}

// Saves `name` as the product's name in the current language.
bool renameListedProduct(long long id, const QString& name)
{
    DocumentProduct product(db(), currentLang());
    if (!product.load(id))
        return false;
    product.setValue(FormProduct::F_LOC_NAME, name);
    return product.saveAndMarkAsUpdated();
}

long long createNamedProduct(const QString& name)
{
    ProductSeed seed;
    seed.name = name;
    seed.reference = QStringLiteral("REF-") + name.left(12);
    return createProduct(seed);
}

bool productExists(long long id)
{
    DocumentProduct product(db(), currentLang());
    return product.load(id);
}

// The products whose name in the edition language starts with `prefix`, by id.
QMap<long long, QString> productsNamed(const QString& prefix)
{
    const NetSqlTableLocalized* localized = model()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QSqlQuery query(db()->database());
    query.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE substr(%2, 1, ?) = ?")
                      .arg(localized->getField(QStringLiteral("fk_product_id"))->sqlName(),
                           localized->getField(FormProduct::F_LOC_NAME)->sqlName(), localized->sqlName()));
    query.addBindValue(prefix.size());
    query.addBindValue(prefix);
    QMap<long long, QString> found;
    if (query.exec()) {
        while (query.next())
            found.insert(query.value(0).toLongLong(), query.value(1).toString());
    }
    return found;
}

int countRows(const QString& tableName)
{
    QSqlQuery query(db()->database());
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + model()->getNsTable(tableName)->sqlName();
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

QList<DocumentID> productIds(const QList<long long>& ids)
{
    QList<DocumentID> result;
    for (long long id : ids)
        result << DocumentID(PRODUCT, id);
    return result;
}

Button* toolbarButton(FrameEditionProducts& frame, const QString& text)
{
    for (Button* button : frame.toolbarSecondary()->findChildren<Button*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The names of the rows the list holds (all fetched: the lists here are small).
QSet<QString> listedNames(DBViewProducts& view)
{
    DBViewModel* rows = view.dbView()->model();
    listReadDone(rows);
    rows->ensureRowFetched(rows->totalRowCount() - 1);
    QSet<QString> names;
    for (int row = 0; row < rows->fetchedRowCount(); ++row)
        names << rows->rowValue(row, FormProduct::F_LOC_NAME).toString();
    return names;
}

QSet<DocumentID> toSet(const QList<DocumentID>& ids)
{
    return QSet<DocumentID>(ids.begin(), ids.end());
}

// Draws with the application's style, then twice with `ours` (drawn, then copied from what it
// kept), until the three drawings are alike: work the list set going (its count, the rows it
// reads ahead) may come in between two drawings and change them, a style's fault does not go.
bool drawnAlike(const std::function<QImage(QStyle*)>& draw, QStyle* ours)
{
    return QTest::qWaitFor(
        [&] {
            const QImage drawn = draw(QApplication::style());
            return !drawn.isNull() && draw(ours) == drawn && draw(ours) == drawn;
        },
        CONDITION_WAIT_MS);
}

} // namespace

class TestProductsList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void columnHeaders();
    void computedColumns_data();
    void computedColumns();
    void hostileSearch_data();
    void hostileSearch();
    void categoryFilterListsLinkedProducts();
    void stockSortKeepsDashesTogether_data();
    void stockSortKeepsDashesTogether();

    void removalNeedsExplicitYes_data();
    void removalNeedsExplicitYes();
    void deleteKeyRemoves();
    void removalTakesTheRowsAsked_data();
    void removalTakesTheRowsAsked();
    void duplicateThreeProducts();
    void failedCopyIsReportedAndOthersStay();
    void copyNamedInTheShopLanguagesWords();
    void duplicationTaskReportsProgress();
    void copyTakesOnlyUnsentStockChanges();
    void addCancelledAddsNothing();
    void newProductFromTheKeyboard();
    void listAndEditorFitASmallScreen();
    void displaySettingsSurviveReopening();
    void settingsIgnoreOtherWidgets();

    void requesterCustomFields();
    void requesterCategoryClause();
    void requesterLeavesWhereUntouched();
    void requesterOrdering();
    void requesterKeywordJoin();

    void listStaysConsistentOverManyPages();
    void selectAllTakesEveryRowOfTheList();
    void gridPaintedAsTheTableDrawsIt();
    void backgroundFilledOnceAsQtFillsIt_data();
    void backgroundFilledOnceAsQtFillsIt();
    void columnsFollowTheTextsOnScreen();
    void shownListFitsTheWidthItIsLeft();
    void searchPaintsTheRowsWithTheirScrollBar();
    void cellsPaintedAsTheStyleDrawsThem_data();
    void cellsPaintedAsTheStyleDrawsThem();
    void cellsOfTwoListsPaintedAsTheStyleDrawsThem_data();
    void cellsOfTwoListsPaintedAsTheStyleDrawsThem();
    void sameTextInTwoColumnsPaintedAtEachWidth();
    void defaultPictureShownAtTheThumbnailSize();
    void thumbnailsDrawnAsThePainterScalesThem_data();
    void thumbnailsDrawnAsThePainterScalesThem();
    void columnTitlesMeasuredAsTheirFontChanges();
    void barButtonsMeasuredAsTheirTextAndFontChange();
    void columnHeaderPaintedAsTheStyleDrawsIt_data();
    void columnHeaderPaintedAsTheStyleDrawsIt();
    void rowPanelsPaintedAsTheStyleDrawsThem_data();
    void rowPanelsPaintedAsTheStyleDrawsThem();
    void tableFramePaintedAsTheStyleDrawsIt_data();
    void tableFramePaintedAsTheStyleDrawsIt();
    void cornerButtonPaintedAsTheStyleDrawsIt_data();
    void cornerButtonPaintedAsTheStyleDrawsIt();
    void searchBoxPaintedAsTheStyleDrawsIt_data();
    void searchBoxPaintedAsTheStyleDrawsIt();
    void scrollBarPaintedAsTheStyleDrawsIt_data();
    void scrollBarPaintedAsTheStyleDrawsIt();
    void barButtonPaintedAsTheStyleDrawsIt_data();
    void barButtonPaintedAsTheStyleDrawsIt();
    void cellWidthsMeasuredAsTheStyleMeasures();
    void styleOptionsFilledAsQtFillsThem();
    // Last: it adds tax rules to the project.
    void priceWithTaxOnceRulesExist();

private:
    QTemporaryDir mFolder;
    QTranslator mEnglish;
    QMap<QString, long long> mIds;
    std::unique_ptr<QWidget> mWindow;
    DBViewProducts* mView = nullptr;
};

void TestProductsList::initTestCase()
{
    QVERIFY(mFolder.isValid());
    ProjectShop* project = ProjectShop::instance();
    QVERIFY(project);
    const QString folder = mFolder.filePath(QStringLiteral("shop"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    QVERIFY(!project->langObjects().isEmpty());
    GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langObjects().first().idlang());
    FormProduct::setDefaultCurrency(QStringLiteral("EUR"));
    QVERIFY(mEnglish.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&mEnglish);

    const QList<ProductSeed> seeds {
        {QStringLiteral("Shirt"), QStringLiteral("S-1"), 12.5, false, true, 99, {4, 6}},
        {QStringLiteral("Mug"), QStringLiteral("M-1"), 7, true, true, 7, {}},
        {QStringLiteral("Cap"), QStringLiteral("K-1"), 3, false, true, 0, {}},
        {QStringLiteral("Hat"), QStringLiteral("H-1"), 20, false, false, 5, {}},
        {QStringLiteral("Sold out"), QStringLiteral("Z-1"), 1, false, true, 8, {0, 0}},
        {QStringLiteral("Tee 100% cotton"), QStringLiteral("T-100"), 9, false, true, 1, {}},
        {QStringLiteral("Cap_blue"), QStringLiteral("C-2"), 4, false, true, 1, {}},
        {QStringLiteral("O'Reilly hat"), QStringLiteral("O-1"), 5, false, true, 1, {}},
        {QStringLiteral("Robert'); DROP TABLE product;--"), QStringLiteral("R-1"), 6, false, true, 1, {}},
        {QStringLiteral("Back\\slash bag"), QStringLiteral("B-1"), 6, false, true, 1, {}},
        {QStringLiteral("Saved 15"), QStringLiteral("P-15"), 5, false, true, 0, {}, false, 15, {}},
        {QStringLiteral("Restocked"), QStringLiteral("P-RS"), 5, false, true, 10, {}, true, 5, {}},
        {QStringLiteral("Sold today"), QStringLiteral("P-ST"), 5, false, true, 4, {}, true, -4, {}},
        {QStringLiteral("Oversold"), QStringLiteral("P-OS"), 5, false, true, 1, {}, true, -3, {}},
        {QStringLiteral("Scarf"), QStringLiteral("P-SC"), 5, false, true, 0, {0, 0}, false, 0, {3, 4}},
        {QStringLiteral("Dress"), QStringLiteral("P-DR"), 5, false, true, 9, {2, 5}, true, 0, {1, 0}},
        {QStringLiteral("Gloves"), QStringLiteral("P-GL"), 5, false, false, 0, {}, false, 6, {}},
    };
    for (const ProductSeed& seed : seeds) {
        const long long id = createProduct(seed);
        QVERIFY2(id >= 0, qPrintable(seed.name));
        mIds.insert(seed.name, id);
    }

    mWindow.reset(new QWidget);
    auto* layout = new QVBoxLayout(mWindow.get());
    mView = new DBViewProducts(mWindow.get());
    layout->addWidget(mView);
    mView->initializeDocView();
    mWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
}

void TestProductsList::cleanupTestCase()
{
    mWindow.reset();
    QCoreApplication::removeTranslator(&mEnglish);
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestProductsList::cleanup()
{
    verifyNoDanglingRows();
}

void TestProductsList::columnHeaders()
{
    const DBViewModel* rows = mView->dbView()->model();
    QCOMPARE(rows->columnCount(), 6);
    QCOMPARE(rows->headerData(0, Qt::Horizontal).toString(), QString());
    FormProduct form(nullptr);
    QCOMPARE(rows->headerData(1, Qt::Horizontal).toString(), form.field(FormProduct::F_LOC_NAME)->labelShort());
    QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), form.field(TableProduct::F_REFERENCE)->labelShort());
    QCOMPARE(rows->headerData(3, Qt::Horizontal).toString(), FormProduct::labelAmountHT());
    QCOMPARE(rows->headerData(4, Qt::Horizontal).toString(), DBViewProducts::tr("Total stock"));
    QCOMPARE(rows->headerData(5, Qt::Horizontal).toString(), DBViewProducts::tr("Declinaisons count"));
}

void TestProductsList::computedColumns_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("combinations");
    QTest::addColumn<bool>("offline");
    QTest::addColumn<double>("price");
    QTest::newRow("combinations' stock summed, not the product's") << "Shirt" << "10" << "2" << false << 12.5;
    QTest::newRow("product's own stock, offline") << "Mug" << "7" << "" << true << 7.0;
    QTest::newRow("own stock 0 shows 0") << "Cap" << "0" << "" << false << 3.0;
    QTest::newRow("stock not managed shows -") << "Hat" << "-" << "" << false << 20.0;
    QTest::newRow("combinations at 0 show 0, own stock ignored") << "Sold out" << "0" << "2" << false << 1.0;
    // What the editor shows: the server's stock plus the change not synchronised yet.
    QTest::newRow("saved 15, never synchronised") << "Saved 15" << "15" << "" << false << 5.0;
    QTest::newRow("server stock plus pending change") << "Restocked" << "15" << "" << false << 5.0;
    QTest::newRow("pending change down to 0 shows 0") << "Sold today" << "0" << "" << false << 5.0;
    QTest::newRow("pending change below 0") << "Oversold" << "-2" << "" << false << 5.0;
    QTest::newRow("combinations' pending changes, never synchronised") << "Scarf" << "7" << "2" << false << 5.0;
    QTest::newRow("combinations' server stock plus pending changes") << "Dress" << "8" << "2" << false << 5.0;
    QTest::newRow("stock not managed, pending change ignored") << "Gloves" << "-" << "" << false << 5.0;
}

void TestProductsList::computedColumns()
{
    QFETCH(QString, product);
    QFETCH(QString, stock);
    QFETCH(QString, combinations);
    QFETCH(bool, offline);
    QFETCH(double, price);
    mView->setSearchText(QString());
    const DBViewModel* rows = mView->dbView()->model();
    const int row = rows->rowOfDocument(DocumentID(PRODUCT, mIds.value(product)));
    QVERIFY(row >= 0);
    QCOMPARE(rows->data(rows->index(row, 1)).toString(), product);
    QCOMPARE(rows->data(rows->index(row, 3)).toString(), CurrencyUtils::formatPrice(price, QStringLiteral("EUR")));
    QCOMPARE(rows->data(rows->index(row, 4)).toString(), stock);
    QCOMPARE(rows->data(rows->index(row, 5)).toString(), combinations);

    const QPixmap icon = rows->data(rows->index(row, 0), Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!icon.isNull());
    const QImage expected = QPixmap(WidgetKitFileResources::iconCheck(!offline)).toImage();
    const QImage other = QPixmap(WidgetKitFileResources::iconCheck(offline)).toImage();
    QVERIFY(expected != other);
    QCOMPARE(icon.toImage(), expected);
}

void TestProductsList::hostileSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("percent") << "%" << QStringList {"Tee 100% cotton"};
    QTest::newRow("percent inside") << "0% c" << QStringList {"Tee 100% cotton"};
    QTest::newRow("underscore") << "_" << QStringList {"Cap_blue"};
    QTest::newRow("quote") << "'" << QStringList {"O'Reilly hat", "Robert'); DROP TABLE product;--"};
    QTest::newRow("injection") << "'); DROP TABLE product;--" << QStringList {"Robert'); DROP TABLE product;--"};
    QTest::newRow("always true") << "' OR '1'='1" << QStringList {};
    QTest::newRow("double quote") << "\" OR 1=1 --" << QStringList {};
    QTest::newRow("backslash") << "\\" << QStringList {"Back\\slash bag"};
    QTest::newRow("other case") << "SHIRT" << QStringList {"Shirt"};
    QTest::newRow("reference") << "T-100" << QStringList {"Tee 100% cotton"};
}

void TestProductsList::hostileSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const int products = countRows(TableProduct::TABLE_NAME);
    QLineEdit* edit = mView->searchLineEdit();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(listReadDone(mView->dbView()->model()));
    QCOMPARE(mView->dbView()->model()->totalRowCount(), expected.size());
    QCOMPARE(listedNames(*mView), QSet<QString>(expected.begin(), expected.end()));
    QCOMPARE(countRows(TableProduct::TABLE_NAME), products);

    mView->setSearchText(QString());
    QVERIFY(listReadDone(mView->dbView()->model()));
    QCOMPARE(mView->dbView()->model()->totalRowCount(), products);
}

void TestProductsList::categoryFilterListsLinkedProducts()
{
    DocumentCategory category(db(), currentLang());
    category.setLocalizedName(QStringLiteral("Headwear"));
    QVERIFY(category.saveAndMarkAsUpdated());
    // Linked; in the category by default only (imported data has no links); both.
    const long long beanie = createNamedProduct(QStringLiteral("Beanie"));
    const long long beret = createNamedProduct(QStringLiteral("Beret"));
    for (long long id : {beanie, beret}) {
        DocumentProduct product(db(), currentLang());
        QVERIFY(product.load(id));
        product.setIdToForeignKey(4, category.sqlId());
        QVERIFY(product.saveAndMarkAsUpdated());
    }
    for (long long id : {mIds.value(QStringLiteral("Cap")), mIds.value(QStringLiteral("Hat")), beret}) {
        RelationRecord link(db());
        QVERIFY(link.linkDocToDoc(DocumentID(4, category.sqlId()), DocumentID(PRODUCT, id)));
        QVERIFY(link.saveAndMarkAsUpdated());
    }
    QVERIFY(!mView->filterIndicator()->isVisible());
    auto* filter = dynamic_cast<AdvancedSearchPropertiesProducts*>(mView->searchProperties());
    QVERIFY(filter);
    filter->setCheckedCategories({category.sqlId()});
    mView->reload();
    QVERIFY(listReadDone(mView->dbView()->model()));
    QCOMPARE(mView->dbView()->model()->totalRowCount(), 4);
    QCOMPARE(listedNames(*mView), (QSet<QString> {"Cap", "Hat", "Beanie", "Beret"}));
    QVERIFY(mView->filterIndicator()->isVisible());
    QCOMPARE(mView->filterIndicator()->text(), QStringLiteral("Advanced search filter on"));

    merchantClick(mView->clearFilterButton(), Qt::LeftButton);
    QVERIFY(filter->isEmpty());
    QVERIFY(!mView->filterIndicator()->isVisible());
    QVERIFY(!mView->clearFilterButton()->isVisible());
    QCOMPARE(mView->dbView()->model()->totalRowCount(), countRows(TableProduct::TABLE_NAME));
}

void TestProductsList::stockSortKeepsDashesTogether_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("ascending") << Qt::AscendingOrder;
    QTest::newRow("descending") << Qt::DescendingOrder;
}

// "-" (stock not managed) sorts as one block, before the quantities going up and
// after them going down. Sorted as the merchant does: a click on the column's title, a second
// one to turn the order.
void TestProductsList::stockSortKeepsDashesTogether()
{
    QFETCH(Qt::SortOrder, order);
    mView->setSearchText(QString());
    QTableView* table = mView->dbView()->tableView();
    QHeaderView* titles = table->horizontalHeader();
    for (int click = 0; click < 2 && (titles->sortIndicatorSection() != 4 || titles->sortIndicatorOrder() != order); ++click) {
        const QPoint title(titles->sectionViewportPosition(4) + titles->sectionSize(4) / 2, titles->height() / 2);
        QVERIFY(merchantClick(titles->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), title));
    }
    QCOMPARE(titles->sortIndicatorSection(), 4);
    QCOMPARE(titles->sortIndicatorOrder(), order);
    DBViewModel* rows = mView->dbView()->model();
    QVERIFY(rows->ensureRowFetched(rows->totalRowCount() - 1));
    QStringList dashes;
    QList<int> quantities;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString shown = rows->data(rows->index(row, 4)).toString();
        const bool dash = shown == QStringLiteral("-");
        const bool blockBroken = order == Qt::AscendingOrder ? dash && !quantities.isEmpty() : !dash && !dashes.isEmpty();
        QVERIFY2(!blockBroken, qPrintable(rows->data(rows->index(row, 1)).toString()));
        if (dash)
            dashes << rows->data(rows->index(row, 1)).toString();
        else
            quantities << shown.toInt();
    }
    QVERIFY(dashes.contains(QStringLiteral("Hat")) && dashes.contains(QStringLiteral("Gloves")));
    QVERIFY(!dashes.contains(QStringLiteral("Cap")) && !dashes.contains(QStringLiteral("Sold today")));
    QList<int> sorted = quantities;
    std::sort(sorted.begin(), sorted.end());
    if (order == Qt::DescendingOrder)
        std::reverse(sorted.begin(), sorted.end());
    QCOMPARE(quantities, sorted);
    QVERIFY(quantities.contains(-2) && quantities.contains(0) && quantities.contains(15));
    table->sortByColumn(0, Qt::DescendingOrder);
}

void TestProductsList::removalNeedsExplicitYes_data()
{
    QTest::addColumn<int>("answer"); // a QMessageBox button, or 0 for Escape
    QTest::addColumn<bool>("removed");
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Escape") << 0 << false;
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
}

void TestProductsList::removalNeedsExplicitYes()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QList<long long> ids;
    for (int i = 1; i <= 3; ++i)
        ids << createNamedProduct(QStringLiteral("Remove %1 %2").arg(tag).arg(i));

    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    view->dbView()->setSelectedDocIds(productIds(ids));
    QCOMPARE(view->dbView()->selectedDocIds().size(), 3);

    QString question;
    int boxes = 0;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        ++boxes;
        question = box->text();
        if (answer)
            merchantClick(box->button(QMessageBox::StandardButton(answer)));
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    Button* remove = toolbarButton(frame, FrameEditionProducts::tr("Remove selected products"));
    QVERIFY(remove && remove->isEnabled());
    merchantClick(remove);
    TM_TRY_COMPARE(boxes, 1);
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove these 3 products?"));
    for (long long id : ids)
        QCOMPARE(productExists(id), !removed);
}

void TestProductsList::removalTakesTheRowsAsked_data()
{
    QTest::addColumn<QList<int>>("asked");  // the rows picked, of five
    QTest::addColumn<int>("goneMeanwhile"); // the row a synchronisation removes while the question is open
    QTest::addColumn<QString>("told");      // what the merchant is told after the removal
    QTest::newRow("neighbour removed meanwhile") << QList<int>{2} << 1 << QString();
    QTest::newRow("asked row removed meanwhile") << QList<int>{2, 3} << 2
                                                 << "1 of the selected items had already been removed meanwhile; "
                                                    "the others are removed.";
    // The list's selection passes to a neighbour, which the question was never about.
    QTest::newRow("only asked row removed meanwhile") << QList<int>{2} << 2
                                                      << "The selected item had already been removed meanwhile.";
}

// While the removal's question is open, a synchronisation removes a row (the neighbour of those
// asked about, or one of them) and its notices reload the list, whose selection may then pass to
// other rows: Yes removes exactly the rows asked about, those still there, and says when one of
// them was already gone.
void TestProductsList::removalTakesTheRowsAsked()
{
    QFETCH(QList<int>, asked);
    QFETCH(int, goneMeanwhile);
    QFETCH(QString, told);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 1);
    QList<long long> ids;
    for (int i = 1; i <= 5; ++i)
        ids << createNamedProduct(QStringLiteral("Asked %1 %2").arg(tag).arg(i));

    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    const auto listedInOrder = [view, &ids] {
        DBViewModel* rows = view->dbView()->model();
        rows->ensureRowFetched(rows->totalRowCount() - 1);
        QList<long long> listed;
        for (int row = 0; row < rows->fetchedRowCount(); ++row) {
            if (ids.contains(rows->documentId(row).sqlId()))
                listed << rows->documentId(row).sqlId();
        }
        return listed;
    };
    TM_TRY_COMPARE(listedInOrder().size(), 5);
    const QList<long long> shown = listedInOrder();
    QList<long long> askedIds;
    for (int index : asked)
        askedIds << shown.at(index);
    const long long gone = shown.at(goneMeanwhile);
    // Picked with the mouse: one row, then the others with Ctrl.
    QTableView* table = view->dbView()->tableView();
    const auto clickRow = [view, table](long long id, Qt::KeyboardModifiers modifiers) {
        DBViewModel* rows = view->dbView()->model();
        for (int row = 0; row < rows->fetchedRowCount(); ++row) {
            if (rows->documentId(row).sqlId() != id)
                continue;
            const QModelIndex cell = rows->index(row, 1);
            table->scrollTo(cell);
            return merchantClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(cell).center());
        }
        return false;
    };
    for (int i = 0; i < askedIds.size(); ++i)
        QVERIFY(clickRow(askedIds.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier));
    QCOMPARE(toSet(view->dbView()->selectedDocIds()), toSet(productIds(askedIds)));

    QStringList said;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        said << box->text();
        DocumentProduct product(db(), currentLang());
        QVERIFY(product.load(gone) && product.removeAndMarkAsTrashed());
        GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME, {gone});
        GlobalNexaDBEventDispatcher::instance()->emit_tableDatasChanged(TableProduct::TABLE_NAME);
        TM_TRY_VERIFY(!listedInOrder().contains(gone));
        if (!told.isEmpty()) {
            onNextWindow<QMessageBox>([&](QMessageBox* shownAfter) {
                said << shownAfter->text();
                merchantClick(shownAfter->button(QMessageBox::Ok));
            });
        }
        merchantClick(box->button(QMessageBox::Yes));
    });
    merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Remove selected products")));
    TM_TRY_VERIFY(!said.isEmpty());
    QCOMPARE(said.first(), askedIds.size() == 1 ? QStringLiteral("Are you sure you want to remove this product?")
                                                : QStringLiteral("Are you sure you want to remove these 2 products?"));
    for (long long id : shown)
        QCOMPARE(productExists(id), id != gone && !askedIds.contains(id));
    // The removal and what it says are over once the click's work is.
    QCOMPARE(said.mid(1), told.isEmpty() ? QStringList() : QStringList{told});
}

void TestProductsList::deleteKeyRemoves()
{
    const long long id = createNamedProduct(QStringLiteral("Remove by key"));
    FrameEditionProducts frame(nullptr);
    frame.show();
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    DBViewProducts* view = frame.viewProducts();
    view->dbView()->setSelectedDocIds(productIds({id}));
    QTableView* table = view->dbView()->tableView();
    table->setFocus();

    QString question;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        merchantClick(box->button(QMessageBox::Yes));
    });
    QTest::keyClick(table, Qt::Key_Delete);
    TM_TRY_VERIFY(!question.isEmpty());
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove this product?"));
    QVERIFY(!productExists(id));
}

void TestProductsList::duplicateThreeProducts()
{
    const QList<long long> ids {createNamedProduct(QStringLiteral("Dup Alpha")),
                                createNamedProduct(QStringLiteral("Dup Beta")),
                                createNamedProduct(QStringLiteral("Dup Gamma"))};
    // A past order's row names the first one.
    NetSqlRecord order(model()->getNsTable(TableOrder::TABLE_NAME), db());
    order.setValue(TableOrder::F_ORDER_IDENTIFIER, QStringLiteral("past order"));
    QVERIFY(order.saveAndMarkAsUpdated());
    NetSqlRecord cartRow(model()->getNsTable(TableOrderCartRow::TABLE_NAME), db());
    cartRow.setValue(QStringLiteral("fk_shop_order_id"), order.sqlId());
    cartRow.setValue(QStringLiteral("fk_product_id"), ids.first());
    cartRow.setValue(TableOrderCartRow::F_QUANTITY, 2);
    QVERIFY(cartRow.saveAndMarkAsUpdated());
    const int products = countRows(TableProduct::TABLE_NAME);
    const int cartRows = countRows(TableOrderCartRow::TABLE_NAME);

    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    view->dbView()->setSelectedDocIds(productIds(ids));

    // The long work's box as told: its words and how far the work is.
    QString title;
    QString text;
    QList<QPair<long long, long long>> progress;
    const LongWork::Runner before = LongWork::runner();
    const auto restore = qScopeGuard([&before] { LongWork::setRunner(before); });
    LongWork::setRunner([&](const QString& shownTitle, const QString& shownText, const LongWork::Work& work) {
        title = shownTitle;
        text = shownText;
        return work([&progress](long long done, long long total) { progress << qMakePair(done, total); });
    });
    Button* duplicate = toolbarButton(frame, FrameEditionProducts::tr("Duplicate selected products"));
    QVERIFY(duplicate && duplicate->isEnabled());
    QString question;
    onNextModal<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        merchantClick(box->button(QMessageBox::Yes));
    });
    merchantClick(duplicate);

    QCOMPARE(question, QStringLiteral("Duplicate these 3 products?"));
    QCOMPARE(title, DBViewProducts::tr("Duplication"));
    QCOMPARE(text, DBViewProducts::tr("Copying %n product(s)...", nullptr, 3));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.first(), qMakePair(0LL, 3LL));
    QCOMPARE(countRows(TableProduct::TABLE_NAME), products + 3);
    QCOMPARE(countRows(TableOrderCartRow::TABLE_NAME), cartRows);

    const QMap<long long, QString> copies = productsNamed(QStringLiteral("Copy (1) of product Dup "));
    QCOMPARE(QSet<QString>(copies.begin(), copies.end()),
             (QSet<QString> {"Copy (1) of product Dup Alpha", "Copy (1) of product Dup Beta",
                             "Copy (1) of product Dup Gamma"}));
    QCOMPARE(toSet(view->dbView()->selectedDocIds()), toSet(productIds(copies.keys())));
    for (long long id : ids)
        QVERIFY(productExists(id));
}

void TestProductsList::failedCopyIsReportedAndOthersStay()
{
    const long long gone = createNamedProduct(QStringLiteral("Fail gone"));
    const long long kept = createNamedProduct(QStringLiteral("Fail kept"));
    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    view->dbView()->setSelectedDocIds(productIds({gone, kept}));
    // Removed behind the list's back: its copy cannot be made.
    DocumentProduct product(db(), currentLang());
    QVERIFY(product.load(gone));
    QVERIFY(product.removeAndMarkAsTrashed());

    QString warning;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        merchantClick(box->button(QMessageBox::Yes));
        onNextWindow<QMessageBox>([&](QMessageBox* box) {
            warning = box->text();
            merchantClick(box->button(QMessageBox::Ok));
        });
    });
    view->duplicateSelectedDocuments();
    TM_TRY_VERIFY(!warning.isEmpty());
    QVERIFY2(warning.contains(QString::number(gone)), qPrintable(warning));

    const QMap<long long, QString> copies = productsNamed(QStringLiteral("Copy (1) of product Fail"));
    QCOMPARE(copies.values(), QStringList {"Copy (1) of product Fail kept"});
    QCOMPARE(view->dbView()->selectedDocIds(), productIds(copies.keys()));
}

// With a French catalogue beside the program, the copy of a product of this French shop is named in
// French, whatever language the program shows (English here); without one it is named in English.
void TestProductsList::copyNamedInTheShopLanguagesWords()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    const QString catalogue = folder + QStringLiteral("/tessaline_fr.qm");
    QVERIFY(QDir().mkpath(folder));
    // (One left by a run that was killed here would fail the copy.)
    QFile::remove(catalogue);
    QVERIFY(QFile::copy(QStringLiteral(TM_TEST_FRENCH_CATALOGUE), catalogue));
    const auto removeCatalogue = qScopeGuard([&] {
        QFile::remove(catalogue);
        QDir().rmdir(folder);
    });
    const long long id = createNamedProduct(QStringLiteral("Robe rouge"));
    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    view->dbView()->setSelectedDocIds(productIds({id}));
    // One product is copied without a question.
    merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Duplicate selected products")));

    const QMap<long long, QString> copies = productsNamed(QStringLiteral("Copie (1) de "));
    QCOMPARE(copies.values(), QStringList{QStringLiteral("Copie (1) de Robe rouge")});
    QVERIFY(productsNamed(QStringLiteral("Copy (1) of product Robe")).isEmpty());
    QCOMPARE(view->dbView()->selectedDocIds(), productIds(copies.keys()));
}

void TestProductsList::duplicationTaskReportsProgress()
{
    QMap<QString, QVariant> empty;
    DBViewProducts::staticRunTaskDuplicationProcess(db(), empty, nullptr);
    QVERIFY2(!empty.contains(QStringLiteral("result")), "nothing selected, nothing run");

    const QList<long long> ids {createNamedProduct(QStringLiteral("Task one")),
                                createNamedProduct(QStringLiteral("Task two"))};
    QMap<QString, QVariant> args;
    args.insert(QStringLiteral("ids"),
                QVariantList {DocumentID(PRODUCT, ids.at(0)).toString(), QStringLiteral("not an id"),
                              DocumentID(PRODUCT, ids.at(1)).toString()});
    Thread thread;
    QSignalSpy spy(&thread, &Thread::threadProgress);
    DBViewProducts::staticRunTaskDuplicationProcess(db(), args, &thread);
    // The copies, then the keyword index's rows, to the end.
    QVERIFY(spy.count() >= 2);
    QCOMPARE(spy.first().at(0).toString(), QStringLiteral("Duplicate 0 / 2"));
    const QStringList last = spy.last().at(0).toString().split(QLatin1Char(' '));
    QCOMPARE(last.value(1), last.value(3));
    QCOMPARE(args.value(QStringLiteral("result")).toList().size(), 2);
}

// A copy takes the stock as the shop knows it and the changes not sent yet; a change the shop
// acknowledged (sent, perhaps applied already) stays the original's.
void TestProductsList::copyTakesOnlyUnsentStockChanges()
{
    ProductSeed seed;
    seed.name = QStringLiteral("Stocked original");
    seed.ownStock = 10;
    seed.ownChange = 4;
    const long long original = createProduct(seed);
    QVERIFY(original > 0);
    const NetSqlTable* changes = model()->getNsTable(QStringLiteral("modif_stock_product"));
    QSqlQuery sent(db()->database());
    QVERIFY(sent.exec(QStringLiteral("SELECT sqlid_reserved_id FROM modif_stock_product WHERE sqlid_fk_product_id = %1").arg(original)));
    QVERIFY(sent.next());
    QVERIFY(NetSqlRecord::writeServerState(db(), changes, sent.value(0).toLongLong(), 71, 9));
    QVERIFY(saveStockChange(StockDataRecord::TYPE_STOCK_PRODUCT, NetSqlId(original), 2));

    QMap<QString, QVariant> args;
    args.insert(QStringLiteral("ids"), QVariantList {DocumentID(PRODUCT, original).toString()});
    DBViewProducts::staticRunTaskDuplicationProcess(db(), args, nullptr);
    QCOMPARE(args.value(QStringLiteral("result")).toList().size(), 1);
    DocumentID copy;
    QVERIFY(copy.fromString(args.value(QStringLiteral("result")).toList().first().toString()));
    StockDataRecord stock;
    stock.init(db(), StockDataRecord::TYPE_STOCK_PRODUCT);
    stock.retrieveValues(NetSqlId(copy.sqlId()));
    QCOMPARE(stock.valueServerStockPhysical(), 10);
    QCOMPARE(stock.valueDeltaStock(), 2);
    QCOMPARE(stock.initialStock(), 12);
}

void TestProductsList::addCancelledAddsNothing()
{
    const int products = countRows(TableProduct::TABLE_NAME);
    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();

    onNextWindow<NewProductDialog>([](NewProductDialog* dialog) {
        merchantClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close));
    });
    merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Add product")));
    QCOMPARE(countRows(TableProduct::TABLE_NAME), products);

    // The type chosen reaches the editor; cancelling the editor adds nothing either.
    bool editorOpened = false;
    onNextWindow<NewProductDialog>([&editorOpened](NewProductDialog* dialog) {
        onNextWindow<FrameEditOneProduct>([&editorOpened](FrameEditOneProduct* editor) {
            editorOpened = true;
            // The editor may ask whether to save the new product: no.
            onNextWindow<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::No)); });
            editor->reject();
        });
        auto* list = dialog->findChild<QListWidget*>();
        merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    });
    // The list has products: its central add button is not shown, the toolbar's is.
    QVERIFY(!view->centralAddButton()->isVisible());
    merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Add product")));
    QVERIFY(editorOpened);
    QCOMPARE(view->typeProductForNew(), int(FormProduct::TYPE_PRODUCT_DEMATERIALIZED));
    QCOMPARE(countRows(TableProduct::TABLE_NAME), products);
}

// A new product made from the keyboard: Down and Return in the type chooser create the second type;
// in the editor, a save without a name is refused, Tab leaves the summary without writing into it,
// and with a name the product is stored, of the type chosen.
void TestProductsList::newProductFromTheKeyboard()
{
    const int products = countRows(TableProduct::TABLE_NAME);
    FrameEditionProducts frame(nullptr);
    frame.show();
    QString refusal;
    bool leftSummary = false;
    QString summaryTyped;
    bool editorOpened = false;
    bool nameFocused = false;
    onNextWindow<NewProductDialog>([&](NewProductDialog* dialog) {
        onNextWindow<FrameEditOneProduct>([&](FrameEditOneProduct* editor) {
            editorOpened = QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }, CONDITION_WAIT_MS);
            onNextWindow<QMessageBox>([&refusal](QMessageBox* box) {
                refusal = box->text();
                merchantClick(box->button(QMessageBox::Ok));
            });
            merchantClick(editor->buttonSave());
            auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edit_product_name"));
            nameFocused = QTest::qWaitFor([&refusal] { return !refusal.isEmpty(); }, CONDITION_WAIT_MS) && editor->focusWidget() == name;
            // The merchant's click brings the editor back to the front.
            editor->activateWindow();
            QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }, CONDITION_WAIT_MS);
            auto* summary = editor->findChild<TextEditorCMS*>(QStringLiteral("edit_resume"));
            merchantClick(summary->textEdit()->viewport());
            merchantType(QStringLiteral("Soft"));
            merchantKey(Qt::Key_Tab);
            leftSummary = QApplication::focusWidget() && QApplication::focusWidget() != summary->textEdit();
            summaryTyped = summary->plainText();
            merchantTypeInto(name, QStringLiteral("Keyboard mug"));
            merchantClick(editor->buttonSave());
            editor->reject();
        });
        QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, CONDITION_WAIT_MS);
        merchantKey(Qt::Key_Down);
        merchantKey(Qt::Key_Return);
    });
    merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Add product")));
    QVERIFY(editorOpened);
    QVERIFY2(refusal.contains(FormProduct::labelNameShort()) && refusal.contains(QStringLiteral("default language")),
             qPrintable(refusal));
    QVERIFY(nameFocused);
    QCOMPARE(summaryTyped, QStringLiteral("Soft"));
    QVERIFY(leftSummary);
    QCOMPARE(countRows(TableProduct::TABLE_NAME), products + 1);
    const QMap<long long, QString> made = productsNamed(QStringLiteral("Keyboard mug"));
    QCOMPARE(made.size(), 1);
    DocumentProduct product(db(), currentLang());
    QVERIFY(product.load(made.firstKey()));
    QCOMPARE(product.intValue(FormProduct::F_TYPE_PRODUCT, -1), int(FormProduct::TYPE_PRODUCT_DEMATERIALIZED));
    QCOMPARE(product.valueString(QStringLiteral("summary")), QStringLiteral("Soft"));
}

// On a 1024x600 screen the list and the product editor fit the screen's width: the bar's buttons
// beyond it are reached by scrolling the bar, and a product is edited and saved there.
void TestProductsList::listAndEditorFitASmallScreen()
{
    const long long id = createNamedProduct(QStringLiteral("Small screen cap"));
    const QSize screen(1024, 600);
    FrameEditionProducts frame(nullptr);
    frame.resize(screen);
    QVERIFY(showOnScreen(&frame));
    QVERIFY2(frame.minimumSizeHint().width() <= screen.width(), qPrintable(QString::number(frame.minimumSizeHint().width())));
    QCOMPARE(frame.width(), screen.width());
    frame.viewProducts()->dbView()->setSelectedDocIds(productIds({id}));

    int editorWidth = -1;
    bool saved = false;
    onNextWindow<FrameEditOneProduct>([&](FrameEditOneProduct* editor) {
        editor->resize(screen);
        QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }, CONDITION_WAIT_MS);
        editorWidth = qMax(editor->minimumSizeHint().width(), editor->width());
        merchantTypeInto(editor->findChild<QLineEdit*>(QStringLiteral("edit_product_name")), QStringLiteral("Small screen hat"),
                         true);
        saved = merchantClick(editor->buttonSave());
        editor->reject();
    });
    // The editor is opened from the bar, as the merchant opens it.
    QVERIFY(merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Edit selected products"))));
    QVERIFY(saved);
    QVERIFY2(editorWidth > 0 && editorWidth <= screen.width(), qPrintable(QString::number(editorWidth)));
    QCOMPARE(productsNamed(QStringLiteral("Small screen hat")).keys(), QList<long long>{id});
}

void TestProductsList::displaySettingsSurviveReopening()
{
    const QString key = QStringLiteral("FrameEditionProducts");
    UserApplicationSettings::settings()->setDialogGeometry(key, QByteArray());

    int defaultThumb = -1;
    Qt::SortOrder defaultOrder = Qt::AscendingOrder;
    int defaultSortSection = -1;
    {
        FrameEditionProducts frame(nullptr);
        QTimer::singleShot(0, [&] {
            DBView* list = frame.viewProducts()->dbView();
            QHeaderView* header = list->tableView()->horizontalHeader();
            defaultThumb = list->viewHeader()->thumbnailSize();
            defaultSortSection = header->sortIndicatorSection();
            defaultOrder = header->sortIndicatorOrder();
            header->resizeSection(2, 321);
            header->moveSection(2, 4);
            header->setSortIndicator(3, Qt::AscendingOrder);
            list->viewHeader()->setThumbnailSize(77);
            frame.reject();
        });
        frame.exec();
    }
    QCOMPARE(defaultThumb, 0);
    QCOMPARE(defaultSortSection, 0);
    QCOMPARE(defaultOrder, Qt::DescendingOrder);
    QVERIFY(!UserApplicationSettings::settings()->dialogGeometry(key).isEmpty());

    FrameEditionProducts frame(nullptr);
    int width = 0, visual = 0, thumb = 0, sortSection = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    QTimer::singleShot(0, [&] {
        DBView* list = frame.viewProducts()->dbView();
        QHeaderView* header = list->tableView()->horizontalHeader();
        width = header->sectionSize(2);
        visual = header->visualIndex(2);
        thumb = list->viewHeader()->thumbnailSize();
        sortSection = header->sortIndicatorSection();
        order = header->sortIndicatorOrder();
        frame.reject();
    });
    frame.exec();
    QCOMPARE(width, 321);
    QCOMPARE(visual, 4);
    QCOMPARE(thumb, 77);
    QCOMPARE(sortSection, 0);
    QCOMPARE(order, Qt::DescendingOrder);
}

void TestProductsList::settingsIgnoreOtherWidgets()
{
    UserCustomSettingsFrameProduct settings;
    QVERIFY(settings.fromString(QStringLiteral("<Serializable><thumb_size val=\"55\"/></Serializable>")));
    QWidget other;
    settings.saveGeometry(&other);
    settings.restoreGeometry(&other);
    QCOMPARE(settings.thumbSize(), 55);
    QVERIFY(settings.headerGeometry().isEmpty());

    // Stored by class name and read back whole.
    std::unique_ptr<Serializable> copy(Serializable::newInstance(QStringLiteral("UserCustomSettingsFrameProduct")));
    QVERIFY(copy);
    QVERIFY(copy->fromString(settings.toString()));
    QCOMPARE(static_cast<UserCustomSettingsFrameProduct*>(copy.get())->thumbSize(), 55);
}

void TestProductsList::requesterCustomFields()
{
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_LOCAL);
    requester.initRequest(db(), nullptr, nullptr, {});
    const QStringList fields = requester.customSelectFields(PRODUCT);
    QCOMPARE(fields.size(), 4);
    const QStringList aliases {"list_attrs", "list_caracts", "list_info_decl", "list_custom_caracts"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(fields.at(i).startsWith(QStringLiteral("(SELECT ")), qPrintable(fields.at(i)));
        QVERIFY2(fields.at(i).endsWith(QStringLiteral(" ) AS \"product.") + aliases.at(i) + QLatin1Char('"')),
                 qPrintable(fields.at(i)));
    }
    // The four columns run in the local store.
    QSqlQuery query(db()->database());
    const QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM product WHERE product.sqlid_reserved_id = ")
        + QString::number(mIds.value(QStringLiteral("Shirt")));
    QVERIFY2(query.exec(sql) && query.next(), qPrintable(query.lastError().text()));
    QVERIFY2(query.value(2).toString().contains(QLatin1Char('|')), qPrintable(query.value(2).toString()));

    // Built once for the model, dialect and type: a second list's requester is given the same
    // text; a requester of another type none.
    DocumentProductRequester second(SynchroConstant::SQL_FORMAT_LOCAL);
    second.initRequest(db(), nullptr, nullptr, {});
    QCOMPARE(second.customSelectFields(PRODUCT), fields);
    QVERIFY(second.customSelectFields(PRODUCT + 1000).isEmpty());
    QCOMPARE(requester.customSelectFields(PRODUCT), fields);
}

void TestProductsList::requesterCategoryClause()
{
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_LOCAL);
    requester.initRequest(db(), nullptr, nullptr, {});
    AdvancedSearchPropertiesProducts filter;
    filter.setCheckedCategories({3, 12});
    const DocumentDef* definition = requester.documentDef(PRODUCT);
    QVERIFY(definition);

    // A sub-request: no table joins the list, so no product repeats.
    QString tables;
    requester.computeAdvancedSearchAdditionnalTableFiltering(&filter, PRODUCT, tables);
    QVERIFY(tables.isEmpty());
    QVERIFY(requester.buildSqlAddTablesCategoriesFiltering(PRODUCT).endsWith(QStringLiteral(" , ")));

    QString where;
    requester.computeAdvancedSearchWhere(&filter, definition, {}, where);
    QVERIFY2(!where.contains(DocumentProductRequester::PATTERN_WHERE_IN_CATEGORIES), qPrintable(where));
    QVERIFY2(where.contains(QStringLiteral(" IN (3,12)")), qPrintable(where));
    QVERIFY(requester.buildWhereClauseCategories(PRODUCT, definition->mainTable())
                .contains(QStringLiteral("IN ({{where_in_categories}})")));
}

void TestProductsList::requesterLeavesWhereUntouched()
{
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_LOCAL);
    requester.initRequest(db(), nullptr, nullptr, {});
    const DocumentDef* definition = requester.documentDef(PRODUCT);
    AdvancedSearchPropertiesProducts noCategory;
    AdvancedSearchProperties otherFilter;
    QString where = QStringLiteral("caller's text");
    requester.computeAdvancedSearchWhere(&noCategory, definition, {}, where);
    QCOMPARE(where, QStringLiteral("caller's text"));
    requester.computeAdvancedSearchWhere(&otherFilter, definition, {5}, where);
    QCOMPARE(where, QStringLiteral("caller's text"));
    QString tables = QStringLiteral("t , ");
    requester.computeAdvancedSearchAdditionnalTableFiltering(&noCategory, PRODUCT, tables);
    QCOMPARE(tables, QStringLiteral("t , "));
}

void TestProductsList::requesterOrdering()
{
    DocumentProductRequester local(SynchroConstant::SQL_FORMAT_LOCAL);
    local.initRequest(db(), nullptr, nullptr, {});
    local.setCurrentSqlRequest(QStringLiteral("previous"));
    QCOMPARE(local.buildRequestSearch_orderingBy(PRODUCT), QString());
    QCOMPARE(local.currentSqlRequest(), QString());

    DocumentProductRequester server(SynchroConstant::SQL_FORMAT_SERVER);
    server.initRequest(db(), nullptr, nullptr, {});
    const QString idColumn = server.documentDef(PRODUCT)->mainTable()->syncId()->sqlNameWithTable(
        SynchroConstant::SQL_FORMAT_SERVER, nullptr);
    const QString ordering = server.buildRequestSearch_orderingBy(PRODUCT);
    QCOMPARE(ordering, QStringLiteral("  ORDER BY ") + idColumn + QStringLiteral(" DESC "));
    QCOMPARE(server.currentSqlRequest(), ordering);

    server.setCurrentSqlRequest(QStringLiteral("kept"));
    QCOMPARE(server.buildRequestSearch_orderingBy(9999), QString());
    QCOMPARE(server.currentSqlRequest(), QStringLiteral("kept"));
}

void TestProductsList::requesterKeywordJoin()
{
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_LOCAL);
    requester.initRequest(db(), nullptr, nullptr, {});
    const DocumentDef* definition = requester.documentDef(PRODUCT);
    for (int mode : {0, 1, 2, 4})
        QCOMPARE(requester.buildSubRequestSql2(definition, QStringLiteral("(x = 1)"), mode), QString());
    const QString join = requester.buildSubRequestSql2(definition, QStringLiteral("(x = 1)"), 3);
    QVERIFY2(join.startsWith(QStringLiteral("\n INNER JOIN ")), qPrintable(join));
    QVERIFY2(join.contains(QStringLiteral("  ON ( ((x = 1) AND ")), qPrintable(join));
    QVERIFY2(join.contains(QStringLiteral(" = 101 ) ")), qPrintable(join));
}

// Qt's model tester asks for more rows while an insert is announced; over many pages each
// product still shows once, while scrolling, sorting, searching, filtering and removing.
void TestProductsList::listStaysConsistentOverManyPages()
{
    DocumentCategory category(db(), currentLang());
    category.setLocalizedName(QStringLiteral("Bulk half"));
    QVERIFY(category.saveAndMarkAsUpdated());
    const int bulk = 5 * DBViewModel::PAGE_SIZE + 40;
    int inCategory = 0;
    {
        TransactionSqlToken token(db());
        for (int i = 0; i < bulk; ++i) {
            ProductSeed seed;
            seed.name = QStringLiteral("Bulk %1").arg(i, 3, 10, QLatin1Char('0'));
            seed.reference = QStringLiteral("BK-%1").arg(i);
            seed.ownChange = i % 9 - 4;
            const long long id = createProduct(seed);
            QVERIFY(id >= 0);
            if (i % 2 == 0)
                continue;
            RelationRecord link(db());
            QVERIFY(link.linkDocToDoc(DocumentID(4, category.sqlId()), DocumentID(PRODUCT, id)));
            QVERIFY(link.saveAndMarkAsUpdated());
            ++inCategory;
        }
        QVERIFY(token.commit());
    }

    FrameEditionProducts frame(nullptr);
    frame.show();
    DBViewProducts* view = frame.viewProducts();
    DBViewModel* rows = view->dbView()->model();
    QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView* table = view->dbView()->tableView();
    scrollToEnd(table);
    QCOMPARE(rows->totalRowCount(), countRows(TableProduct::TABLE_NAME));
    checkRowsUnique(rows);

    for (int column : {1, 4}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            table->sortByColumn(column, order);
            checkRowsUnique(rows);
        }
    }
    view->setSearchText(QStringLiteral("Bulk"));
    QVERIFY(listReadDone(rows));
    QCOMPARE(rows->totalRowCount(), bulk);
    checkRowsUnique(rows);

    auto* filter = dynamic_cast<AdvancedSearchPropertiesProducts*>(view->searchProperties());
    filter->setCheckedCategories({category.sqlId()});
    view->reload();
    QVERIFY(listReadDone(rows));
    QCOMPARE(rows->totalRowCount(), inCategory);
    checkRowsUnique(rows);

    const QList<DocumentID> removed {rows->documentId(3), rows->documentId(2 * DBViewModel::PAGE_SIZE + 7)};
    view->dbView()->setSelectedDocIds(removed);
    onNextWindow<QMessageBox>([](QMessageBox* box) { merchantClick(box->button(QMessageBox::Yes)); });
    view->removeSelectedDocuments();
    QVERIFY(listReadDone(rows));
    QCOMPARE(rows->totalRowCount(), inCategory - 2);
    checkRowsUnique(rows);
    for (const DocumentID& id : removed)
        QVERIFY(!productExists(id.sqlId()));

    merchantClick(view->clearFilterButton(), Qt::LeftButton);
    checkRowsUnique(rows);
    table->sortByColumn(0, Qt::DescendingOrder);
}

// Ctrl+A in a list of 192 products (100 read so far) selects the 192, and duplicating them
// says so first, then copies every one.
void TestProductsList::selectAllTakesEveryRowOfTheList()
{
    const int lot = 192;
    {
        TransactionSqlToken token(db());
        for (int i = 0; i < lot; ++i)
            QVERIFY(createNamedProduct(QStringLiteral("Lot %1").arg(i, 3, 10, QLatin1Char('0'))) >= 0);
        QVERIFY(token.commit());
    }
    FrameEditionProducts frame(nullptr);
    QVERIFY(showOnScreen(&frame));
    DBViewProducts* view = frame.viewProducts();
    view->setSearchText(QStringLiteral("Lot "));
    DBViewModel* rows = view->dbView()->model();
    QVERIFY(listReadDone(rows));
    QCOMPARE(rows->totalRowCount(), lot);
    QVERIFY(rows->fetchedRowCount() < lot);

    QTableView* table = view->dbView()->tableView();
    merchantClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(rows->index(0, 1)).center());
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(view->dbView()->selectedDocIds().size(), lot);

    QString question;
    onNextModal<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        merchantClick(box->button(QMessageBox::Yes));
    });
    merchantClick(toolbarButton(frame, FrameEditionProducts::tr("Duplicate selected products")));
    QCOMPARE(question, QStringLiteral("Duplicate these %1 products?").arg(lot));
    QCOMPARE(productsNamed(QStringLiteral("Copy (1) of product Lot ")).size(), lot);
}

// The list paints its own grid (fills instead of QTableView's lines): the screen is the same to
// the pixel as with QTableView's solid grid, with or without the thumbnails' row header,
// scrolled and with a row selected.
void TestProductsList::gridPaintedAsTheTableDrawsIt()
{
    mView->setSearchText(QString());
    QTableView* table = mView->dbView()->tableView();
    QCOMPARE(table->gridStyle(), Qt::NoPen);
    QVERIFY(table->showGrid());
    QVERIFY(table->model()->rowCount() > 3);
    table->selectRow(1);
    const auto screens = [table]() {
        table->setGridStyle(Qt::NoPen);
        const QImage ours = table->viewport()->grab().toImage();
        table->setGridStyle(Qt::SolidLine);
        const QImage drawn = table->viewport()->grab().toImage();
        table->setGridStyle(Qt::NoPen);
        return qMakePair(ours, drawn);
    };
    auto pair = screens();
    QVERIFY(!pair.first.isNull());
    QCOMPARE(pair.first, pair.second);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    pair = screens();
    QCOMPARE(pair.first, pair.second);
    const bool header = table->verticalHeader()->isVisible();
    table->verticalHeader()->setVisible(!header);
    table->verticalScrollBar()->setValue(0);
    pair = screens();
    QCOMPARE(pair.first, pair.second);
    table->verticalHeader()->setVisible(header);
    table->clearSelection();
}

// The list fills its rows' background itself, the alternate rows' cells once (by their
// panels): the rows are the same to the pixel as Qt filling the whole background first, as
// opened, scrolled by a few pixels, with a row selected, disabled, right to left, with a
// translucent alternate colour, and with a textured background Qt fills.
void TestProductsList::backgroundFilledOnceAsQtFillsIt_data()
{
    QTest::addColumn<int>("scrolled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("palette");
    QTest::newRow("as opened") << 0 << false << true << Qt::LeftToRight << 0;
    QTest::newRow("scrolled by pixels") << 7 << false << true << Qt::LeftToRight << 0;
    QTest::newRow("row selected") << 0 << true << true << Qt::LeftToRight << 0;
    QTest::newRow("disabled") << 0 << true << false << Qt::LeftToRight << 0;
    QTest::newRow("right to left") << 7 << true << true << Qt::RightToLeft << 0;
    QTest::newRow("translucent alternate colour") << 0 << false << true << Qt::LeftToRight << 1;
    QTest::newRow("textured background") << 0 << true << true << Qt::LeftToRight << 2;
}

void TestProductsList::backgroundFilledOnceAsQtFillsIt()
{
    QFETCH(int, scrolled);
    QFETCH(bool, selected);
    QFETCH(bool, enabled);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, palette);
    mView->setSearchText(QString());
    QTableView* table = mView->dbView()->tableView();
    QWidget* rows = table->viewport();
    QVERIFY(table->alternatingRowColors());
    QVERIFY(table->model()->rowCount() > 3);
    const QPalette original = table->palette();
    QPalette changed = original;
    if (palette == 1)
        changed.setColor(QPalette::AlternateBase, QColor(40, 90, 160, 120));
    if (palette == 2) {
        QPixmap tile(5, 5);
        tile.fill(QColor(230, 240, 220));
        changed.setBrush(QPalette::Base, QBrush(tile));
    }
    table->setPalette(changed);
    QCOMPARE(rows->testAttribute(Qt::WA_OpaquePaintEvent), palette != 2);
    table->setLayoutDirection(direction);
    table->setEnabled(enabled);
    if (selected)
        table->selectRow(1);
    table->verticalScrollBar()->setValue(scrolled);
    QCoreApplication::processEvents();
    // Drawn over a colour no list shows: a pixel left unfilled shows it.
    const auto render = [rows]() {
        QImage image(rows->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        rows->render(&image);
        return image;
    };
    const QImage ours = render();
    const bool opaque = rows->testAttribute(Qt::WA_OpaquePaintEvent);
    rows->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QImage filledByQt = render();
    rows->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    QCOMPARE(ours, filledByQt);
    table->setPalette(original);
    table->verticalScrollBar()->setValue(0);
    table->clearSelection();
    table->setEnabled(true);
    table->setLayoutDirection(Qt::LeftToRight);
}

// The columns are fitted from the widths of the cells kept between fits: a name made longer
// widens its column when the row is re-read, and after resizes or a rename back the columns
// are as wide as in a list that has just measured the same rows.
void TestProductsList::columnsFollowTheTextsOnScreen()
{
    const QString search = QStringLiteral("Mug");
    mView->setSearchText(search);
    DBView* list = mView->dbView();
    list->setColumnsSizedByUser(false);
    QTableView* table = list->tableView();
    const auto widths = [](const QTableView* view) {
        QList<int> sizes;
        for (int c = 0; c < view->horizontalHeader()->count(); ++c)
            sizes << view->horizontalHeader()->sectionSize(c);
        return sizes;
    };
    // Each column at least as wide as the table itself measures its header and rows on screen.
    const auto verifyFitted = [table]() {
        QHeaderView* header = table->horizontalHeader();
        int total = 0;
        for (int c = 0; c < header->count(); ++c) {
            const int content = qMax(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c));
            total += content;
            QVERIFY2(header->sectionSize(c) >= content,
                     qPrintable(QStringLiteral("column %1 is %2 wide for %3").arg(c).arg(header->sectionSize(c)).arg(content)));
        }
        QVERIFY2(total <= table->viewport()->width(), "the texts fit the list");
    };
    // A list made now, of the same size, measuring the same rows.
    const auto verifyAsFresh = [&]() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* fresh = new DBViewProducts(&window);
        layout->addWidget(fresh);
        fresh->initializeDocView();
        fresh->setSearchText(search);
        window.resize(mWindow->size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableView* freshTable = fresh->dbView()->tableView();
        TM_TRY_COMPARE(freshTable->viewport()->width(), table->viewport()->width());
        QCOMPARE(widths(freshTable), widths(table));
    };
    const auto resizeTo = [&](int width) {
        mWindow->resize(width, 600);
        TM_TRY_COMPARE(mWindow->width(), width);
        QCoreApplication::processEvents();
    };
    resizeTo(1300);
    verifyFitted();
    verifyAsFresh();
    const QList<int> before = widths(table);

    const long long mug = mIds.value(QStringLiteral("Mug"));
    const DocumentID id(PRODUCT, mug);
    const int row = list->model()->rowOfDocument(id);
    QVERIFY(row >= 0);
    const QString longName = QStringLiteral("Mug with a wide handle and a lid");
    const auto rename = [&](const QString& name) {
        DocumentProduct product(db(), currentLang());
        QVERIFY(product.load(mug));
        product.setValue(FormProduct::F_LOC_NAME, name);
        QVERIFY(product.saveAndMarkAsUpdated());
        list->startRequest(1, {id}, {});
    };
    rename(longName);
    QCOMPARE(list->model()->data(list->model()->index(row, 1)).toString(), longName);
    verifyFitted();
    QVERIFY2(table->horizontalHeader()->sectionSize(1) > before.at(1), qPrintable(QString::number(before.at(1))));
    verifyAsFresh();

    resizeTo(1100);
    verifyFitted();
    verifyAsFresh();
    resizeTo(1300);
    rename(search);
    QCOMPARE(widths(table), before);
    verifyAsFresh();
    mView->setSearchText(QString());
}

// A search that makes the list long or short shows or hides its scroll bar before the rows
// are painted: each paint after it has the bar and the width the list ends with (the bar was
// shown or hidden a step late, the rows painted again at another width).
void TestProductsList::searchPaintsTheRowsWithTheirScrollBar()
{
    QTableView* table = mView->dbView()->tableView();
    const QSize size = mWindow->size();
    mWindow->resize(size.width(), 300);
    mView->setSearchText(QString());
    TM_TRY_VERIFY(table->verticalScrollBar()->isVisible());
    const QList<QPair<QString, bool>> searches {
        {QStringLiteral("Mug"), false}, {QString(), true}, {QStringLiteral("Scarf"), false}, {QString(), true}};
    for (const auto& search : searches) {
        ListPaintRecorder recorder(table);
        mView->setSearchText(search.first);
        TM_TRY_VERIFY(!recorder.paints.isEmpty());
        TM_TRY_COMPARE(table->verticalScrollBar()->isVisible(), search.second);
        for (const auto& paint : qAsConst(recorder.paints)) {
            QCOMPARE(paint.first, search.second);
            QCOMPARE(paint.second, table->viewport()->width());
        }
    }
    mWindow->resize(size);
}

// The list's delegate draws its cells as Qt's own delegate does, to the pixel: texts and
// icons, numbers aligned right, a name elided in a narrow column, a selected row in an active
// or inactive window (the current cell drawn by Qt's delegate), from right to left; then again
// from the texts it kept.
void TestProductsList::cellsPaintedAsTheStyleDrawsThem_data()
{
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("fitted") << 0 << false << Qt::LeftToRight;
    QTest::newRow("names elided") << 30 << false << Qt::LeftToRight;
    QTest::newRow("row selected") << 0 << true << Qt::LeftToRight;
    QTest::newRow("selected, elided") << 30 << true << Qt::LeftToRight;
    QTest::newRow("right to left") << 30 << true << Qt::RightToLeft;
}

void TestProductsList::cellsPaintedAsTheStyleDrawsThem()
{
    QFETCH(int, nameWidth);
    QFETCH(bool, selected);
    QFETCH(Qt::LayoutDirection, direction);
    mView->setSearchText(QString());
    DBView* list = mView->dbView();
    QTableView* table = list->tableView();
    QAbstractItemDelegate* ours = table->itemDelegate();
    QVERIFY(qobject_cast<DBViewItemDelegate*>(ours));
    QStyledItemDelegate qts;
    const int width = table->columnWidth(1);
    if (nameWidth > 0)
        table->setColumnWidth(1, nameWidth);
    table->setLayoutDirection(direction);
    if (selected) {
        table->selectRow(2);
        table->setCurrentIndex(table->model()->index(2, 2));
    }
    // Into a picture, and into images as a window's backing store is (where the texts painted
    // again are copied from images of their glyphs).
    const auto grab = [table](QAbstractItemDelegate* delegate, QImage::Format format) {
        table->setItemDelegate(delegate);
        if (format == QImage::Format_Invalid)
            return table->viewport()->grab().toImage();
        QImage image(table->viewport()->size(), format);
        image.fill(Qt::transparent);
        table->viewport()->render(&image);
        return image;
    };
    for (const QImage::Format format : {QImage::Format_Invalid, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage drawn = grab(&qts, format);
        QVERIFY(!drawn.isNull());
        QCOMPARE(grab(ours, format), drawn);
        QCOMPARE(grab(ours, format), drawn);
        QCOMPARE(grab(ours, format), drawn);
    }
    if (selected) {
        table->activateWindow();
        QTest::qWaitForWindowActive(table->window());
        for (const QImage::Format format : {QImage::Format_Invalid, QImage::Format_RGB32}) {
            const QImage active = grab(&qts, format);
            QCOMPARE(grab(ours, format), active);
            QCOMPARE(grab(ours, format), active);
        }
    }
    table->setItemDelegate(ours);
    table->setLayoutDirection(Qt::LeftToRight);
    table->clearSelection();
    table->setColumnWidth(1, width);
    list->setColumnsSizedByUser(false);
}

// Two lists showing the same products share the texts their delegates keep: each list,
// painted in turn with its own font and column widths, is drawn as Qt's delegate draws it.
void TestProductsList::cellsOfTwoListsPaintedAsTheStyleDrawsThem_data()
{
    QTest::addColumn<int>("pointSizeAdded");
    QTest::addColumn<int>("nameWidth");
    QTest::newRow("same font, names elided in one") << 0 << 40;
    QTest::newRow("larger font") << 3 << 0;
    QTest::newRow("larger font, names elided") << 3 << 40;
}

void TestProductsList::cellsOfTwoListsPaintedAsTheStyleDrawsThem()
{
    QFETCH(int, pointSizeAdded);
    QFETCH(int, nameWidth);
    mView->setSearchText(QString());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new DBViewProducts(&window);
    layout->addWidget(other);
    other->initializeDocView();
    window.resize(mWindow->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* second = other->dbView()->tableView();
    if (pointSizeAdded > 0) {
        QFont font = second->font();
        font.setPointSize(font.pointSize() + pointSizeAdded);
        second->setFont(font);
    }
    if (nameWidth > 0)
        second->setColumnWidth(1, nameWidth);
    QStyledItemDelegate qts;
    const auto grab = [](QTableView* table, QAbstractItemDelegate* delegate) {
        table->setItemDelegate(delegate);
        return table->viewport()->grab().toImage();
    };
    QTableView* first = mView->dbView()->tableView();
    QAbstractItemDelegate* firstOurs = first->itemDelegate();
    QAbstractItemDelegate* secondOurs = second->itemDelegate();
    QVERIFY(qobject_cast<DBViewItemDelegate*>(firstOurs) && qobject_cast<DBViewItemDelegate*>(secondOurs));
    const QImage firstDrawn = grab(first, &qts);
    const QImage secondDrawn = grab(second, &qts);
    for (int turn = 0; turn < 2; ++turn) {
        QCOMPARE(grab(first, firstOurs), firstDrawn);
        QCOMPARE(grab(second, secondOurs), secondDrawn);
    }
    QVERIFY(firstDrawn != secondDrawn);
}

// A text shown in two columns of other widths (a name equal to the reference, elided in the
// narrower column) keeps a layout at each width: the cells are drawn as Qt's delegate draws
// them, painted again in turn.
void TestProductsList::sameTextInTwoColumnsPaintedAtEachWidth()
{
    const long long mug = mIds.value(QStringLiteral("Mug"));
    const auto rename = [&](const QString& name) { QVERIFY(renameListedProduct(mug, name)); };
    rename(QStringLiteral("M-1"));
    mView->setSearchText(QString());
    QTableView* table = mView->dbView()->tableView();
    const int width = table->columnWidth(1);
    table->setColumnWidth(1, 24);
    QAbstractItemDelegate* ours = table->itemDelegate();
    QStyledItemDelegate qts;
    const auto grab = [table](QAbstractItemDelegate* delegate) {
        table->setItemDelegate(delegate);
        return table->viewport()->grab().toImage();
    };
    const QImage drawn = grab(&qts);
    for (int turn = 0; turn < 3; ++turn)
        QCOMPARE(grab(ours), drawn);
    table->setItemDelegate(ours);
    table->setColumnWidth(1, width);
    mView->dbView()->setColumnsSizedByUser(false);
    rename(QStringLiteral("Mug"));
    mView->setSearchText(QString());
}

// A product without a picture shows the default one scaled to the thumbnails' size with its
// proportions, in this list and in a list opened after it, and again once the size changes.
void TestProductsList::defaultPictureShownAtTheThumbnailSize()
{
    mView->setSearchText(QString());
    const QPixmap source(QStringLiteral(":/edition_products/default_product_image.png"));
    QVERIFY(!source.isNull());
    const auto expected = [&source](int size) {
        return source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage();
    };
    const auto shown = [](DBView* list, int row) {
        return list->model()->headerData(row, Qt::Vertical, Qt::DecorationRole).value<QPixmap>().toImage();
    };
    DBView* list = mView->dbView();
    const int size = list->viewHeader()->effectiveThumbnailSize();
    QVERIFY(list->model()->rowCount() > 1);
    QCOMPARE(shown(list, 0), expected(size));
    QCOMPARE(shown(list, 1), expected(size));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new DBViewProducts(&window);
    layout->addWidget(other);
    other->initializeDocView();
    QCOMPARE(shown(other->dbView(), 0), expected(size));
    other->dbView()->viewHeader()->setThumbnailSize(size + 13);
    QCOMPARE(shown(other->dbView(), 0), expected(size + 13));
    QCOMPARE(shown(list, 0), expected(size));
}

// The row header draws each thumbnail scaled once to the size it is shown at: the same pixels
// as the painter scaling the picture at each paint, for whole sections and for sections cut by
// the top of the list, at the default size and a size the picture is scaled down to.
void TestProductsList::thumbnailsDrawnAsThePainterScalesThem_data()
{
    QTest::addColumn<int>("thumbnailSize");
    QTest::addColumn<int>("scrolled");
    QTest::newRow("default size") << 0 << 0;
    QTest::newRow("cut at the top") << 0 << 17;
    QTest::newRow("smaller, cut") << 30 << 9;
}

void TestProductsList::thumbnailsDrawnAsThePainterScalesThem()
{
    QFETCH(int, thumbnailSize);
    QFETCH(int, scrolled);
    mView->setSearchText(QString());
    DBView* list = mView->dbView();
    DBViewHeader* rows = list->viewHeader();
    const int size = rows->thumbnailSize();
    rows->setThumbnailSize(thumbnailSize);
    const QSize window = mWindow->size();
    mWindow->resize(window.width(), 300);
    TM_TRY_VERIFY(list->tableView()->verticalScrollBar()->maximum() > scrolled);
    list->tableView()->verticalScrollBar()->setValue(scrolled);
    QCoreApplication::processEvents();
    for (int turn = 0; turn < 2; ++turn) {
        const QImage shown = rows->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int compared = 0;
        for (int row = rows->visualIndexAt(0); row >= 0 && rows->sectionViewportPosition(row) < shown.height(); ++row) {
            const QRect section(0, rows->sectionViewportPosition(row), rows->width(), rows->sectionSize(row));
            const QPixmap picture = list->model()->headerData(row, Qt::Vertical, Qt::DecorationRole).value<QPixmap>();
            QVERIFY(!picture.isNull());
            // As the painter draws the picture scaled into the section.
            QImage expected(section.size(), QImage::Format_RGB32);
            QPainter painter(&expected);
            const QRect rect(QPoint(0, 0), section.size());
            painter.fillRect(rect, rows->palette().base());
            const QSize fitted = picture.size().scaled(rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
            painter.drawPixmap(QRect(rect.center().x() - fitted.width() / 2 + 1, rect.center().y() - fitted.height() / 2 + 1,
                                     fitted.width(), fitted.height()),
                               picture);
            painter.end();
            const QRect visible = section & shown.rect();
            QCOMPARE(shown.copy(visible), expected.copy(visible.translated(0, -section.top())));
            ++compared;
            if (row + 1 >= rows->count())
                break;
        }
        QVERIFY(compared > 2);
    }
    list->tableView()->verticalScrollBar()->setValue(0);
    rows->setThumbnailSize(size);
    mWindow->resize(window);
}

// The column header keeps the sizes of its titles: the same as a header that measures them,
// also after its font changed, with or without the sort indicator, after a search and in
// another list.
void TestProductsList::columnTitlesMeasuredAsTheirFontChanges()
{
    QHeaderView* header = mView->dbView()->tableView()->horizontalHeader();
    QHeaderView measured(Qt::Horizontal);
    measured.setModel(header->model());
    measured.setSortIndicatorShown(header->isSortIndicatorShown());
    const QFont font = header->font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 2);
    for (const QFont& each : {font, larger, font}) {
        header->setFont(each);
        measured.setFont(each);
        for (int c = 0; c < header->count(); ++c)
            QCOMPARE(header->sectionSizeHint(c), measured.sectionSizeHint(c));
    }
    QVERIFY(measured.sectionSizeHint(1) > 0);
    // Kept for every list's header: also without the sort indicator, after a search, and in
    // a list opened after this one.
    for (const bool shown : {false, true}) {
        header->setSortIndicatorShown(shown);
        measured.setSortIndicatorShown(shown);
        mView->setSearchText(QStringLiteral("Mug"));
        for (int c = 0; c < header->count(); ++c)
            QCOMPARE(header->sectionSizeHint(c), measured.sectionSizeHint(c));
        mView->setSearchText(QString());
    }
    DBViewProducts other;
    other.initializeDocView();
    QHeaderView* otherHeader = other.dbView()->tableView()->horizontalHeader();
    QCOMPARE(otherHeader->count(), header->count());
    for (int c = 0; c < header->count(); ++c)
        QCOMPARE(otherHeader->sectionSizeHint(c), measured.sectionSizeHint(c));
}

// The list bar's text buttons ask for the size a plain tool button of the same text, font and
// style asks for: as opened, in a larger font and back, with another text, and in a second list.
void TestProductsList::barButtonsMeasuredAsTheirTextAndFontChange()
{
    QToolButton* advanced = nullptr;
    for (QToolButton* button : mView->findChildren<QToolButton*>()) {
        if (button->text() == NexaDBView::tr("Advanced search"))
            advanced = button;
    }
    QVERIFY(advanced);
    QVERIFY(advanced->isVisible());
    QToolButton measured;
    measured.setStyle(advanced->style());
    const auto sameSize = [&measured](QToolButton* button) {
        measured.setText(button->text());
        measured.setFont(button->font());
        return button->sizeHint() == measured.sizeHint();
    };
    const QFont font = advanced->font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 2);
    for (const QFont& each : {font, larger, font}) {
        advanced->setFont(each);
        QVERIFY(sameSize(advanced));
    }
    advanced->setText(QStringLiteral("Recherche avancée"));
    QVERIFY(sameSize(advanced));
    QVERIFY(advanced->sizeHint().width() > 0);
    advanced->setText(NexaDBView::tr("Advanced search"));
    QVERIFY(sameSize(advanced));

    DBViewProducts other;
    other.initializeDocView();
    for (QToolButton* button : other.findChildren<QToolButton*>()) {
        if (!button->text().isEmpty())
            QVERIFY2(sameSize(button), qPrintable(button->text()));
    }
}

// The column header draws each section once and copies it at the next paints: the same
// pixels as the application's style drawing the header from the table's own selection, with
// the sections drawn and copied, sorted either way, highlighted by a selected row or by every
// row, a selection cleared, a row picked in a search kept when the search is cleared, too
// narrow for their titles, right to left.
void TestProductsList::columnHeaderPaintedAsTheStyleDrawsIt_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    // -1: every row (select all), -2: a row selected then the selection cleared, -3: a row
    // picked in a search, then the search cleared.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("nameWidth");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("as opened") << 0 << Qt::DescendingOrder << 0 << 0 << Qt::LeftToRight;
    QTest::newRow("name, ascending") << 1 << Qt::AscendingOrder << 0 << 0 << Qt::LeftToRight;
    QTest::newRow("row selected") << 2 << Qt::DescendingOrder << 1 << 0 << Qt::LeftToRight;
    QTest::newRow("every row selected") << 2 << Qt::AscendingOrder << -1 << 0 << Qt::LeftToRight;
    QTest::newRow("selection cleared") << 1 << Qt::DescendingOrder << -2 << 0 << Qt::LeftToRight;
    QTest::newRow("selection kept through a search") << 1 << Qt::DescendingOrder << -3 << 0 << Qt::LeftToRight;
    QTest::newRow("titles cut") << 1 << Qt::DescendingOrder << 0 << 12 << Qt::LeftToRight;
    QTest::newRow("right to left") << 1 << Qt::AscendingOrder << 1 << 0 << Qt::RightToLeft;
}

void TestProductsList::columnHeaderPaintedAsTheStyleDrawsIt()
{
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    QFETCH(int, selected);
    QFETCH(int, nameWidth);
    QFETCH(Qt::LayoutDirection, direction);
    mView->setSearchText(QString());
    DBView* list = mView->dbView();
    QTableView* table = list->tableView();
    QHeaderView* header = table->horizontalHeader();
    QStyle* ours = header->style();
    QVERIFY(ours != QApplication::style());
    const int width = table->columnWidth(1);
    header->setSortIndicator(sortColumn, order);
    if (nameWidth > 0)
        table->setColumnWidth(1, nameWidth);
    table->setLayoutDirection(direction);
    if (selected == 1 || selected == -2)
        table->selectRow(1);
    if (selected == -2)
        table->clearSelection();
    if (selected == -3) {
        const QString name = table->model()->index(1, 1).data().toString();
        QLineEdit* edit = mView->searchLineEdit();
        edit->clear();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(listReadDone(list->model()));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(listReadDone(list->model()));
        QCOMPARE(list->selectedCount(), 1);
    }
    if (selected == -1) {
        table->selectAll();
        TM_TRY_VERIFY(!table->model()->canFetchMore(QModelIndex()) && list->selectedCount() == table->model()->rowCount());
    }
    const auto grab = [header](QStyle* style) {
        header->setStyle(style);
        return header->viewport()->grab().toImage();
    };
    // What the header draws from the table's own selection.
    QItemSelectionModel* shown = header->selectionModel();
    header->setSelectionModel(table->selectionModel());
    const QImage drawn = grab(QApplication::style());
    header->setSelectionModel(shown);
    QVERIFY(!drawn.isNull());
    QCOMPARE(grab(QApplication::style()), drawn);
    QCOMPARE(grab(ours), drawn);
    QCOMPARE(grab(ours), drawn);
    header->setStyle(ours);
    table->setLayoutDirection(Qt::LeftToRight);
    table->clearSelection();
    table->setColumnWidth(1, width);
    list->setColumnsSizedByUser(false);
    header->setSortIndicator(0, Qt::DescendingOrder);
}

// The table's frame, filled in the colour the style strokes it in, is the same to the pixel as
// the application's style drawing it: as opened, with both scroll bars (and their corner),
// from right to left, disabled (another colour group), and in a palette whose window is a
// texture (a translucent outline, drawn by the style itself); painted twice (the colour read,
// then kept).
// A list shown in a window too low for its rows fits its columns to the width its vertical
// header and scroll bar leave it: no horizontal scroll bar, no room left, each column at
// least as wide as its content, as when the window is resized to the same size later.
void TestProductsList::shownListFitsTheWidthItIsLeft()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new DBViewProducts(&window);
    layout->addWidget(list);
    list->initializeDocView();
    window.resize(1100, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView* table = list->dbView()->tableView();
    QVERIFY(table->model()->rowCount() > 1);
    QVERIFY(table->verticalHeader()->isVisible());
    TM_TRY_VERIFY(table->verticalScrollBar()->isVisible());
    QVERIFY(!table->horizontalScrollBar()->isVisible());
    QHeaderView* header = table->horizontalHeader();
    QCOMPARE(header->length(), table->viewport()->width());
    QList<int> shown;
    for (int c = 0; c < header->count(); ++c) {
        shown << header->sectionSize(c);
        QVERIFY(header->sectionSize(c) >= header->sectionSizeHint(c));
    }
    // Fitted again at another width and back, the columns come back to the same widths.
    window.resize(1300, 160);
    TM_TRY_COMPARE(header->length(), table->viewport()->width());
    window.resize(1100, 160);
    TM_TRY_COMPARE(header->length(), table->viewport()->width());
    QList<int> again;
    for (int c = 0; c < header->count(); ++c)
        again << header->sectionSize(c);
    QCOMPARE(again, shown);
    verifyNoDanglingRows();
}

// The table's corner button (a header section where the two headers meet) is drawn as the
// application's style draws it, drawn first and then copied.
void TestProductsList::cornerButtonPaintedAsTheStyleDrawsIt_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("as opened") << true << Qt::LeftToRight;
    QTest::newRow("disabled") << false << Qt::LeftToRight;
    QTest::newRow("right to left") << true << Qt::RightToLeft;
}

void TestProductsList::cornerButtonPaintedAsTheStyleDrawsIt()
{
    QFETCH(bool, enabled);
    QFETCH(Qt::LayoutDirection, direction);
    mView->setSearchText(QString());
    QTableView* table = mView->dbView()->tableView();
    QAbstractButton* corner = nullptr;
    for (QAbstractButton* button : table->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->isVisible())
            corner = button;
    }
    QVERIFY(corner);
    QStyle* ours = corner->style();
    QVERIFY(ours != QApplication::style());
    table->setEnabled(enabled);
    table->setLayoutDirection(direction);
    const auto grab = [corner](QStyle* style) {
        corner->setStyle(style);
        return corner->grab().toImage();
    };
    const QImage drawn = grab(QApplication::style());
    QVERIFY(!drawn.isNull() && drawn.width() > 2 && drawn.height() > 2);
    QCOMPARE(grab(ours), drawn);
    QCOMPARE(grab(ours), drawn);
    table->setEnabled(true);
    table->setLayoutDirection(Qt::LeftToRight);
}

// The row and item panels of a view's cells, filled by the lists' style, are the same to the
// pixel as the application's style drawing them: alternate rows, rows selected in an active
// and in an inactive window, disabled, items with a background of their own.
void TestProductsList::rowPanelsPaintedAsTheStyleDrawsThem_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("backgrounds");
    QTest::newRow("alternate rows") << false << true << true << false;
    QTest::newRow("selected, active") << true << true << true << false;
    QTest::newRow("selected, inactive") << true << false << true << false;
    QTest::newRow("selected, disabled") << true << true << false << false;
    QTest::newRow("item backgrounds") << false << true << true << true;
    QTest::newRow("item backgrounds, selected") << true << false << true << true;
}

void TestProductsList::rowPanelsPaintedAsTheStyleDrawsThem()
{
    QFETCH(bool, selected);
    QFETCH(bool, active);
    QFETCH(bool, enabled);
    QFETCH(bool, backgrounds);
    DBListStyle* ours = DBListStyle::shared();
    QVERIFY(ours);
    QStandardItemModel model(7, 3);
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < model.columnCount(); ++c) {
            auto* item = new QStandardItem(QStringLiteral("Item %1.%2").arg(r).arg(c));
            if (backgrounds && (r + c) % 2)
                item->setBackground(QColor(200, 230, 200));
            model.setItem(r, c, item);
        }
    }
    QTableView view;
    view.setModel(&model);
    view.setAlternatingRowColors(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(320, 240);
    view.setEnabled(enabled);
    if (selected) {
        view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view.selectionModel()->select(model.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget other;
    if (active) {
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    QCOMPARE(view.isActiveWindow(), active);
    const auto grab = [&view](QStyle* style) {
        view.setStyle(style);
        QCoreApplication::processEvents();
        return view.viewport()->grab().toImage();
    };
    const QImage drawn = grab(QApplication::style());
    QVERIFY(!drawn.isNull());
    QCOMPARE(grab(ours), drawn);
}

void TestProductsList::tableFramePaintedAsTheStyleDrawsIt_data()
{
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("texture");
    QTest::newRow("as opened") << false << Qt::LeftToRight << true << false;
    QTest::newRow("both scroll bars") << true << Qt::LeftToRight << true << false;
    QTest::newRow("right to left, scrolled") << true << Qt::RightToLeft << true << false;
    QTest::newRow("disabled") << false << Qt::LeftToRight << false << false;
    QTest::newRow("window texture") << false << Qt::LeftToRight << true << true;
}

void TestProductsList::tableFramePaintedAsTheStyleDrawsIt()
{
    QFETCH(bool, scrolled);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, enabled);
    QFETCH(bool, texture);
    mView->setSearchText(QString());
    DBView* list = mView->dbView();
    QTableView* table = list->tableView();
    QStyle* ours = table->style();
    QVERIFY(ours != QApplication::style());
    const QSize size = mWindow->size();
    const int width = table->columnWidth(1);
    const QPalette palette = table->palette();
    if (scrolled) {
        mWindow->resize(300, 200);
        table->setColumnWidth(1, 600);
        TM_TRY_VERIFY(table->horizontalScrollBar()->isVisible() && table->verticalScrollBar()->isVisible());
    }
    table->setLayoutDirection(direction);
    table->setEnabled(enabled);
    if (texture) {
        QPixmap tile(4, 4);
        tile.fill(QColor(200, 180, 160));
        QPalette textured = palette;
        textured.setBrush(QPalette::Window, QBrush(tile));
        table->setPalette(textured);
    }
    // The table laid out again in the style before it is grabbed.
    const auto grab = [table](QStyle* style) {
        table->setStyle(style);
        QCoreApplication::processEvents();
        return table->grab().toImage();
    };
    QVERIFY(drawnAlike(grab, ours));
    table->setStyle(ours);
    table->setPalette(palette);
    table->setEnabled(true);
    table->setLayoutDirection(Qt::LeftToRight);
    table->setColumnWidth(1, width);
    mWindow->resize(size);
    list->setColumnsSizedByUser(false);
}

// The search box's panel, copied when it is drawn again over the same pixels, is the same to
// the pixel as the application's style drawing it: empty (its placeholder), with a keyword
// (its clear button), focused, disabled, right to left; drawn, then copied; its clear
// button's icon is the style's.
void TestProductsList::searchBoxPaintedAsTheStyleDrawsIt_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("empty") << QString() << false << true << Qt::LeftToRight;
    QTest::newRow("keyword") << QStringLiteral("Mug") << false << true << Qt::LeftToRight;
    QTest::newRow("focused") << QStringLiteral("Mug") << true << true << Qt::LeftToRight;
    QTest::newRow("disabled") << QString() << false << false << Qt::LeftToRight;
    QTest::newRow("right to left") << QStringLiteral("Mug") << true << true << Qt::RightToLeft;
}

void TestProductsList::searchBoxPaintedAsTheStyleDrawsIt()
{
    QFETCH(QString, keyword);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(Qt::LayoutDirection, direction);
    QLineEdit* search = mView->searchLineEdit();
    QStyle* ours = search->style();
    QVERIFY(ours != QApplication::style());
    // A text cursor that does not blink between the drawings.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    mView->setSearchText(keyword);
    search->setEnabled(enabled);
    mView->setLayoutDirection(direction);
    if (focused) {
        mWindow->activateWindow();
        search->setFocus();
        TM_TRY_VERIFY(search->hasFocus());
    }
    // The clear button shown or hidden: its fade (an animation of the field's own) ended.
    const auto fading = [search] {
        for (const QAbstractAnimation* fade : search->findChildren<QAbstractAnimation*>()) {
            if (fade->state() == QAbstractAnimation::Running)
                return true;
        }
        return false;
    };
    TM_TRY_VERIFY(!fading());
    // The list read again for the search (its rows painted alike in both drawings).
    QVERIFY(listReadDone(mView->dbView()->model()));
    const auto render = [this, search](QStyle* style) {
        search->setStyle(style);
        QCoreApplication::processEvents();
        QImage image(mView->size(), QImage::Format_RGB32);
        mView->render(&image);
        return image;
    };
    QVERIFY(drawnAlike(render, ours));
    // The clear button's icon (read once) is the style's in this direction.
    QStyleOptionFrame option;
    option.initFrom(search);
    for (int twice = 0; twice < 2; ++twice)
        QCOMPARE(ours->standardIcon(QStyle::SP_LineEditClearButton, &option, search).pixmap(16, 16).toImage(),
                 QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton, &option, search).pixmap(16, 16).toImage());
    search->setStyle(ours);
    search->clearFocus();
    mView->setLayoutDirection(Qt::LeftToRight);
    search->setEnabled(true);
    mView->setSearchText(QString());
    QApplication::setCursorFlashTime(flashTime);
}

// The list's scroll bars, copied when drawn again over the same pixels in the same state, are
// the same to the pixel as the application's style drawing them: each orientation, at the
// start, in the middle and at the end, the handle hovered, an arrow and the groove pressed,
// disabled, right to left; drawn, then copied, then drawn over other pixels; and the table's
// own bar as it paints itself.
void TestProductsList::scrollBarPaintedAsTheStyleDrawsIt_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("active");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const int enabled = QStyle::State_Enabled;
    const int none = QStyle::SC_None;
    QTest::newRow("vertical, start") << Qt::Vertical << 0 << enabled << none << Qt::LeftToRight;
    QTest::newRow("vertical, middle") << Qt::Vertical << 500 << enabled << none << Qt::LeftToRight;
    QTest::newRow("vertical, end") << Qt::Vertical << 1000 << enabled << none << Qt::LeftToRight;
    QTest::newRow("handle hovered") << Qt::Vertical << 300 << (enabled | QStyle::State_MouseOver)
                                    << int(QStyle::SC_ScrollBarSlider) << Qt::LeftToRight;
    QTest::newRow("handle pressed") << Qt::Vertical << 300 << (enabled | QStyle::State_Sunken)
                                    << int(QStyle::SC_ScrollBarSlider) << Qt::LeftToRight;
    QTest::newRow("arrow pressed") << Qt::Vertical << 300 << (enabled | QStyle::State_Sunken)
                                   << int(QStyle::SC_ScrollBarSubLine) << Qt::LeftToRight;
    QTest::newRow("groove pressed") << Qt::Vertical << 300 << (enabled | QStyle::State_Sunken)
                                    << int(QStyle::SC_ScrollBarAddPage) << Qt::LeftToRight;
    QTest::newRow("disabled") << Qt::Vertical << 300 << int(QStyle::State_None) << none << Qt::LeftToRight;
    QTest::newRow("horizontal") << Qt::Horizontal << 200 << enabled << none << Qt::LeftToRight;
    QTest::newRow("horizontal, arrow hovered") << Qt::Horizontal << 200 << (enabled | QStyle::State_MouseOver)
                                               << int(QStyle::SC_ScrollBarAddLine) << Qt::LeftToRight;
    QTest::newRow("horizontal, right to left") << Qt::Horizontal << 200 << enabled << none << Qt::RightToLeft;
}

void TestProductsList::scrollBarPaintedAsTheStyleDrawsIt()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, value);
    QFETCH(int, state);
    QFETCH(int, active);
    QFETCH(Qt::LayoutDirection, direction);
    QTableView* table = mView->dbView()->tableView();
    QScrollBar* bar = orientation == Qt::Vertical ? table->verticalScrollBar() : table->horizontalScrollBar();
    QStyle* ours = bar->style();
    QVERIFY(ours != QApplication::style());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.rect = orientation == Qt::Vertical ? QRect(0, 0, 16, 300) : QRect(0, 0, 300, 16);
    option.state = QStyle::State(state) | (orientation == Qt::Horizontal ? QStyle::State_Horizontal : QStyle::State_None);
    option.direction = direction;
    option.orientation = orientation;
    option.minimum = 0;
    option.maximum = 1000;
    option.sliderPosition = value;
    option.sliderValue = value;
    option.singleStep = 1;
    option.pageStep = 250;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SubControls(active);
    // Drawn at a place of an image holding `background`, as a window's backing store does,
    // clipped to the bar as its widget is, or not (the style draws its handle's side a pixel
    // beyond the bar).
    const auto draw = [&](QStyle* style, const QColor& background, bool clipped) {
        QImage image(340, 340, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.translate(11, 7);
        if (clipped)
            painter.setClipRect(option.rect);
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, bar);
        painter.end();
        return image;
    };
    const QColor window = bar->palette().color(QPalette::Window);
    for (const bool clipped : {true, false}) {
        const QImage drawn = draw(QApplication::style(), window, clipped);
        QCOMPARE(draw(ours, window, clipped), drawn);
        QCOMPARE(draw(ours, window, clipped), drawn);
        QCOMPARE(draw(ours, Qt::red, clipped), draw(QApplication::style(), Qt::red, clipped));
    }
    // The table's own bar, scrolled there, painting itself (twice: drawn, then copied).
    TM_TRY_VERIFY(table->verticalScrollBar()->maximum() >= 0);
    mWindow->setLayoutDirection(direction);
    QCoreApplication::processEvents();
    bar->setValue(bar->minimum() + (bar->maximum() - bar->minimum()) * value / 1000);
    const auto grab = [bar](QStyle* style) {
        bar->setStyle(style);
        QCoreApplication::processEvents();
        QImage image(bar->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        bar->render(&image);
        return image;
    };
    const QImage painted = grab(QApplication::style());
    QCOMPARE(grab(ours), painted);
    QCOMPARE(grab(ours), painted);
    bar->setStyle(ours);
    bar->setValue(bar->minimum());
    mWindow->setLayoutDirection(Qt::LeftToRight);
}

// The list bar's tool button, kept by the lists' style once drawn, is drawn as the style draws
// it in each state and with another title, twice (drawn, then copied), and drawn again over
// other pixels; the button painting itself too.
void TestProductsList::barButtonPaintedAsTheStyleDrawsIt_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const int enabled = int(QStyle::State_Enabled);
    QTest::newRow("plain") << enabled << QString() << Qt::LeftToRight;
    QTest::newRow("hovered") << (enabled | QStyle::State_MouseOver | QStyle::State_Raised) << QString() << Qt::LeftToRight;
    QTest::newRow("pressed") << (enabled | QStyle::State_Sunken) << QString() << Qt::LeftToRight;
    QTest::newRow("disabled") << int(QStyle::State_None) << QString() << Qt::LeftToRight;
    QTest::newRow("another title") << enabled << QStringLiteral("Recherche avanc\u00e9e") << Qt::LeftToRight;
    QTest::newRow("right to left") << enabled << QString() << Qt::RightToLeft;
}

void TestProductsList::barButtonPaintedAsTheStyleDrawsIt()
{
    QFETCH(int, state);
    QFETCH(QString, title);
    QFETCH(Qt::LayoutDirection, direction);
    QToolButton* button = nullptr;
    for (QToolButton* candidate : mView->findChildren<QToolButton*>()) {
        if (candidate->text() == QStringLiteral("Advanced search"))
            button = candidate;
    }
    QVERIFY(button && button->isVisible());
    QStyle* ours = button->style();
    QVERIFY(ours != QApplication::style());
    const QString shown = button->text();
    if (!title.isEmpty())
        button->setText(title);
    mWindow->setLayoutDirection(direction);
    QCoreApplication::processEvents();
    QStyleOptionToolButton option;
    option.initFrom(button);
    // One size for every title: a kept drawing is told from another by its title too.
    option.rect = QRect(0, 0, 180, 28);
    option.state = QStyle::State(state);
    option.text = button->text();
    option.font = button->font();
    option.toolButtonStyle = button->toolButtonStyle();
    option.subControls = QStyle::SC_ToolButton;
    // At a place of an image holding `background`, clipped to the button as its widget is.
    const auto draw = [&](QStyle* style, const QColor& background) {
        QImage image(260, 80, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.translate(13, 9);
        painter.setClipRect(option.rect);
        style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, button);
        painter.end();
        return image;
    };
    const QColor window = button->palette().color(QPalette::Window);
    const QImage drawn = draw(QApplication::style(), window);
    QCOMPARE(draw(ours, window), drawn);
    QCOMPARE(draw(ours, window), drawn);
    QCOMPARE(draw(ours, Qt::red), draw(QApplication::style(), Qt::red));
    const auto grab = [button](QStyle* style) {
        button->setStyle(style);
        QImage image(button->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        button->render(&image);
        return image;
    };
    const QImage painted = grab(QApplication::style());
    QCOMPARE(grab(ours), painted);
    QCOMPARE(grab(ours), painted);
    button->setStyle(ours);
    button->setText(shown);
    mWindow->setLayoutDirection(Qt::LeftToRight);
}

// The widths the columns are fitted to, measured from the delegate's kept texts, are those
// Qt's delegate gives, for every cell (texts, numbers, icons, a name with spaces at its end,
// a tab, accents and an emoji), from left to right and right to left, and again after a paint.
void TestProductsList::cellWidthsMeasuredAsTheStyleMeasures()
{
    const long long mug = mIds.value(QStringLiteral("Mug"));
    const auto rename = [&](const QString& name) { QVERIFY(renameListedProduct(mug, name)); };
    rename(QStringLiteral("Mug\tcaf\u00e9 \U0001F375  "));
    mView->setSearchText(QString());
    QTableView* table = mView->dbView()->tableView();
    const auto* ours = qobject_cast<DBViewItemDelegate*>(table->itemDelegate());
    QVERIFY(ours);
    QStyledItemDelegate qts;
    const QAbstractItemModel* rows = table->model();
    const auto verifyWidths = [&]() {
        QStyleOptionViewItem option;
        option.initFrom(table);
        option.widget = table;
        option.font = table->font();
        option.fontMetrics = table->fontMetrics();
        option.showDecorationSelected = true;
        option.decorationSize = table->iconSize().isValid() ? table->iconSize() : QSize(16, 16);
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = table->textElideMode();
        option.direction = table->layoutDirection();
        for (int row = 0; row < rows->rowCount(); ++row) {
            for (int column = 0; column < rows->columnCount(); ++column) {
                const QModelIndex index = rows->index(row, column);
                QCOMPARE(ours->widthHint(option, index), qts.sizeHint(option, index).width());
            }
        }
    };
    verifyWidths();
    table->viewport()->grab();
    if (!QTest::currentTestFailed())
        verifyWidths();
    table->setLayoutDirection(Qt::RightToLeft);
    if (!QTest::currentTestFailed())
        verifyWidths();
    table->setLayoutDirection(Qt::LeftToRight);
    rename(QStringLiteral("Mug"));
    mView->setSearchText(QString());
}

// The delegate reads a cell at once and fills its style option as Qt fills it from the
// model's roles: texts, right-aligned amounts, the status pictures (centred, with their size),
// for each cell of every product, selected or not, enabled or not.
void TestProductsList::styleOptionsFilledAsQtFillsThem()
{
    mView->setSearchText(QString());
    QVERIFY(listReadDone(mView->dbView()->model()));
    QTableView* table = mView->dbView()->tableView();
    QVERIFY(table->model()->rowCount() >= 17);
    int pictures = 0;
    int coloured = 0;
    verifyListStyleOptions(table, &pictures, &coloured);
    QVERIFY(pictures > 0);
}

void TestProductsList::priceWithTaxOnceRulesExist()
{
    const long long reduced = storeTaxRule(db(), QStringLiteral("Reduced"), 5.5); // listed first
    const long long standard = storeTaxRule(db(), QStringLiteral("Standard"), 20);
    ClassicTaxRuleSettings swiss; // covers nothing of the shop's country
    auto* rule = new RuleTaxItem();
    rule->zone = DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("ch"));
    rule->customTax = 8;
    swiss.taxDefParticuliers.rules.append(rule);
    const long long elsewhere = storeModuleRecord(db(), ModuleShop::TYPE_MODULE_TAX_RULE,
                                                  ClassicTaxRule::ID_MODULE, QString(), swiss.toString());
    QVERIFY(standard > 0 && reduced > 0 && elsewhere > 0);
    {
        DocumentGlobalShopParameters parameters(db(), -1);
        parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("FR")));
        parameters.setIdDefaultTaxRule(standard);
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    // Product: its tax rule (none: -1), its price, the column's text.
    const QList<std::tuple<long long, double, QString>> cases {
        {-1, 100, QStringLiteral("100.00 EUR 120.00 EUR")},      // the shop's default rule
        {reduced, 10, QStringLiteral("10.00 EUR 10.55 EUR")},    // its own rule
        {elsewhere, 10, QStringLiteral("10.00 EUR")},            // no rate in the shop's zone
        {reduced, 9, QStringLiteral("9.00 EUR 9.50 EUR")},       // 9.495 on the half: rounded up
        {standard + 1000, 50, QStringLiteral("50.00 EUR 60.00 EUR")}, // a rule removed since
    };
    QList<long long> ids;
    for (const auto& c : cases) {
        DocumentProduct product(db(), currentLang());
        product.setValue(FormProduct::F_LOC_NAME, QStringLiteral("Taxed %1").arg(ids.size()));
        product.setValue(FormProduct::F_PRICE, std::get<1>(c));
        const auto* table = dynamic_cast<const TableProduct*>(product.mainTable());
        QVERIFY(table && table->fieldTaxRule());
        product.setValue(table->fieldTaxRule()->name(), std::get<0>(c));
        QVERIFY(product.saveAndMarkAsUpdated());
        ids << product.sqlId();
    }

    const QString header = FormProduct::labelAmountHT() + QStringLiteral(" / ") + FormProduct::labelAmountTTC();
    QStringList expected{header};
    for (const auto& c : cases)
        expected << std::get<2>(c);
    QCOMPARE(productsListColumn(ids, 3, QStringLiteral("Taxed")), expected);

    // Without a default rule, the product editor's: the first rule listed.
    {
        DocumentGlobalShopParameters parameters(db(), -1);
        parameters.setIdDefaultTaxRule(-1);
        QVERIFY(parameters.saveAndMarkAsUpdated());
    }
    QCOMPARE(productsListColumn(ids, 3, QStringLiteral("Taxed")), (QStringList{header, QStringLiteral("100.00 EUR 105.50 EUR"), QStringLiteral("10.00 EUR 10.55 EUR"),
                                   QStringLiteral("10.00 EUR"), QStringLiteral("9.00 EUR 9.50 EUR"),
                                   QStringLiteral("50.00 EUR 52.75 EUR")}));

    // The key to a rule that no longer exists was this test's own: cleared again.
    DocumentProduct stale(db(), currentLang());
    QVERIFY(stale.load(ids.last()));
    stale.setValue(dynamic_cast<const TableProduct*>(stale.mainTable())->fieldTaxRule()->name(), -1);
    QVERIFY(stale.saveAndMarkAsUpdated());
}

TM_REGISTER_TEST(TestProductsList);

// ---------------------------------------------------------------------------------------------

class TestNewProductDialog : public QObject
{
    Q_OBJECT
private slots:
    void offersStandardThenDematerialized();
    void clickOnTileAccepts_data();
    void clickOnTileAccepts();
    void enabledTypes_data();
    void enabledTypes();
    void disabledTypeKeepsDialogOpen();
    void hoveredTileIsBlue();
};

void TestNewProductDialog::offersStandardThenDematerialized()
{
    NewProductDialog dialog;
    auto* list = dialog.findChild<QListWidget*>();
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 0);
    QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), 3);
    QCOMPARE(dialog.selection(), 0);
    QCOMPARE(dialog.size(), QSize(400, 350));
}

void TestNewProductDialog::clickOnTileAccepts_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("type");
    QTest::newRow("standard") << 0 << 0;
    QTest::newRow("dematerialized") << 1 << 3;
}

void TestNewProductDialog::clickOnTileAccepts()
{
    QFETCH(int, item);
    QFETCH(int, type);
    NewProductDialog dialog;
    auto* list = dialog.findChild<QListWidget*>();
    QTimer::singleShot(0, [list, item] {
        merchantClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(item)).center());
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selection(), type);
}

void TestNewProductDialog::enabledTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("standard") << 0 << true;
    QTest::newRow("pack") << 1 << false;
    QTest::newRow("course") << 2 << false;
    QTest::newRow("dematerialized") << 3 << true;
    QTest::newRow("unknown") << 7 << false;
    QTest::newRow("negative") << -1 << false;
}

void TestNewProductDialog::enabledTypes()
{
    QFETCH(int, type);
    QFETCH(bool, enabled);
    QCOMPARE(NewProductItemDelegate::productIsEnabled(static_cast<FormProduct::TypeProduct>(type)), enabled);
}

void TestNewProductDialog::disabledTypeKeepsDialogOpen()
{
    NewProductDialog dialog;
    auto* list = dialog.findChild<QListWidget*>();
    auto* pack = new QListWidgetItem(QStringLiteral("pack"), list);
    pack->setData(Qt::UserRole, int(FormProduct::TYPE_PRODUCT_PACK));
    list->setCurrentItem(pack);
    dialog.show();
    bool informed = false;
    onNextWindow<QMessageBox>([&informed](QMessageBox* box) {
        informed = true;
        merchantClick(box->button(QMessageBox::Ok));
    });
    dialog.accept();
    QVERIFY(informed);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestNewProductDialog::hoveredTileIsBlue()
{
    NewProductItemDelegate delegate;
    QStandardItemModel items;
    auto* item = new QStandardItem(QStringLiteral("A long description that has to wrap inside the tile"));
    item->setData(0, Qt::UserRole);
    items.appendRow(item);
    const QModelIndex index = items.index(0, 0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 150, 73);
    QCOMPARE(delegate.sizeHint(option, index), QSize(150, 73));

    auto paint = [&](QStyle::State state) {
        QImage image(150, 73, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        option.state = state;
        delegate.paint(&painter, option, index);
        return image.pixelColor(149, 1);
    };
    QCOMPARE(paint(QStyle::State_MouseOver | QStyle::State_Enabled), QColor(QStringLiteral("#3875d6")));
    QCOMPARE(paint(QStyle::State_Enabled), QColor(Qt::white));
    QCOMPARE(paint(QStyle::State_MouseOver), QColor(Qt::white));
}

TM_REGISTER_TEST(TestNewProductDialog);

// ---------------------------------------------------------------------------------------------

class TestSearchFilterProducts : public QObject
{
    Q_OBJECT
private slots:
    void categoriesMakeFilterNonEmpty();
    void storedCategoriesKeepOrder();
};

void TestSearchFilterProducts::categoriesMakeFilterNonEmpty()
{
    AdvancedSearchPropertiesProducts filter;
    QVERIFY(filter.isEmpty());
    QVERIFY(!filter.hasCategortiesFiltering());
    filter.setCheckedCategories({5});
    QVERIFY(!filter.isEmpty());
    QVERIFY(filter.hasCategortiesFiltering());
    filter.clear();
    QVERIFY(filter.isEmpty());
    QVERIFY(filter.checkedCategories().isEmpty());
}

void TestSearchFilterProducts::storedCategoriesKeepOrder()
{
    AdvancedSearchPropertiesProducts filter;
    filter.setCheckedCategories({12, 7});
    const QString stored = filter.toString();
    QVERIFY2(stored.contains(QStringLiteral("<cat_checked type=\"List[")), qPrintable(stored));
    QVERIFY2(stored.indexOf(QStringLiteral("val=\"12\"")) < stored.indexOf(QStringLiteral("val=\"7\"")),
             qPrintable(stored));

    std::unique_ptr<Serializable> read(Serializable::newInstance(QStringLiteral("AdvancedSearchPropertiesProducts")));
    QVERIFY(read);
    QVERIFY(read->fromString(stored));
    auto* products = dynamic_cast<AdvancedSearchPropertiesProducts*>(read.get());
    QVERIFY(products);
    QCOMPARE(products->checkedCategories(), (QList<long long> {12, 7}));

    AdvancedSearchPropertiesProducts copy;
    copy.copy(products);
    QCOMPARE(copy.checkedCategories(), (QList<long long> {12, 7}));

    QVERIFY(products->fromString(QStringLiteral("<Serializable/>")));
    QVERIFY(products->checkedCategories().isEmpty());
}

TM_REGISTER_TEST(TestSearchFilterProducts);

#include "tst_products_list.moc"
