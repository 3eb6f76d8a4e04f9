#include "tst_long_open.h"

#include "ApplicationUtils.h"
#include "FormProduct.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "LongWorkProgress.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableProduct.h"
#include "UserApplicationSettings.h"

#include "DanglingRows.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <csignal>

namespace {

// Enough for the keyword index's filling to show its box for a few seconds.
const int OPENED_PRODUCTS = 100000;

// A copy of a project folder, file by file, as a merchant's copy or a restored backup.
bool copyProjectFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// The long work's box on screen, if any.
QWidget* shownLongWorkBox()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String("longWorkBox") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The colours of an area of a widget as the window system shows its window (its painted pixels).
QSet<QRgb> paintedColours(QWidget* widget, const QRect& area)
{
    QWidget* window = widget->window();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    const QRect inWindow = area.translated(widget->mapTo(window, QPoint()));
    QSet<QRgb> colours;
    for (int y = inWindow.top(); y <= inWindow.bottom() && y < shown.height(); ++y) {
        for (int x = inWindow.left(); x <= inWindow.right() && x < shown.width(); ++x)
            colours.insert(shown.pixel(x, y) & 0xffffff);
    }
    return colours;
}

// The screen of the X server at display; null when it can't be read (xwd, package x11-apps, and
// ImageMagick's convert).
QImage screenOf(const QString& display)
{
    QProcess tool;
    tool.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xwd -root -silent -display \"$0\" | convert xwd:- ppm:-"),
                                      display});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return QImage();
    return QImage::fromData(tool.readAllStandardOutput(), "PPM").convertToFormat(QImage::Format_RGB32);
}

// Pixels of two screens of the same size: how many differ, and how many turned black (a window
// shown there and left unpainted; the screen's own background is black).
QPair<int, int> changedAndBlackened(const QImage& before, const QImage& after)
{
    int changed = 0;
    int blackened = 0;
    for (int y = 0; y < qMin(before.height(), after.height()); ++y) {
        for (int x = 0; x < qMin(before.width(), after.width()); ++x) {
            const QRgb was = before.pixel(x, y) & 0xffffff;
            const QRgb is = after.pixel(x, y) & 0xffffff;
            changed += is != was;
            blackened += is == 0 && was != 0;
        }
    }
    return qMakePair(changed, blackened);
}

// What the box showed while its work was held.
struct BoxSeen
{
    bool shown = false;
    int paintedGrabs = 0;    // grabs with the text drawn on a background that is not black
    bool barPartlyFilled = false;
    QString text;
};

} // namespace

void TestLongOpen::initTestCase()
{
    LongWorkProgress::install();
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    mProject = mRoot->filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(mProject));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(mProject, true, nullptr), qPrintable(project->errorMessage()));
    const LocalSqlDatabase* database = project->activeLocalDB();
    const NetSqlTable* product = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    QVERIFY(product);
    QSqlQuery query(database->database());
    QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                       "SELECT i + 1 FROM n WHERE i < %4) SELECT 'REF-' || i, 10 FROM n")
                            .arg(product->sqlName(), product->getField(TableProduct::F_REFERENCE)->sqlName(),
                                 product->getField(FormProduct::F_PRICE)->sqlName())
                            .arg(OPENED_PRODUCTS)),
             qPrintable(query.lastError().text()));
    // Names in each language, long enough for the index's filling to last a few seconds.
    project->loadLangObjects();
    const NetSqlTable* localized = database->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVERIFY(localized);
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    for (long long lang : project->langIds()) {
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, 'Product ' || %5 || "
                                           "' in wool, linen and silk, woven, knitted and dyed by hand in small series' FROM %7")
                                .arg(localized->sqlName(), localized->getField(fkProduct)->sqlName(),
                                     localized->getField(fkLang)->sqlName(),
                                     localized->getField(FormProduct::F_LOC_NAME)->sqlName(), product->syncId()->sqlName())
                                .arg(lang)
                                .arg(product->sqlName())),
                 qPrintable(query.lastError().text()));
    }
    // As a project made before the keyword search: its first opening fills the index.
    QVERIFY(query.exec(QStringLiteral("DROP TABLE ") + FullTextIndexerRequester::TABLE_NAME));
    query.finish();
    QVERIFY(project->closeProject());
}

void TestLongOpen::cleanup()
{
    if (ProjectShop::instance()->isOpen()) {
        verifyNoDanglingRows();
        ProjectShop::instance()->closeProject();
    }
}

void TestLongOpen::copyOpensWithItsBoxPainted_data()
{
    QTest::addColumn<bool>("holdIndex");
    // A copy is not known here as cleanly closed: its whole file is read first.
    QTest::newRow("whole-file check") << false;
    // Then its keyword index is filled, its progress on the bar.
    QTest::newRow("keyword index") << true;
}

// The work is held at its start (the check) or half-way (the index) until the test has seen its
// box painted a few times, from the GUI thread, which the work must leave free.
void TestLongOpen::copyOpensWithItsBoxPainted()
{
    QFETCH(bool, holdIndex);
    const QString copy = mRoot->filePath(QStringLiteral("copy_%1/").arg(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(copyProjectFolder(mProject, copy));

    QSemaphore release;
    std::atomic<bool> held{false};
    int calls = 0;
    const LongWork::Runner shown = LongWork::runner();
    QVERIFY(shown);
    LongWork::setRunner([&](const QString& title, const QString& text, const LongWork::Work& work) {
        const bool holdThis = holdIndex ? calls == 1 : calls == 0;
        ++calls;
        return shown(title, text, [&, holdThis](const LongWork::Progress& progress) {
            const auto hold = [&] {
                held = true;
                release.tryAcquire(1, 30000);
                held = false;
            };
            if (holdThis && !holdIndex)
                hold();
            bool heldOnce = false;
            return work([&](long long done, long long total) {
                progress(done, total);
                if (holdThis && holdIndex && !heldOnce && 2 * done >= total && done < total) {
                    heldOnce = true;
                    hold();
                }
            });
        });
    });

    BoxSeen seen;
    QTimer watch;
    watch.setInterval(100);
    QElapsedTimer sinceHeld;
    connect(&watch, &QTimer::timeout, [&] {
        if (!held) {
            sinceHeld.invalidate();
            return;
        }
        if (!sinceHeld.isValid())
            sinceHeld.start();
        QWidget* box = shownLongWorkBox();
        if (box) {
            seen.shown = true;
            auto* label = box->findChild<QLabel*>(QStringLiteral("longWorkText"));
            auto* bar = box->findChild<QProgressBar*>(QStringLiteral("longWorkBar"));
            if (label && bar) {
                seen.text = label->text();
                const QSet<QRgb> text = paintedColours(box, label->geometry());
                if (text.size() > 1 && !paintedColours(box, QRect(2, 2, 4, 4)).contains(0))
                    ++seen.paintedGrabs;
                if (holdIndex && bar->value() > bar->minimum() && bar->value() < bar->maximum()) {
                    const int y = bar->geometry().center().y();
                    const QRect bar10(bar->x() + bar->width() / 10, y, 1, 1);
                    const QRect bar90(bar->x() + bar->width() * 9 / 10, y, 1, 1);
                    seen.barPartlyFilled = paintedColours(box, bar10) != paintedColours(box, bar90);
                }
            }
        }
        if (seen.paintedGrabs >= 3 || sinceHeld.elapsed() > 20000)
            release.release();
    });
    watch.start();
    QWidget manager;
    manager.resize(400, 300);
    manager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    const bool opened = ProjectShop::instance()->openProject(copy, false, &manager);
    watch.stop();
    LongWork::setRunner(shown);
    QVERIFY2(opened, qPrintable(ProjectShop::instance()->errorMessage()));

    QVERIFY(seen.shown);
    QVERIFY2(seen.paintedGrabs >= 3, qPrintable(QStringLiteral("painted %1 times").arg(seen.paintedGrabs)));
    QVERIFY(seen.text.contains(holdIndex ? QStringLiteral("keyword search index") : QStringLiteral("not close it cleanly")));
    if (holdIndex)
        QVERIFY(seen.barPartlyFilled);
    QVERIFY(!shownLongWorkBox());
    // The index was filled in step with the products, on the work's own connection.
    QSqlQuery count(ProjectShop::instance()->activeLocalDB()->database());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TABLE_NAME) && count.next());
    QVERIFY(count.value(0).toLongLong() >= OPENED_PRODUCTS);
}

// The program at an X server opens the project from its project manager, the first time with the
// box of its check and index painted over it, is sent SIGTERM with the project open, and ends
// normally; at its next start the project opens without being read whole.
void TestLongOpen::sigtermClosesTheProjectCleanly()
{
    PrivateXServer server;
    const QString display = server.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // A copy of the project, never opened by the program: its first opening checks it.
    const QString copy = home.filePath(QStringLiteral("shop/"));
    QVERIFY(copyProjectFolder(mProject, copy));
    const QString settingsFolder = home.filePath(QStringLiteral("settings"));
    const QByteArray previousSettings = qgetenv(ApplicationUtils::ENV_SETTINGS_DIR);
    qputenv(ApplicationUtils::ENV_SETTINGS_DIR, QFile::encodeName(settingsFolder));
    {
        UserApplicationSettings settings;
        settings.load();
        settings.addOpenedProject(copy);
    }
    if (previousSettings.isNull())
        qunsetenv(ApplicationUtils::ENV_SETTINGS_DIR);
    else
        qputenv(ApplicationUtils::ENV_SETTINGS_DIR, previousSettings);

    QProcessEnvironment environment = programTestEnvironment(home.path(), display);
    const QString log = home.filePath(QStringLiteral("tessaline.log"));
    environment.insert(QStringLiteral("TM_LOG_FILE"), log);
    const auto logLines = [&log](const QString& part) {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(file.readAll()).count(part);
    };
    const QString checked = QStringLiteral("not closed cleanly here: whole file checked");
    const QString opened = QStringLiteral("project opened ");

    // Each session: the project manager, Return on the last project, the project open.
    for (int session = 0; session < 2; ++session) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
        QVERIFY(program.waitForStarted(10000));
        QProcessEnvironment toolEnvironment = QProcessEnvironment::systemEnvironment();
        toolEnvironment.insert(QStringLiteral("DISPLAY"), display);
        const auto xdotool = [&toolEnvironment](const QStringList& arguments) {
            QProcess tool;
            tool.setProcessEnvironment(toolEnvironment);
            tool.start(QStringLiteral("xdotool"), arguments);
            return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        };
        QVERIFY2(xdotool({QStringLiteral("version")}), "xdotool (package xdotool) did not run");
        // The project manager shown, given the focus as a window manager would.
        QDeadlineTimer deadline(60000);
        bool manager = false;
        while (!manager && !deadline.hasExpired() && program.state() == QProcess::Running) {
            QTest::qWait(200);
            const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(program.processId())};
            manager = xdotool(search);
            if (manager)
                xdotool(search + QStringList{QStringLiteral("windowfocus"), QStringLiteral("%1")});
        }
        QVERIFY2(manager, qPrintable(QStringLiteral("session %1: no project manager").arg(session)));
        QTest::qWait(500);
        const QImage before = screenOf(display);
        QVERIFY2(!before.isNull(), "xwd (package x11-apps) or convert (package imagemagick) did not read the screen");
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        bool open = false;
        int boxShown = 0;
        int mostBlack = 0;
        while (!open && !deadline.hasExpired() && program.state() == QProcess::Running) {
            const QImage shown = screenOf(display);
            open = logLines(opened) > session;
            if (open || shown.isNull())
                break;
            const QPair<int, int> seen = changedAndBlackened(before, shown);
            boxShown += seen.first > 20000;
            mostBlack = qMax(mostBlack, seen.second);
        }
        QVERIFY2(open, qPrintable(QStringLiteral("session %1: the project did not open").arg(session)));
        // The copy's first opening: its box showed over the project manager, never left black.
        if (session == 0) {
            QVERIFY2(boxShown > 0, "the opening's box was not seen");
            QVERIFY2(mostBlack < 20000, qPrintable(QStringLiteral("%1 pixels of the windows turned black").arg(mostBlack)));
        }
        // The logout's signal, a little after the project opened.
        QTest::qWait(500);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(QStringLiteral("session %1: %2 exit %3: %4")
                                .arg(session)
                                .arg(program.exitStatus() == QProcess::CrashExit ? QStringLiteral("crash") : QStringLiteral("normal"))
                                .arg(program.exitCode())
                                .arg(QString::fromUtf8(program.readAllStandardError().right(2000)))));
        QCOMPARE(logLines(QStringLiteral("project closed")) > session, true);
    }
    // Only the copy's first opening read it whole.
    QCOMPARE(logLines(checked), 1);
}
