// Seeds a shop project with products (two languages, three combinations each, with stock, a
// creation time, a default category and a category link in a tree of 10 x 10 categories) in
// one transaction of bound inserts, builds the keyword search's full-text index as the opening
// of an older project does, then measures the products list: its first screen (the list made
// in a window on screen, its first page read, laid out and painted once), warm and cold, a
// keyword search, a two-letter keyword search (a scan of the index) and the advanced filter on
// a category subtree and a price range, each until the window has shown its new rows (its paint
// flushed: the rows replaced are freed after), and the list sorted by each column (its first
// page and its next pages, BenchSortPages.h). Each
// figure is printed beside its baseline: the statements the list ran for it, captured by a
// trace hook and replayed through the SQLite C API on the same connection; medians of
// interleaved rounds and the median of the rounds' own ratios, with the load average and the
// process's peak memory. In new lists: the whole catalogue scrolled to its end, all selected and
// offered for removal; then a keyword search that finds about a tenth of it, all selected and
// offered for removal, with the peak memory of those steps; then the same search's result all
// selected, the search cleared and typed again, with the GUI thread's longest gap.
// A warm list takes the table that the list before it made ready in the event loop's pass after
// its first paint, as each list in the program does.
// The list counts its rows (SELECT COUNT) in the event loop's pass after its first screen is
// painted, on a reading thread's connection (so the count's statements captured on the list's
// connection are none, and the time until counted includes the hand-over to that thread): the
// first screen (ours) and its raw SQL are the statements up to that paint, the
// count left out of both; the time until the rows are counted (from the list's making) is
// printed beside: warm with the count's statement replayed alone, cold against the replay's
// process replaying the count's statements after the first screen's. (On a new connection the
// count reads a whole index: a few milliseconds at 100k products, which both cold sides paid
// when the list counted first.) The searches and the filter are timed to their paint in the
// same way (one that finds less than a page runs no count).
// Cold is a new program's first list: in a process of its own that starts as the program does
// (its start-up calls, the project manager opening the project on a new connection, the main
// window and its dashboard painted), then times the list made in the main window until painted
// (its widgets, model and columns used for the first time in the process, its statements run on
// the new connection; what the dashboard makes ready for a first list in the event loop's pass
// after its first paint is done by then, as before a merchant's first click). Its baseline is
// those statements as a new program's first ones: in another process started the same way,
// replayed on the connection its project manager opened.
// (The replay once ran in the list's own process, on a second new connection after the list's
// was closed: its page cache then took the heap memory the list's connection had just faulted
// in and freed, and SQLite's code was bound and in the caches, which a new program's first
// statements never find; that replay is still printed beside, for comparison.)
// The cold list's statements are captured in a process of its own before the rounds: the trace
// hook writes each statement's expanded text, which slowed the timed list by about a
// millisecond when the timed list was the one captured (the replay pays no such cost).
// Usage: bench_product_list [count] [rounds] (100000 and 7 by default; as many pairs of new
// processes for the cold first screen, run as bench_product_list --cold FOLDER LANGUAGE_ID FILE
// and --cold-replay FOLDER LANGUAGE_ID FILE, after one --cold-capture FOLDER LANGUAGE_ID FILE,
// which writes the list's statements to FILE). The list sorted by each column alone:
// bench_product_list --sort-pages FOLDER COUNT, on a project of COUNT products kept in FOLDER
// (made there the first time, reused after), then a search's result and a filtered list sorted,
// and a search of a tenth typed in the list sorted by name, price and reference, that search
// cleared, a search matching every product and the filter, in the list sorted by name
// (printSortedSearches), and a search's selection kept (measureSearchSelection). The merchant's
// path through the list, typed and clicked at a person's pace (BenchMerchantPath.h):
// bench_product_list --merchant-path FOLDER COUNT, on the same kept project. A large removal (a tenth of the catalogue) and the
// close after it: bench_product_list --removal FOLDER COUNT, on a copy of that project.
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
#include "ListIdReader.h"
#include "LocalSqlDatabase.h"
#include "GuiStall.h"
#include "LongWorkProgress.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableCategory.h"
#include "TableCommonStock.h"
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
#include "TableFTS_Match.h"
#include "TableProduct.h"
#include "TableProductStock.h"
#include "TableRelation.h"

#include "BenchFtsBaseline.h"
#include "BenchMerchantPath.h"
#include "BenchPaint.h"
#include "BenchProgramStart.h"
#include "BenchProject.h"
#include "BenchRounds.h"
#include "BenchSortPages.h"
#include "PeakMemory.h"
#include "StatementReplay.h"

#include <QApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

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

int gRounds = 7;

// Processes events until `model` has its rows (a long read shows "Reading..." or "Searching..."
// first, the rows before on screen).
void waitForRows(const DBViewModel* model)
{
    while (model->isReading())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
// Next pages timed after each sort.
const int SORT_PAGES = 20;

QString loadAverage();
double median(QVector<double> values);
// Interleaved rounds of the keyword index's build and its plain baseline: about two seconds of
// builds, an odd count from 3 to 15 (a small catalogue's builds take milliseconds, which the
// load moves most).
int indexRounds(double buildMs)
{
    const int rounds = qBound(3, int(2000 / qMax(1.0, buildMs)), 15);
    return rounds % 2 ? rounds : rounds - 1;
}

// Fills the open `project` with `count` products in two languages (the first one made current)
// and builds its keyword index, saying how long each took.
bool seedProject(ProjectShop* project, int count, QList<long long>& langs, QList<long long>& topCategories)
{
    const LocalSqlDatabase* database = project->activeLocalDB();
    project->loadLangObjects();
    for (const LangRecord& lang : project->langObjects())
        langs << lang.idlang();
    if (langs.size() < 2) {
        LangRecord second(database);
        second.setLangCode(langs.isEmpty() ? QStringLiteral("fr-fr") : QStringLiteral("en-gb"));
        if (!second.saveAndMarkAsUpdated())
            return false;
        langs << second.idlang();
        project->loadLangObjects();
    }
    GlobalNexaDBEventDispatcher::setCurrentIdLang(langs.first());

    QElapsedTimer timer;
    timer.start();
    if (!seed(database, count, langs, topCategories)) {
        std::fprintf(stderr, "seeding failed\n");
        return false;
    }
    std::printf("seeded %d products (%d languages, %d combinations each) in %.0f ms\n", count, int(langs.size()),
                COMBINATIONS, timer.nsecsElapsed() / 1e6);
    // The rows were inserted behind the record layer, as in a project from before the index.
    // Built once, then again in interleaved rounds with the plain FTS5 build (each first in
    // every other round), so that the cache and the load meet both alike. Each build is the
    // opening's of a project without the index (its index dropped first, not timed, as the
    // plain build's copy of the texts is not): the plain build makes a new table too.
    Errorable indexError;
    const auto build = [&]() {
        QSqlQuery drop(database->database());
        if (!drop.exec(QStringLiteral("DROP TABLE IF EXISTS ") + FullTextIndexerRequester::TABLE_NAME)) {
            std::fprintf(stderr, "full-text index: %s\n", qPrintable(drop.lastError().text()));
            return -1.0;
        }
        QElapsedTimer built;
        built.start();
        if (!FullTextIndexerRequester::ensureIndex(database, &indexError)) {
            std::fprintf(stderr, "full-text index: %s\n", qPrintable(indexError.errorMessage()));
            return -1.0;
        }
        return built.nsecsElapsed() / 1e6;
    };
    const double firstMs = build();
    if (firstMs < 0)
        return false;
    QVector<double> ours, plain, ratios;
    const int rounds = indexRounds(firstMs);
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < 2; ++step) {
            if ((step == 0) == (round % 2 == 0)) {
                ours << build();
                if (ours.last() < 0)
                    return false;
            } else {
                plain << plainFtsBuildMs(database->database());
            }
        }
        ratios << (plain.last() > 0 ? ours.last() / plain.last() : -1.0);
    }
    const double indexMs = median(ours);
    const double plainMs = median(plain);
    const double ratio = median(ratios);
    std::printf("full-text index built in %.0f ms the first time; medians of %d interleaved rounds: ours %.0f ms, plain "
                "FTS5 build of the same texts %.0f ms: %.2fx (of the medians %.2fx; target 1.5x): %s (load %s)\n",
                firstMs, rounds, indexMs, plainMs, ratio, plainMs > 0 ? indexMs / plainMs : -1.0,
                plainMs > 0 && ratio > 0 && ratio <= 1.5 ? "met" : "MISSED", qPrintable(loadAverage()));
    return true;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Processes events until the list's table has painted again (its window being shown): the
// merchant sees the rows.
int waitForPaint(DBViewProducts&, PaintCounter& counter)
{
    return waitForPaint(counter);
}

// Milliseconds `action` takes, its statements captured when `capture` is given.
double timed(StatementCapture* capture, const std::function<void()>& action)
{
    if (capture)
        capture->start();
    QElapsedTimer timer;
    timer.start();
    action();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (capture)
        capture->stop();
    return ms;
}

// Milliseconds from the start of `action` until `window` last showed a change during it (the
// work its event pass does after that, such as freeing the rows the list replaced, left out),
// or until `action` returns when it showed none; its statements captured as timed() does.
double timedUntilShown(StatementCapture* capture, ShownWindow& window, const std::function<void()>& action)
{
    if (capture)
        capture->start();
    window.shownAt = {};
    const auto start = std::chrono::steady_clock::now();
    action();
    const auto end = window.shownAt > start ? window.shownAt : std::chrono::steady_clock::now();
    if (capture)
        capture->stop();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// A products list painted once in a shown window: a window of its own, or a window already on
// screen (as the merchant's main window is when a list opens), the list then removed with it.
struct ListWindow
{
    ShownWindow ownWindow;
    QWidget* window;
    DBViewProducts* view;
    PaintCounter counter;

    explicit ListWindow(QWidget* host = nullptr) : window(host ? host : &ownWindow)
    {
        if (!host) {
            new QVBoxLayout(&ownWindow);
            ownWindow.resize(1024, 900);
        }
        view = new DBViewProducts(window);
        window->layout()->addWidget(view);
        view->dbView()->tableView()->viewport()->installEventFilter(&counter);
        view->initializeDocView();
        if (host)
            view->show();
        else
            ownWindow.show();
        waitForPaint(*view, counter);
    }
    ~ListWindow()
    {
        if (window != &ownWindow)
            delete view;
    }
};

// A window on screen for the lists to open in, its first paint done.
struct HostWindow : QWidget
{
    HostWindow()
    {
        new QVBoxLayout(this);
        resize(1024, 900);
        show();
        if (!QTest::qWaitForWindowExposed(this))
            std::fprintf(stderr, "the benchmark's window was not shown: paint figures may be missing\n");
        QApplication::processEvents();
    }
    // Paints what a removed list leaves before the next one opens.
    void settle() { QApplication::processEvents(); }
};

// Ours and the replay of the statements ours ran, interleaved; prints and returns the medians.
struct Figures
{
    double ours = -1;
    double baseline = -1;
    // The median of the rounds' own ratios (ours and its replay run side by side in each round,
    // so that a burst of load meets both); for the cold figures, the ratio of the medians.
    double ratio = -1;
};

// `work` runs the measured action once (capturing its statements when given a capture) and
// returns the milliseconds it took, set-up left out.
Figures measure(const char* name, sqlite3* handle, const std::function<double(StatementCapture*)>& work,
                const std::function<void(const QVector<CapturedStatement>&)>& afterReplay = {})
{
    StatementCapture capture(handle);
    work(&capture);
    const QVector<CapturedStatement> statements = capture.statements();
    QVector<double> ours;
    QVector<double> baseline;
    QVector<double> ratios;
    for (int round = 0; round < gRounds; ++round) {
        for (int step = 0; step < 2; ++step) {
            if ((step == 0) == (round % 2 == 0)) {
                ours << work(nullptr);
            } else {
                baseline << replayStatements(handle, statements);
                if (afterReplay)
                    afterReplay(statements);
            }
        }
        ratios << ours.last() / baseline.last();
    }
    Figures figures;
    figures.ours = median(ours);
    figures.baseline = median(baseline);
    figures.ratio = median(ratios);
    std::printf("%-28s ours %8.2f ms   raw SQL %8.2f ms (%3d statements)   ratio %5.2f (of the medians %.2f)\n", name,
                figures.ours, figures.baseline, int(statements.size()), figures.ratio, figures.ours / figures.baseline);
    return figures;
}

// The statements of a cold list, kept between its process and its replay's.
bool writeStatements(const QString& path, const QVector<CapturedStatement>& statements)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out << statements;
    return out.status() == QDataStream::Ok;
}

QVector<CapturedStatement> readStatements(const QString& path)
{
    QVector<CapturedStatement> statements;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return statements;
    QDataStream in(&file);
    in >> statements;
    return in.status() == QDataStream::Ok ? statements : QVector<CapturedStatement>();
}

// A new program as a cold figure starts it: the project opened from the project manager in
// `lang`, the main window on screen with its dashboard, then an empty page shown; the project
// manager's connection. `page` is null when something failed.
struct ColdProgram
{
    ProgramMainWindow window;
    sqlite3* handle = nullptr;
    QWidget* page = nullptr;

    ColdProgram(const QString& folder, long long lang) : window(folder)
    {
        if (!window.opened())
            return;
        ProjectShop::instance()->loadLangObjects();
        GlobalNexaDBEventDispatcher::setCurrentIdLang(lang);
        handle = sqliteHandle(SqliteQueryMultiThread::connection(ProjectShop::instance()->activeLocalDB()));
        if (handle)
            page = window.newPage();
    }
};

// A new program's first list: the project opened from the project manager and the main window
// on screen with its dashboard, then the list timed in a page of the main window; for
// comparison, the statements of `statementsFile` then replayed in the same process on another
// new connection. With `capturing`, the list's statements are captured instead and written to
// `statementsFile` (those of the count to `statementsFile`.count): the trace hook and its
// expanded texts cost the list time of its own, so a capturing run's figures are not kept.
// Prints "cold <ours ms> <statements> <replay ms> <ms until the rows are counted>".
int coldFirstScreen(const QString& folder, long long lang, const QString& statementsFile, bool capturing)
{
    ProjectShop* project = ProjectShop::instance();
    double ours = -1;
    double counted = -1;
    bool shown = false;
    QVector<CapturedStatement> statements;
    QVector<CapturedStatement> countStatements;
    {
        const ColdProgram program(folder, lang);
        if (!program.page)
            return 1;
        StatementCapture capture(program.handle);
        ListWindow* list = nullptr;
        QWidget* page = program.page;
        QElapsedTimer since;
        since.start();
        ours = timed(capturing ? &capture : nullptr, [&list, page]() { list = new ListWindow(page); });
        statements = capture.statements();
        const DBViewModel* model = list->view->dbView()->model();
        if (capturing)
            capture.start();
        shown = model->fetchedRowCount() > 0 && processEventsUntil([model]() { return model->isCounted(); });
        counted = since.nsecsElapsed() / 1e6;
        capture.stop();
        countStatements = capture.statements();
        delete list;
    }
    if (capturing) {
        if (!shown || statements.isEmpty() || !writeStatements(statementsFile, statements)
            || !writeStatements(statementsFile + QStringLiteral(".count"), countStatements))
            return 1;
        std::printf("captured %d\n", int(statements.size()));
        return 0;
    }
    statements = readStatements(statementsFile);
    if (!shown || statements.isEmpty() || !project->openProject(folder, false, nullptr))
        return 1;
    sqlite3* handle = sqliteHandle(SqliteQueryMultiThread::connection(project->activeLocalDB()));
    const double again = handle ? replayStatements(handle, statements) : -1;
    project->closeProject();
    std::printf("cold %.3f %d %.3f %.3f\n", ours, int(statements.size()), again, counted);
    return 0;
}

// The baseline of a cold list: a program started the same way (the project opened from the
// project manager, the main window on screen with its dashboard, an empty page shown), then the
// statements of `statementsFile` replayed on the project manager's connection, then those of
// the count (`statementsFile`.count). Prints "raw <ms> <ms with the count>".
int coldReplay(const QString& folder, long long lang, const QString& statementsFile)
{
    const QVector<CapturedStatement> statements = readStatements(statementsFile);
    const QVector<CapturedStatement> countStatements = readStatements(statementsFile + QStringLiteral(".count"));
    if (statements.isEmpty())
        return 1;
    const ColdProgram program(folder, lang);
    if (!program.page)
        return 1;
    QElapsedTimer timer;
    timer.start();
    const double baseline = replayStatements(program.handle, statements);
    const bool counted = replayStatements(program.handle, countStatements) >= 0;
    const double withCount = timer.nsecsElapsed() / 1e6;
    if (baseline < 0 || !counted)
        return 1;
    std::printf("raw %.3f %.3f\n", baseline, withCount);
    return 0;
}

// The fields after `tag` of the line of `output` that starts with it (as numbers); empty when
// there is none.
QVector<double> childFigures(const QByteArray& output, const QByteArray& tag)
{
    QVector<double> figures;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2 && fields.at(0) == tag) {
            for (int i = 1; i < fields.size(); ++i)
                figures << fields.at(i).toDouble();
            break;
        }
    }
    return figures;
}

// Runs this program with `arguments`; its standard output, empty when it failed.
QByteArray runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QByteArray();
    return child.readAllStandardOutput();
}

// The cold first screen in `rounds` new processes and its replay in as many (the project closed
// meanwhile; the two in turn, each first in every other round); the medians.
Figures measureCold(const QString& folder, long long lang, int rounds)
{
    const QString statementsFile = QDir(folder).filePath(QStringLiteral("../cold_statements.bin"));
    const QStringList tail {folder, QString::number(lang), statementsFile};
    // The statements, from a list of its own: capturing them slows the list down.
    if (childFigures(runChild(QStringList {QStringLiteral("--cold-capture")} + tail), "captured").isEmpty()) {
        std::fprintf(stderr, "cold first screen: capture failed\n");
        return Figures();
    }
    QVector<double> ours;
    QVector<double> baseline;
    QVector<double> sameProcess;
    QVector<double> counted;
    QVector<double> baselineCounted;
    int statements = 0;
    for (int round = 0; round < rounds; ++round) {
        for (int step = 0; step < 2; ++step) {
            const bool list = (step == 0) == (round % 2 == 0);
            const QByteArray output = runChild(QStringList {list ? QStringLiteral("--cold") : QStringLiteral("--cold-replay")} + tail);
            const QVector<double> figures = childFigures(output, list ? "cold" : "raw");
            if (figures.size() != (list ? 4 : 2) || figures.first() < 0 || figures.last() < 0) {
                std::fprintf(stderr, "cold first screen: round %d, %s failed\n", round + 1, list ? "list" : "replay");
                continue;
            }
            if (list) {
                ours << figures.at(0);
                statements = int(figures.at(1));
                sameProcess << figures.at(2);
                counted << figures.at(3);
            } else {
                baseline << figures.at(0);
                baselineCounted << figures.at(1);
            }
        }
    }
    QFile::remove(statementsFile);
    QFile::remove(statementsFile + QStringLiteral(".count"));
    Figures figures;
    figures.ours = median(ours);
    figures.baseline = median(baseline);
    figures.ratio = figures.ours / figures.baseline;
    std::printf("%-28s ours %8.2f ms   raw SQL %8.2f ms (%3d statements)   ratio %5.2f   (%d + %d new processes)\n",
                "first screen, cold", figures.ours, figures.baseline, statements, figures.ratio,
                int(ours.size()), int(baseline.size()));
    std::printf("  raw SQL replayed in the list's own process after it, on another new connection: %.2f ms (ratio %.2f)\n",
                median(sameProcess), figures.ours / median(sameProcess));
    std::printf("  rows counted (after the first paint) %.2f ms from the list's making; raw SQL then the count's "
                "statements %.2f ms (ratio %.2f)\n",
                median(counted), median(baselineCounted), median(counted) / median(baselineCounted));
    return figures;
}

// A keyword search's whole result selected (a click on its first row, Ctrl+A), then the search
// cleared (the found products stay selected among every product), then typed again (the result
// whole and selected); then every product selected, searched and cleared (the found products
// stay selected): each step until the list has its rows and selection, with the GUI thread's
// longest wall-clock gap meanwhile. Returns whether every gap met its target.
bool measureSearchSelection(const QString& keyword, int count)
{
    const double targetMs = 200;
    const int PRICE_COLUMN = 3;
    ListWindow found;
    DBView* list = found.view->dbView();
    const DBViewModel* rows = list->model();
    QTableView* table = list->tableView();
    const auto waitUntil = [](const std::function<bool()>& done, int msec = 600000) {
        QDeadlineTimer deadline(msec);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return done();
    };
    const auto listed = [rows](int total) { return !rows->isReading() && rows->isCounted() && rows->totalRowCount() == total; };
    // Sorted by price, the found products are spread over the whole list, a few rows apart.
    table->sortByColumn(PRICE_COLUMN, Qt::AscendingOrder);
    waitUntil([&]() { return !rows->isReading(); });
    found.view->setSearchText(keyword);
    waitUntil([&]() { return !rows->isReading() && rows->isCounted(); });
    const int matching = rows->totalRowCount();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(rows->index(0, 1)).center());
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    if (!waitUntil([&]() { return list->selectedCount() == matching; })) {
        std::fprintf(stderr, "select all took %d of %d products\n", list->selectedCount(), matching);
        return false;
    }
    bool met = true;
    const auto step = [&](const char* what, const QString& text, int total) {
        GuiStall stall;
        QElapsedTimer timer;
        stall.start();
        timer.start();
        found.view->setSearchText(text);
        // The list read, then its selection restored (at once, or page by page as it is fetched).
        const bool done = waitUntil([&]() { return listed(total); })
            && waitUntil([&]() { return list->selectedCount() == matching; }, 5000);
        const double ms = timer.nsecsElapsed() / 1e6;
        stall.stop();
        const bool stepMet = done && stall.longestMs() < targetMs;
        met = met && stepMet;
        std::printf("%-40s %8.0f ms   %d of %d rows selected   longest GUI gap %.0f ms (target < %.0f ms) %s\n", what, ms,
                    list->selectedCount(), rows->totalRowCount(), stall.longestMs(), targetMs, stepMet ? "met" : "MISSED");
    };
    std::printf("\"%s\" in the list sorted by price: %d rows, all selected\n", qPrintable(keyword), matching);
    step("select all of a search, then clear it", QString(), count);
    step("  ... then search again", keyword, matching);
    // Every row selected (Ctrl+A on the whole list), then searched and cleared: the found rows
    // stay selected, whatever the size of the selection.
    found.view->setSearchText(QString());
    waitUntil([&]() { return listed(count); });
    {
        GuiStall stall;
        stall.start();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        const bool all = waitUntil([&]() { return list->selectedCount() == count; });
        stall.stop();
        const bool stepMet = all && stall.longestMs() < targetMs;
        met = met && stepMet;
        std::printf("%-40s %d of %d rows selected   longest GUI gap %.0f ms (target < %.0f ms) %s\n", "select all of the list",
                    list->selectedCount(), count, stall.longestMs(), targetMs, stepMet ? "met" : "MISSED");
    }
    step("every row selected, then searched", keyword, matching);
    step("  ... then cleared", QString(), count);
    return met;
}

} // namespace

// Whether the program opened its project (said when not); its first language is then the list's.
bool openedInItsLanguage(const ProgramMainWindow& program)
{
    if (!program.opened()) {
        std::fprintf(stderr, "cannot open the project: %s\n", qPrintable(ProjectShop::instance()->errorMessage()));
        return false;
    }
    ProjectShop::instance()->loadLangObjects();
    if (!ProjectShop::instance()->langIds().isEmpty())
        GlobalNexaDBEventDispatcher::setCurrentIdLang(ProjectShop::instance()->langIds().first());
    return true;
}

// The products list of the project in `folder` sorted by each column, in a new program's main
// window.
int measureSorts(const QString& folder)
{
    ProgramMainWindow program(folder);
    if (!openedInItsLanguage(program))
        return 1;
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    bool met = false;
    int products = 0;
    {
        ListWindow list(program.newPage());
        products = list.view->dbView()->model()->totalRowCount();
        std::printf("products list: %d products\n", products);
        met = printSortPages(list.view->dbView(), list.counter, SORT_PAGES);
    }
    // A search's result and a filtered list sorted by the name and by the price, each way: the
    // first page painted within FILTERED_SORT_TARGET_MS (wall), the file in the system's cache.
    readIntoCache(ProjectShop::instance()->activeLocalDB()->filePath());
    const double FILTERED_SORT_TARGET_MS = 1000;
    for (const bool searched : {true, false}) {
        ListWindow list(program.newPage());
        DBViewModel* model = list.view->dbView()->model();
        if (searched) {
            list.view->setSearchText(QStringLiteral("Product 1"));
        } else {
            auto* filter = static_cast<AdvancedSearchPropertiesProducts*>(list.view->searchProperties());
            AdvancedSearchCriteria price(FormProduct::F_PRICE, AdvancedSearchCriteria::KIND_NUMBER);
            price.setMinimum(true, 20);
            price.setMaximum(true, 40);
            filter->setCriteria(price);
            list.view->reload();
        }
        waitForReading(model);
        waitForPaint(list.counter);
        std::printf("%s: %d products\n", searched ? "keyword search \"Product 1\"" : "filtered by a price from 20 to 40",
                    model->totalRowCount());
        for (const int column : {1, 3}) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                GuiStall stall;
                stall.start();
                QElapsedTimer timer;
                timer.start();
                list.view->dbView()->tableView()->sortByColumn(column, order);
                waitForReading(model);
                waitForPaint(list.counter);
                const double ms = timer.nsecsElapsed() / 1e6;
                stall.stop();
                const bool kept = ms <= FILTERED_SORT_TARGET_MS && stall.longestMs() <= STALL_TARGET_MS;
                met = met && kept;
                std::printf("  sorted by %-20s %-10s first page %8.1f ms, longest stall %6.1f ms (targets %.0f, %.0f) %s; load %s\n",
                            qPrintable(model->headerData(column, Qt::Horizontal).toString()),
                            order == Qt::AscendingOrder ? "ascending" : "descending", ms, stall.longestMs(),
                            FILTERED_SORT_TARGET_MS, STALL_TARGET_MS, kept ? "met" : "MISSED", qPrintable(loadAverage()));
            }
        }
    }
    {
        // A search of a tenth, every row and a price filter, in the list sorted by name, price and
        // reference.
        ListWindow list(program.newPage());
        DBView* rows = list.view->dbView();
        auto* filter = static_cast<AdvancedSearchPropertiesProducts*>(list.view->searchProperties());
        ListSearching searching;
        searching.search = [&list](const QString& text) { list.view->setSearchText(text); };
        searching.filter = [&list, filter](bool on) {
            AdvancedSearchCriteria price(FormProduct::F_PRICE, AdvancedSearchCriteria::KIND_NUMBER);
            price.setMinimum(on, 20);
            price.setMaximum(on, 40);
            filter->setCriteria(price);
            list.view->reload();
        };
        searching.tenth = QStringLiteral("Product 1");
        searching.every = QStringLiteral("Product");
        searching.filtered = QStringLiteral("filtered by a price from 20 to 40");
        QVector<int> columns;
        for (const QStringList& titles : {QStringList {QStringLiteral("name")}, QStringList {QStringLiteral("price")},
                                          QStringList {QStringLiteral("reference")}}) {
            const int column = columnTitled(rows, titles);
            if (column >= 0)
                columns << column;
        }
        met = printSortedSearches(rows, list.counter, searching, columns) && met;
    }
    met = measureSearchSelection(QStringLiteral("Product 1"), products) && met;
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return met ? 0 : 2;
}

// A large removal in a new program's main window, on a copy of the project kept in `kept` (its
// first opening checks the copy): a keyword search that finds a tenth of the catalogue, all
// selected, removed (as Yes to the question does) while the removal's box shows how far it is;
// then the project closed. The longest gap of the GUI thread's event loop (wall) for each.
int measureRemoval(const QString& kept)
{
    const QString copy = QDir(kept).filePath(QStringLiteral("../removal/"));
    QDir(copy).removeRecursively();
    QDir().mkpath(copy);
    for (const QFileInfo& file : QDir(kept).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(file.filePath(), QDir(copy).filePath(file.fileName()))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(file.filePath()));
            return 1;
        }
    }
    const auto removeCopy = qScopeGuard([copy] { QDir(copy).removeRecursively(); });
    QDir().mkpath(QDir(copy).filePath(QStringLiteral("resources")));
    // The seed writes no unique ids, which a removal's change log needs: given here, once.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("unids"));
        db.setDatabaseName(QDir(copy).filePath(QStringLiteral("local.sqlite")));
        QStringList updates;
        const bool opened = db.open();
        QSqlQuery query(db);
        if (opened && query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            QStringList tables;
            while (query.next())
                tables << query.value(0).toString();
            for (const QString& table : qAsConst(tables)) {
                if (!query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
                    continue;
                while (query.next()) {
                    const QString column = query.value(1).toString();
                    if (column.endsWith(QLatin1String("reserved_unid")))
                        updates << QStringLiteral("UPDATE \"%1\" SET %2 = 'bench-%1-' || rowid WHERE %2 IS NULL OR %2 = ''")
                                       .arg(table, column);
                }
            }
        }
        bool given = db.isOpen() && query.exec(QStringLiteral("BEGIN"));
        for (const QString& update : qAsConst(updates))
            given = given && query.exec(update);
        given = given && query.exec(QStringLiteral("COMMIT"));
        query.finish();
        db.close();
        if (!given) {
            std::fprintf(stderr, "cannot give the rows unique ids: %s\n", qPrintable(query.lastError().text()));
            return 1;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unids"));
    // The program shows long work off the GUI thread.
    LongWorkProgress::install();
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    bool met = false;
    {
        ProgramMainWindow program(copy);
        if (!openedInItsLanguage(program))
            return 1;
        const LocalSqlDatabase* database = ProjectShop::instance()->activeLocalDB();
        // The list goes before the close, as the main window's pages go.
        {
            ListWindow list(program.newPage());
            DBViewProducts* view = list.view;
            DBViewModel* model = view->dbView()->model();
            const int all = model->totalRowCount();
            const QString tenth = QStringLiteral("Product 1");
            view->setSearchText(tenth);
            waitForPaint(*view, list.counter);
            QTest::qWaitFor([model]() { return !model->isReading() && model->isCounted(); }, 60000);
            // As the merchant does: a click on the first row, then Ctrl+A.
            QTableView* table = view->dbView()->tableView();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              table->visualRect(model->index(0, 1)).center());
            const int found = model->totalRowCount();
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
            QTest::qWaitFor([view, model, found]() {
                return view->dbView()->selectedCount() == found && !model->isReading();
            }, 60000);
            const QList<DocumentID> removed = view->dbView()->selectedDocIds();
            if (removed.size() != found) {
                std::fprintf(stderr, "select all took %d of %d products\n", int(removed.size()), found);
                return 1;
            }
            GuiStall stall;
            QElapsedTimer timer;
            stall.start();
            timer.start();
            // A failure is said in a box: printed and closed.
            QTimer dismiss;
            QObject::connect(&dismiss, &QTimer::timeout, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    std::fprintf(stderr, "%s\n", qPrintable(box->text()));
                    box->reject();
                }
            });
            dismiss.start(500);
            view->NexaDBView::removeSelectedDocuments();
            dismiss.stop();
            QTest::qWaitFor([model]() { return !model->isReading() && model->isCounted(); }, 60000);
            waitForPaint(*view, list.counter);
            stall.stop();
            const double removalMs = timer.nsecsElapsed() / 1e6;
            QStringList rowIds;
            for (const DocumentID& id : removed)
                rowIds << QString::number(FullTextIndexerRequester::rowIdOf(id.type(), id.sqlId()));
            QSqlQuery query(database->database());
            const bool counted = query.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rowid IN (%2)")
                                                .arg(FullTextIndexerRequester::TABLE_NAME, rowIds.join(QLatin1Char(','))))
                && query.next();
            const int leftInIndex = counted ? query.value(0).toInt() : -1;
            query.finish();
            std::printf("%-28s %8.0f ms   \"%s\": %d of %d products, %d listed after, %d left in the keyword index; "
                        "longest GUI gap %.0f ms\n",
                        "large removal", removalMs, qPrintable(tenth), int(removed.size()), all, model->totalRowCount(),
                        leftInIndex, stall.longestMs());
            met = leftInIndex == 0 && model->totalRowCount() == 0 && stall.longestMs() < STALL_TARGET_MS;
        }
        GuiStall stall;
        QElapsedTimer timer;
        stall.start();
        timer.start();
        ProjectShop::instance()->closeProject();
        stall.stop();
        std::printf("%-28s %8.0f ms   longest GUI gap %.0f ms\n", "then close the project",
                    timer.nsecsElapsed() / 1e6, stall.longestMs());
    }
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    std::printf("targets: a large removal's longest GUI gap < %.0f ms (wall), the keyword index in step, none "
                "listed after %s\n",
                STALL_TARGET_MS, met ? "met" : "MISSED");
    return met ? 0 : 2;
}

// The merchant's path through the products list of the project in `folder` sorted by name, in a
// new program's main window (MerchantPath): a tenth of the catalogue typed, a row of it clicked
// and the search cleared, one letter typed (every product) and cleared, the advanced search's
// price filter and its clear.
int measureMerchantPath(const QString& folder)
{
    ProgramMainWindow program(folder);
    if (!openedInItsLanguage(program))
        return 1;
    readIntoCache(ProjectShop::instance()->activeLocalDB()->filePath());
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    ListWindow list(program.newPage());
    DBView* rows = list.view->dbView();
    std::printf("products list: %d products\n", rows->model()->totalRowCount());
    MerchantPath::printTargets();
    MerchantPath path(list.view, list.counter);
    const int name = columnTitled(rows, {QStringLiteral("name")});
    if (name >= 0)
        path.sortBy(name);
    path.type(QStringLiteral("\"Product 1\" typed (a tenth), sorted by name"), QStringLiteral("Product 1"));
    path.clearKeeping(QStringLiteral("  cleared, its 5th row clicked before, kept in view"), 4);
    path.type(QStringLiteral("\"Product 9\" typed (a tenth)"), QStringLiteral("Product 9"));
    path.clearKeepingLast(QStringLiteral("  cleared, its last row clicked (Ctrl+End), kept in view"));
    path.type(QStringLiteral("\"p\" typed (every product)"), QStringLiteral("p"));
    path.clear(QStringLiteral("  cleared"));
    path.filter(QStringLiteral("advanced search: a price from 20 to 40"), FormProduct::F_PRICE, 20, 40);
    path.clearFilter(QStringLiteral("  its filter cleared"));
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return path.met() ? 0 : 2;
}

const char* const USAGE = "usage: bench_product_list [COUNT [ROUNDS]]\n"
                          "       bench_product_list --sort-pages FOLDER COUNT\n"
                          "       bench_product_list --merchant-path FOLDER COUNT\n"
                          "       bench_product_list --removal FOLDER COUNT\n"
                          "       bench_product_list --cold|--cold-capture|--cold-replay FOLDER LANGUAGE_ID FILE\n";

int main(int argc, char** argv)
{
    prepareBenchRun();
    startProgramBeforeApplication();
    QApplication app(argc, argv);
    // Started as the program starts (the merchant's column headers loaded among the rest), its
    // settings beside the project.
    if (argc > 4
        && (qstrcmp(argv[1], "--cold") == 0 || qstrcmp(argv[1], "--cold-capture") == 0
            || qstrcmp(argv[1], "--cold-replay") == 0)) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const long long lang = QString::fromLocal8Bit(argv[3]).toLongLong();
        const QString statementsFile = QString::fromLocal8Bit(argv[4]);
        startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
        if (qstrcmp(argv[1], "--cold-replay") == 0)
            return coldReplay(folder, lang, statementsFile);
        return coldFirstScreen(folder, lang, statementsFile, qstrcmp(argv[1], "--cold-capture") == 0);
    }
    if (argc == 4 && qstrcmp(argv[1], "--removal") == 0) {
        const QString kept = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("shop/"));
        startProgramAfterApplication(QDir(kept).filePath(QStringLiteral("../program")));
        const bool made = keepProject(kept, positiveNumber(argv[3]), [](ProjectShop* project, int count) {
            QList<long long> langs;
            QList<long long> topCategories;
            return seedProject(project, count, langs, topCategories);
        });
        return made ? measureRemoval(kept) : 1;
    }
    const auto fill = [](ProjectShop* project, int count) {
        QList<long long> langs;
        QList<long long> topCategories;
        return seedProject(project, count, langs, topCategories);
    };
    const int sorted = runSortModes(argc, argv, fill, measureSorts, USAGE);
    if (sorted >= 0)
        return sorted;
    const int walked = runSortModes(argc, argv, fill, measureMerchantPath, USAGE, "--merchant-path", "--merchant-measure");
    if (walked >= 0)
        return walked;
    const int count = argc > 1 ? positiveNumber(argv[1]) : 100000;
    if (argc > 2)
        gRounds = positiveNumber(argv[2]);
    if (argc > 3 || count <= 0 || gRounds <= 0)
        return wrongArguments(USAGE);

    QTemporaryDir dir;
    startProgramAfterApplication(dir.filePath(QStringLiteral("program")));
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();
    QList<long long> langs;
    QList<long long> topCategories;
    if (!seedProject(project, count, langs, topCategories))
        return 1;

    sqlite3* handle = sqliteHandle(SqliteQueryMultiThread::connection(database));
    if (!handle) {
        std::fprintf(stderr, "no SQLite handle\n");
        return 1;
    }
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    std::printf("medians of %d interleaved rounds; raw SQL: the list's own statements replayed through the SQLite C API\n",
                gRounds);

    // First screen: the list made in a shown window, its model filled, laid out and painted once.
    HostWindow host;
    int paints = 0;
    int counted = 0;
    int fetched = 0;
    QString firstRowText;
    // The rows counted after the first paint: from the list's making, and the count's statements.
    QVector<double> countedTimes;
    StatementCapture countCapture(handle);
    const Figures first = measure("first screen", handle, [&](StatementCapture* capture) {
        ListWindow* list = nullptr;
        QElapsedTimer since;
        since.start();
        const double ms = timed(capture, [&list, &host]() { list = new ListWindow(&host); });
        const DBViewModel* model = list->view->dbView()->model();
        if (capture) {
            paints = list->counter.paints;
            countCapture.start();
        }
        if (processEventsUntil([model]() { return model->isCounted(); }))
            countedTimes << since.nsecsElapsed() / 1e6;
        if (capture)
            countCapture.stop();
        if (capture) {
            counted = model->totalRowCount();
            fetched = model->fetchedRowCount();
            QStringList firstRow;
            for (int column = 1; column < model->columnCount(); ++column)
                firstRow << model->data(model->index(0, column)).toString();
            firstRowText = firstRow.join(QStringLiteral(" | "));
        }
        delete list;
        host.settle();
        return ms;
    });
    std::printf("  %d rows counted, %d fetched, %d paint(s); first row: %s\n", counted, fetched, paints,
                qPrintable(firstRowText));
    std::printf("  rows counted (after the first paint) %.2f ms from the list's making (median); the count's raw "
                "SQL %.2f ms (%d statement(s) on the list's connection%s)\n",
                median(countedTimes), replayStatements(handle, countCapture.statements()),
                int(countCapture.statements().size()),
                countCapture.statements().isEmpty() ? ": counted on a reading thread" : "");

    ListWindow list;
    DBViewProducts* view = list.view;
    const DBViewModel* model = view->dbView()->model();
    // A search the replay repeats leaves its matches under its own search number: removed after.
    const auto forgetReplayed = [handle](const QVector<CapturedStatement>& statements) {
        forgetReplayedMatches(handle, statements);
    };
    int found = 0;
    // Where a search's time goes on the reading thread: its start, its connection's opening,
    // the statements and the sort there, then (the first page's rows warmed, the connection
    // closed) until the GUI thread sees it done.
    QVector<double> threadStart, connecting, reading, afterRead, waking;
    // A reading connection keeps a search's matches while the file is unchanged (the same search
    // again finds them made): the timed rounds alternate with a keyword of the same kind
    // (`other`), so that each makes its own; the raw SQL replays the first keyword's.
    int searches = 0;
    const auto search = [&](const QString& keyword, const QString& other) {
        return [&, keyword, other](StatementCapture* capture) {
            view->setSearchText(QString());
            waitForPaint(*view, list.counter);
            const QString typed = !capture && ++searches % 2 ? other : keyword;
            const double ms = timedUntilShown(capture, list.ownWindow, [&]() {
                view->setSearchText(typed);
                // A long search shows "Searching..." first: timed until its rows are painted.
                waitForRows(model);
                waitForPaint(*view, list.counter);
            });
            found = model->totalRowCount();
            const ListIdReader::Handle job = ListIdReader::lastStarted();
            if (!capture && job && job->moments.waited) {
                const ListIdReader::Job::Moments& at = job->moments;
                threadStart << (at.running - at.started) / 1e6;
                connecting << (at.connected - at.running) / 1e6;
                reading << (at.read - at.connected) / 1e6;
                afterRead << (at.finished - at.read) / 1e6;
                waking << (at.waited - at.finished) / 1e6;
            }
            return ms;
        };
    };
    const auto printHandOver = [&]() {
        std::printf("  on the reading thread (medians): thread started %.2f ms, connection opened %.2f ms, statements and "
                    "sort %.2f ms, first page warmed and connection closed %.2f ms, seen done by the GUI thread %.2f ms; "
                    "hand-over %.2f ms\n",
                    median(threadStart), median(connecting), median(reading), median(afterRead), median(waking),
                    median(threadStart) + median(connecting) + median(afterRead) + median(waking));
        threadStart.clear();
        connecting.clear();
        reading.clear();
        afterRead.clear();
        waking.clear();
    };
    // A first search, so that the measured ones also drop the matches of the one before.
    view->setSearchText(QStringLiteral("Produit 1"));
    const QString keyword = QStringLiteral("Product 4242");
    const Figures searched = measure("keyword search", handle, search(keyword, QStringLiteral("Product 4243")),
                                     forgetReplayed);
    std::printf("  \"%s\": %d rows\n", qPrintable(keyword), found);
    printHandOver();
    // Under three characters the index is scanned: a fragment no product holds.
    const QString shortKeyword = QStringLiteral("xq");
    const Figures shortSearched =
        measure("short keyword search", handle, search(shortKeyword, QStringLiteral("qx")), forgetReplayed);
    std::printf("  \"%s\": %d rows\n", qPrintable(shortKeyword), found);
    printHandOver();
    view->setSearchText(QString());
    waitForPaint(*view, list.counter);

    // The subtree of the fourth top category (about a tenth of the products by default
    // category, a tenth more by link) with prices from 20 to 40 (about a fifth).
    auto* filter = static_cast<AdvancedSearchPropertiesProducts*>(view->searchProperties());
    filter->setCheckedCategories({topCategories.at(3)});
    AdvancedSearchCriteria price(FormProduct::F_PRICE, AdvancedSearchCriteria::KIND_NUMBER);
    price.setMinimum(true, 20);
    price.setMaximum(true, 40);
    filter->setCriteria(price);
    const Figures filtered = measure("filtered search", handle, [&](StatementCapture* capture) {
        const double ms = timedUntilShown(capture, list.ownWindow, [&]() {
            view->reload();
            waitForRows(model);
            waitForPaint(*view, list.counter);
        });
        found = model->totalRowCount();
        return ms;
    });
    std::printf("  category subtree + price range: %d rows\n", found);

    // What a merchant does with the whole catalogue, in a new list: scrolling to the real end,
    // select all (Ctrl+A), then the removal's question (the selection read and counted).
    double scrolled = -1;
    double selected = -1;
    double asked = -1;
    long scrollGrowthKb = 0;
    {
        ListWindow whole;
        QTableView* table = whole.view->dbView()->tableView();
        DBViewModel* rows = whole.view->dbView()->model();
        const long before = residentMemoryKb();
        long halfway = -1;
        scrolled = timed(nullptr, [&]() {
            QScrollBar* bar = table->verticalScrollBar();
            while (rows->canFetchMore(QModelIndex())) {
                bar->setValue(bar->maximum());
                QApplication::processEvents();
                if (halfway < 0 && rows->fetchedRowCount() >= rows->totalRowCount() / 2)
                    halfway = residentMemoryKb();
            }
        });
        const long after = residentMemoryKb();
        scrollGrowthKb = after - qMax(before, halfway);
        std::printf("%-28s %8.0f ms   %d rows   resident %.1f MB before, %.1f MB halfway, %.1f MB at the end, peak %.1f MB\n",
                    "scroll to the end", scrolled, rows->fetchedRowCount(), before / 1024.0, halfway / 1024.0,
                    after / 1024.0, peakMemoryKb() / 1024.0);
        table->scrollToTop();
        QApplication::processEvents();
        selected = timed(nullptr, [&]() {
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
            waitForPaint(*whole.view, whole.counter);
        });
        std::printf("%-28s %8.0f ms   peak %.1f MB\n", "select all (Ctrl+A)", selected, peakMemoryKb() / 1024.0);
        int count = 0;
        asked = timed(nullptr, [&]() { count = whole.view->dbView()->selectedDocIds().size(); });
        std::printf("%-28s %8.0f ms   %d products   peak %.1f MB\n", "removal's question", asked, count,
                    peakMemoryKb() / 1024.0);
    }

    {
        ListWindow sorted;
        printSortPages(sorted.view->dbView(), sorted.counter, SORT_PAGES);
    }

    // A keyword search that finds about a tenth of the catalogue ("Product 1": 1, 10 to 19, 100 to
    // 199 ...), in a new list: the search until painted, select all (Ctrl+A), then the removal's
    // question (the selection read and counted).
    double foundSelected = -1;
    double foundAsked = -1;
    double foundSearched = -1;
    // The peak of these steps alone; the process's peak so far is kept for the end.
    const long peakBeforeFound = peakMemoryKb();
    const bool peakRestarted = restartPeakMemory();
    {
        const long residentBefore = residentMemoryKb();
        ListWindow found;
        QTableView* table = found.view->dbView()->tableView();
        const QString tenth = QStringLiteral("Product 1");
        foundSearched = timed(nullptr, [&]() {
            found.view->setSearchText(tenth);
            waitForRows(found.view->dbView()->model());
            waitForPaint(*found.view, found.counter);
        });
        const int rows = found.view->dbView()->model()->totalRowCount();
        foundSelected = timed(nullptr, [&]() {
            QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
            waitForPaint(*found.view, found.counter);
        });
        int selectedCount = 0;
        foundAsked = timed(nullptr, [&]() { selectedCount = found.view->dbView()->selectedDocIds().size(); });
        std::printf("%-28s %8.0f ms   \"%s\": %d rows (%.1f %%)\n", "search a tenth", foundSearched,
                    qPrintable(tenth), rows, 100.0 * rows / count);
        std::printf("%-28s %8.0f ms   %d rows fetched\n", "  then select all (Ctrl+A)", foundSelected,
                    found.view->dbView()->model()->fetchedRowCount());
        std::printf("%-28s %8.0f ms   %d products\n", "  then the removal's question", foundAsked, selectedCount);
        std::printf("%-28s %8.0f ms   select all and question %.0f ms   resident %.1f MB before, peak %.1f MB%s\n",
                    "  search, select all, question", foundSearched + foundSelected + foundAsked,
                    foundSelected + foundAsked, residentBefore / 1024.0, peakMemoryKb() / 1024.0,
                    peakRestarted ? " (of these steps)" : " (of the process)");
    }

    const bool searchSelectionMet = measureSearchSelection(QStringLiteral("Product 1"), count);

    // A new program's first list, in processes of its own (the project closed here meanwhile).
    const QString folder = project->currentProjectDir();
    const QString file = database->filePath();
    project->closeProject();
    const Figures cold = measureCold(folder, langs.first(), gRounds);

    const long peak = qMax(peakMemoryKb(), peakBeforeFound);
    std::printf("peak memory (VmHWM): %.1f MB\n", peak / 1024.0);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    // Each ratio as its target in words and how it was met.
    const auto ratioTarget = [count](const Figures& figures, double ratio) {
        QString target;
        const QString met = ratioVerdict(figures.ours, figures.baseline, figures.ratio, ratio, count, &target);
        return target + QStringLiteral(" raw SQL ") + met;
    };
    const QString filteredTarget = ratioTarget(filtered, 2);
    std::printf("targets: first screen %s (warm), %s (cold), keyword search %s, short keyword search %s, filtered < 500 "
                "ms or %s\n",
                qPrintable(ratioTarget(first, 1.6)), qPrintable(ratioTarget(cold, 3)), qPrintable(ratioTarget(searched, 2)),
                qPrintable(ratioTarget(shortSearched, 10)),
                qPrintable(filtered.ours >= 0 && filtered.ours < 500
                               ? filteredTarget.section(QStringLiteral(" raw SQL "), 0, 0) + QStringLiteral(" raw SQL met (under 500 ms)")
                               : filteredTarget));
    // Linear growth shows across runs at 10k, 100k and 1M; memory stays flat past the middle.
    std::printf("targets: select all < %.0f ms (5 s at 1M, linear) %s, removal's question < 1 s %s, "
                "resident memory grows < 64 MB over the second half of the scroll %s (%.1f MB)\n",
                5000.0 * count / 1000000, verdict(selected < qMax(200.0, 5000.0 * count / 1000000)),
                verdict(asked < 1000), verdict(scrollGrowthKb < 64 * 1024), scrollGrowthKb / 1024.0);
    const double foundTarget = qMax(1000.0, 5000.0 * count / 1000000);
    std::printf("targets: on a search of a tenth, select all and the removal's question < %.0f ms (1 s at 100k, 5 s "
                "at 1M) %s\n",
                foundTarget, verdict(foundSelected >= 0 && foundSelected + foundAsked < foundTarget));
    std::printf("targets: a search's result all selected, the search cleared and typed again, longest GUI gap < 200 ms %s\n",
                verdict(searchSelectionMet));

    // Opening the project again: after a clean close, and once its file was written behind the
    // program's back (the whole file then read for damage).
    const auto reopen = [&]() {
        project->closeProject();
        QElapsedTimer opening;
        opening.start();
        const bool opened = project->openProject(folder, false, nullptr);
        return opened ? opening.nsecsElapsed() / 1e6 : -1.0;
    };
    const double cleanOpen = reopen();
    project->closeProject();
    {
        QFile touched(file);
        if (touched.open(QIODevice::ReadWrite))
            touched.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    const double checkedOpen = reopen();
    std::printf("%-28s %8.0f ms after a clean close, %.0f ms with the whole file checked\n", "open the project", cleanOpen,
                checkedOpen);
    std::printf("targets: open after the first time < 2 s %s\n", verdict(cleanOpen >= 0 && cleanOpen < 2000));
    project->closeProject();
    return 0;
}
