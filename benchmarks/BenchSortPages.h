#pragma once
// A list sorted by each of its columns as the merchant sorts it: a click on the column's header
// (ascending), timed until the table has painted its first page of the new order (the ids it
// reads on its reading thread meanwhile), then `pages` next pages, each the table scrolled to the
// end of the rows read (as Page Down there does) and timed until the new rows are read and
// painted; the GUI event loop's longest stall from the click to the last page (GuiStall: the
// longest wall-clock gap between two turns of the loop). Prints, per column, the first page, the
// median and slowest next page (wall time, and the GUI thread's CPU time beside: the program's
// own time on a loaded machine) and the longest stall, each against its target: the first page
// within FIRST_PAGE_TARGET_MS (wall), the slowest next page within NEXT_PAGE_TARGET_MS (CPU) and
// the longest stall within STALL_TARGET_MS. Then, in each order, select all (Ctrl+A) with its
// longest stall and the count the removal's question says (wall), both within STALL_TARGET_MS,
// and the ids the removal then takes (printed).
// Then a next page read from a cold file (the project's file dropped from the system's cache),
// and, after the merchant looks at it READ_PAUSE_MS, the page after: the rows brought into the
// cache meanwhile, it is read within STALL_TARGET_MS (wall). TM_BENCH_NO_WARMING=1 in the
// environment runs the baseline: no rows brought into the cache ahead.
#include "BenchPaint.h"
#include "BenchProgramStart.h"
#include "ColdFile.h"
#include "GuiStall.h"
#include "DBView.h"
#include "DBViewModel.h"
#include "LocalSqlDatabase.h"
#include "ProjectShop.h"
#include "SqliteQueryMultiThread.h"
#include "StatementReplay.h"
#include "TableFTS_Match.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <time.h>

const double FIRST_PAGE_TARGET_MS = 100;
const double NEXT_PAGE_TARGET_MS = 50;
const double STALL_TARGET_MS = 200;
const int READ_PAUSE_MS = 1000;


inline double threadCpuMs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A whole number above zero written in `text`, else -1.
inline int positiveNumber(const char* text)
{
    bool ok = false;
    const int number = QString::fromLocal8Bit(text).toInt(&ok);
    return ok && number > 0 ? number : -1;
}

// Prints `usage` for arguments the program doesn't take; the exit code.
inline int wrongArguments(const char* usage)
{
    std::fprintf(stderr, "%s", usage);
    return 2;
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

// The machine's load average over 1, 5 and 15 minutes.
inline QString sortPagesLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The baseline of a first sorted page: the same read of a plain SQLite table with a plain index
// (BINARY), on a new plain connection (none of the program's functions): a table of `rows` rows
// (an id and a text of 8 to 40 characters, in no order), the ids of its first `page` rows by the
// index, then those rows' values. Median milliseconds of 5 reads (the file in the system's cache);
// -1 on a failure.
inline double plainFirstPageMs(int rows, int page)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.sqlite"));
    const QString connection = QStringLiteral("plain_first_page");
    QVector<double> times;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            return -1;
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        if (!query.exec(QStringLiteral("CREATE TABLE plain (id INTEGER PRIMARY KEY, v TEXT)")) || !db.transaction())
            return -1;
        query.prepare(QStringLiteral("INSERT INTO plain (id, v) VALUES (?, ?)"));
        unsigned seed = 12345;
        for (int id = 1; id <= rows; ++id) {
            seed = seed * 1103515245u + 12345u;
            QString text(8 + int(seed >> 16) % 33, QLatin1Char('a'));
            for (int i = 0; i < text.size(); ++i) {
                seed = seed * 1103515245u + 12345u;
                text[i] = QLatin1Char(char('a' + (seed >> 16) % 26));
            }
            query.addBindValue(id);
            query.addBindValue(text);
            if (!query.exec())
                return -1;
        }
        if (!db.commit() || !query.exec(QStringLiteral("CREATE INDEX plain_v ON plain (v)")))
            return -1;
        query = QSqlQuery();
        db.close();
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            if (!db.open())
                return -1;
            QSqlQuery ids(db);
            ids.setForwardOnly(true);
            if (!ids.exec(QStringLiteral("SELECT id FROM plain ORDER BY v, id LIMIT %1").arg(page)))
                return -1;
            QStringList marks;
            while (ids.next())
                marks << ids.value(0).toString();
            QSqlQuery values(db);
            values.setForwardOnly(true);
            if (!values.exec(QStringLiteral("SELECT id, v FROM plain WHERE id IN (%1)").arg(marks.join(QLatin1Char(',')))))
                return -1;
            while (values.next()) {
            }
            ids = QSqlQuery();
            values = QSqlQuery();
            db.close();
            times << timer.nsecsElapsed() / 1e6;
        }
    }
    QSqlDatabase::removeDatabase(connection);
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// A read that never ends would make every figure after it wrong: stop the benchmark instead.
inline void waitForReading(DBViewModel* model)
{
    if (!QTest::qWaitFor([model]() { return !model->isReading(); }, 600000)) {
        std::fprintf(stderr, "the list's reading did not end within 10 minutes\n");
        std::exit(1);
    }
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
    const bool warming = !qEnvironmentVariableIsSet("TM_BENCH_NO_WARMING");
    DBViewModel::setWarming(warming);
    std::printf("sorted by each column (header clicked, ascending), then %d next pages: wall ms (CPU ms)%s\n", pages,
                warming ? "" : "; baseline: no rows brought into the cache ahead");
    const double plainMs = plainFirstPageMs(model->totalRowCount(), 100);
    std::printf("baseline: the first page of %d rows sorted by a plain index of a plain SQLite table, %.1f ms; load %s\n",
                model->totalRowCount(), plainMs, qPrintable(sortPagesLoad()));
    GuiStall stall;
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
        stall.start();
        for (int click = 0; click < 2 && !(header->sortIndicatorSection() == column
                                            && header->sortIndicatorOrder() == Qt::AscendingOrder);
             ++click) {
            timeBoth(
                [&]() {
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    // The rows shown stay while the ids are read: the first page is the new order's.
                    waitForReading(model);
                    waitForPaint(counter);
                },
                firstWall, firstCpu);
        }
        // The table scrolled to the end of the rows read, timed until the next page is read and
        // painted; false when there is none. With the bytes read from the disk meanwhile.
        const auto nextPage = [&](double& wall, double& cpu, qint64& read) {
            const int before = model->fetchedRowCount();
            if (!model->canFetchMore(QModelIndex()))
                return false;
            const qint64 readBefore = threadReadBytes();
            timeBoth(
                [&]() {
                    QScrollBar* bar = table->verticalScrollBar();
                    bar->setValue(bar->maximum());
                    processEventsUntil([&]() { return model->fetchedRowCount() > before; });
                    waitForPaint(counter);
                },
                wall, cpu);
            read = readBefore < 0 ? -1 : threadReadBytes() - readBefore;
            return model->fetchedRowCount() > before;
        };
        QVector<double> nextWall, nextCpu;
        for (int page = 0; page < pages; ++page) {
            double wall = -1, cpu = -1;
            qint64 read = -1;
            if (!nextPage(wall, cpu, read))
                break;
            nextWall << wall;
            nextCpu << cpu;
        }
        stall.stop();
        const double stallMs = stall.longestMs();

        // A page from a cold file, then the page after it once the merchant has looked at it.
        double coldWall = -1, coldCpu = -1, afterWall = -1, afterCpu = -1;
        qint64 coldRead = -1, afterRead = -1;
        dropFromCache(model->database()->filePath());
        nextPage(coldWall, coldCpu, coldRead);
        QTest::qWait(READ_PAUSE_MS);
        nextPage(afterWall, afterCpu, afterRead);

        // Select all (Ctrl+A) until every row is selected, then the selection's ids (what a
        // question about the selected rows asks for).
        double allWall = -1, allCpu = -1, idsWall = -1, idsCpu = -1;
        int selected = 0;
        stall.start();
        timeBoth(
            [&]() {
                table->setFocus();
                QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
                waitForReading(model);
                waitForPaint(counter);
            },
            allWall, allCpu);
        QApplication::processEvents();
        stall.stop();
        double countWall = -1, countCpu = -1;
        timeBoth([&]() { selected = list->selectedCount(); }, countWall, countCpu);
        timeBoth([&]() { list->selectedDocIds(); }, idsWall, idsCpu);
        table->clearSelection();
        const double allStallMs = stall.longestMs();
        const bool allMet = selected == model->totalRowCount() && allStallMs <= STALL_TARGET_MS
            && countWall <= STALL_TARGET_MS;
        met = met && allMet;
        const double medianWall = median(nextWall);
        const double medianCpu = median(nextCpu);
        const double slowestWall = nextWall.isEmpty() ? -1 : *std::max_element(nextWall.cbegin(), nextWall.cend());
        const double slowestCpu = nextCpu.isEmpty() ? -1 : *std::max_element(nextCpu.cbegin(), nextCpu.cend());
        const auto verdict = [](bool kept) { return kept ? "met" : "MISSED"; };
        // The program's time: CPU when the machine is loaded; the first page waits for the
        // reading thread (wall time).
        const bool firstMet = firstWall >= 0 && firstWall <= FIRST_PAGE_TARGET_MS;
        const bool nextMet = !nextCpu.isEmpty() && slowestCpu <= NEXT_PAGE_TARGET_MS;
        const bool stallMet = stallMs <= STALL_TARGET_MS;
        const bool afterMet = afterWall >= 0 && afterWall <= STALL_TARGET_MS;
        met = met && firstMet && nextMet && stallMet && afterMet;
        std::printf("  %-24s first page %8.1f (%7.1f) %-6s %6.1fx plain SQLite  next page median %6.1f (%5.1f), slowest %6.1f (%5.1f) of %d %-6s"
                    "  longest stall %6.1f %s\n",
                    qPrintable(title.isEmpty() ? QStringLiteral("column %1").arg(column) : title), firstWall, firstCpu,
                    verdict(firstMet), plainMs > 0 ? firstWall / plainMs : -1.0, medianWall, medianCpu, slowestWall, slowestCpu, int(nextWall.size()),
                    verdict(nextMet), stallMs, verdict(stallMet));
        std::printf("  %-24s load %s\n", "", qPrintable(sortPagesLoad()));
        std::printf("  %-24s select all %8.1f (%7.1f), longest stall %6.1f; the question's count of %d %5.1f (%5.1f)"
                    " %-6s  the removal's ids %6.1f (%5.1f)\n",
                    "", allWall, allCpu, allStallMs, selected, countWall, countCpu,
                    verdict(allMet), idsWall, idsCpu);
        std::printf("  %-24s from a cold file: next page %6.1f (%5.1f), %lld KiB from the disk; %d ms later, the page after"
                    " %6.1f (%5.1f), %lld KiB from the disk %s\n",
                    "", coldWall, coldCpu, coldRead < 0 ? -1LL : (long long)(coldRead / 1024), READ_PAUSE_MS, afterWall,
                    afterCpu, afterRead < 0 ? -1LL : (long long)(afterRead / 1024), verdict(afterMet));
    }
    // Ctrl+End in the list sorted again by its first column (only its first page read), its first
    // row clicked: timed until the last row is current and painted, with the GUI thread's longest
    // stall.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        table->sortByColumn(column, Qt::AscendingOrder);
        waitForReading(model);
        waitForPaint(counter);
        table->scrollToTop();
        QApplication::processEvents();
        // The merchant's click on the first row makes it current (without one, Ctrl+End goes to
        // the first row).
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(model->index(0, column)).center());
        waitForPaint(counter);
        double endWall = -1, endCpu = -1;
        stall.start();
        timeBoth(
            [&]() {
                table->setFocus();
                QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
                processEventsUntil([&]() { return table->currentIndex().row() == model->totalRowCount() - 1; });
                waitForPaint(counter);
            },
            endWall, endCpu);
        stall.stop();
        const bool endMet = table->currentIndex().row() == model->totalRowCount() - 1
            && stall.longestMs() <= STALL_TARGET_MS;
        met = met && endMet;
        std::printf("Ctrl+End, sorted by %s: last row of %d current and painted %8.1f (%7.1f), longest stall %6.1f %s; "
                    "load %s\n",
                    qPrintable(model->headerData(column, Qt::Horizontal).toString()), model->totalRowCount(), endWall,
                    endCpu, stall.longestMs(), endMet ? "met" : "MISSED", qPrintable(sortPagesLoad()));
        break;
    }
    std::printf("targets: every column's first page <= %.0f ms (wall), slowest next page <= %.0f ms (CPU), longest GUI "
                "stall <= %.0f ms (wall), the page after a cold one <= %.0f ms (wall) %s\n",
                FIRST_PAGE_TARGET_MS, NEXT_PAGE_TARGET_MS, STALL_TARGET_MS, STALL_TARGET_MS, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// Leaves no match of a replayed keyword search in the match table of `handle` (the replay
// writes its matches under the search's own number).
inline void forgetReplayedMatches(sqlite3* handle, const QVector<CapturedStatement>& statements)
{
    const TableFTS_Match match;
    for (const CapturedStatement& statement : statements) {
        if (statement.sql.startsWith("INSERT INTO " + match.sqlName().toUtf8()) && !statement.values.isEmpty()) {
            const QByteArray sql = "DELETE FROM " + match.sqlName().toUtf8() + " WHERE "
                + match.fieldIdSearch()->sqlName().toUtf8() + " = " + statement.values.first();
            sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr);
        }
    }
    // A replay stopped inside a transaction leaves none open.
    if (!sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Reads the file at `path` whole, so that the system's cache holds it (printSortPages' cold pages
// drop it), saying how long it took.
inline void readIntoCache(const QString& path)
{
    QElapsedTimer reading;
    reading.start();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.read(4 << 20).isEmpty()) {
        }
    }
    std::printf("the project's file read into the system's cache in %.0f ms\n", reading.nsecsElapsed() / 1e6);
}

// How a benchmark's list is searched and filtered (the list's own view does it).
struct ListSearching
{
    // Types `text` in the list's search (empty: clears it).
    std::function<void(const QString&)> search;
    // Sets the filter of the list, or takes it off, and reloads the list (none: no filter timed).
    std::function<void(bool)> filter;
    // What a tenth of the list and every row of it match, and what the filter keeps.
    QString tenth;
    QString every;
    QString filtered;
};

// The logical column of `list` whose title holds one of `titles` (case ignored); -1 when none.
inline int columnTitled(DBView* list, const QStringList& titles)
{
    DBViewModel* model = list->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        for (const QString& wanted : titles) {
            if (title.contains(wanted, Qt::CaseInsensitive))
                return column;
        }
    }
    return -1;
}

// A search of a tenth typed in the list sorted by each of `columns` (its name, price and
// reference), the search cleared with the list sorted by the first, a search matching every row
// and the filter, each in the list sorted by the first column: each timed from the keystroke
// until the list has painted its first rows of the new result (wall), with the GUI thread's
// longest stall meanwhile, beside its raw SQL (the statements run on the list's connection and
// the reading threads' while it was timed, replayed through the C API), the project's file in
// the system's cache. Each within
// LIST_ACTION_TARGET_MS, or within 2x its raw SQL where that takes longer; the stall within
// STALL_TARGET_MS. Returns whether every one met them.
const double LIST_ACTION_TARGET_MS = 1000;
inline bool printSortedSearches(DBView* list, PaintCounter& counter, const ListSearching& searching,
                                const QVector<int>& columns)
{
    DBViewModel* model = list->model();
    sqlite3* handle = sqliteHandle(SqliteQueryMultiThread::connection(model->database()));
    if (!handle || columns.isEmpty()) {
        std::fprintf(stderr, "sorted searches: no list connection or no column\n");
        return false;
    }
    // The sorts' cold pages dropped the file from the system's cache: read whole first, the
    // searches are timed warm (as the raw SQL replayed after each).
    readIntoCache(model->database()->filePath());
    bool met = true;
    GuiStall stall;
    const auto sortBy = [&](int column) {
        list->tableView()->sortByColumn(column, Qt::AscendingOrder);
        waitForReading(model);
        waitForPaint(counter);
    };
    const auto title = [&](int column) { return model->headerData(column, Qt::Horizontal).toString(); };
    const auto timedAction = [&](const QString& what, const std::function<void()>& action) {
        StatementCapture capture(handle);
        capture.start();
        stall.start();
        QElapsedTimer timer;
        timer.start();
        action();
        waitForReading(model);
        waitForPaint(counter);
        const double ms = timer.nsecsElapsed() / 1e6;
        stall.stop();
        capture.stop();
        const int rows = model->totalRowCount();
        const double raw = replayStatements(handle, capture.statements());
        forgetReplayedMatches(handle, capture.statements());
        const bool kept = (ms <= LIST_ACTION_TARGET_MS || (raw > 0 && ms <= 2 * raw)) && stall.longestMs() <= STALL_TARGET_MS;
        met = met && kept;
        std::printf("  %-52s first rows %8.1f ms, raw SQL %8.1f ms (%.2fx), longest stall %6.1f ms, %d rows %s; load %s\n",
                    qPrintable(what), ms, raw, raw > 0 ? ms / raw : -1.0, stall.longestMs(), rows, kept ? "met" : "MISSED",
                    qPrintable(sortPagesLoad()));
        std::fflush(stdout);
    };
    std::printf("searches and a filter in a sorted list (targets: first rows <= %.0f ms or <= 2x raw SQL, longest stall <= "
                "%.0f ms)\n",
                LIST_ACTION_TARGET_MS, STALL_TARGET_MS);
    for (int at = 0; at < columns.size(); ++at) {
        searching.search(QString());
        waitForReading(model);
        sortBy(columns.at(at));
        timedAction(QStringLiteral("search of a tenth \"%1\", sorted by %2").arg(searching.tenth, title(columns.at(at))),
                    [&]() { searching.search(searching.tenth); });
        if (at == 0)
            timedAction(QStringLiteral("  the search cleared, sorted by %1").arg(title(columns.at(at))),
                        [&]() { searching.search(QString()); });
    }
    searching.search(QString());
    waitForReading(model);
    sortBy(columns.first());
    timedAction(QStringLiteral("search matching every row \"%1\", sorted by %2").arg(searching.every, title(columns.first())),
                [&]() { searching.search(searching.every); });
    searching.search(QString());
    waitForReading(model);
    if (searching.filter) {
        timedAction(QStringLiteral("%1, sorted by %2").arg(searching.filtered, title(columns.first())),
                    [&]() { searching.filter(true); });
        searching.filter(false);
        waitForReading(model);
    }
    return met;
}

// Makes the project of `count` rows in `folder` with `fill`, unless a complete one is kept there
// from an earlier run; false when it can't be made.
inline bool keepProject(const QString& folder, int count, const std::function<bool(ProjectShop*, int)>& fill)
{
    const QString marker = QDir(folder).filePath(QStringLiteral(".complete"));
    if (count <= 0)
        return false;
    if (QFileInfo::exists(marker))
        return true;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(folder, true, nullptr)) {
        std::fprintf(stderr, "cannot create the project: %s\n", qPrintable(project->errorMessage()));
        return false;
    }
    const bool made = fill(project, count);
    project->closeProject();
    QFile complete(marker);
    return made && complete.open(QIODevice::WriteOnly);
}

// A benchmark's list sorted alone on a project kept between runs: "--sort-pages FOLDER COUNT"
// makes a project of COUNT rows in FOLDER/shop with `fill` unless it is there (a marker written
// once it is filled), then runs this program again as "--sort-measure FOLDER/shop", where
// `measure` opens it as a new program does. The exit code; -1 when the arguments are neither;
// `usage` printed for these modes' arguments wrong. Other measures of the kept project take
// modes of their own (`makeMode`, `measureMode`).
inline int runSortModes(int argc, char** argv, const std::function<bool(ProjectShop*, int)>& fill,
                        const std::function<int(const QString&)>& measure, const char* usage,
                        const char* makeMode = "--sort-pages", const char* measureMode = "--sort-measure")
{
    const bool sortMode = argc > 1 && (qstrcmp(argv[1], measureMode) == 0 || qstrcmp(argv[1], makeMode) == 0);
    if (sortMode && (argc != (qstrcmp(argv[1], makeMode) == 0 ? 4 : 3)
                     || (argc == 4 && positiveNumber(argv[3]) < 0)))
        return wrongArguments(usage);
    if (argc > 2 && qstrcmp(argv[1], measureMode) == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
        return measure(folder);
    }
    if (argc <= 3 || qstrcmp(argv[1], makeMode) != 0)
        return -1;
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("shop/"));
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    startProgramAfterApplication(QDir(folder).filePath(QStringLiteral("../program")));
    if (!keepProject(folder, count, fill))
        return 1;
    std::fflush(stdout);
    QProcess measuring;
    measuring.setProcessChannelMode(QProcess::ForwardedChannels);
    measuring.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(measureMode), folder});
    if (!measuring.waitForFinished(-1) || measuring.exitStatus() != QProcess::NormalExit)
        return 1;
    return measuring.exitCode();
}
