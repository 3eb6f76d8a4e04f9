#include "tst_long_open.h"

#include "ApplicationUtils.h"
#include "DemoDatas.h"
#include "Document.h"
#include "FormProduct.h"
#include "FullTextIndexerRequester.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "LongWorkBox.h"
#include "LongWorkProgress.h"
#include "ModulePayment.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableProduct.h"
#include "UserApplicationSettings.h"

#include "DanglingRows.h"
#include "MerchantAtXServer.h"
#include "MerchantClicks.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <csignal>

namespace {

// Qt's own warnings while it lives, from any thread (they go to standard error, not to the log).
class QtWarnings
{
public:
    QtWarnings() { sPrevious = qInstallMessageHandler(&QtWarnings::record); }
    ~QtWarnings() { qInstallMessageHandler(sPrevious); }
    QStringList taken()
    {
        QMutexLocker lock(&sMutex);
        return std::move(sTexts);
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            QMutexLocker lock(&sMutex);
            sTexts << text;
        }
        if (sPrevious)
            sPrevious(type, context, text);
    }
    static QtMessageHandler sPrevious;
    static QMutex sMutex;
    static QStringList sTexts;
};
QtMessageHandler QtWarnings::sPrevious = nullptr;
QMutex QtWarnings::sMutex;
QStringList QtWarnings::sTexts;

// Enough for the keyword index's filling to show its box for a few seconds.
const int OPENED_PRODUCTS = 100000;

// What the program's log says after reading a project's whole file.
const QString WHOLE_FILE_CHECKED = QStringLiteral("not closed cleanly here: whole file checked");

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
    bool textWhole = false; // every line of the text shown, above the bar
    QString text;
};

// The opening's works shown as the program shows them, the check (call 0) held at its start or the
// keyword index (call 1) half-way (`indexAtStart`: at its start, for an index of few documents)
// until released; the box's texts kept, in order.
class HeldOpening
{
public:
    explicit HeldOpening(bool holdIndex, bool indexAtStart = false)
        : mShown(LongWork::runner())
    {
        LongWork::setRunner([this, holdIndex, indexAtStart](const QString& title, const QString& text,
                                                            const LongWork::Work& work) {
            const bool holdThis = holdIndex ? mCalls == 1 : mCalls == 0;
            ++mCalls;
            texts << text;
            return mShown(title, text, [this, holdThis, holdIndex, indexAtStart, &work](const LongWork::Progress& progress) {
                if (holdThis && (!holdIndex || indexAtStart))
                    hold();
                bool heldOnce = false;
                return work([&](long long done, long long total) {
                    progress(done, total);
                    if (holdThis && holdIndex && !indexAtStart && !heldOnce && 2 * done >= total && done < total) {
                        heldOnce = true;
                        hold();
                    }
                });
            });
        });
    }
    ~HeldOpening() { LongWork::setRunner(mShown); }
    HeldOpening(const HeldOpening&) = delete;
    HeldOpening& operator=(const HeldOpening&) = delete;

    bool hasRunner() const { return bool(mShown); }
    bool isHeld() const { return mHeld; }
    void release() { mRelease.release(); }

    QStringList texts;

private:
    void hold()
    {
        mHeld = true;
        mRelease.tryAcquire(1, 30000);
        mHeld = false;
    }

    const LongWork::Runner mShown;
    int mCalls = 0;
    QSemaphore mRelease;
    std::atomic<bool> mHeld{false};
};

// The Stop button of the long work's box on screen, if any.
QPushButton* shownStopButton()
{
    QWidget* box = shownLongWorkBox();
    return box ? box->findChild<QPushButton*>(QStringLiteral("longWorkStop")) : nullptr;
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// Gives the project in `folder` a keyword index as an earlier version made it (empty here, with
// another tokenizer), its folding not recorded.
bool giveEarlierIndex(const QString& folder)
{
    bool given = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier_index"));
        db.setDatabaseName(folder + Project::DATABASE_FILE_NAME);
        QSqlQuery query(db);
        given = db.open()
            && query.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'trigram')")
                              .arg(FullTextIndexerRequester::TABLE_NAME, FullTextIndexerRequester::COLUMN_TEXT))
            && query.exec(QStringLiteral("DELETE FROM %1 WHERE name = '%2'")
                              .arg(LocalSqlDatabase::MAKING_TABLE, FullTextIndexerRequester::FOLDING_STATE));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier_index"));
    return given;
}

// Opens `dir` (with `create`, as the new project a copy is), its work held where `opening` holds
// it and the box's Stop clicked there, through its window as the window system delivers the
// merchant's click; whether Stop was clicked (the opening's result in *opened).
bool openWithStopClicked(HeldOpening& opening, const QString& dir, bool create, QWidget* manager, bool* opened)
{
    bool clicked = false;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPushButton* stop = shownStopButton();
        if (!opening.isHeld() || clicked || !stop)
            return;
        clicked = true;
        if (reachForMerchant(stop, QPoint(), "click", __FILE__, __LINE__)) {
            QWidget* window = stop->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(),
                              stop->mapTo(window, stop->rect().center()));
        }
        opening.release();
    });
    watch.start();
    *opened = ProjectShop::instance()->openProject(dir, create, manager);
    watch.stop();
    return clicked;
}

// What the making of a copy of a demo leaves in it: its change log (table, row, operation), the
// server state of its products, and its payment methods.
QStringList madeOfCopy(const LocalSqlDatabase* database)
{
    QStringList made;
    QSqlQuery query(database->database());
    const QStringList reads = {
        QStringLiteral("SELECT 'log', vc_128_table_name, int_row_id, int_operation FROM system_change_log ORDER BY 2, 3"),
        QStringLiteral("SELECT 'on a server', COUNT(*) FROM product WHERE int_reserved_sync_id IS NOT NULL"),
        QStringLiteral("SELECT 'module', int_type_processor, int_type_group, vc_255_keyfile FROM system_gencode ORDER BY 2, 3, 4")};
    for (const QString& read : reads) {
        if (!query.exec(read))
            return {query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            made << values.join(QLatin1Char(' '));
        }
    }
    QList<Document> payments;
    if (!ModulePayment::retrievePaymentSystems(database, payments))
        return {QStringLiteral("payments not read")};
    made << QStringLiteral("payments %1").arg(payments.size());
    return made;
}

// A copy of the demo `key` as the new-project dialog makes it, without its keyword index (as a
// demo made before the keyword search): its first opening builds it. Empty when it can't be made.
QString demoCopy(const QString& key, const QString& to)
{
#ifdef TM_DEMO_PROJECTS_DIR
    const QString demo = QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + key + QLatin1Char('/');
    if (!QDir().mkpath(to))
        return QString();
    QDirIterator it(demo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QDir(demo).relativeFilePath(file);
        if (file.endsWith(Project::DATABASE_FILE_NAME))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return QString();
    }
    if (!LocalSqlDatabase::copyFile(demo + Project::DATABASE_FILE_NAME, to + Project::DATABASE_FILE_NAME, nullptr))
        return QString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo_copy"));
        db.setDatabaseName(to + Project::DATABASE_FILE_NAME);
        const bool dropped = db.open() && QSqlQuery(db).exec(QStringLiteral("DROP TABLE ") + FullTextIndexerRequester::TABLE_NAME);
        db.close();
        if (!dropped)
            return QString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo_copy"));
    return to;
#else
    Q_UNUSED(key)
    Q_UNUSED(to)
    return QString();
#endif
}

// Whether an xdotool command ran at the X server of display.
bool xdotool(const QString& display, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The program, started at the X server of display, shows its project manager, which is given the
// focus as a window manager would; empty, or why not.
QString startAtProjectManager(QProcess& program, const QProcessEnvironment& environment, const QString& display)
{
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    if (!program.waitForStarted(10000))
        return QStringLiteral("the program did not start");
    if (!xdotool(display, {QStringLiteral("version")}))
        return QStringLiteral("xdotool (package xdotool) did not run");
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QTest::qWait(200);
        const QStringList search = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(program.processId())};
        if (xdotool(display, search)) {
            xdotool(display, search + QStringList{QStringLiteral("windowfocus"), QStringLiteral("%1")});
            QTest::qWait(500);
            return QString();
        }
    }
    return QStringLiteral("no project manager");
}

// How the program ended: empty when normally with exit 0.
QString abnormalEnd(QProcess& program)
{
    if (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return QString();
    return QStringLiteral("%1 exit %2: %3")
        .arg(program.exitStatus() == QProcess::CrashExit ? QStringLiteral("crash") : QStringLiteral("normal"))
        .arg(program.exitCode())
        .arg(QString::fromUtf8(program.readAllStandardError().right(2000)));
}

// A private X server, and a home for the program whose last project is a fresh copy of a project,
// never opened by the program (its first opening checks it); its log in the home.
struct ProgramHome
{
    PrivateXServer server;
    QString display;
    QTemporaryDir home;
    QString copy;
    QString log;
    QProcessEnvironment environment;

    // Empty, or what failed.
    QString make(const QString& project)
    {
        display = server.start();
        if (display.isEmpty())
            return QStringLiteral("Xvfb (package xvfb) did not start");
        copy = home.filePath(QStringLiteral("shop/"));
        if (!home.isValid() || !copyProjectFolder(project, copy))
            return QStringLiteral("the project was not copied");
        const QByteArray previousSettings = qgetenv(ApplicationUtils::ENV_SETTINGS_DIR);
        qputenv(ApplicationUtils::ENV_SETTINGS_DIR, QFile::encodeName(home.filePath(QStringLiteral("settings"))));
        {
            UserApplicationSettings settings;
            settings.load();
            settings.addOpenedProject(copy);
        }
        if (previousSettings.isNull())
            qunsetenv(ApplicationUtils::ENV_SETTINGS_DIR);
        else
            qputenv(ApplicationUtils::ENV_SETTINGS_DIR, previousSettings);
        log = home.filePath(QStringLiteral("tessaline.log"));
        environment = programTestEnvironment(home.path(), display);
        environment.insert(QStringLiteral("TM_LOG_FILE"), log);
        return QString();
    }
};

// How many lines of the log at path hold `part`.
int logLines(const QString& path, const QString& part)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromUtf8(file.readAll()).count(part);
}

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

// The two works of a copy's first opening: its whole file read first (a copy is not known here
// as cleanly closed), then its keyword index filled, its progress on the bar.
void TestLongOpen::copyOpensWithItsBoxPainted_data()
{
    QTest::addColumn<bool>("holdIndex");
    QTest::addColumn<bool>("staleIndex"); // an index made by an earlier version, its folding unrecorded
    QTest::newRow("whole-file check") << false << false;
    QTest::newRow("keyword index") << true << false;
    QTest::newRow("keyword index of an earlier folding") << true << true;
}

QString TestLongOpen::freshCopy(const QString& prefix) const
{
    const QString copy = mRoot->filePath(prefix + QStringLiteral("_%1/").arg(QTest::currentDataTag()).replace(' ', '_'));
    return copyProjectFolder(mProject, copy) ? copy : QString();
}

// The work is held at its start (the check) or half-way (the index) until the test has seen its
// box painted a few times, from the GUI thread, which the work must leave free.
void TestLongOpen::copyOpensWithItsBoxPainted()
{
    QFETCH(bool, holdIndex);
    QFETCH(bool, staleIndex);
    const QString copy = freshCopy(QStringLiteral("copy"));
    QVERIFY(!copy.isEmpty());
    QVERIFY(!staleIndex || giveEarlierIndex(copy));

    HeldOpening opening(holdIndex);
    QVERIFY(opening.hasRunner());
    BoxSeen seen;
    QTimer watch;
    watch.setInterval(100);
    QElapsedTimer sinceHeld;
    connect(&watch, &QTimer::timeout, [&] {
        if (!opening.isHeld()) {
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
                // The text's every line above the bar.
                seen.textWhole = label->geometry().bottom() < bar->geometry().top()
                    && label->height() >= label->heightForWidth(label->width());
                if (holdIndex && bar->value() > bar->minimum() && bar->value() < bar->maximum()) {
                    const int y = bar->geometry().center().y();
                    const QRect bar10(bar->x() + bar->width() / 10, y, 1, 1);
                    const QRect bar90(bar->x() + bar->width() * 9 / 10, y, 1, 1);
                    seen.barPartlyFilled = paintedColours(box, bar10) != paintedColours(box, bar90);
                }
            }
        }
        if (seen.paintedGrabs >= 3 || sinceHeld.elapsed() > 20000)
            opening.release();
    });
    watch.start();
    QWidget manager;
    manager.resize(400, 300);
    manager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    QtWarnings warnings;
    const bool opened = ProjectShop::instance()->openProject(copy, false, &manager);
    watch.stop();
    QVERIFY2(opened, qPrintable(ProjectShop::instance()->errorMessage()));
    // The works' connections closed once let go: none closed while still in use.
    const QStringList warned = warnings.taken().filter(QStringLiteral("still in use"));
    QVERIFY2(warned.isEmpty(), qPrintable(warned.join(QLatin1Char('\n'))));

    QVERIFY(seen.shown);
    QVERIFY2(seen.paintedGrabs >= 3, qPrintable(QStringLiteral("painted %1 times").arg(seen.paintedGrabs)));
    QVERIFY(seen.text.contains(holdIndex ? QStringLiteral("keyword search index") : QStringLiteral("not close it cleanly")));
    QCOMPARE(seen.text.contains(QStringLiteral("index again")), staleIndex);
    QVERIFY2(seen.textWhole, qPrintable(seen.text));
    if (holdIndex)
        QVERIFY(seen.barPartlyFilled);
    QVERIFY(!shownLongWorkBox());
    // The index was filled in step with the products, on the work's own connection.
    QSqlQuery count(ProjectShop::instance()->activeLocalDB()->database());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TABLE_NAME) && count.next());
    QVERIFY(count.value(0).toLongLong() >= OPENED_PRODUCTS);
}

// A stopped check is done again at the next opening; a check done is not, only the index built.
// A long work's bar is painted again at each tenth of a percent: at a whole percent (or a chunk of
// the bar) a large project's opening left its box still for a second at a time.
void TestLongOpen::barMovesAtEachTenthOfAPercent()
{
    QWidget window;
    window.resize(500, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSet<QByteArray> bars;
    int grabs = 0;
    QTimer watch;
    watch.setInterval(60);
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* box = shownLongWorkBox();
        auto* bar = box ? box->findChild<QProgressBar*>(QStringLiteral("longWorkBar")) : nullptr;
        if (!bar || bar->maximum() == 0)
            return;
        QWidget* shown = bar->window();
        const QImage painted = shown->screen()->grabWindow(shown->winId()).toImage().copy(
            QRect(bar->mapTo(shown, QPoint()), bar->size()));
        bars.insert(QByteArray(reinterpret_cast<const char*>(painted.constBits()), int(painted.sizeInBytes())));
        ++grabs;
    });
    watch.start();
    // A tenth of a percent every 60 ms: 3 % in about two seconds.
    const bool done = LongWork::run(QStringLiteral("Counting"), QStringLiteral("Counting slowly"),
                                    [](const LongWork::Progress& progress) {
                                        for (int step = 0; step <= 30; ++step) {
                                            progress(step * 1000LL, 1000000LL);
                                            QThread::msleep(60);
                                        }
                                        return true;
                                    });
    watch.stop();
    QVERIFY(done);
    QVERIFY2(grabs >= 15, qPrintable(QString::number(grabs)));
    QVERIFY2(bars.size() >= grabs / 2, qPrintable(QStringLiteral("%1 bars seen in %2 grabs").arg(bars.size()).arg(grabs)));
}

void TestLongOpen::stopLeavesTheProjectAsItWas_data()
{
    copyOpensWithItsBoxPainted_data();
}

// The merchant clicks the box's Stop while the copy's first opening checks it or fills its index:
// the opening ends at once, the project closed, its database file as it was; the next opening
// does what was stopped and opens the project.
void TestLongOpen::stopLeavesTheProjectAsItWas()
{
    QFETCH(bool, holdIndex);
    QFETCH(bool, staleIndex);
    const QString copy = freshCopy(QStringLiteral("stopped"));
    QVERIFY(!copy.isEmpty());
    QVERIFY(!staleIndex || giveEarlierIndex(copy));
    const QString databaseFile = copy + Project::DATABASE_FILE_NAME;
    const QByteArray before = fileHash(databaseFile);
    QVERIFY(!before.isEmpty());
    const QString checkText = QStringLiteral("not close it cleanly");
    const QString indexText = QStringLiteral("keyword search index");

    QWidget manager;
    manager.resize(500, 400);
    QVERIFY(showOnScreen(&manager));
    {
        HeldOpening opening(holdIndex);
        QVERIFY(opening.hasRunner());
        bool opened = true;
        QVERIFY(openWithStopClicked(opening, copy, false, &manager, &opened));
        QVERIFY(!opened);
        QCOMPARE(ProjectShop::instance()->errorCode(), int(Project::ERROR_STOPPED));
        QVERIFY(!ProjectShop::instance()->isOpen());
        QVERIFY(!shownLongWorkBox());
        // Stopped where it was held: the index's work never started after a stopped check.
        QCOMPARE(opening.texts.size(), holdIndex ? 2 : 1);
        QVERIFY(opening.texts.last().contains(holdIndex ? indexText : checkText));
    }
    // Nothing written: no byte of the file changed, no side file left.
    QCOMPARE(fileHash(databaseFile), before);
    QVERIFY(!QFileInfo::exists(databaseFile + QStringLiteral("-wal")));
    QVERIFY(!QFileInfo::exists(databaseFile + QStringLiteral("-journal")));

    HeldOpening next(false);
    next.release();
    QVERIFY2(ProjectShop::instance()->openProject(copy, false, &manager), qPrintable(ProjectShop::instance()->errorMessage()));
    // A stopped check is done again; a check done is not.
    const QStringList expected = holdIndex ? QStringList{indexText} : QStringList{checkText, indexText};
    QCOMPARE(next.texts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(next.texts.at(i).contains(expected.at(i)), qPrintable(next.texts.at(i)));
    QSqlQuery count(ProjectShop::instance()->activeLocalDB()->database());
    QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*) FROM ") + FullTextIndexerRequester::TABLE_NAME) && count.next());
    QVERIFY(count.value(0).toLongLong() >= OPENED_PRODUCTS);
}

// A new project copied from a demo, its first opening stopped in its keyword index's work, is made
// at its next opening as if never stopped: the same change log, products off any server and
// payment methods as a copy whose first opening went to its end.
void TestLongOpen::stoppedCopyOfADemoIsMadeAtNextOpening()
{
    const QString key = QString::fromLatin1(DemoDatas::KEY_SHOP_FASHION);
    const QString whole = demoCopy(key, mRoot->filePath(QStringLiteral("demo_whole/")));
    const QString stopped = demoCopy(key, mRoot->filePath(QStringLiteral("demo_stopped/")));
    QVERIFY2(!whole.isEmpty() && !stopped.isEmpty(), "no copy of the build's demo project");
    QWidget manager;
    manager.resize(500, 400);
    QVERIFY(showOnScreen(&manager));

    {
        HeldOpening opening(false);
        opening.release();
        QVERIFY2(ProjectShop::instance()->openProject(whole, true, &manager), qPrintable(ProjectShop::instance()->errorMessage()));
    }
    const QStringList made = madeOfCopy(ProjectShop::instance()->activeLocalDB());
    QVERIFY(made.filter(QStringLiteral("log ")).size() > 10);
    QVERIFY(made.contains(QStringLiteral("on a server 0")));
    QVERIFY(!made.contains(QStringLiteral("payments 0")));
    verifyNoDanglingRows();
    QVERIFY(ProjectShop::instance()->closeProject());

    {
        HeldOpening opening(true, true);
        QVERIFY(opening.hasRunner());
        bool opened = true;
        QVERIFY(openWithStopClicked(opening, stopped, true, &manager, &opened));
        QVERIFY(!opened);
        QCOMPARE(ProjectShop::instance()->errorCode(), int(Project::ERROR_STOPPED));
        QVERIFY(opening.texts.last().contains(QStringLiteral("keyword search index")));
    }
    // Opened again as any project is, from the list of recent projects.
    {
        HeldOpening next(false);
        next.release();
        QVERIFY2(ProjectShop::instance()->openProject(stopped, false, &manager), qPrintable(ProjectShop::instance()->errorMessage()));
    }
    QCOMPARE(madeOfCopy(ProjectShop::instance()->activeLocalDB()), made);
    QVERIFY(ProjectShop::instance()->closeProject());
    // Made once: a later opening changes nothing of it.
    QVERIFY(ProjectShop::instance()->openProject(stopped, false, &manager));
    QCOMPARE(madeOfCopy(ProjectShop::instance()->activeLocalDB()), made);
}

// The program at an X server opens the project from its project manager, the first time with the
// box of its check and index painted over it, is sent SIGTERM with the project open, and ends
// normally; at its next start the project opens without being read whole.
void TestLongOpen::sigtermClosesTheProjectCleanly()
{
    ProgramHome at;
    const QString notMade = at.make(mProject);
    QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
    const QString opened = QStringLiteral("project opened ");

    // Each session: the project manager, Return on the last project, the project open.
    for (int session = 0; session < 2; ++session) {
        QProcess program;
        const QString notStarted = startAtProjectManager(program, at.environment, at.display);
        QVERIFY2(notStarted.isEmpty(), qPrintable(QStringLiteral("session %1: %2").arg(session).arg(notStarted)));
        const QImage before = screenOf(at.display);
        QVERIFY2(!before.isNull(), "xwd (package x11-apps) or convert (package imagemagick) did not read the screen");
        QVERIFY(xdotool(at.display, {QStringLiteral("key"), QStringLiteral("Return")}));
        QDeadlineTimer deadline(60000);
        bool open = false;
        int boxShown = 0;
        int mostBlack = 0;
        while (!open && !deadline.hasExpired() && program.state() == QProcess::Running) {
            const QImage shown = screenOf(at.display);
            open = logLines(at.log, opened) > session;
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
        QVERIFY2(abnormalEnd(program).isEmpty(), qPrintable(QStringLiteral("session %1: %2").arg(session).arg(abnormalEnd(program))));
        QCOMPARE(logLines(at.log, QStringLiteral("project closed")) > session, true);
    }
    // Only the copy's first opening read it whole.
    QCOMPARE(logLines(at.log, WHOLE_FILE_CHECKED), 1);
}

// SIGTERM while the program fills the keyword index of a copy at its first opening (its check
// done): the opening stops, the program ends normally within 5 s, the project closed as it was;
// at the next start the project is not read whole again, its index is built and it opens.
void TestLongOpen::sigtermStopsTheOpening()
{
    ProgramHome at;
    const QString notMade = at.make(mProject);
    QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
    const QString built = QStringLiteral("full-text index of ");

    {
        QProcess program;
        const QString notStarted = startAtProjectManager(program, at.environment, at.display);
        QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
        QVERIFY(xdotool(at.display, {QStringLiteral("key"), QStringLiteral("Return")}));
        // The check done, the index being filled.
        QDeadlineTimer deadline(60000);
        while (logLines(at.log, WHOLE_FILE_CHECKED) == 0 && !deadline.hasExpired() && program.state() == QProcess::Running)
            QTest::qWait(10);
        QCOMPARE(logLines(at.log, WHOLE_FILE_CHECKED), 1);
        QTest::qWait(200);
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(sinceSignal.elapsed() < 5000, qPrintable(QStringLiteral("ended %1 ms after SIGTERM").arg(sinceSignal.elapsed())));
        QVERIFY2(abnormalEnd(program).isEmpty(), qPrintable(abnormalEnd(program)));
        QCOMPARE(logLines(at.log, QStringLiteral("opening stopped: project closed ") + at.copy), 1);
        QCOMPARE(logLines(at.log, QStringLiteral("project opened ")), 0);
        QCOMPARE(logLines(at.log, built), 1); // "... stopped: left to build at the next opening"
        // The stop told once, in words: the statements it interrupted are no failure.
        QCOMPARE(logLines(at.log, QStringLiteral("interrupted")), 0);
        // The write SQLite interrupted undid its transaction: nothing more to roll back.
        QCOMPARE(logLines(at.log, QStringLiteral("can't roll back")), 0);
    }
    {
        QProcess program;
        const QString notStarted = startAtProjectManager(program, at.environment, at.display);
        QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
        QVERIFY(xdotool(at.display, {QStringLiteral("key"), QStringLiteral("Return")}));
        QDeadlineTimer deadline(60000);
        while (logLines(at.log, QStringLiteral("project opened ")) == 0 && !deadline.hasExpired()
               && program.state() == QProcess::Running)
            QTest::qWait(100);
        QCOMPARE(logLines(at.log, QStringLiteral("project opened ")), 1);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(abnormalEnd(program).isEmpty(), qPrintable(abnormalEnd(program)));
    }
    // Checked once; the index built at the second opening; closed cleanly both times.
    QCOMPARE(logLines(at.log, WHOLE_FILE_CHECKED), 1);
    QCOMPARE(logLines(at.log, QStringLiteral(" built")), 1);
}

// An opening longer than the watcher's first look at the file (the copy checked and its keyword
// index made), the products list browsed, the program quit (Ctrl+Q closes the project under the
// list), then started again on the same project: each session ends with 0.
void TestLongOpen::listClosedAfterALongOpening()
{
    ProgramHome at;
    const QString notMade = at.make(mProject);
    QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
    const MerchantAtXServer merchant(at.display);
    const QList<QColor> anyTile = {PRODUCTS_TILE, PRODUCTS_TILE.lighter(115), PRODUCTS_TILE.darker(115)};
    for (int session = 0; session < 2; ++session) {
        QProcess program;
        const QString notStarted = startAtProjectManager(program, at.environment, at.display);
        QVERIFY2(notStarted.isEmpty(), qPrintable(QStringLiteral("session %1: %2").arg(session).arg(notStarted)));
        QElapsedTimer opening;
        opening.start();
        QVERIFY(xdotool(at.display, {QStringLiteral("key"), QStringLiteral("Return")}));
        QRect tile;
        QVERIFY2(waitUntil(program, [&] { return (tile = merchant.areaOf(anyTile)).width() > 100; }),
                 qPrintable(QStringLiteral("session %1: no dashboard").arg(session)));
        // The watcher has looked at the file (2 s after the opening's start) before the list reads.
        QTest::qWait(qMax(0, 2500 - int(opening.elapsed())));
        merchant.focusProgram(program.processId());
        QVERIFY(xdotool(at.display, {QStringLiteral("mousemove"), QString::number(tile.center().x()),
                                     QString::number(tile.center().y()), QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY2(waitUntil(program, [&] { return merchant.areaOf(anyTile).isEmpty(); }),
                 qPrintable(QStringLiteral("session %1: no products list").arg(session)));
        QVERIFY(xdotool(at.display, {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"),
                                     QStringLiteral("--repeat"), QStringLiteral("10"), QStringLiteral("Page_Down")}));
        QVERIFY(xdotool(at.display, {QStringLiteral("key"), QStringLiteral("ctrl+q")}));
        QVERIFY(program.waitForFinished(60000));
        QVERIFY2(abnormalEnd(program).isEmpty(), qPrintable(QStringLiteral("session %1: %2").arg(session).arg(abnormalEnd(program))));
        QCOMPARE(logLines(at.log, QStringLiteral("project closed")), session + 1);
    }
}
