/*
 * Builds the main window around a project manager that runs inside the constructor, and controls
 * how the window closes. The constructor registers the window with shared helpers, runs the
 * project manager, then builds the menus and the dashboard, and shows the window unless the
 * application is to quit. From then on the Tools menu follows GuiSignalHandler's signal. Closing
 * goes through leaveRunningFrames() first, and the project is closed only when no frame above the
 * dashboard refuses to leave.
 */
#include "MainWindow.h"

#include "AppSettings.h"
#include "ApplicationFonts.h"
#include "ApplicationMenuNexadbUtils.h"
#include "ApplicationUtils.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "GuiObjectHandler.h"
#include "GuiSignalHandler.h"
#include "MainWindowMenuUtils.h"
#include "MainWindowTitleManager.h"
#include "PreferenceDialog.h"
#include "Project.h"
#include "ProjectManagerDialog.h"
#include "UserApplicationSettings.h"
#include "WizardImportPrestashopDialog.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>

namespace {
// Object name set on the Tools menu in createMenuBar() and searched for by toolsMenu(); both must
// use the same text.
const char* const TOOLS_MENU_NAME = "menuTools";
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    MainWindowTitleManager::instance()->setMainWindow(this);
    // Registered before the project manager runs, so code called from there can already reach the
    // window.
    GuiObjectHandler::instance()->setMainWindow(this);
    FrameDialogBaseCommon::setDialogBackgroundDefault(QColor(Qt::lightGray));
    FrameDialogMgr::installMainWindowCentralWidget(this);

    // Made before a settings warning shows: it gives the application its window icon.
    ProjectManagerDialog dialog(this);
    AppSettings::warnLoadError(this, UserApplicationSettings::settings());
    dialog.execFromContructor();

    // Built once the project manager is left, which then shows sooner: the fonts only the main
    // window uses, the menu bar (which asks the desktop for a global menu) and the dashboard's
    // tiles, none seen before. The dashboard goes to the bottom of the frame stack all the same,
    // and shows the project opened meanwhile.
    ApplicationFonts::registerMainWindowFonts();
    // The menu bar comes before the dashboard: createMenuBar() connects Tools to the availability
    // signal and disables it, so a signal sent while the dashboard is set up is neither missed nor
    // overwritten.
    createMenuBar();
    auto* dashboard = new FrameDashboard(this);
    dashboard->showOpenProject();

    // Left without a project, the application quits: the window must stay hidden.
    if (WindowSwitcherDialog::forceQuitApp())
        return;
    if (!UserApplicationSettings::settings()->restoreWindow(this))
        showMaximized();
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenuBar()
{
    QMenu* file = MainWindowMenuUtils::insertMenuFile(this);
    MainWindowMenuUtils::insertQuitAction(file, this);

    QMenu* display = MainWindowMenuUtils::insertMenuDisplay(this);
    MainWindowMenuUtils::insertDebugAction(display, this);

    QMenu* tools = MainWindowMenuUtils::insertMenuTools(this);
    tools->setObjectName(QString::fromLatin1(TOOLS_MENU_NAME));
    connect(GuiSignalHandler::instance(), &GuiSignalHandler::dashboardAvalaibilityChange, tools,
            &QMenu::setEnabled);
    // Starts disabled; the signal connected above switches it from here on.
    tools->setEnabled(false);
    MainWindowMenuUtils::insertPreferenceAction(tools, this, SLOT(onPreference()));
    tools->addSeparator();
    ApplicationMenuNexadbUtils::insertCloudifyAction(tools, this, WizardInstallDialog::customSettings().mQuestionDetach);
    ApplicationMenuNexadbUtils::insertWalletManagementAction(tools, this);
    tools->addSeparator();
    QAction* import = tools->addAction(tr("Import a Prestashop shop"));
    import->setShortcut(QKeySequence());
    connect(import, &QAction::triggered, this, &MainWindow::importPrestashop);
    tools->addSeparator();
    QMenu* advanced = tools->addMenu(tr("Advanced operations"));
    advanced->setObjectName(QStringLiteral("menuAdvancedOperations"));
    ApplicationMenuNexadbUtils::insertNexadbServerManagementAction(advanced, this);
    ApplicationMenuNexadbUtils::insertRepairSystemFilesAction(advanced, this);
    if (ApplicationUtils::detectDeveloperModeOrQualifMode()) {
        tools->addSeparator();
        QMenu* developer = tools->addMenu(QStringLiteral("## Dev Qualif"));
        developer->setObjectName(QStringLiteral("menuDevQualif"));
        ApplicationMenuNexadbUtils::insertJoinCloudAction(developer, this, WizardJoinDialog::customSettings().mQuestionDetach);
        ApplicationMenuNexadbUtils::insertDetachFromCloudAction(developer, this);
    }

    QMenu* help = MainWindowMenuUtils::insertMenuHelp(this);
    MainWindowMenuUtils::insertAboutAction(help, this);
    MainWindowMenuUtils::insertCreditsAction(help, this);
    MainWindowMenuUtils::insertChangeLogsAction(help, this);
    MainWindowMenuUtils::insertVisitOfficialProductWebsiteAction(help, this);
    MainWindowMenuUtils::insertCheckUpdateAction(help, this);
}

QMenu* MainWindow::toolsMenu() const
{
    // menuBar() makes an empty bar when there is none, so before createMenuBar() has run the
    // search finds nothing and null is returned.
    return menuBar()->findChild<QMenu*>(QString::fromLatin1(TOOLS_MENU_NAME));
}

void MainWindow::onPreference()
{
    PreferenceDialog dialog(this);
    dialog.exec();
}

void MainWindow::importPrestashop()
{
    // A missing project and a project without an active local database are treated alike: the user
    // is told and no wizard opens.
    const LocalSqlDatabase* database = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    if (!database) {
        QMessageBox::information(this, tr("Import a Prestashop shop"), tr("Open or create a project to import a shop into."));
        return;
    }
    WizardImportPrestashopDialog wizard(this);
    wizard.exec();
}

bool MainWindow::leaveRunningFrames()
{
    FrameDialogMgr* manager = FrameDialogMgr::instance();
    const QList<FrameDialogBaseCommon*> frames = manager->frames();
    // Index 0, the bottom frame, is left alone. With three frames the loop rejects index 2, then
    // index 1.
    for (int i = frames.size() - 1; i > 0; --i) {
        // The guard covers the reject() call, which may destroy the frame before it is tested
        // again.
        QPointer<FrameDialogBaseCommon> frame = frames.at(i);
        if (!frame || !manager->contains(frame))
            continue;
        frame->reject();
        // A frame that is gone or no longer held by the manager has been left. One still held has
        // refused, so the loop stops and the frames below it stay as they are.
        if (frame && manager->contains(frame))
            return false;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Frames are left before the project is closed: one that stays open must still have its
    // project.
    if (!leaveRunningFrames()) {
        event->ignore();
        return;
    }
    if (Project::instance())
        Project::instance()->closeProject();
    QWidget::closeEvent(event);
}
