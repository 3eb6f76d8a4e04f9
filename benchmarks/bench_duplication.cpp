// Duplicating many products of a large catalogue, as the products list does it (its long work
// shown as the program shows it, off the GUI thread): products copied per second and the longest
// gap of a timer on the GUI thread, each against its target; then the same duplication stopped
// halfway: the time from the stop to the end of the work (everything rolled back). With
// the load average. The products have a name in each language and no image.
//
//   bench_duplication [PRODUCTS [DUPLICATED]]     (default 1000000 10000)
#include "BenchProgramStart.h"
#include "BenchProject.h"
#include "BenchRounds.h"
#include "GuiStall.h"
#include "ManyProducts.h"

#include "DBViewProducts.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "LongWorkProgress.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "TableProduct.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

const double TARGET_PER_SECOND = 1000;
const qint64 TARGET_STALL_MS = 200;
const qint64 TARGET_STOP_MS = 500;

int usage()
{
    std::fprintf(stderr, "usage: bench_duplication [PRODUCTS [DUPLICATED]]   (DUPLICATED <= PRODUCTS)\n");
    return 2;
}

long long productCount(const LocalSqlDatabase* database)
{
    QSqlQuery query(database->database());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ")
                      + database->base_modele()->getNsTable(TableProduct::TABLE_NAME)->sqlName())
            && query.next()
        ? query.value(0).toLongLong()
        : -1;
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
    const long long duplicated = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong(&second) : 10000;
    if (argc > 3 || !numbers || !second || products < 1 || duplicated < 1 || duplicated > products)
        return usage();
    QTemporaryDir dir;
    startProgramAfterApplication(dir.filePath(QStringLiteral("program")));
    LongWorkProgress::install();
    ProjectShop* project = createBenchProject(dir);
    if (!project)
        return 1;
    const LocalSqlDatabase* database = project->activeLocalDB();
    QElapsedTimer seeding;
    seeding.start();
    QString why;
    if (!insertManyProducts(database, project->langIds(), int(products), &why)) {
        std::fprintf(stderr, "the catalogue can't be made: %s\n", qPrintable(why));
        return 1;
    }
    std::printf("%lld products in %d language(s), made in %.1f s\n", products, int(project->langIds().size()),
                seeding.elapsed() / 1000.0);
    // The products spread over the catalogue, as a search's result is.
    QList<DocumentID> ids;
    const long long step = products / duplicated;
    for (long long i = 0; i < duplicated; ++i)
        ids << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, 1 + i * step);

    const long long before = productCount(database);
    GuiStall stall;
    QElapsedTimer elapsed;
    stall.start();
    elapsed.start();
    const DBViewProducts::DuplicationResult copied = DBViewProducts::runDuplication(database, ids);
    const double seconds = elapsed.elapsed() / 1000.0;
    stall.stop();
    const qint64 longestStall = qint64(stall.longestMs());
    if (copied.copies.size() != ids.size() || productCount(database) != before + duplicated) {
        std::fprintf(stderr, "the duplication failed: %s\n", qPrintable(copied.error));
        return 1;
    }
    const double perSecond = duplicated / qMax(seconds, 0.001);
    std::printf("duplicate %lld products at %lld: %.2f s, %.0f a second (target %.0f) %s; longest GUI stall %lld ms "
                "(target %lld ms) %s; load average %s\n",
                duplicated, products, seconds, perSecond, TARGET_PER_SECOND, perSecond >= TARGET_PER_SECOND ? "met" : "MISSED",
                longestStall, TARGET_STALL_MS, longestStall <= TARGET_STALL_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));

    // Again, stopped halfway.
    const int stopAfterMs = qMax(1, int(seconds * 500));
    QElapsedTimer stopped;
    QTimer::singleShot(stopAfterMs, [&stopped] {
        stopped.start();
        LongWork::requestStop();
    });
    const long long beforeStop = productCount(database);
    const DBViewProducts::DuplicationResult halted = DBViewProducts::runDuplication(database, ids);
    const qint64 stopMs = stopped.isValid() ? stopped.elapsed() : -1;
    if (!halted.stopped || productCount(database) != beforeStop) {
        std::fprintf(stderr, "the stopped duplication was not rolled back (%s)\n", qPrintable(halted.error));
        return 1;
    }
    std::printf("stop a duplication of %lld products at %lld, %d ms into it: ended %lld ms after the stop (target %lld ms) %s, "
                "nothing copied; load average %s\n",
                duplicated, products + duplicated, stopAfterMs, stopMs, TARGET_STOP_MS,
                stopMs >= 0 && stopMs <= TARGET_STOP_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));
    project->closeProject();
    return perSecond >= TARGET_PER_SECOND && longestStall <= TARGET_STALL_MS && stopMs >= 0 && stopMs <= TARGET_STOP_MS ? 0 : 1;
}
