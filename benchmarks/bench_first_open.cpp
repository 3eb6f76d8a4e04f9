// The first opening of a fresh copy of a large project, as the program opens it from its project
// manager (a window on screen, the long work's box over it): the copy's whole-file check, then
// its keyword index built from products named, summarised and described in two languages (texts
// of the fashion demo's length). Printed: each work's time, the longest stall of the GUI thread
// (the longest gap of a timer on it, from the opening's start to its end, target 200 ms), the
// longest time the box's bar showed no change while a count was known (and how often it turned
// busy from a count: while FTS5 merges at length, and for the commit), and the index's build
// against its baseline: a plain FTS5 build of the same texts (the same tokenizer, one statement,
// one transaction, the same connection), measured in the same run; target: 1.5 times the
// baseline at most. With the load average.
// Usage: bench_first_open [count] [folder] (100000 by default; a folder keeps the project made
// there the first time, reused after, each run opening a fresh copy of it).
#include "FullTextIndexerRequester.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "LongWorkProgress.h"
#include "NetSqlDatabase.h"
#include "NetSqlTableLocalized.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableProduct.h"
#include "FormProduct.h"

#include "BenchFtsBaseline.h"
#include "BenchProject.h"
#include "GuiStall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>

namespace {

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

// `count` products in two languages, each with a reference, a name, a summary and a description
// made of the fashion demo's texts and the product's number; no keyword index, as a project made
// before it. Left closed.
bool makeProject(const QString& folder, int count)
{
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(folder, true, nullptr)) {
        std::fprintf(stderr, "cannot create the project: %s\n", qPrintable(project->errorMessage()));
        return false;
    }
    const LocalSqlDatabase* database = project->activeLocalDB();
    project->loadLangObjects();
    if (project->langIds().size() < 2) {
        LangRecord second(database);
        second.setLangCode(project->langIds().isEmpty() ? QStringLiteral("fr-fr") : QStringLiteral("en-gb"));
        if (!second.saveAndMarkAsUpdated())
            return false;
        project->loadLangObjects();
    }
    const NetSqlDatabase* model = database->base_modele();
    const NetSqlTable* product = model->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* localized = model->getNsTableLocalized(TableProduct::TABLE_NAME);
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(database->database());
    if (!benchExec(query, QStringLiteral("BEGIN IMMEDIATE"))
        || !benchExec(query, QStringLiteral("INSERT INTO %1 (%2, %3) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                       "FROM n WHERE i < %4) SELECT 'FW-DR-' || i, 10 + i % 90 FROM n")
                            .arg(product->sqlName(), product->getField(TableProduct::F_REFERENCE)->sqlName(),
                                 product->getField(FormProduct::F_PRICE)->sqlName())
                            .arg(count)))
        return false;
    const QStringList names = {QStringLiteral("Robe d'été fleurie"), QStringLiteral("Floral summer dress")};
    const QStringList summaries = {QStringLiteral("Robe légère en coton."), QStringLiteral("A light cotton dress.")};
    const QStringList descriptions = {QStringLiteral("Coupe évasée, imprimé fleuri, longueur genou. 100 % coton."),
                                      QStringLiteral("Flared cut, floral print, knee length. 100% cotton.")};
    const QList<long long> langs = project->langIds();
    for (int l = 0; l < langs.size(); ++l) {
        const int t = l % 2;
        if (!benchExec(query, QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) SELECT %7, %8, '%9 ' || %7, '%10', "
                                        "'%11 N° ' || %7 FROM %12")
                             .arg(localized->sqlName(), localized->getField(fkProduct)->sqlName(),
                                  localized->getField(fkLang)->sqlName(),
                                  localized->getField(FormProduct::F_LOC_NAME)->sqlName(),
                                  localized->getField(QStringLiteral("summary"))->sqlName(),
                                  localized->getField(QStringLiteral("description"))->sqlName(),
                                  product->syncId()->sqlName())
                             .arg(langs.at(l))
                             .arg(QString(names.at(t)).replace('\'', QStringLiteral("''")), summaries.at(t),
                                  descriptions.at(t), product->sqlName())))
            return false;
    }
    if (!benchExec(query, QStringLiteral("DROP TABLE IF EXISTS ") + FullTextIndexerRequester::TABLE_NAME)
        || !benchExec(query, QStringLiteral("COMMIT")))
        return false;
    query.finish();
    std::printf("made %d products in %d languages in %.0f ms\n", count, int(langs.size()), timer.nsecsElapsed() / 1e6);
    return project->closeProject();
}

// The project's files (it has no resources), as a merchant's copy.
bool copyProject(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(from + name, to + name))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    prepareBenchRun();
    QApplication app(argc, argv);
    bool countGiven = false;
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&countGiven) : 100000;
    if ((argc > 1 && (!countGiven || count <= 0)) || argc > 3) {
        std::fprintf(stderr, "usage: bench_first_open [count] [folder]\n");
        return 2;
    }
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/')
                                    : temporary.filePath(QStringLiteral("made/"));
    const QString original = folder + QStringLiteral("shop_%1/").arg(count);
    if (!QFileInfo::exists(original + Project::DESCRIPTOR_FILE_NAME)) {
        QDir(original).removeRecursively();
        QDir().mkpath(original);
        if (!makeProject(original, count))
            return 1;
    }
    const QString copy = temporary.filePath(QStringLiteral("copy/"));
    if (!copyProject(original, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(original));
        return 1;
    }

    LongWorkProgress::install();
    // Each work's time, by its text's first line.
    QStringList works;
    const LongWork::Runner shown = LongWork::runner();
    LongWork::setRunner([&](const QString& title, const QString& text, const LongWork::Work& work) {
        QElapsedTimer timer;
        timer.start();
        // When the work said it had no count left (its commit).
        std::atomic<qint64> uncounted{-1};
        const bool done = shown(title, text, [&](const LongWork::Progress& progress) {
            return work([&](long long workDone, long long total) {
                if (total == 0 && workDone == 0)
                    uncounted = timer.nsecsElapsed();
                progress(workDone, total);
            });
        });
        const qint64 end = timer.nsecsElapsed();
        works << QStringLiteral("%1 ms: %2%3")
                     .arg(end / 1e6, 0, 'f', 0)
                     .arg(text.section(QLatin1Char('\n'), 0, 0))
                     .arg(uncounted >= 0 ? QStringLiteral(" (its commit %1 ms)").arg((end - uncounted) / 1e6, 0, 'f', 0) : QString());
        return done;
    });
    QWidget manager;
    manager.resize(770, 500);
    manager.show();
    manager.activateWindow();
    QApplication::processEvents();

    // The GUI thread's gaps, and the bar's.
    GuiStall stall;
    QElapsedTimer clock;
    qint64 lastBarMove = -1;
    qint64 longestStill = 0;
    int stillTicks = 0; // ticks with the bar still for more than 200 ms
    int turnedBusy = 0; // times a bar showing a count turned busy (the commit's is one)
    QPair<int, int> lastBar(-1, -1);
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        QWidget* box = manager.findChild<QWidget*>(QStringLiteral("longWorkBox"));
        auto* bar = box && box->isVisible() ? box->findChild<QProgressBar*>(QStringLiteral("longWorkBar")) : nullptr;
        if (!bar) {
            lastBarMove = -1;
            return;
        }
        const QPair<int, int> state(bar->value(), bar->maximum());
        // A busy bar moves by itself.
        if (state != lastBar || bar->maximum() == 0 || lastBarMove < 0)
            lastBarMove = now;
        if (bar->maximum() == 0 && lastBar.second > 0)
            ++turnedBusy;
        if (now - lastBarMove > 200 && state == lastBar && lastBarMove >= 0)
            ++stillTicks;
        longestStill = qMax(longestStill, now - lastBarMove);
        lastBar = state;
    });
    clock.start();
    tick.start();
    stall.start();
    QElapsedTimer opening;
    opening.start();
    const bool opened = ProjectShop::instance()->openProject(copy, false, &manager);
    const double openMs = opening.nsecsElapsed() / 1e6;
    // The gap until the opening's last tick counts too.
    QApplication::processEvents();
    stall.stop();
    tick.stop();
    const qint64 longestStall = qint64(stall.longestMs());
    LongWork::setRunner(shown);
    if (!opened) {
        std::fprintf(stderr, "cannot open the copy: %s\n", qPrintable(ProjectShop::instance()->errorMessage()));
        return 1;
    }
    std::printf("first opening of a fresh copy of %d products: %.0f ms (load %s)\n", count, openMs, qPrintable(loadAverage()));
    double indexMs = -1;
    for (const QString& work : qAsConst(works)) {
        std::printf("  %s\n", qPrintable(work));
        if (work.contains(QLatin1String("keyword search index")))
            indexMs = work.section(QLatin1Char(' '), 0, 0).toDouble();
    }
    std::printf("longest GUI stall %lld ms (target 200 ms): %s\n", longestStall, longestStall <= 200 ? "met" : "MISSED");
    std::printf("longest still bar %lld ms (target 200 ms): %s; %d ticks of 5 ms beyond 200 ms; the bar turned busy %d "
                "times from a count, its commit included (load %s)\n",
                longestStill, longestStill <= 200 ? "met" : "MISSED", stillTicks, turnedBusy, qPrintable(loadAverage()));
    const double plainMs = plainFtsBuildMs(ProjectShop::instance()->activeLocalDB()->database());
    if (indexMs < 0 || plainMs <= 0) {
        std::fprintf(stderr, "no index build timed\n");
        return 1;
    }
    const double ratio = indexMs / plainMs;
    std::printf("keyword index built in %.0f ms, plain FTS5 build of the same texts %.0f ms: %.2fx (target 1.5x): %s "
                "(load %s)\n",
                indexMs, plainMs, ratio, ratio <= 1.5 ? "met" : "MISSED", qPrintable(loadAverage()));
    ProjectShop::instance()->closeProject();
    return 0;
}
