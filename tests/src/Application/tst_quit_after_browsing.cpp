/*
 * Fills one large project inside the test process, then has the real program open, browse and quit
 * it again and again as a separate process on a private X server. The setup leaves two things the
 * sessions depend on: the closed project on disk and a settings file naming it as last opened.
 * Each session works in a new home with a copy of that file, while the project itself is shared by
 * them all. The program is driven only by keys and clicks, and its progress is read from window
 * focus and tile colours; the first session that misses a step or ends abnormally stops the test.
 */
#include "tst_quit_after_browsing.h"

#include "ApplicationUtils.h"
#include "FormProduct.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "ProjectShop.h"
#include "SystemTables.h"
#include "TableProduct.h"
#include "UserApplicationSettings.h"

#include "MerchantAtXServer.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>
#include <QtTest>

#include <functional>

namespace {

const int PRODUCTS = 100000;
// Sessions quit, 20 unless TM_QUIT_SESSIONS says otherwise (CI's unoptimised pass runs fewer).
int quitSessions()
{
    // An unset or non-numeric variable leaves ok false, and zero or a negative count is refused
    // too, so the loop can't pass by running no session: "5" gives 5, "0" gives 20.
    bool ok = false;
    const int sessions = qEnvironmentVariableIntValue("TM_QUIT_SESSIONS", &ok);
    return ok && sessions > 0 ? sessions : 20;
}
// Each session's Page Down presses: some hundreds of rows, fetched page after page.
const int PAGE_DOWNS = 120;

} // namespace

// A shop of PRODUCTS products (a name in each language), written with SQL into a new project.
void TestQuitAfterBrowsing::initTestCase()
{
    mRoot.reset(new QTemporaryDir);
    QVERIFY(mRoot->isValid());
    mProject = mRoot->filePath(QStringLiteral("shop/"));
    QVERIFY(QDir().mkpath(mProject));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(mProject, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    const LocalSqlDatabase* database = project->activeLocalDB();
    const NetSqlTable* product = database->base_modele()->getNsTable(TableProduct::TABLE_NAME);
    const NetSqlTable* localized = database->base_modele()->getNsTableLocalized(TableProduct::TABLE_NAME);
    QVERIFY(product && localized);
    const auto column = [](const NetSqlTable* table, const QString& name) { return table->getField(name)->sqlName(); };
    QSqlQuery query(database->database());
    // One transaction holds all the inserts: the write lock is taken at the start, and SQLite
    // doesn't have to commit each statement separately.
    QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // Counts from 1 up to and including PRODUCTS, as the last row to pass the test i < PRODUCTS
    // adds the final number.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                .arg(PRODUCTS);
    // Row 250 gets reference REF-250, price 10 + 250 % 100 = 60 and a creation value 250 * 60000
    // above the base, so prices repeat from 10 to 109 while references and creation values stay
    // distinct.
    QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) %6SELECT 'REF-' || i, 10 + i % 100, 0, "
                                       "1577836800000 + i * 60000 FROM n")
                            .arg(product->sqlName(), column(product, TableProduct::F_REFERENCE),
                                 column(product, FormProduct::F_PRICE), column(product, FormProduct::F_PRODUCT_OFFLINE),
                                 column(product, NetSqlTable::RESERVED_TIME_CREATION), numbers)),
             qPrintable(query.lastError().text()));
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    // Adds one name row per product and language. The first arg() call fills %1 to %5, with both
    // uses of %5 taking the product's id column; the next two fill %6 with the language and %7
    // with the product table, so their order matters.
    for (long long lang : project->langIds()) {
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, 'Product ' || %5 FROM %7")
                                .arg(localized->sqlName(), column(localized, fkProduct), column(localized, fkLang),
                                     column(localized, FormProduct::F_LOC_NAME), product->syncId()->sqlName())
                                .arg(lang)
                                .arg(product->sqlName())),
                 qPrintable(query.lastError().text()));
    }
    QVERIFY(query.exec(QStringLiteral("COMMIT")));
    // Ends the query's hold on the connection before the project that owns the database is closed.
    query.finish();
    QVERIFY(project->closeProject());

    // The settings of a merchant who last worked on that project (saved where the variable says).
    const QByteArray settingsFolder = qgetenv(ApplicationUtils::ENV_SETTINGS_DIR);
    qputenv(ApplicationUtils::ENV_SETTINGS_DIR, QFile::encodeName(mRoot->filePath(QStringLiteral("settings"))));
    {
        UserApplicationSettings settings;
        settings.load();
        settings.addOpenedProject(mProject);
    }
    // Read while the variable still points into mRoot, before it is put back. A null saved value
    // means the variable was unset, which differs from set but empty.
    mSettingsFile = UserApplicationSettings::settingsFilePath();
    if (settingsFolder.isNull())
        qunsetenv(ApplicationUtils::ENV_SETTINGS_DIR);
    else
        qputenv(ApplicationUtils::ENV_SETTINGS_DIR, settingsFolder);
    QVERIFY(QFile::exists(mSettingsFile));
}

// Each session, the program's own, opens the project from the project manager (Return), opens
// the products list from its tile, goes down it page after page, then quits (Ctrl+Q): it ends
// normally every time.
void TestQuitAfterBrowsing::quitAfterScrollingTheProductsList()
{
    PrivateXServer server;
    const QString display = server.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    const MerchantAtXServer merchant(display);
    bool ok = false;
    // Tries the tools once before any session, so a missing package is reported by name instead of
    // as a step the merchant missed.
    merchant.xdotool({QStringLiteral("version")}, &ok);
    QVERIFY2(ok, "xdotool (package xdotool) did not run");
    QVERIFY2(!merchant.screen().isNull(), "xwd (package x11-apps) did not read the screen");

    const int quits = quitSessions();
    for (int quit = 0; quit < quits; ++quit) {
        // Declared before the process, so the folder is removed only after the QProcess object is
        // gone.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("settings"))));
        QVERIFY(QFile::copy(mSettingsFile, home.filePath(QStringLiteral("settings/"))
                                                + QFileInfo(mSettingsFile).fileName()));
        QProcess program;
        program.setProcessEnvironment(programTestEnvironment(home.path(), display));
        program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
        QVERIFY(program.waitForStarted(10000));

        // The step the merchant could not take; empty when the session went to its end.
        const QString missed = [&merchant, &program]() -> QString {
            const auto hasFocus = [&merchant, &program] { return merchant.focusOn(program.processId()); };
            if (!waitUntil(program, hasFocus))
                return QStringLiteral("no project manager");
            merchant.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            QRect tile;
            // The tile is drawn lighter under the pointer, which the last session's click left there.
            const QList<QColor> anyTile = {PRODUCTS_TILE, PRODUCTS_TILE.lighter(115), PRODUCTS_TILE.darker(115)};
            const auto dashboardShown = [&] {
                // Keeps the area found in tile for the click below. A match 100 pixels wide or
                // less doesn't count as the dashboard.
                if ((tile = merchant.areaOf(anyTile)).width() <= 100)
                    return false;
                // Focus is requested only when the program lacks it, then checked again, because
                // the keys sent later go to whichever window has it.
                if (!hasFocus())
                    merchant.focusProgram(program.processId());
                return hasFocus();
            };
            if (!waitUntil(program, dashboardShown))
                return QStringLiteral("no dashboard");
            merchant.xdotool({QStringLiteral("mousemove"), QString::number(tile.center().x()),
                              QString::number(tile.center().y()), QStringLiteral("click"), QStringLiteral("1")});
            // The list covers the dashboard.
            if (!waitUntil(program, [&merchant, &anyTile] { return merchant.areaOf(anyTile).isEmpty(); }))
                return QStringLiteral("no products list");
            // 120 presses 20 ms apart take about 2.4 s. Ctrl+Q follows with no wait for the list
            // to settle.
            merchant.xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"),
                              QStringLiteral("--repeat"), QString::number(PAGE_DOWNS), QStringLiteral("Page_Down")});
            merchant.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
            return QString();
        }();
        // The screen the merchant was left with, beside the test's temporary files.
        QString shown;
        // The screen is saved before the kill, since the windows vanish with the process, and
        // outside the session's home, which is deleted on return.
        if (!missed.isEmpty()) {
            shown = QDir::temp().filePath(QStringLiteral("quit_after_browsing_%1.png").arg(quit));
            merchant.screen().save(shown);
            program.kill();
        }
        // The result is ignored because waitForFinished also returns false for a process that has
        // already ended; the state checked next tells the two cases apart.
        program.waitForFinished(120000);
        QVERIFY(program.state() == QProcess::NotRunning);
        // A killed session also reports "crash", so the missed step comes first in the message as
        // the real cause. The exit code means something only after a normal exit.
        QVERIFY2(missed.isEmpty() && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(QStringLiteral("session %1: %2%3 exit %4: %5")
                                .arg(quit)
                                .arg(missed.isEmpty() ? QString() : missed + QStringLiteral(" (screen in ") + shown + QStringLiteral("), "))
                                .arg(program.exitStatus() == QProcess::CrashExit ? QStringLiteral("crash") : QStringLiteral("normal"))
                                .arg(program.exitCode())
                                .arg(QString::fromUtf8(program.readAllStandardError().right(2000)))));
    }
}
