// Seeds a shop project with orders (each with three cart rows, a delivery and a billing
// address, and a customer of its own with two addresses; one order every ten minutes from
// 2023-01-01) in one transaction of bound inserts, builds the keyword search's full-text index,
// then, in a new process that opens the project as the program does, prints: the time until the
// orders list's first screen of rows is painted (the median of lists made again, warm, and cold),
// the time of a keyword search that finds an order by its address, the list sorted by each
// column (its first page and its next pages, BenchSortPages.h), the export of a year of orders
// to CSV (every field the export page offers) in orders per second, each beside its baseline
// (the statements it ran, captured by a trace hook and replayed through the SQLite C API on the
// same connection; the cold first screen's on a new connection) with their ratio, and the
// process's peak memory, with the load average before and after and the targets.
// Cold is a new program's first list: a new process starts as the program does (its start-up
// calls), the project manager opens the project on a new connection and the main window shows its
// dashboard, then the list is made in the main window and timed until painted (its widgets, model
// and columns used for the first time in the process, its statements run on the new connection);
// the median of 5 processes. The first list of the benchmark's own process is printed too.
// The first screen's targets are against the same screen done the plain way: the list's
// statements replayed through the SQLite C API, then a plain QTableView (Qt's style and delegate,
// the list's column widths and row height) over a model of the cells the list showed, painted in
// the same page; warm taken in turns with the list, cold as the first table of a new process
// started in the same way (its statements on another new connection), in turns with the list's.
// The statements alone left out the making, laying out and painting of a table, which both do
// and which a new process pays most for (the first shaping of the cells' text); the plain way
// gets its cells formatted and its widths given (it pays neither reading through Qt, formatting
// nor measuring) and has no toolbar or search field. The raw SQL alone is still printed beside it.
// The list counts its orders (SELECT COUNT) in the event loop's pass after its first screen is
// painted: the first screen is timed to that paint, and its baselines (the plain table and the
// raw SQL) replay the statements the list ran up to it, the count on neither side. The time
// until the orders are counted is printed beside, from the list's making, against the plain
// table followed by the count's statement replayed (the count's raw SQL alone printed too).
// Usage: bench_orders [count] [rounds] (100000 orders and 7 warm lists by default; the figures
// are taken by bench_orders --measure FOLDER ROUNDS, the cold rounds by
// bench_orders --cold-list|--cold-plain FOLDER DATA_FILE). The list sorted by each column alone:
// bench_orders --sort-pages FOLDER COUNT, on a project of COUNT orders kept in FOLDER (made there
// the first time, reused after), then its customers list sorted by each column the same way and
// searched (a tenth, every customer) sorted by the name and the email. The merchant's path through
// both lists, typed and clicked at a person's pace (BenchMerchantPath.h):
// bench_orders --merchant-path FOLDER COUNT, on the same kept project.
#include "DBView.h"
#include "DBViewCustomers.h"
#include "DBViewModel.h"
#include "DBViewOrders.h"
#include "Errorable.h"
#include "ExportGlobalSettings.h"
#include "FieldReportListWidget.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "ProjectShop.h"
#include "ReportDocumentExporter.h"
#include "SqliteQueryMultiThread.h"
#include "TableCustomer.h"
#include "TableCustomerAddress.h"
#include "TableOrder.h"
#include "TableOrderAddress.h"
#include "TableOrderCartRow.h"

#include "AdvancedSearchPropertiesOrders.h"
#include "BenchMerchantPath.h"
#include "BenchPaint.h"
#include "BenchProgramStart.h"
#include "BenchProject.h"
#include "BenchRounds.h"
#include "BenchSortPages.h"
#include "PeakMemory.h"
#include "StatementReplay.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

const int CART_ROWS = 3;
const QDate FIRST_ORDER_DAY(2023, 1, 1);
// Next pages timed after each sort.
const int SORT_PAGES = 20;
const qint64 ORDER_EVERY_MSECS = 10 * 60 * 1000;

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

bool seedOrders(const LocalSqlDatabase* database, int count)
{
    const NetSqlDatabase* model = database->base_modele();
    const auto* orders = static_cast<const TableOrder*>(model->getNsTable(TableOrder::TABLE_NAME));
    const auto* customers = model->getNsTable(TableCustomer::TABLE_NAME);
    const auto* customerAddresses = static_cast<const TableCustomerAddress*>(model->getNsTable(TableCustomerAddress::TABLE_NAME));
    const auto* orderAddresses = model->getNsTable(TableOrderAddress::TABLE_NAME);
    const auto* cartRows = static_cast<const TableOrderCartRow*>(model->getNsTable(TableOrderCartRow::TABLE_NAME));
    const QStringList addressFields = {TablePostalAddress::F_TYPE_ADDRESS, TablePostalAddress::F_FULLNAME,
                                       TablePostalAddress::F_STREET1,      TablePostalAddress::F_CITY,
                                       TablePostalAddress::F_ZIPCODE,      TablePostalAddress::F_COUNTRY};
    const QString created = NetSqlTable::RESERVED_TIME_CREATION;
    const QString unid = NetSqlTable::FIELD_UNID_CREATION;
    QSqlDatabase db = database->database();
    QSqlQuery customer(db), customerAddress(db), order(db), orderAddress(db), cartRow(db);
    if (!prepareInsert(customer, customers, {unid, created, TableCustomer::F_FULLNAME, TableCustomer::F_EMAIL})
        || !prepareInsert(customerAddress, customerAddresses,
                                QStringList{unid, customerAddresses->fieldFkCustomer()->name()} + addressFields)
        || !prepareInsert(order, orders,
                                {unid, created, TableOrder::F_ORDER_IDENTIFIER, TableOrder::F_STATUT_ORDER,
                                 TableOrder::F_TOTAL_PAID, TableOrder::F_TOTAL_TAX, TableOrder::F_TOTAL_PRODUCTS,
                                 TableOrder::F_TOTAL_SHIPPING, TableOrder::F_CURRENCY, TableOrder::F_EMAIL,
                                 TableOrder::F_TYPE_PAYMENT, orders->fieldFkCustomer()->name()})
        || !prepareInsert(orderAddress, orderAddresses,
                                QStringList{unid, orderAddresses->foreignKeyOnTable(TableOrder::TABLE_NAME)->name()}
                                    + addressFields)
        || !prepareInsert(cartRow, cartRows,
                                {unid, cartRows->fieldFkOrder()->name(), TableOrderCartRow::F_QUANTITY,
                                 TableOrderCartRow::F_DESCRIPTION, TableOrderCartRow::F_PRICE,
                                 TableOrderCartRow::F_REFERENCE}))
        return false;
    QSqlQuery transaction(db);
    if (!transaction.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const qint64 first = QDateTime(FIRST_ORDER_DAY, QTime(0, 0)).toMSecsSinceEpoch();
    static const char* const payments[] = {"check", "wire", "paymentwhendelivery"};
    for (int i = 0; i < count; ++i) {
        const qint64 time = first + qint64(i) * ORDER_EVERY_MSECS;
        const QString name = QStringLiteral("Customer %1").arg(i);
        const QString email = QStringLiteral("customer%1@example.com").arg(i);
        if (!runInsert(customer, {QStringLiteral("c-%1").arg(i), time, name, email}))
            return false;
        const QVariant customerId = customer.lastInsertId();
        const auto address = [&](QSqlQuery& insert, const QString& prefix, const QVariant& owner, int type) {
            return runInsert(insert, {QStringLiteral("%1%2-%3").arg(prefix).arg(i).arg(type), owner, type, name,
                                            QStringLiteral("%1 Rue %2").arg(i % 300).arg(type == 1 ? "Neuve" : "Haute"),
                                            QStringLiteral("Ville %1").arg(i), QStringLiteral("%1").arg(10000 + i % 90000),
                                            QStringLiteral("FR")});
        };
        if (!address(customerAddress, QStringLiteral("ca-"), customerId, 1)
            || !address(customerAddress, QStringLiteral("ca-"), customerId, 2))
            return false;
        const double total = 10 + (i % 1000) * 0.37;
        if (!runInsert(order, {QStringLiteral("o-%1").arg(i), time, QStringLiteral("ORD-%1").arg(i, 6, 10, QLatin1Char('0')),
                                     1 + i % 9, total, total * 0.2, total * 0.8, 4.9, QStringLiteral("EUR"), email,
                                     QString::fromLatin1(payments[i % 3]), customerId}))
            return false;
        const QVariant orderId = order.lastInsertId();
        if (!address(orderAddress, QStringLiteral("oa-"), orderId, 1) || !address(orderAddress, QStringLiteral("oa-"), orderId, 2))
            return false;
        for (int r = 0; r < CART_ROWS; ++r) {
            if (!runInsert(cartRow, {QStringLiteral("r-%1-%2").arg(i).arg(r), orderId, 1 + r,
                                           QStringLiteral("Article %1").arg(r), total / 3, QStringLiteral("REF-%1").arg(r)}))
                return false;
        }
    }
    return transaction.exec(QStringLiteral("COMMIT"));
}

// A new connection to the project's file with the program's page cache size (none of its SQL
// functions or collations); null when it can't be opened.
sqlite3* newConnection(const QString& file)
{
    sqlite3* fresh = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &fresh, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(fresh, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "new connection: %s\n", fresh ? sqlite3_errmsg(fresh) : "no connection");
        sqlite3_close(fresh);
        return nullptr;
    }
    return fresh;
}

// The statements of a first list replayed once on a new connection to the project's file, with
// the program's page cache size (none of its SQL functions or collations: a statement that needs
// one fails): the schema read and the pages of the orders read at the first statements, as a new
// program's list reads them. Milliseconds (the opening left out), -1 when the file can't be
// opened or a statement fails.
double coldReplay(const QString& file, const QVector<CapturedStatement>& statements)
{
    sqlite3* fresh = newConnection(file);
    const double ms = fresh ? replayStatements(fresh, statements) : -1;
    sqlite3_close(fresh);
    return ms;
}

// The rows a list fetched as it shows them (each cell's text, colour and alignment), its column
// titles and widths, its row height and its table's height, read after it painted.
struct ShownScreen
{
    QStringList titles;
    QVector<QVector<QVariant>> display, foreground, alignment;
    QVector<int> widths;
    int rowHeight = 0;
    int height = 0;
};

ShownScreen shownScreen(const QTableView& table, int rows)
{
    const QAbstractItemModel& model = *table.model();
    ShownScreen cells;
    for (int column = 0; column < model.columnCount(); ++column) {
        cells.titles << model.headerData(column, Qt::Horizontal).toString();
        cells.widths << table.columnWidth(column);
    }
    cells.rowHeight = table.verticalHeader()->defaultSectionSize();
    cells.height = table.height();
    for (int row = 0; row < rows; ++row) {
        QVector<QVariant> display, foreground, alignment;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            display << index.data(Qt::DisplayRole);
            foreground << index.data(Qt::ForegroundRole);
            alignment << index.data(Qt::TextAlignmentRole);
        }
        cells.display << display;
        cells.foreground << foreground;
        cells.alignment << alignment;
    }
    return cells;
}

// What a new process needs to make the plain table: the list's statements to its first paint,
// its count's statements and its screen.
void writePlainScreen(QDataStream& out, const QVector<CapturedStatement>& statements,
                      const QVector<CapturedStatement>& countStatements, const ShownScreen& screen)
{
    out << statements << countStatements << screen.titles << screen.display << screen.foreground << screen.alignment
        << screen.widths << screen.rowHeight << screen.height;
}

bool readPlainScreen(QDataStream& in, QVector<CapturedStatement>& statements, QVector<CapturedStatement>& countStatements,
                     ShownScreen& screen)
{
    in >> statements >> countStatements >> screen.titles >> screen.display >> screen.foreground >> screen.alignment
        >> screen.widths >> screen.rowHeight >> screen.height;
    return in.status() == QDataStream::Ok;
}

// The plain way's model: a table over cells already formatted.
class PlainCellsModel : public QAbstractTableModel
{
public:
    PlainCellsModel(const ShownScreen& cells, QObject* parent) : QAbstractTableModel(parent), mCells(cells) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : mCells.display.size();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : mCells.titles.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            return mCells.display.at(index.row()).at(index.column());
        case Qt::ForegroundRole:
            return mCells.foreground.at(index.row()).at(index.column());
        case Qt::TextAlignmentRole:
            return mCells.alignment.at(index.row()).at(index.column());
        default:
            return QVariant();
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? mCells.titles.value(section) : QVariant();
    }

private:
    const ShownScreen mCells;
};

// The plain way's table made in `page` over `screen`'s cells (Qt's own style and delegate, the
// list's column widths, row height and table height, so that it shows as many rows) until it has
// painted; null when it did not paint.
QTableView* showPlainTable(QWidget* page, const ShownScreen& screen, PaintCounter& painted)
{
    auto* plain = new QTableView(page);
    plain->setModel(new PlainCellsModel(screen, plain));
    plain->setSelectionBehavior(QAbstractItemView::SelectRows);
    plain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    plain->setWordWrap(false);
    plain->setAlternatingRowColors(true);
    plain->verticalHeader()->hide();
    plain->verticalHeader()->setDefaultSectionSize(screen.rowHeight);
    plain->setFixedHeight(screen.height);
    for (int column = 0; column < screen.widths.size(); ++column)
        plain->setColumnWidth(column, screen.widths.at(column));
    page->layout()->addWidget(plain);
    plain->viewport()->installEventFilter(&painted);
    if (waitForPaint(painted) > 0)
        return plain;
    delete plain;
    return nullptr;
}

// Until the list's table has painted its rows on screen; false when it did not paint.
bool paintOrders(DBViewOrders& view, PaintCounter& counter)
{
    view.dbView()->tableView()->viewport()->installEventFilter(&counter);
    return waitForPaint(counter) > 0;
}

// A new program's first list (`list`) or plain table: the process started as the program (its
// start-up calls), the project opened from the project manager and the dashboard on screen, then
// the list made in a page of the main window (on the project's new connection), or the
// statements replayed on another new connection and the plain table made there, until painted;
// then until the orders are counted (the count's statements replayed after the plain table).
// Prints "cold <ms to the paint> <ms to the count>".
int coldScreen(const QString& folder, const QString& dataFile, bool list)
{
    QFile file(dataFile);
    QVector<CapturedStatement> statements;
    QVector<CapturedStatement> countStatements;
    ShownScreen screen;
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&file);
    if (!readPlainScreen(in, statements, countStatements, screen))
        return 1;
    ProgramMainWindow program(folder);
    if (!program.opened())
        return 1;
    QWidget* page = program.newPage();
    sqlite3* fresh = list ? nullptr : newConnection(ProjectShop::instance()->activeLocalDB()->filePath());
    if (!list && !fresh)
        return 1;
    PaintCounter painted;
    QElapsedTimer timer;
    timer.start();
    bool shown = false;
    double ms = -1;
    bool counted = false;
    if (list) {
        auto* view = new DBViewOrders(page);
        page->layout()->addWidget(view);
        view->initializeDocView();
        shown = paintOrders(*view, painted);
        ms = timer.nsecsElapsed() / 1e6;
        const DBViewModel* rows = view->dbView()->model();
        counted = processEventsUntil([rows]() { return rows->isCounted(); });
    } else {
        shown = replayStatements(fresh, statements) >= 0 && showPlainTable(page, screen, painted);
        ms = timer.nsecsElapsed() / 1e6;
        counted = replayStatements(fresh, countStatements) >= 0;
    }
    const double countMs = timer.nsecsElapsed() / 1e6;
    sqlite3_close(fresh);
    if (!shown || !counted)
        return 1;
    std::printf("cold %.3f %.3f\n", ms, countMs);
    return 0;
}

struct ColdFigures
{
    // To the first paint, then to the count: the list's, the plain table's.
    double list = -1, plain = -1, listCounted = -1, plainCounted = -1;
};

// The list's and the plain table's cold first screens, taking turns in `rounds` new processes
// each (the project closed meanwhile): their medians, -1 when none ran.
ColdFigures coldScreens(const QString& folder, const QString& dataFile, int rounds)
{
    QVector<double> times[2];
    QVector<double> countTimes[2];
    for (int round = 0; round < 2 * rounds; ++round) {
        const bool list = round % 2 == 0;
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {list ? QStringLiteral("--cold-list") : QStringLiteral("--cold-plain"), folder, dataFile});
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "cold first screen: round %d failed\n", round + 1);
            continue;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 3 && fields.at(0) == "cold") {
                times[list ? 0 : 1] << fields.at(1).toDouble();
                countTimes[list ? 0 : 1] << fields.at(2).toDouble();
            }
        }
    }
    const auto median = [](QVector<double>& values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? -1.0 : values.at(values.size() / 2);
    };
    return {median(times[0]), median(times[1]), median(countTimes[0]), median(countTimes[1])};
}

} // namespace

int measureOrders(const QString& folder, int rounds);

// The orders list of the project in `folder` sorted by each column, then searched and filtered in
// a sorted list (printSortedSearches), in a new program's main window.
int measureSorts(const QString& folder)
{
    ProgramMainWindow program(folder);
    if (!program.opened()) {
        std::fprintf(stderr, "cannot open the project: %s\n", qPrintable(ProjectShop::instance()->errorMessage()));
        return 1;
    }
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    QWidget* page = program.newPage();
    auto* view = new DBViewOrders(page);
    page->layout()->addWidget(view);
    view->initializeDocView();
    PaintCounter painted;
    if (!paintOrders(*view, painted))
        return 1;
    std::printf("orders list: %d orders\n", view->dbView()->model()->totalRowCount());
    bool met = printSortPages(view->dbView(), painted, SORT_PAGES);
    {
        // A search of a tenth ("Customer 1": customers 1, 10 to 19, 100 to 199 ...), every order
        // and a filter on the total, in the list sorted by the customer, the total and the order's
        // number (its reference).
        auto* filter = static_cast<AdvancedSearchPropertiesOrders*>(view->searchProperties());
        ListSearching searching;
        searching.search = [view](const QString& text) { view->setSearchText(text); };
        searching.filter = [view, filter](bool on) {
            AdvancedSearchCriteria total(TableOrder::F_TOTAL_PAID, AdvancedSearchCriteria::KIND_NUMBER);
            total.setMinimum(on, 50);
            total.setMaximum(on, 120);
            filter->setCriteria(total);
            view->reload();
        };
        searching.tenth = QStringLiteral("Customer 1");
        searching.every = QStringLiteral("Customer");
        searching.filtered = QStringLiteral("filtered by a total from 50 to 120");
        QVector<int> columns;
        for (const QStringList& titles : {QStringList {QStringLiteral("customer"), QStringLiteral("name")},
                                          QStringList {QStringLiteral("total"), QStringLiteral("price")},
                                          QStringList {QStringLiteral("reference"), QStringLiteral("number")}}) {
            const int column = columnTitled(view->dbView(), titles);
            if (column >= 0 && !columns.contains(column))
                columns << column;
        }
        met = printSortedSearches(view->dbView(), painted, searching, columns) && met;
    }
    delete view;
    // The customers list of the same project (a customer of each order's own).
    auto* customers = new DBViewCustomers(page);
    page->layout()->addWidget(customers);
    customers->initializeDocView();
    PaintCounter customersPainted;
    customers->dbView()->tableView()->viewport()->installEventFilter(&customersPainted);
    if (waitForPaint(customersPainted) <= 0)
        return 1;
    std::printf("customers list: %d customers\n", customers->dbView()->model()->totalRowCount());
    met = printSortPages(customers->dbView(), customersPainted, SORT_PAGES) && met;
    {
        // A search of a tenth and of every customer, in the list sorted by the name and the email.
        ListSearching searching;
        searching.search = [customers](const QString& text) { customers->setSearchText(text); };
        searching.tenth = QStringLiteral("Customer 1");
        searching.every = QStringLiteral("Customer");
        QVector<int> columns;
        for (const QStringList& titles : {QStringList {QStringLiteral("name")}, QStringList {QStringLiteral("mail")}}) {
            const int column = columnTitled(customers->dbView(), titles);
            if (column >= 0 && !columns.contains(column))
                columns << column;
        }
        met = printSortedSearches(customers->dbView(), customersPainted, searching, columns) && met;
    }
    delete customers;
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return met ? 0 : 2;
}

// The merchant's path through the orders list sorted by the total, then the customers list sorted
// by the name, of the project in `folder`, in a new program's main window (MerchantPath): a tenth
// typed, a row of it clicked and the search cleared, then a search of every row (orders) or one
// letter (customers) typed and cleared. (The orders' advanced search has no number to filter.)
int measureMerchantPath(const QString& folder)
{
    ProgramMainWindow program(folder);
    if (!program.opened()) {
        std::fprintf(stderr, "cannot open the project: %s\n", qPrintable(ProjectShop::instance()->errorMessage()));
        return 1;
    }
    readIntoCache(ProjectShop::instance()->activeLocalDB()->filePath());
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    MerchantPath::printTargets();
    QWidget* page = program.newPage();
    bool met = true;
    const auto walk = [&](NexaDBView* view, const QStringList& sortedBy, const QString& every) {
        page->layout()->addWidget(view);
        view->initializeDocView();
        PaintCounter painted;
        view->dbView()->tableView()->viewport()->installEventFilter(&painted);
        waitForPaint(painted);
        MerchantPath path(view, painted);
        const int column = columnTitled(view->dbView(), sortedBy);
        const QString order = column >= 0 ? view->dbView()->model()->headerData(column, Qt::Horizontal).toString()
                                          : QStringLiteral("its first order");
        if (column >= 0)
            path.sortBy(column);
        path.type(QStringLiteral("\"Customer 1\" typed (a tenth), sorted by %1").arg(order), QStringLiteral("Customer 1"));
        path.clearKeeping(QStringLiteral("  cleared, its 5th row clicked before, kept in view"), 4);
        path.type(QStringLiteral("\"%1\" typed").arg(every), every);
        path.clear(QStringLiteral("  cleared"));
        met = met && path.met();
        delete view;
    };
    std::printf("orders list:\n");
    walk(new DBViewOrders(page), {QStringLiteral("total"), QStringLiteral("price")}, QStringLiteral("Customer"));
    std::printf("customers list:\n");
    walk(new DBViewCustomers(page), {QStringLiteral("name")}, QStringLiteral("c"));
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return met ? 0 : 2;
}

const char* const USAGE = "usage: bench_orders [COUNT [ROUNDS]]\n"
                          "       bench_orders --sort-pages FOLDER COUNT\n"
                          "       bench_orders --merchant-path FOLDER COUNT\n"
                          "       bench_orders --measure FOLDER ROUNDS\n"
                          "       bench_orders --cold-list|--cold-plain FOLDER FILE\n";

int main(int argc, char** argv)
{
    prepareBenchRun();
    startProgramBeforeApplication();
    QApplication app(argc, argv);
    if (argc > 3 && (qstrcmp(argv[1], "--cold-list") == 0 || qstrcmp(argv[1], "--cold-plain") == 0)) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
        return coldScreen(folder, QString::fromLocal8Bit(argv[3]), qstrcmp(argv[1], "--cold-list") == 0);
    }
    const auto fill = [](ProjectShop* project, int count) {
        Errorable indexError;
        return seedOrders(project->activeLocalDB(), count)
            && FullTextIndexerRequester::rebuildIndex(project->activeLocalDB(), &indexError);
    };
    const int sorted = runSortModes(argc, argv, fill, measureSorts, USAGE);
    if (sorted >= 0)
        return sorted;
    const int walked = runSortModes(argc, argv, fill, measureMerchantPath, USAGE, "--merchant-path", "--merchant-measure");
    if (walked >= 0)
        return walked;
    if (argc > 1 && qstrcmp(argv[1], "--measure") == 0) {
        const int rounds = argc == 4 ? positiveNumber(argv[3]) : -1;
        if (rounds <= 0)
            return wrongArguments(USAGE);
        const QString folder = QString::fromLocal8Bit(argv[2]);
        startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
        return measureOrders(folder, rounds);
    }
    const int count = argc > 1 ? positiveNumber(argv[1]) : 100000;
    const int rounds = argc > 2 ? positiveNumber(argv[2]) : 7;
    if (argc > 3 || count <= 0 || rounds <= 0)
        return wrongArguments(USAGE);
    std::printf("load average before: %s\n", qPrintable(loadAverage()));

    QTemporaryDir dir;
    startProgramAfterApplication(dir.filePath(QStringLiteral("program")));
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();

    QElapsedTimer timer;
    timer.start();
    if (!seedOrders(database, count)) {
        std::fprintf(stderr, "seeding failed\n");
        return 1;
    }
    std::printf("seeded %d orders (%d cart rows, 2 addresses and a customer with 2 addresses each) in %.0f ms\n", count,
                CART_ROWS, timer.nsecsElapsed() / 1e6);
    timer.restart();
    Errorable indexError;
    if (!FullTextIndexerRequester::rebuildIndex(database, &indexError)) {
        std::fprintf(stderr, "full-text index: %s\n", qPrintable(indexError.errorMessage()));
        return 1;
    }
    std::printf("full-text index built in %.0f ms\n", timer.nsecsElapsed() / 1e6);

    // Measured in a new process: a program opens a project it did not just fill (filling a
    // million orders leaves this process's heap and caches as no program's are).
    const QString folder = project->currentProjectDir();
    project->closeProject();
    std::fflush(stdout);
    QProcess measuring;
    measuring.setProcessChannelMode(QProcess::ForwardedChannels);
    measuring.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), folder, QString::number(rounds)});
    if (!measuring.waitForFinished(-1) || measuring.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "the measuring process did not finish\n");
        return 1;
    }
    return measuring.exitCode();
}

int measureOrders(const QString& folder, int rounds)
{
    // As a new program finds it: the project opened after a clean close from the project
    // manager, so that the first list runs on a new connection (the schema read at the open, no
    // page of the orders read yet), and the main window on screen with its dashboard.
    const QDir dir(QDir(folder).filePath(QStringLiteral("..")));
    ProjectShop* project = ProjectShop::instance();
    ProgramMainWindow program(folder);
    if (!program.opened()) {
        std::fprintf(stderr, "cannot open the project: %s\n", qPrintable(project->errorMessage()));
        return 1;
    }
    const LocalSqlDatabase* database = project->activeLocalDB();
    QElapsedTimer timer;

    sqlite3* handle = sqliteHandle(SqliteQueryMultiThread::connection(database));
    if (!handle) {
        std::fprintf(stderr, "no SQLite handle\n");
        return 1;
    }
    StatementCapture capture(handle);
    // The statements of an action replayed through the SQLite C API: the median of `rounds`.
    const auto rawSql = [handle](const QVector<CapturedStatement>& statements, int rounds) {
        QVector<double> times;
        for (int round = 0; round < rounds; ++round)
            times << replayStatements(handle, statements);
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2);
    };

    // The orders list made in a page of the main window until its first rows are painted: the
    // first one of the process (cold), then again (warm, the median).
    QWidget* page = program.newPage();
    QLayout* layout = page->layout();
    DBViewOrders* view = nullptr;
    PaintCounter painted;
    // The orders counted after the first paint: from the list's making; the count's statements.
    QVector<double> countedTimes;
    QVector<CapturedStatement> screenStatements;
    QVector<CapturedStatement> countStatements;
    const auto firstScreen = [&](StatementCapture* capturing) {
        delete view;
        QApplication::processEvents();
        if (capturing)
            capturing->start();
        timer.restart();
        view = new DBViewOrders(page);
        layout->addWidget(view);
        view->initializeDocView();
        const bool shown = paintOrders(*view, painted);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (capturing) {
            capturing->stop();
            screenStatements = capturing->statements();
            capturing->start();
        }
        const DBViewModel* rows = view->dbView()->model();
        const bool counted = processEventsUntil([rows]() { return rows->isCounted(); });
        countedTimes << timer.nsecsElapsed() / 1e6;
        if (capturing) {
            capturing->stop();
            countStatements = capturing->statements();
        }
        return shown && counted ? ms : -1.0;
    };
    const double cold = firstScreen(&capture);
    if (cold < 0) {
        std::fprintf(stderr, "the orders list did not paint\n");
        return 1;
    }
    const double countedCold = countedTimes.takeLast();
    const double screenColdBase = coldReplay(database->filePath(), screenStatements);

    // The same screen the plain way: the list's statements replayed through the SQLite C API,
    // then a QTableView with Qt's own style and delegate over a model of the cells the list
    // showed (formatted beforehand, which the plain way does not pay), with the list's column
    // widths and row height, until painted.
    const ShownScreen screen = shownScreen(*view->dbView()->tableView(), view->dbView()->model()->fetchedRowCount());
    const QString plainData = dir.filePath(QStringLiteral("plain-screen"));
    {
        QFile file(plainData);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QDataStream out(&file);
        writePlainScreen(out, screenStatements, countStatements, screen);
    }
    QTableView* plain = nullptr;
    PaintCounter plainPainted;
    const auto plainScreen = [&]() {
        delete view;
        view = nullptr;
        delete plain;
        QApplication::processEvents();
        timer.restart();
        if (replayStatements(handle, screenStatements) < 0)
            return -1.0;
        plain = showPlainTable(page, screen, plainPainted);
        const double ms = timer.nsecsElapsed() / 1e6;
        return plain ? ms : -1.0;
    };
    const auto median = [](QVector<double> times) {
        std::sort(times.begin(), times.end());
        return times.at(times.size() / 2);
    };
    // Taking turns, so that both meet the same load.
    QVector<double> warmTimes;
    QVector<double> plainTimes;
    for (int round = 0; round < rounds; ++round) {
        plainTimes << plainScreen();
        delete plain;
        plain = nullptr;
        warmTimes << firstScreen(nullptr);
    }
    const double warm = median(warmTimes);
    const double plainWarm = median(plainTimes);
    const double screenBase = rawSql(screenStatements, 7);
    const double countBase = rawSql(countStatements, 7);
    const DBViewModel* rows = view->dbView()->model();
    std::printf("orders list, first screen warm: %.1f ms; raw SQL %.2f ms (%d statements); plain table %.2f ms (raw "
                "SQL, QTableView, paint); ratio %.2f of the plain table (%.2f of raw SQL alone) (%d rows counted, %d "
                "fetched)\n",
                warm, screenBase, int(screenStatements.size()), plainWarm, warm / plainWarm, warm / screenBase,
                rows->totalRowCount(), rows->fetchedRowCount());
    std::printf("  orders counted (after the first paint) %.1f ms from the list's making; the count's raw SQL %.2f ms "
                "(%d statement(s)); plain table then the count %.2f ms: ratio %.2f\n",
                median(countedTimes), countBase, int(countStatements.size()), plainWarm + countBase,
                median(countedTimes) / (plainWarm + countBase));

    const QString keyword = QStringLiteral("Ville 4242");
    capture.start();
    timer.restart();
    view->setSearchText(keyword);
    paintOrders(*view, painted);
    const double search = timer.nsecsElapsed() / 1e6;
    capture.stop();
    const double searchBase = rawSql(capture.statements(), 5);
    std::printf("keyword search \"%s\" (an order's address): %.1f ms (%d rows); raw SQL %.2f ms (%d statements); "
                "ratio %.2f\n",
                qPrintable(keyword), search, rows->totalRowCount(), searchBase, int(capture.statements().size()),
                search / searchBase);
    // The first search of the process reads the index's pages and makes the match table; the
    // searches after it, each for another order's address, from the search field emptied.
    QVector<double> laterSearches;
    for (int round = 0; round < 9; ++round) {
        view->setSearchText(QString());
        paintOrders(*view, painted);
        timer.restart();
        view->setSearchText(QStringLiteral("Ville %1").arg(5101 + 1013 * round));
        paintOrders(*view, painted);
        laterSearches << timer.nsecsElapsed() / 1e6;
    }
    std::printf("  later keyword searches (other addresses): median %.1f ms of %d, slowest %.1f ms\n",
                median(laterSearches), int(laterSearches.size()),
                *std::max_element(laterSearches.cbegin(), laterSearches.cend()));
    view->setSearchText(QString());
    paintOrders(*view, painted);
    printSortPages(view->dbView(), painted, SORT_PAGES);
    const int listed = rows->totalRowCount();
    delete view;
    view = nullptr;
    const long peakBeforeExport = peakMemoryKb();

    // A year of orders, every field the export page offers.
    const NetSqlTable* orders = database->base_modele()->getNsTable(TableOrder::TABLE_NAME);
    QStringList fields;
    for (const Field* field : orders->fields()) {
        if (FieldReportListWidget::isOffered(field))
            fields << field->name();
    }
    ExportDocumentSettings settings;
    settings.mFiltering.mStart = FIRST_ORDER_DAY;
    settings.mFiltering.mEnd = FIRST_ORDER_DAY.addYears(1).addDays(-1);
    // The export's statements are captured by a first export, not counted; then the export and
    // its statements replayed run side by side five times, in turns (each first in every other
    // round), neither of them alone reading what the other left in the page cache: the medians,
    // and the median of the rounds' own ratios (a burst of load meets both sides of a round).
    const QString path = dir.filePath(QStringLiteral("orders.csv"));
    QVector<CapturedStatement> exportStatements;
    QVector<double> exportTimes;
    QVector<double> exportBaseTimes;
    QVector<double> exportRatios;
    int exported = 0;
    int columns = 0;
    const auto exportOnce = [&]() {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return -1.0;
        timer.restart();
        ReportDocumentExporter exporter(&file, database->base_modele(), ExportGlobalSettings::TYPE_REPORT_ORDERS, fields,
                                        orders, QStringLiteral(";"), QStringLiteral(","));
        exporter.setFiltering_settings(settings);
        if (!exporter.readRecords() || !exporter.write() || !file.commit()) {
            std::fprintf(stderr, "export: %s\n", qPrintable(exporter.errorMessage()));
            return -1.0;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        exported = exporter.count();
        columns = int(exporter.items().size());
        return ms;
    };
    capture.start();
    const bool captured = exportOnce() >= 0;
    capture.stop();
    exportStatements = capture.statements();
    if (!captured)
        return 1;
    const int EXPORT_ROUNDS = 5;
    for (int round = 0; round < EXPORT_ROUNDS; ++round) {
        double ours = -1;
        double base = -1;
        if (round % 2 == 0) {
            ours = exportOnce();
            base = rawSql(exportStatements, 1);
        } else {
            base = rawSql(exportStatements, 1);
            ours = exportOnce();
        }
        if (ours < 0 || base < 0)
            return 1;
        exportTimes << ours;
        exportBaseTimes << base;
        exportRatios << base / ours;
    }
    const double exportMs = median(exportTimes);
    const double exportBase = median(exportBaseTimes);
    const double exportRatio = median(exportRatios);
    const double perSecond = exported / (exportMs / 1000.0);
    const double basePerSecond = exported / (exportBase / 1000.0);
    std::printf("export of a year: %d orders, %d columns, %.1f MB in %.0f ms (median of %d): %.0f orders/s; raw SQL "
                "%.0f ms (%d statements): %.0f orders/s; ratio %.2f (median of the rounds' ratios)\n",
                exported, columns, QFileInfo(path).size() / 1048576.0, exportMs, EXPORT_ROUNDS, perSecond, exportBase,
                int(exportStatements.size()), basePerSecond, exportRatio);

    const long peak = peakMemoryKb();
    std::printf("peak memory (VmHWM): %.1f MB before the export, %.1f MB after\n", peakBeforeExport / 1024.0, peak / 1024.0);
    // The list and the plain table cold, each in new processes on the project closed here.
    project->closeProject();
    const ColdFigures colds = coldScreens(folder, plainData, 5);
    const double listCold = colds.list;
    const double plainCold = colds.plain;
    std::printf("orders list, first screen cold (new processes, median of 5 each, taking turns): %.1f ms; raw SQL on "
                "a new connection %.2f ms; plain table %.1f ms (raw SQL on a new connection, QTableView, paint); ratio "
                "%.2f of the plain table (%.2f of raw SQL alone); the first list of this process %.1f ms\n",
                listCold, screenColdBase, plainCold, listCold / plainCold, listCold / screenColdBase, cold);
    std::printf("  orders counted (after the first paint), cold: %.1f ms from the list's making; plain table then the "
                "count's statements %.1f ms: ratio %.2f; the first list of this process %.1f ms\n",
                colds.listCounted, colds.plainCounted, colds.listCounted / colds.plainCounted, countedCold);
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    QString warmTarget;
    QString coldTarget;
    const QString warmMet = ratioVerdict(warm, plainWarm, warm / plainWarm, 1.6, listed, &warmTarget);
    const QString coldMet = ratioVerdict(listCold, plainCold, listCold / plainCold, 3, listed, &coldTarget);
    std::printf("targets: first screen %s the plain table warm %s, %s the plain table cold %s (within 20%% "
                "across 10k, 100k, 1M: compare runs), search < 100 ms %s, export >= 100000 orders/s %s and >= 0.5 of "
                "raw SQL %s, peak < 200 MB %s\n",
                qPrintable(warmTarget), qPrintable(warmMet), qPrintable(coldTarget), qPrintable(coldMet),
                verdict(search < 100), verdict(perSecond >= 100000), verdict(exportRatio >= 0.5),
                verdict(peak >= 0 && peak < 200 * 1024));
    return 0;
}
