// Another program renames many products of a large catalogue in one statement while the project
// is open with its products list on screen: the time from its commit until the program has keyed
// and indexed every renamed product and the list has read its rows again, and the GUI thread's
// longest gap meanwhile, each against its target, with the load average.
// Usage: bench_written_elsewhere [PRODUCTS [RENAMED]]   (1,000,000 and 100,000 by default)
#include "BenchProgramStart.h"
#include "BenchProject.h"
#include "BenchRounds.h"
#include "GuiStall.h"

#include "DBView.h"
#include "DBViewModel.h"
#include "DBViewProducts.h"
#include "Errorable.h"
#include "FormProduct.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LongWorkProgress.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "SortKeys.h"
#include "TableProduct.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// Both bounds are inclusive: a list read again at exactly 10 s, or a longest gap of exactly 200
// ms, still counts as met.
const double TARGET_SECONDS = 10;
const qint64 TARGET_STALL_MS = 200;

// Returns 2, so that a wrong call can be told from a failed step or a missed target, which both
// exit with 1.
int usage()
{
    std::fprintf(stderr, "usage: bench_written_elsewhere [PRODUCTS [RENAMED]]   (RENAMED <= PRODUCTS)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    prepareBenchRun();
    startProgramBeforeApplication();
    QApplication app(argc, argv);
    bool numbers = true;
    const long long products = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong(&numbers) : 1000000;
    bool second = true;
    // The default shrinks with the catalogue: 5,000 products alone mean 5,000 renamed, where a
    // fixed 100,000 would be refused just below.
    const long long renamed = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong(&second) : qMin(products, 100000LL);
    // RENAMED may not exceed PRODUCTS because the rename picks its rows by id up to RENAMED, and
    // the rate printed at the end divides that number by the time taken.
    if (argc > 3 || !numbers || !second || products < 1 || renamed < 1 || renamed > products)
        return usage();
    QTemporaryDir dir;
    startProgramAfterApplication(dir.filePath(QStringLiteral("program")));
    LongWorkProgress::install();
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();
    const long long lang = project->langIds().value(0, -1);
    const NetSqlDatabase* model = database->base_modele();
    const Table* product = model->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTableLocalized* localized = model->getNsTableLocalized(TableProduct::TABLE_NAME);
    const QString id = product->fieldId()->sqlName();
    const QString name = localized->getField(FormProduct::F_LOC_NAME)->sqlName();
    const QString owner = localized->fieldMainId()->sqlName();

    // Seeded as a program of its own would, then indexed whole (as the opening of a file another
    // program filled does).
    QElapsedTimer seeding;
    seeding.start();
    {
        QSqlQuery query(database->database());
        // One transaction holds both inserts, so a million rows cost a single commit. The
        // recursive select counts from 1 to PRODUCTS, and product 12 gets the reference "REF-12"
        // and the name "Fleurie 12", in the project's first language only. The rename relies on
        // ids running from 1 in the new project. In the second insert the five-argument arg()
        // fills %1 to %5, then the language takes %6 and the product table %7.
        if (!runStatement(query, QStringLiteral("BEGIN IMMEDIATE"))
            || !runStatement(query, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO %2 (%3) SELECT 'REF-' || i FROM n")
                               .arg(products)
                               .arg(product->sqlName(), product->getField(TableProduct::F_REFERENCE)->sqlName()))
            || !runStatement(query, QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, 'Fleurie ' || %5 FROM %7")
                               .arg(localized->sqlName(), owner, localized->fieldLang()->sqlName(), name, id)
                               .arg(lang)
                               .arg(product->sqlName()))
            || !runStatement(query, QStringLiteral("COMMIT")))
            return 1;
    }
    Errorable indexError;
    // Done before any clock of the measure starts, so the result holds the work caused by the
    // rename and not the first indexing of the whole catalogue.
    if (!FullTextIndexerRequester::rebuildIndex(database, &indexError)) {
        std::fprintf(stderr, "the index can't be built: %s\n", qPrintable(indexError.errorMessage()));
        return 1;
    }
    std::printf("%lld products seeded and indexed in %.1f s\n", products, seeding.elapsed() / 1000.0);

    QWidget window;
    new QVBoxLayout(&window);
    window.resize(1024, 800);
    auto* view = new DBViewProducts(&window);
    window.layout()->addWidget(view);
    view->initializeDocView();
    window.show();
    DBViewModel* list = view->dbView()->model();
    // The first read of the list has to end here: the counter below is connected afterwards and so
    // leaves it out. WaitForMoreEvents sleeps between events instead of spinning.
    while (list->isReading())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    int reads = 0;
    QObject::connect(view->dbView(), &DBView::threadFinished, [&reads] { ++reads; });

    // The other program's statement, on a thread of its own (its time is not the window's).
    GuiStall stall;
    // Started before the other thread, so the longest gap also covers the time while the rename
    // itself holds the database.
    stall.start();
    // Set last by the other thread, after the clock and the error text, so the loop that sees it
    // true finds both written. It is set after a failure too, otherwise that loop would never end.
    std::atomic<bool> committed {false};
    QElapsedTimer sinceCommit;
    QString otherError;
    std::thread other([&] {
        {
            // A Qt SQL connection belongs to the thread that created it, hence one of its own name
            // opened here. The inner block destroys the query and the handle before
            // removeDatabase, which needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otherProgram"));
            db.setDatabaseName(database->filePath());
            // Waits up to a minute for a lock held by the program instead of failing at once with
            // a busy error.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
            QSqlQuery query(db);
            // No transaction is opened, so SQLite commits the statement by itself before exec
            // returns, and the clock started next counts from the commit. With RENAMED at 100,000,
            // products 1 to 100,000 change, "Fleurie 7" becoming "Écharpe 7".
            if (!db.open() || !query.exec(QStringLiteral("UPDATE %1 SET %2 = 'Écharpe ' || %3 WHERE %3 <= %4")
                                              .arg(localized->sqlName(), name, owner)
                                              .arg(renamed)))
                otherError = db.isOpen() ? query.lastError().text() : db.lastError().text();
            sinceCommit.start();
            committed = true;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("otherProgram"));
    });
    while (!committed)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    other.join();
    if (!otherError.isEmpty()) {
        std::fprintf(stderr, "the other program's rename failed: %s\n", qPrintable(otherError));
        return 1;
    }
    // Only a read that finishes after this point can count as the list following the rename.
    const int readsBefore = reads;
    // True while either table still holds a row. EXISTS stops at the first one, so asking again on
    // each pass stays cheap however many rows wait.
    const QString marked = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1) OR EXISTS (SELECT 1 FROM %2)")
                               .arg(QLatin1String(SortKeys::TO_MAKE_TABLE), FullTextIndexerRequester::TO_INDEX_TABLE);
    double followedMs = -1;
    double indexedMs = -1;
    QSqlQuery look(database->database());
    // Gives up after ten minutes; followedMs is then still -1, which is reported as a failure.
    while (sinceCommit.elapsed() < 600000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (indexedMs < 0) {
            if (!look.exec(marked) || !look.next()) {
                std::fprintf(stderr, "%s\n", qPrintable(look.lastError().text()));
                return 1;
            }
            const bool left = look.value(0).toBool();
            // Ends the select at once, so that this connection holds no read open on the database
            // while the rows are being worked off.
            look.finish();
            if (!left)
                indexedMs = sinceCommit.nsecsElapsed() / 1e6;
            // The list is not looked at until both tables are empty, not even in the pass that
            // finds them so; the second time is therefore never below the first.
            continue;
        }
        // A finished read is not enough: another may already have started, and the rows are
        // settled only when none is under way.
        if (reads > readsBefore && !list->isReading()) {
            followedMs = sinceCommit.nsecsElapsed() / 1e6;
            break;
        }
    }
    stall.stop();
    const qint64 longestStall = qint64(stall.longestMs());
    if (followedMs < 0) {
        std::fprintf(stderr, "the list did not follow within ten minutes\n");
        return 1;
    }
    const double seconds = followedMs / 1000.0;
    // The rate is taken over the keying and indexing time: 100,000 products in 4 s give 25,000 a
    // second. The floor of 0.001 s keeps the division away from zero.
    std::printf("%lld of %lld products renamed by another program in one statement: keyed and indexed %.2f s after its commit "
                "(%.0f products a second), the list read again at %.2f s (target %.0f s) %s; longest GUI stall %lld ms "
                "(target %lld ms) %s; load average %s\n",
                renamed, products, indexedMs / 1000.0, renamed / qMax(0.001, indexedMs / 1000.0), seconds, TARGET_SECONDS,
                seconds <= TARGET_SECONDS ? "met" : "MISSED", longestStall, TARGET_STALL_MS,
                longestStall <= TARGET_STALL_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));
    // The view goes before the project it reads from is closed; left to its parent window, it
    // would live until the end of main. Deleting it also takes it out of the window, so it isn't
    // deleted twice.
    delete view;
    project->closeProject();
    return seconds <= TARGET_SECONDS && longestStall <= TARGET_STALL_MS ? 0 : 1;
}
