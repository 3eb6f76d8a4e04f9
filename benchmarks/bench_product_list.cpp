// Seeds a shop project with products (two languages, three combinations each, with stock, a
// creation time, a default category and a category link in a tree of 10 x 10 categories) in
// one transaction of bound inserts, builds the keyword search's full-text index as the opening
// of an older project does, then opens the products list in a shown window and prints the
// time until its first screen of rows is painted, the time of a keyword search, of a
// two-letter keyword search (a scan of the index) and of the advanced filter on a category subtree and a price
// range, and the process's peak memory. Usage: bench_product_list [count] (100000 by default).
#include "AdvancedSearchPropertiesProducts.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "Errorable.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "FullTextIndexerRequester.h"
#include "GenericDocumentManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableCategory.h"
#include "TableCommonStock.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableProduct.h"
#include "TableProductStock.h"
#include "TableRelation.h"

#include "BenchProject.h"
#include "PeakMemory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

const int COMBINATIONS = 3;
const int TOP_CATEGORIES = 10;
const int SUB_CATEGORIES = 10;
// Creation times: one product a minute from 2020-01-01.
const qint64 FIRST_CREATION = 1577836800000LL;

// Ten top categories under the root, each with ten sub-categories: `top` gets the top ones'
// ids, `leaves` every sub-category's id (ten per top category, in order).
bool seedCategories(const LocalSqlDatabase* database, QList<long long>& top, QList<long long>& leaves)
{
    const auto* category = dynamic_cast<const TableCategory*>(database->base_modele()->getNsTable(TableCategory::TABLE_NAME));
    if (!category)
        return false;
    const QString parentColumn = category->fieldParentCategory()->sqlName();
    QSqlQuery root(database->database());
    if (!root.exec(QStringLiteral("SELECT ") + category->syncId()->sqlName() + QStringLiteral(" FROM ") + category->sqlName()
                   + QStringLiteral(" WHERE ") + parentColumn + QStringLiteral(" IS NULL"))
        || !root.next())
        return false;
    const long long rootId = root.value(0).toLongLong();
    QSqlQuery insert(database->database());
    if (!prepareInsert(insert, category, {category->fieldParentCategory()->name()}))
        return false;
    for (int t = 0; t < TOP_CATEGORIES; ++t) {
        if (!runInsert(insert, {rootId}))
            return false;
        top << insert.lastInsertId().toLongLong();
        for (int s = 0; s < SUB_CATEGORIES; ++s) {
            if (!runInsert(insert, {top.last()}))
                return false;
            leaves << insert.lastInsertId().toLongLong();
        }
    }
    return true;
}

bool seed(const LocalSqlDatabase* database, int count, const QList<long long>& langs, QList<long long>& topCategories)
{
    const NetSqlDatabase* model = database->base_modele();
    const Table* product = model->getNsTable(TableProduct::TABLE_NAME);
    const Table* localized = model->getNsTableLocalized(TableProduct::TABLE_NAME);
    const Table* combination = model->getNsTable(TableDeclinaison::TABLE_NAME);
    const Table* productStock = model->getNsTable(TableProductStock::TABLE_NAME);
    const Table* combinationStock = model->getNsTable(TableDeclinaisonStock::TABLE_NAME);
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    const QString fkCombination = QStringLiteral("fk_") + TableDeclinaison::TABLE_NAME + QStringLiteral("_id");

    const Table* category = model->getNsTable(TableCategory::TABLE_NAME);
    const TableRelation* links = GenericDocumentManager::searchTableRelation(model, product, category);
    if (!links)
        return false;
    const QString fkCategory = product->foreignKeyOnTable(TableCategory::TABLE_NAME)->name();

    QSqlDatabase db = database->database();
    QSqlQuery insertProduct(db), insertLocalized(db), insertCombination(db), insertProductStock(db),
        insertCombinationStock(db), insertLink(db);
    if (!prepareInsert(insertProduct, product,
                       {TableProduct::F_REFERENCE, FormProduct::F_PRICE, TableProduct::F_VAL_STOCK_ENABLED,
                        FormProduct::F_PRODUCT_OFFLINE, NetSqlTable::RESERVED_TIME_CREATION, fkCategory})
        || !prepareInsert(insertLink, links, {links->fieldLinkTable(product)->name(), links->fieldLinkTable(category)->name()})
        || !prepareInsert(insertLocalized, localized, {fkProduct, fkLang, FormProduct::F_LOC_NAME})
        || !prepareInsert(insertCombination, combination, {fkProduct, FormDeclinaison::F_PRICE_IMPACT})
        || !prepareInsert(insertProductStock, productStock, {fkProduct, TableCommonStock::F_VAL_STOCK_PHYSICAL})
        || !prepareInsert(insertCombinationStock, combinationStock,
                          {fkCombination, TableCommonStock::F_VAL_STOCK_PHYSICAL}))
        return false;

    QSqlQuery transaction(db);
    if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QList<long long> leaves;
    if (!seedCategories(database, topCategories, leaves))
        return false;
    for (int i = 0; i < count; ++i) {
        // Default category: a top one; link: a sub-category of another top one.
        const long long defaultCategory = topCategories.at(i % TOP_CATEGORIES);
        const long long linkedCategory = leaves.at((i / TOP_CATEGORIES) % leaves.size());
        if (!runInsert(insertProduct, {QStringLiteral("REF-%1").arg(i), 10.0 + i % 100, 1, i % 10 == 0 ? 1 : 0,
                                 FIRST_CREATION + qint64(i) * 60000, defaultCategory}))
            return false;
        const QVariant id = insertProduct.lastInsertId();
        if (!runInsert(insertLink, {id, linkedCategory}))
            return false;
        for (int l = 0; l < langs.size(); ++l) {
            const QString name = (l == 0 ? QStringLiteral("Produit %1") : QStringLiteral("Product %1")).arg(i);
            if (!runInsert(insertLocalized, {id, langs.at(l), name}))
                return false;
        }
        if (!runInsert(insertProductStock, {id, i % 7}))
            return false;
        for (int c = 0; c < COMBINATIONS; ++c) {
            if (!runInsert(insertCombination, {id, 0.5 * c}))
                return false;
            if (!runInsert(insertCombinationStock, {insertCombination.lastInsertId(), (i + c) % 5}))
                return false;
        }
    }
    return transaction.exec(QStringLiteral("COMMIT"));
}

// Lets the window lay out and paints the list's visible rows.
void paintList(DBViewProducts& view)
{
    QApplication::processEvents();
    view.dbView()->tableView()->viewport()->grab();
}

} // namespace

int main(int argc, char** argv)
{
    prepareBenchRun();
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    if (count <= 0)
        return 1;

    QTemporaryDir dir;
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();
    project->loadLangObjects();
    QList<long long> langs;
    for (const LangRecord& lang : project->langObjects())
        langs << lang.idlang();
    if (langs.size() < 2) {
        LangRecord second(database);
        second.setLangCode(langs.isEmpty() ? QStringLiteral("fr-fr") : QStringLiteral("en-gb"));
        if (!second.saveAndMarkAsUpdated())
            return 1;
        langs << second.idlang();
        project->loadLangObjects();
    }
    GlobalNexaDBEventDispatcher::setCurrentIdLang(langs.first());

    QElapsedTimer timer;
    timer.start();
    QList<long long> topCategories;
    if (!seed(database, count, langs, topCategories)) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }
    std::printf("seeded %d products (%d languages, %d combinations each) in %.0f ms\n", count, int(langs.size()),
                COMBINATIONS, timer.nsecsElapsed() / 1e6);
    // The rows were inserted behind the record layer, as in a project from before the index.
    timer.restart();
    Errorable indexError;
    if (!FullTextIndexerRequester::rebuildIndex(database, &indexError)) {
        std::fprintf(stderr, "full-text index: %s\n", qPrintable(indexError.errorMessage()));
        return 1;
    }
    std::printf("full-text index built in %.0f ms\n", timer.nsecsElapsed() / 1e6);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    window.resize(1024, 900);

    timer.restart();
    auto* view = new DBViewProducts(&window);
    layout->addWidget(view);
    view->initializeDocView();
    window.show();
    paintList(*view);
    const double firstScreen = timer.nsecsElapsed() / 1e6;
    const DBViewModel* model = view->dbView()->model();
    std::printf("first screen: %.1f ms (%d rows counted, %d fetched, %d sub-requests)\n", firstScreen,
                model->totalRowCount(), model->fetchedRowCount(), model->subRequestCount());
    QStringList firstRow;
    for (int column = 1; column < model->columnCount(); ++column)
        firstRow << model->data(model->index(0, column)).toString();
    std::printf("first row: %s\n", qPrintable(firstRow.join(QStringLiteral(" | "))));

    const QString keyword = QStringLiteral("Product 4242");
    timer.restart();
    view->setSearchText(keyword);
    paintList(*view);
    const double search = timer.nsecsElapsed() / 1e6;
    std::printf("keyword search \"%s\": %.1f ms (%d rows)\n", qPrintable(keyword), search, model->totalRowCount());

    // Under three characters the index is scanned: a fragment no product holds.
    const QString shortKeyword = QStringLiteral("xq");
    timer.restart();
    view->setSearchText(shortKeyword);
    paintList(*view);
    std::printf("short keyword search \"%s\": %.1f ms (%d rows)\n", qPrintable(shortKeyword), timer.nsecsElapsed() / 1e6,
                model->totalRowCount());
    view->setSearchText(QString());

    // The subtree of the fourth top category (about a tenth of the products by default
    // category, a tenth more by link) with prices from 20 to 40 (about a fifth).
    auto* filter = static_cast<AdvancedSearchPropertiesProducts*>(view->searchProperties());
    filter->setCheckedCategories({topCategories.at(3)});
    AdvancedSearchCriteria price(FormProduct::F_PRICE, AdvancedSearchCriteria::KIND_NUMBER);
    price.setMinimum(true, 20);
    price.setMaximum(true, 40);
    filter->setCriteria(price);
    timer.restart();
    view->reload();
    paintList(*view);
    const double filtered = timer.nsecsElapsed() / 1e6;
    std::printf("filtered (category subtree + price range): %.1f ms (%d rows)\n", filtered, model->totalRowCount());

    const long peak = peakMemoryKb();
    std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);
    std::printf("targets: first screen < 100 ms %s, search < 100 ms %s, filtered < 500 ms %s, peak < 150 MB %s\n",
                firstScreen < 100 ? "met" : "MISSED", search < 100 ? "met" : "MISSED",
                filtered < 500 ? "met" : "MISSED", peak >= 0 && peak < 150 * 1024 ? "met" : "MISSED");

    delete view;
    project->closeProject();
    return 0;
}
