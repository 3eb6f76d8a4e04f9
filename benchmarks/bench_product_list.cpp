// Seeds a shop project with products (two languages, three combinations each, with stock) in
// one transaction of bound inserts, then opens the products list in a shown window and prints
// the time until its first screen of rows is painted, the time of a keyword search and the
// process's peak memory. Usage: bench_product_list [count] (100000 by default).
#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "FormDeclinaison.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableCommonStock.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableProduct.h"
#include "TableProductStock.h"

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

// An INSERT of the given logical fields of a table, written with the model's column names.
bool prepareInsert(QSqlQuery& query, const Table* table, const QStringList& fields)
{
    QStringList columns;
    QStringList marks;
    for (const QString& name : fields) {
        const Field* field = table->getField(name);
        if (!field) {
            std::fprintf(stderr, "no field %s in %s\n", qPrintable(name), qPrintable(table->sqlName()));
            return false;
        }
        columns << field->sqlName();
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO ") + table->sqlName() + QStringLiteral(" (")
        + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", "))
        + QStringLiteral(")");
    query.setForwardOnly(true);
    if (query.prepare(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

bool run(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
    return false;
}

bool seed(const LocalSqlDatabase* database, int count, const QList<long long>& langs)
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

    QSqlDatabase db = database->database();
    QSqlQuery insertProduct(db), insertLocalized(db), insertCombination(db), insertProductStock(db),
        insertCombinationStock(db);
    if (!prepareInsert(insertProduct, product,
                       {TableProduct::F_REFERENCE, FormProduct::F_PRICE, TableProduct::F_VAL_STOCK_ENABLED,
                        FormProduct::F_PRODUCT_OFFLINE})
        || !prepareInsert(insertLocalized, localized, {fkProduct, fkLang, FormProduct::F_LOC_NAME})
        || !prepareInsert(insertCombination, combination, {fkProduct, FormDeclinaison::F_PRICE_IMPACT})
        || !prepareInsert(insertProductStock, productStock, {fkProduct, TableCommonStock::F_VAL_STOCK_PHYSICAL})
        || !prepareInsert(insertCombinationStock, combinationStock,
                          {fkCombination, TableCommonStock::F_VAL_STOCK_PHYSICAL}))
        return false;

    QSqlQuery transaction(db);
    if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!run(insertProduct, {QStringLiteral("REF-%1").arg(i), 10.0 + i % 100, 1, i % 10 == 0 ? 1 : 0}))
            return false;
        const QVariant id = insertProduct.lastInsertId();
        for (int l = 0; l < langs.size(); ++l) {
            const QString name = (l == 0 ? QStringLiteral("Produit %1") : QStringLiteral("Product %1")).arg(i);
            if (!run(insertLocalized, {id, langs.at(l), name}))
                return false;
        }
        if (!run(insertProductStock, {id, i % 7}))
            return false;
        for (int c = 0; c < COMBINATIONS; ++c) {
            if (!run(insertCombination, {id, 0.5 * c}))
                return false;
            if (!run(insertCombinationStock, {insertCombination.lastInsertId(), (i + c) % 5}))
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    if (count <= 0)
        return 1;

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shop"));
    QDir().mkpath(folder);
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(folder, true, nullptr)) {
        std::fprintf(stderr, "cannot create the project: %s\n", qPrintable(project->errorMessage()));
        return 1;
    }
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
    if (!seed(database, count, langs)) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }
    std::printf("seeded %d products (%d languages, %d combinations each) in %.0f ms\n", count, int(langs.size()),
                COMBINATIONS, timer.nsecsElapsed() / 1e6);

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

    const long peak = peakMemoryKb();
    std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);
    std::printf("targets: first screen < 300 ms %s, search < 500 ms %s, peak < 300 MB %s\n",
                firstScreen < 300 ? "met" : "MISSED", search < 500 ? "met" : "MISSED",
                peak >= 0 && peak < 300 * 1024 ? "met" : "MISSED");

    delete view;
    project->closeProject();
    return 0;
}
