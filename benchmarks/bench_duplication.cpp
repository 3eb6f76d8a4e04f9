// Duplicating many products of a large catalogue, as the products list does it (its long work
// shown as the program shows it, off the GUI thread): products copied per second and the longest
// gap of a timer on the GUI thread, each against its target; then the same duplication stopped
// halfway: the time from the stop to the end of the work (everything rolled back). With
// the load average. The products have a name in each language and no image; a second line
// duplicates as many products that have 3 combinations each (with their stock).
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
#include "TableDeclinaison.h"
#include "TableDeclinaisonStock.h"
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

const int COMBINATIONS = 3;

// Gives each product of `ids` COMBINATIONS combinations, each with its stock row.
bool addCombinations(const LocalSqlDatabase* database, const QList<DocumentID>& ids, QString* why)
{
    const NetSqlDatabase* model = database->base_modele();
    const NetSqlTable* combination = model->getNsTable(TableDeclinaison::TABLE_NAME);
    const NetSqlTable* stock = model->getNsTable(TableDeclinaisonStock::TABLE_NAME);
    QStringList list;
    for (const DocumentID& id : ids)
        list << QString::number(id.sqlId());
    const QString unid = NetSqlTable::FIELD_UNID_CREATION;
    const QString combinationProduct = combination->foreignKeyOnTable(TableProduct::TABLE_NAME)->sqlName();
    const QStringList statements{
        QStringLiteral("BEGIN IMMEDIATE"),
        QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                       "INSERT INTO %2 (%3, %4, %5) SELECT p.value, 0.5 * c.n, 'comb-' || p.value || '-' || c.n "
                       "FROM json_each('[%6]') p, c")
            .arg(COMBINATIONS - 1)
            .arg(combination->sqlName(), combinationProduct, combination->getField(TableDeclinaison::F_PRICE_IMPACT)->sqlName(),
                 combination->getField(unid)->sqlName(), list.join(QLatin1Char(','))),
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, 3, 'stock-' || %5 FROM %6 WHERE %7 IN (%8)")
            .arg(stock->sqlName(), stock->foreignKeyOnTable(TableDeclinaison::TABLE_NAME)->sqlName(),
                 stock->getField(TableCommonStock::F_VAL_STOCK_PHYSICAL)->sqlName(), stock->getField(unid)->sqlName(),
                 combination->fieldId()->sqlName(), combination->sqlName(), combinationProduct, list.join(QLatin1Char(','))),
        QStringLiteral("COMMIT")};
    QSqlQuery query(database->database());
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            *why = query.lastError().text() + QStringLiteral(" in ") + statement.left(300);
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return true;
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

    // As many other products, with combinations.
    QList<DocumentID> withCombinations;
    for (long long i = 0; i < duplicated; ++i)
        withCombinations << DocumentID(MarketDatabaseModel::DOCUMENT_PRODUCT, 1 + i * step + qMax(1LL, step / 2));
    if (!addCombinations(database, withCombinations, &why)) {
        std::fprintf(stderr, "the combinations can't be made: %s\n", qPrintable(why));
        return 1;
    }
    const long long beforeCombinations = productCount(database);
    elapsed.restart();
    const DBViewProducts::DuplicationResult combined = DBViewProducts::runDuplication(database, withCombinations);
    const double combinedSeconds = elapsed.elapsed() / 1000.0;
    if (combined.copies.size() != withCombinations.size() || productCount(database) != beforeCombinations + duplicated) {
        std::fprintf(stderr, "the duplication with combinations failed: %s\n", qPrintable(combined.error));
        return 1;
    }
    const double combinedPerSecond = duplicated / qMax(combinedSeconds, 0.001);
    std::printf("duplicate %lld products with %d combinations each at %lld: %.2f s, %.0f a second (target %.0f) %s; "
                "load average %s\n",
                duplicated, COMBINATIONS, products + duplicated, combinedSeconds, combinedPerSecond, TARGET_PER_SECOND,
                combinedPerSecond >= TARGET_PER_SECOND ? "met" : "MISSED", qPrintable(benchLoadAverage()));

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
                duplicated, products + 2 * duplicated, stopAfterMs, stopMs, TARGET_STOP_MS,
                stopMs >= 0 && stopMs <= TARGET_STOP_MS ? "met" : "MISSED", qPrintable(benchLoadAverage()));
    project->closeProject();
    return perSecond >= TARGET_PER_SECOND && combinedPerSecond >= TARGET_PER_SECOND && longestStall <= TARGET_STALL_MS && stopMs >= 0 && stopMs <= TARGET_STOP_MS ? 0 : 1;
}
