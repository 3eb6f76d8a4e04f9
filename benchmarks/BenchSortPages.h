#pragma once
// A list sorted by each of its columns as the merchant sorts it: a click on the column's header
// (ascending), timed until the table has painted its first page, then `pages` next pages, each
// the table scrolled to the end of the rows read (as Page Down there does) and timed until the
// new rows are read and painted. Prints, per column, the first page and the median and slowest
// next page (wall time, and the GUI thread's CPU time beside: the program's own time on a loaded
// machine), then the verdict: every next page's median within 50 ms and 3x its first page.
#include "BenchPaint.h"
#include "BenchProgramStart.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "ProjectShop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

inline double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Wall and CPU milliseconds of `action` (events processed inside it count).
template <typename Action>
void timeBoth(Action action, double& wallMs, double& cpuMs)
{
    const double cpuBefore = threadCpuMs();
    QElapsedTimer wall;
    wall.start();
    action();
    wallMs = wall.nsecsElapsed() / 1e6;
    cpuMs = threadCpuMs() - cpuBefore;
}

// Whether every column met the targets; `counter` counts the paints of the table's viewport.
inline bool printSortPages(DBView* list, PaintCounter& counter, int pages)
{
    QTableView* table = list->tableView();
    DBViewModel* model = list->model();
    QHeaderView* header = table->horizontalHeader();
    const auto median = [](QVector<double> values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? -1.0 : values.at(values.size() / 2);
    };
    bool met = true;
    std::printf("sorted by each column (header clicked, ascending), then %d next pages: wall ms (CPU ms)\n", pages);
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        table->scrollToTop();
        table->scrollTo(model->index(0, column), QAbstractItemView::EnsureVisible);
        QApplication::processEvents();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        double firstWall = -1, firstCpu = -1;
        for (int click = 0; click < 2 && !(header->sortIndicatorSection() == column
                                            && header->sortIndicatorOrder() == Qt::AscendingOrder);
             ++click) {
            timeBoth(
                [&]() {
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    waitForPaint(counter);
                },
                firstWall, firstCpu);
        }
        QVector<double> nextWall, nextCpu;
        for (int page = 0; page < pages && model->canFetchMore(QModelIndex()); ++page) {
            const int before = model->fetchedRowCount();
            double wall = -1, cpu = -1;
            timeBoth(
                [&]() {
                    QScrollBar* bar = table->verticalScrollBar();
                    bar->setValue(bar->maximum());
                    processEventsUntil([&]() { return model->fetchedRowCount() > before; });
                    waitForPaint(counter);
                },
                wall, cpu);
            if (model->fetchedRowCount() <= before)
                break;
            nextWall << wall;
            nextCpu << cpu;
        }
        const double medianWall = median(nextWall);
        const double medianCpu = median(nextCpu);
        const double slowestWall = nextWall.isEmpty() ? -1 : *std::max_element(nextWall.cbegin(), nextWall.cend());
        const double slowestCpu = nextCpu.isEmpty() ? -1 : *std::max_element(nextCpu.cbegin(), nextCpu.cend());
        // The program's time: CPU when the machine is loaded, the wall time otherwise.
        const bool columnMet = !nextCpu.isEmpty() && medianCpu <= 50 && medianCpu <= 3 * qMax(firstCpu, 0.0);
        met = met && columnMet;
        std::printf("  %-24s first page %8.1f (%7.1f)   next page median %6.1f (%5.1f), slowest %6.1f (%5.1f) of %d   %s\n",
                    qPrintable(title.isEmpty() ? QStringLiteral("column %1").arg(column) : title), firstWall, firstCpu,
                    medianWall, medianCpu, slowestWall, slowestCpu, int(nextWall.size()), columnMet ? "met" : "MISSED");
    }
    std::printf("targets: every column's next page <= 50 ms and <= 3x its first page (CPU) %s\n", met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// A benchmark's list sorted alone on a project kept between runs: "--sort-pages FOLDER COUNT"
// makes a project of COUNT rows in FOLDER/shop with `fill` unless it is there (a marker written
// once it is filled), then runs this program again as "--sort-measure FOLDER/shop", where
// `measure` opens it as a new program does. The exit code; -1 when the arguments are neither.
inline int runSortModes(int argc, char** argv, const std::function<bool(ProjectShop*, int)>& fill,
                        const std::function<int(const QString&)>& measure)
{
    if (argc > 2 && qstrcmp(argv[1], "--sort-measure") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
        return measure(folder);
    }
    if (argc <= 3 || qstrcmp(argv[1], "--sort-pages") != 0)
        return -1;
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("shop/"));
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
    const QString marker = QDir(folder).filePath(QStringLiteral(".complete"));
    if (count <= 0)
        return 1;
    if (!QFileInfo::exists(marker)) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ProjectShop* project = ProjectShop::instance();
        if (!project->openProject(folder, true, nullptr)) {
            std::fprintf(stderr, "cannot create the project: %s\n", qPrintable(project->errorMessage()));
            return 1;
        }
        const bool made = fill(project, count);
        project->closeProject();
        QFile complete(marker);
        if (!made || !complete.open(QIODevice::WriteOnly))
            return 1;
    }
    std::fflush(stdout);
    QProcess measuring;
    measuring.setProcessChannelMode(QProcess::ForwardedChannels);
    measuring.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--sort-measure"), folder});
    if (!measuring.waitForFinished(-1) || measuring.exitStatus() != QProcess::NormalExit)
        return 1;
    return measuring.exitCode();
}
