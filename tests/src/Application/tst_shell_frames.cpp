/*
 * Drives the main window's singletons, the frame base with its toolbars, and the standard menus
 * through real widgets, clicks and signals. The frame tests share one project, opened in a
 * temporary folder before the first of them and closed after the last. Languages saved in that
 * project and the dispatcher's current language outlive the test that set them, so the order of
 * the tests matters: the mini toolbar test needs the English row saved by the language toggle
 * test. The small helpers turn languages and buttons into plain lists, so that order and content
 * are compared in one step.
 */
#include "tst_shell_frames.h"

#include "Button.h"
#include "FrameDialogMgr.h"
#include "FrameMarketBaseDialog.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GuiObjectHandler.h"
#include "GuiSignalHandler.h"
#include "LangRecord.h"
#include "LogUtils.h"
#include "MainWindowMenuUtils.h"
#include "ApplicationVersionChecker.h"
#include "MiniToolbarDialog.h"
#include "ProjectShop.h"
#include "UserApplicationSettings.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

void TestGuiSingletons::mainWindowIsGuarded()
{
    // The parent check ties the handler's life to the application object, which deletes its
    // children.
    GuiObjectHandler* handler = GuiObjectHandler::instance();
    QCOMPARE(GuiObjectHandler::instance(), handler);
    QCOMPARE(handler->parent(), QCoreApplication::instance());
    QVERIFY2(!handler->mainWindow(), "null before setMainWindow");
    auto* window = new QMainWindow;
    handler->setMainWindow(window);
    QCOMPARE(handler->mainWindow(), window);
    // The handler is not told of the deletion, so it has to notice by itself; a plain stored
    // pointer would still compare non-null here.
    delete window;
    QVERIFY2(!handler->mainWindow(), "null once the window is destroyed");
}

void TestGuiSingletons::signalHandlerIsOneObject()
{
    GuiSignalHandler* handler = GuiSignalHandler::instance();
    QCOMPARE(GuiSignalHandler::instance(), handler);
    QCOMPARE(handler->parent(), QCoreApplication::instance());
    // A connection made before the first emission receives it.
    QSignalSpy spy(handler, &GuiSignalHandler::dashboardAvalaibilityChange);
    handler->emitDashboardAvalaibilityChange(true);
    handler->emitDashboardAvalaibilityChange(false);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

// ---------------------------------------------------------------------------------------------

namespace {

// A frame whose geometry is kept under a key of its own.
class KeptFrame : public FrameMarketBaseDialog
{
public:
    // Deriving gives the test access to the geometry manager. The test asks for storageKey()
    // instead of assuming that the settings use the bare word "kept".
    explicit KeptFrame(QWidget* parent)
        : FrameMarketBaseDialog(parent, QString())
    {
        mGeometryManager.setWidget(this);
        mGeometryManager.setKey(QStringLiteral("kept"));
    }
    QString geometryKey() const { return mGeometryManager.storageKey(); }
};

// Keeps the project's own order, which the button comparisons rely on, and reads the list again at
// each call, so a result taken before a language is saved or trashed is out of date.
QList<long long> projectLangIds()
{
    QList<long long> ids;
    for (const LangRecord& lang : Project::instance()->langObjects())
        ids << lang.idlang();
    return ids;
}

// Reads the id each button carries as a dynamic property. A button without the property would give
// 0 and so fail the comparison with the project's ids.
QList<long long> buttonIds(const ToolbarFrame& bar)
{
    QList<long long> ids;
    for (Button* button : bar.langButtons())
        ids << button->property("idlang").toLongLong();
    return ids;
}

// Positions match those of buttonIds: with French first and English second, {true, false} means
// that French is being edited.
QList<bool> buttonsChecked(const ToolbarFrame& bar)
{
    QList<bool> checked;
    for (Button* button : bar.langButtons())
        checked << button->isChecked();
    return checked;
}

} // namespace

void TestFrameMarketBase::initTestCase()
{
    QVERIFY(mFolder.isValid());
    ProjectShop* project = ProjectShop::instance();
    QVERIFY(project);
    const QString folder = mFolder.filePath(QStringLiteral("shop"));
    QVERIFY(QDir().mkpath(folder));
    // A failure here makes Qt Test skip the tests of this class, since none can run without an
    // open project.
    QVERIFY2(project->openProject(folder, true, nullptr), qPrintable(project->errorMessage()));
    project->loadLangObjects();
    // The tests below count on this single starting language: it is the one they take as value(0).
    QCOMPARE(project->langObjects().size(), 1);
}

void TestFrameMarketBase::cleanupTestCase()
{
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestFrameMarketBase::cleanup()
{
    // Runs after each test function, so a dangling row is reported against the test that left it.
    verifyNoDanglingRows();
}

// exec() blocks in an event loop of its own, so the click on Back is queued beforehand and runs
// once that loop turns. Back must end the frame as Rejected, uncover the base frame again and
// store the geometry.
void TestFrameMarketBase::backEndsFrameAndSavesGeometry()
{
    QMainWindow window;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* base = new FrameDialogBaseCommon(&window);
    window.show();
    KeptFrame frame(base);
    frame.setWindowTitle(QStringLiteral("Products edition"));
    QCOMPARE(frame.toolbar()->title(), QStringLiteral("Products edition"));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Products edition"));
    // Emptied first, so that a non-empty value after exec() can only come from this run.
    UserApplicationSettings::settings()->setDialogGeometry(frame.geometryKey(), QByteArray());

    // Noted while the frame runs and verified after exec(), when the top frame has already changed
    // back.
    bool onTop = false;
    QTimer::singleShot(0, [&] {
        onTop = FrameDialogMgr::instance()->topFrame() == &frame;
        QVERIFY(frame.toolbar()->backButton()->isVisible());
        merchantClick(frame.toolbar()->backButton(), Qt::LeftButton);
    });
    QCOMPARE(frame.exec(), int(QDialog::Rejected));
    QVERIFY(onTop);
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), base);
    QVERIFY(!UserApplicationSettings::settings()->dialogGeometry(frame.geometryKey()).isEmpty());
}

// The current language lives in the dispatcher, not in a bar. A click changes it there, and the
// bars follow its signal, including the hidden one of a frame without multilang.
void TestFrameMarketBase::langTogglesSetEditionLanguage()
{
    LangRecord english(Project::instance()->activeLocalDB());
    english.setLangCode(QStringLiteral("en-us"));
    QVERIFY(english.saveAndMarkAsUpdated());
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    const long long french = projectLangIds().value(0);
    // Set before the frames are built, so their bars start with the French button checked.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(french);

    FrameMarketBaseDialog frame(nullptr, QString());
    FrameMarketBaseDialog other(nullptr, QString());
    frame.enableMultilang();
    ToolbarFrame& bar = *frame.toolbar();
    QCOMPARE(buttonIds(bar), (QList<long long>{french, english.idlang()}));
    QCOMPARE(buttonsChecked(bar), (QList<bool>{true, false}));
    QCOMPARE(bar.langButtons().at(0)->text(), QStringLiteral("Français"));
    QCOMPARE(bar.langButtons().at(1)->text(), QStringLiteral("American English"));
    QVERIFY(!bar.langButtons().at(0)->isHidden());
    QVERIFY2(other.toolbar()->langButtons().at(0)->isHidden(), "built but hidden without multilang");

    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Spying starts after the setup, so the count covers the clicks alone: 1 after the first
    // click, still 1 after the second.
    QSignalSpy changed(dispatcher, &GlobalNexaDBEventDispatcher::currentLangChanged);
    merchantClick(bar.langButtons().at(1), Qt::LeftButton);
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), english.idlang());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(buttonsChecked(bar), (QList<bool>{false, true}));
    // The other frame's bar follows the dispatcher.
    QCOMPARE(buttonsChecked(*other.toolbar()), (QList<bool>{false, true}));

    // The checked button again: nothing changes.
    merchantClick(bar.langButtons().at(1), Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), english.idlang());

    // A change made elsewhere checks the matching button.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(french);
    // The id is set before the signal goes out, so that whoever reads it on the signal already
    // finds French.
    dispatcher->emit_currentLangChange();
    QCOMPARE(buttonsChecked(bar), (QList<bool>{true, false}));
}

// Counts relative to the start because earlier tests leave their languages behind: with French and
// English present the bar goes from 2 buttons to 3 and back to 2.
void TestFrameMarketBase::langButtonsFollowProjectLanguages()
{
    FrameMarketBaseDialog frame(nullptr, QString());
    frame.enableMultilang();
    const int before = frame.toolbar()->langButtons().size();
    LangRecord german(Project::instance()->activeLocalDB());
    german.setLangCode(QStringLiteral("de-de"));
    QVERIFY(german.saveAndMarkAsUpdated());
    // The rebuild follows the dispatcher's signal, or the next raise of the frame.
    frame.onFrameRaise();
    QCOMPARE(frame.toolbar()->langButtons().size(), before + 1);
    // Trashing German tests the removal and also keeps it out of the tests that follow. This time
    // the frame is not raised, so the signal alone must bring the rebuild.
    QVERIFY(german.removeAndMarkAsTrashed());
    GlobalNexaDBEventDispatcher::instance()->emit_langUpdated();
    QCOMPARE(frame.toolbar()->langButtons().size(), before);
    QCOMPARE(buttonIds(*frame.toolbar()), projectLangIds());
}

void TestFrameMarketBase::miniToolbarNeedsTwoLanguages()
{
    QWidget dialog;
    auto* mini = new MiniToolbarDialog(&dialog);
    // Shown first, because isVisible() further down is true only when the parent is on screen too,
    // while isHidden() looks at the widget's own state.
    dialog.show();
    QVERIFY2(mini->isHidden(), "hidden until multilang is asked for");
    QVERIFY(mini->backButton()->isHidden());
    mini->enableMultilang();
    // States the rule for whatever number of languages there is; the next check makes sure that
    // this run takes the branch with at least two, where the bar appears.
    QCOMPARE(mini->isHidden(), projectLangIds().size() < 2);
    QVERIFY(projectLangIds().size() >= 2);
    QVERIFY(mini->isVisible());
    QCOMPARE(mini->height(), 35);
}

void TestFrameMarketBase::currentLanguageUnsetTakesFirst()
{
    GlobalNexaDBEventDispatcher::setCurrentIdLang(-1);
    QSignalSpy changed(GlobalNexaDBEventDispatcher::instance(),
                       &GlobalNexaDBEventDispatcher::currentLangChanged);
    // Building the bar is the step under test: with the id at -1 it picks the project's first
    // language, and does so without emitting the change signal.
    ToolbarFrame bar;
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), projectLangIds().value(0));
    QCOMPARE(changed.count(), 0);
    QVERIFY2(!buttonsChecked(bar).contains(true), "no button checked until the next rebuild");
    bar.refreshLangs();
    QCOMPARE(buttonsChecked(bar).value(0), true);
}

// Tells direct group boxes from nested ones: both get the 18 pixel font, but only a direct child
// of the content gets the border style.
void TestFrameMarketBase::applySettingsStyle()
{
    QWidget content;
    auto* direct = new QGroupBox(QStringLiteral("direct"), &content);
    auto* label = new QLabel(QStringLiteral("text"), direct);
    auto* container = new QWidget(&content);
    auto* nested = new QGroupBox(QStringLiteral("nested"), container);
    auto* other = new QGroupBox(QStringLiteral("other"), &content);
    FrameMarketBaseDialog::applySettingsStyle(&content);

    QVERIFY(direct->objectName().startsWith(QStringLiteral("custom_name")));
    // The style rule selects by object name, so each box needs a name of its own to keep the rule
    // from reaching another box.
    QVERIFY(direct->objectName() != other->objectName());
    QVERIFY(direct->styleSheet().contains(QStringLiteral("QGroupBox#") + direct->objectName()));
    QVERIFY(direct->styleSheet().contains(QStringLiteral("border-radius: 5px")));
    QVERIFY2(nested->styleSheet().isEmpty(), "group boxes below a container get no style sheet");
    QCOMPARE(nested->font().pixelSize(), 18);
    QCOMPARE(direct->font().pixelSize(), 18);
    // The label sits in an 18 pixel box, whose font a child would normally inherit; 14 shows that
    // it was given its own.
    QCOMPARE(label->font().pixelSize(), 14);
    QCOMPARE(container->font().pixelSize(), 14);
    QVERIFY(content.autoFillBackground());
    QCOMPARE(content.palette().color(QPalette::Window), QColor(Qt::white));
}

void TestFrameMarketBase::secondaryToolbarSaveButton()
{
    FrameMarketBaseDialog frame(nullptr, QString());
    frame.show();
    QVERIFY(frame.toolbarSecondary()->isHidden());
    frame.enableSecondaryToolbar();
    QVERIFY(frame.toolbarSecondary()->isVisible());
    Button* save = frame.toolbarSecondary()->addSaveButton();
    QVERIFY(save);
    QVERIFY(!save->text().isEmpty());
    QVERIFY(frame.toolbarSecondary()->isAncestorOf(save));
}

// Enter in a dialog's field can press a default button. Back and Save are both present here, and
// neither may react.
void TestFrameMarketBase::enterInFieldKeepsFrameOpen()
{
    QMainWindow window;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* base = new FrameDialogBaseCommon(&window);
    window.show();
    FrameMarketBaseDialog frame(base, QString());
    frame.enableSecondaryToolbar();
    frame.toolbarSecondary()->addSaveButton();
    auto* edit = new QLineEdit;
    frame.setContentWidget(edit);
    bool stillRunning = false;
    QTimer::singleShot(0, [&] {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // Read before accept(), which ends the frame. The Accepted result then also rules out
        // Back, which ends with Rejected.
        stillRunning = frame.isRunning() && FrameDialogMgr::instance()->topFrame() == &frame;
        frame.accept();
    });
    QCOMPARE(frame.exec(), int(QDialog::Accepted));
    QVERIFY2(stillRunning, "Enter in a field pressed a toolbar button");
}

// ---------------------------------------------------------------------------------------------

void TestShellMenus::standardMenus()
{
    QMainWindow window;
    QMenu* file = MainWindowMenuUtils::insertMenuFile(&window);
    QAction* quit = MainWindowMenuUtils::insertQuitAction(file, &window);
    QMenu* tools = MainWindowMenuUtils::insertMenuTools(&window);
    // The slot is named by string and looked up at run time, so renaming onPreference or changing
    // its signature would break the connection without a compile error.
    QAction* preferences =
        MainWindowMenuUtils::insertPreferenceAction(tools, this, SLOT(onPreference()));
    QMenu* help = MainWindowMenuUtils::insertMenuHelp(&window);
    QAction* website = MainWindowMenuUtils::insertVisitOfficialProductWebsiteAction(help, &window);
    QVERIFY(file && tools && help && quit && preferences && website);
    // The bar keeps the order of insertion: file at 0, tools at 1, help at 2.
    QCOMPARE(window.menuBar()->actions().size(), 3);
    QCOMPARE(window.menuBar()->actions().at(1)->menu(), tools);
    QVERIFY2(!MainWindowMenuUtils::insertMenuFile(nullptr), "no main window, no menu");

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    merchantTrigger(preferences);
    QCOMPARE(preferenceCalls, 1);
    QVERIFY2(!website->isEnabled(), "no web site is configured");

    // Comes last, since quitting closes the window that the earlier steps use.
    merchantTrigger(quit);
    QVERIFY(!window.isVisible());
}

void TestShellMenus::startCheckOnlyLogs()
{
    ApplicationVersionChecker::applicationStartCheck();
    // Looks at the newest log line only, so the check must log nothing after this message.
    QVERIFY(LogUtils::recentLines().last().contains(QStringLiteral("version check skipped")));
}
