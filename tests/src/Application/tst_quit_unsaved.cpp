#include "tst_quit_unsaved.h"

#include "ApplicationUtils.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "UserApplicationSettings.h"

#include "DanglingRows.h"
#include "MerchantAtXServer.h"
#include "PrivateXServer.h"
#include "ProgramEnd.h"
#include "ProgramEnvironment.h"
#include "ShopProducts.h"
#include "XSessionManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

// How the program is told to end, and what is on screen then.
enum class UnattendedEnding { Sigterm, SigtermOnQuestion, TwoSigtermsOnQuestion, SigtermOnFileDialog, SigtermOnImportWizard,
                              SessionEndWithoutQuestion };
Q_DECLARE_METATYPE(UnattendedEnding)

namespace {

const QString PRODUCT = QStringLiteral("Sac cabas");
// What the merchant types at the start of the product's name.
const QString TYPED = QStringLiteral("Grand ");
// Ended unattended, the program is gone within this.
const int END_MS = 5000;

// A merchant's computer: its screen (a private X server), a project with PRODUCT and another
// product, last opened there and closed cleanly (the program opens it without reading it whole),
// and the program's folders.
class MerchantHome
{
public:
    // Empty when it is ready, else what is missing.
    QString make()
    {
        mDisplay = mServer.start();
        if (mDisplay.isEmpty())
            return QStringLiteral("Xvfb (package xvfb) did not start");
        if (!mDir.isValid())
            return QStringLiteral("no temporary folder");
        mProject = mDir.filePath(QStringLiteral("shop/"));
        // The project's clean close is kept where the program looks for it.
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir.filePath(QStringLiteral("cache"))));
        ProjectShop* project = ProjectShop::instance();
        bool made = QDir().mkpath(mProject) && project->openProject(mProject, true, nullptr);
        if (made) {
            project->loadLangObjects();
            GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
            // Down in the list reaches the first row, PRODUCT; a single row would take no Down.
            mProductId = addStandardProducts({PRODUCT, QStringLiteral("Ceinture en cuir")}, 25.0).value(PRODUCT, -1);
            made = project->closeProject() && mProductId > 0;
        }
        qputenv("XDG_CACHE_HOME", cache);

        setLastOpenedProject(mDir.path(), mProject);
        return made ? QString() : QStringLiteral("the project was not made");
    }

    QString display() const { return mDisplay; }

    // The program's, with its desktop session's manager at that address, when one is given.
    QProcessEnvironment environment(const QString& sessionManager = QString()) const
    {
        QProcessEnvironment environment = programTestEnvironment(mDir.path(), mDisplay);
        environment.insert(QStringLiteral("TM_LOG_FILE"), logFile());
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        if (!sessionManager.isEmpty())
            environment.insert(QStringLiteral("SESSION_MANAGER"), sessionManager);
        return environment;
    }

    long long productId() const { return mProductId; }
    QString logFile() const { return mDir.filePath(QStringLiteral("tessaline.log")); }
    QString log() const { return readProgramLog(logFile()); }

    // Whether the program closed the project's database cleanly: no journal beside it, and its
    // state kept for the next opening, which then does not read it whole.
    bool closedCleanly() const { return projectClosedCleanly(mProject, mDir.filePath(QStringLiteral("cache"))); }

    // The product's stored name, read with the project opened here; checks that no row points at a
    // missing row.
    QString storedName()
    {
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(mDir.filePath(QStringLiteral("cache"))));
        ProjectShop* project = ProjectShop::instance();
        QString name = QStringLiteral("(project not opened)");
        if (project->openProject(mProject, false, nullptr)) {
            project->loadLangObjects();
            GlobalNexaDBEventDispatcher::setCurrentIdLang(project->langIds().first());
            DocumentProduct product(project->activeLocalDB(), GlobalNexaDBEventDispatcher::currentIdLang());
            name = product.load(mProductId) ? product.valueString(FormProduct::F_LOC_NAME) : QStringLiteral("(no product)");
            verifyNoDanglingRows();
            project->closeProject();
        }
        qputenv("XDG_CACHE_HOME", cache);
        return name;
    }

private:
    PrivateXServer mServer;
    QString mDisplay;
    QTemporaryDir mDir;
    QString mProject;
    long long mProductId = -1;
};

// What the log tells from the end asked: its messages without their time and place.
QString endOfLog(const QString& log)
{
    QStringList told;
    bool ending = false;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        ending = ending || line.contains(QStringLiteral("SessionEnd"));
        if (ending)
            told << line.section(QStringLiteral(": "), 1);
    }
    return told.join(QLatin1Char('\n')).right(900);
}

// The program's visible windows.
QStringList shownWindows(const MerchantAtXServer& merchant, const QProcess& program)
{
    return merchant.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(program.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A window more than `before` shows (a question, a dialog); whether it did.
bool waitForAnotherWindow(const MerchantAtXServer& merchant, const QProcess& program, int before)
{
    return waitUntil(program, [&] {
        if (shownWindows(merchant, program).size() <= before)
            return false;
        merchant.focusProgram(program.processId());
        return true;
    });
}

bool mainWindowMarkedModified(const MerchantAtXServer& merchant, const QProcess& program)
{
    for (const QString& window : shownWindows(merchant, program)) {
        if (merchant.xdotool({QStringLiteral("getwindowname"), window}).contains(QLatin1Char('*')))
            return true;
    }
    return false;
}

// From the start of the program: the project opened from the project manager (Return), the
// dashboard shown. The step the merchant could not take; empty when they reached it.
QString openTheProject(const MerchantAtXServer& merchant, const QProcess& program, QRect* productsTile)
{
    const qint64 pid = program.processId();
    const auto hasFocus = [&] { return merchant.focusOn(pid); };
    if (!waitUntil(program, hasFocus))
        return QStringLiteral("no project manager");
    merchant.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    const QList<QColor> anyTile = {PRODUCTS_TILE, PRODUCTS_TILE.lighter(115), PRODUCTS_TILE.darker(115)};
    const auto dashboardShown = [&] {
        if ((*productsTile = merchant.areaOf(anyTile)).width() <= 100)
            return false;
        if (!hasFocus())
            merchant.focusProgram(pid);
        return hasFocus();
    };
    return waitUntil(program, dashboardShown) ? QString() : QStringLiteral("no dashboard");
}

// Then the products list from its tile, the product from the list (Down, Return), its name
// reached with Tab and TYPED at its start.
QString editTheProduct(const MerchantAtXServer& merchant, const QProcess& program)
{
    QRect tile;
    const QString missed = openTheProject(merchant, program, &tile);
    if (!missed.isEmpty())
        return missed;
    merchant.xdotool({QStringLiteral("mousemove"), QString::number(tile.center().x()), QString::number(tile.center().y()),
                      QStringLiteral("click"), QStringLiteral("1")});
    if (!waitUntil(program, [&] { return merchant.areaOf({PRODUCTS_TILE, PRODUCTS_TILE.lighter(115)}).isEmpty(); }))
        return QStringLiteral("no products list");
    QTest::qWait(500);
    merchant.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    QTest::qWait(1500);
    // Tab from Back, where the editor's focus starts, and the first letter typed at the start of
    // the field reached: the first field to take it is the name, which then marks the edit.
    const QString first = TYPED.left(1);
    bool marked = false;
    for (int tab = 0; tab < 15 && !marked && program.state() == QProcess::Running; ++tab) {
        merchant.xdotool({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("Home"), first});
        QTest::qWait(200);
        marked = mainWindowMarkedModified(merchant, program);
    }
    if (!marked)
        return QStringLiteral("no field of the editor took the typing");
    merchant.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), TYPED.mid(1)});
    QTest::qWait(300);
    return QString();
}

} // namespace

void TestQuitUnsaved::initTestCase()
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool (package xdotool) is missing");
}

void TestQuitUnsaved::endedWithNobodyThere_data()
{
    QTest::addColumn<UnattendedEnding>("ending");
    QTest::newRow("SIGTERM, editor with an edit") << UnattendedEnding::Sigterm;
    QTest::newRow("SIGTERM, save question on screen") << UnattendedEnding::SigtermOnQuestion;
    QTest::newRow("two SIGTERMs, save question on screen") << UnattendedEnding::TwoSigtermsOnQuestion;
    QTest::newRow("SIGTERM, file dialog over the editor") << UnattendedEnding::SigtermOnFileDialog;
    QTest::newRow("SIGTERM, import wizard") << UnattendedEnding::SigtermOnImportWizard;
    QTest::newRow("session's end, no question allowed") << UnattendedEnding::SessionEndWithoutQuestion;
}

// Nobody there: the program ends with 0 within END_MS whatever is on screen, names the product left
// unsaved in its log, stores nothing of the edit and closes the project cleanly.
void TestQuitUnsaved::endedWithNobodyThere()
{
    QFETCH(UnattendedEnding, ending);
    MerchantHome home;
    const QString missing = home.make();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const MerchantAtXServer merchant(home.display());
    XSessionManager sessionManager;
    if (ending == UnattendedEnding::SessionEndWithoutQuestion) {
        QString error;
        QVERIFY2(sessionManager.start(&error), qPrintable(error));
    }
    const QProcessEnvironment environment = home.environment(sessionManager.address());

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    QVERIFY(program.waitForStarted(10000));
    // The program registers with the session manager as it starts, and waits for its answer.
    if (ending == UnattendedEnding::SessionEndWithoutQuestion)
        QVERIFY(sessionManager.serveUntil([&] { return sessionManager.hasClient(); }, 20000));
    const bool edited = ending != UnattendedEnding::SigtermOnImportWizard;
    QRect tile;
    const QString missed = edited ? editTheProduct(merchant, program) : openTheProject(merchant, program, &tile);
    if (!missed.isEmpty()) {
        const QString shown = QDir::temp().filePath(QStringLiteral("quit_unsaved.png"));
        merchant.screen().save(shown);
        program.kill();
        program.waitForFinished();
        QFAIL(qPrintable(missed + QStringLiteral(" (screen in ") + shown + QStringLiteral(")")));
    }
    const int windows = shownWindows(merchant, program).size();
    switch (ending) {
    case UnattendedEnding::SigtermOnQuestion:
    case UnattendedEnding::TwoSigtermsOnQuestion:
        // Escape leaves the editor, which asks.
        merchant.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY2(waitForAnotherWindow(merchant, program, windows), "the save question did not show");
        break;
    case UnattendedEnding::SigtermOnFileDialog:
        // Back to the images (Shift+Tab), whose Space asks for files.
        merchant.xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("space")});
        QVERIFY2(waitForAnotherWindow(merchant, program, windows), "the file dialog did not show");
        break;
    case UnattendedEnding::SigtermOnImportWizard:
        // Tools > Import a Prestashop shop, the fourth entry.
        merchant.xdotool({QStringLiteral("key"), QStringLiteral("alt+t")});
        QTest::qWait(300);
        merchant.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                          QStringLiteral("Return")});
        QVERIFY2(waitForAnotherWindow(merchant, program, windows), "the import wizard did not show");
        break;
    default:
        break;
    }

    QElapsedTimer ended;
    ended.start();
    if (ending == UnattendedEnding::SessionEndWithoutQuestion) {
        sessionManager.endSession(false);
        sessionManager.serveUntil([&] { return program.state() == QProcess::NotRunning; }, END_MS);
    } else {
        ::kill(pid_t(program.processId()), SIGTERM);
        if (ending == UnattendedEnding::TwoSigtermsOnQuestion) {
            QTest::qWait(20);
            ::kill(pid_t(program.processId()), SIGTERM);
        }
    }
    const bool gone = program.state() == QProcess::NotRunning || program.waitForFinished(qMax(1, END_MS - int(ended.elapsed())));
    const QString log = home.log();
    if (!gone) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(gone, qPrintable(QStringLiteral("still running %1 ms after it was told to end; log:\n%2")
                                  .arg(ended.elapsed())
                                  .arg(endOfLog(log))));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             qPrintable(QStringLiteral("exit %1: %2").arg(program.exitCode()).arg(QString::fromUtf8(program.readAllStandardError().right(2000)))));
    QVERIFY2(log.contains(QStringLiteral("project closed")), qPrintable(endOfLog(log)));
    if (edited)
        QVERIFY2(log.contains(QStringLiteral("product %1 \"%2\" left unsaved").arg(home.productId()).arg(PRODUCT)),
             qPrintable(endOfLog(log)));
    QVERIFY(home.closedCleanly());
    QCOMPARE(home.storedName(), PRODUCT);
}

// The desktop session ends with a question allowed: the editor asks as Ctrl+Q does; Cancel keeps
// the program running with the edit and cancels the session's end; File > Quit then asks again, and Yes
// stores the edit.
void TestQuitUnsaved::sessionEndCancelledKeepsTheEdit()
{
    MerchantHome home;
    const QString missing = home.make();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const MerchantAtXServer merchant(home.display());
    XSessionManager sessionManager;
    QString error;
    QVERIFY2(sessionManager.start(&error), qPrintable(error));

    QProcess program;
    program.setProcessEnvironment(home.environment(sessionManager.address()));
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    QVERIFY(program.waitForStarted(10000));
    QVERIFY(sessionManager.serveUntil([&] { return sessionManager.hasClient(); }, 20000));
    const QString missed = editTheProduct(merchant, program);
    QVERIFY2(missed.isEmpty(), qPrintable(missed));

    const int windows = shownWindows(merchant, program).size();
    sessionManager.endSession(true);
    QVERIFY(sessionManager.serveUntil([&] { return sessionManager.answer().interactionAsked; }, 10000));
    // The question shows while the session manager waits; the merchant answers Cancel (Escape).
    QVERIFY(sessionManager.serveUntil([&] { return shownWindows(merchant, program).size() > windows; }, 10000));
    QVERIFY(sessionManager.serveUntil([&] {
        merchant.focusProgram(program.processId());
        return merchant.focusOn(program.processId());
    }, 10000));
    merchant.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QVERIFY(sessionManager.serveUntil([&] { return sessionManager.answer().saveDone; }, 10000));
    QVERIFY(sessionManager.answer().cancelled);
    sessionManager.serve(1500);
    QVERIFY2(program.state() == QProcess::Running, qPrintable(endOfLog(home.log())));
    QVERIFY(mainWindowMarkedModified(merchant, program));

    // File > Quit asks again: the edit is still there; Yes stores it. (The menu takes the keys
    // whatever window the X server gives the focus to, without a window manager.)
    const QString window = shownWindows(merchant, program).value(0);
    merchant.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QStringLiteral("20"),
                      QStringLiteral("10"), QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(500);
    merchant.xdotool({QStringLiteral("key"), QStringLiteral("q")});
    QVERIFY2(waitForAnotherWindow(merchant, program, windows), "File > Quit did not ask");
    merchant.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY(sessionManager.serveUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(home.closedCleanly());
    QCOMPARE(home.storedName(), TYPED + PRODUCT);
}
