#include "ApplicationFonts.h"
#include "ApplicationUtils.h"
#include "ApplicationVersionChecker.h"
#include "CoreApplicationUtils.h"
#include "KeywordIndexProgress.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MainWindow.h"
#include "MarketDatabaseModel.h"
#include "NewProjectDialog.h"
#include "ProjectManagerDialog.h"
#include "PrestaUploadRecord.h"
#include "ProjectShop.h"
#include "QtCurlInitializer.h"
#include "ServerPasswordProvider.h"
#include "StartupFolders.h"
#include "StartupGraphics.h"
#include "StartupProbe.h"
#include "WindowSwitcherDialog.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

namespace {

void startupRoutine()
{
    CoreApplicationUtils::initStartupVars();
    CoreApplicationUtils::fixOSXDialogFocusBug();
}

const bool STARTUP_ROUTINE_REGISTERED = (qAddPreRoutine(startupRoutine), true);

} // namespace

int main(int argc, char** argv)
{
    Q_UNUSED(STARTUP_ROUTINE_REGISTERED);
    CoreApplicationUtils::setApplicationCode(2);
    CoreApplicationUtils::setApplicationCompanyName(QStringLiteral("Dravonix"));
    CoreApplicationUtils::setApplicationName(QStringLiteral("Tessaline Market"));
    CoreApplicationUtils::setApplicationVersion(QStringLiteral("1.1.17"));
    CoreApplicationUtils::setApplicationRevision(QStringLiteral("a364507a") + QStringLiteral("#")
                                                 + QStringLiteral("6c4fcaec"));
    ApplicationUtils::enableHightDPIMode();
    MarketDatabaseModel::initSettingsNexaDBForShop();

    int exitCode = 0;
    {
        QtCurlInitializer curl;
        StartupGraphics::skipOpenGL();
        // Loaded on its own thread while the application is made, and done before the environment
        // changes again.
        ApplicationFonts::loadSystemConfiguration();
        QApplication app(argc, argv);
        ApplicationFonts::waitForSystemConfiguration();
        StartupGraphics::restoreEnvironment();
        // Decoded on a thread while the rest of the start goes on.
        ProjectManagerDialog::preparePictures();
        StartupProbe::installIfAsked();
        // The data folder may be the one beside the program, which the log does not know.
        LogUtils::setLogFile(StartupFolders::logFile());
        ApplicationVersionChecker::applicationStartCheck();
        LocalizedMessage::load();
        MarketDatabaseModel::initCustomTranslationNexaDBForShop();
        // The web service's logins take the admin password of the project's wallet connection.
        ServerPasswordProvider::install();
        // A project's first opening fills its keyword index: its progress is shown.
        KeywordIndexProgress::install();
        StartupFolders::emptyModulesWebFolder();
        NewProjectDialog::removeAbandonedCopies();
        // What an import killed with the program left on a host (its database password within).
        PrestaUploadRecord::removeLeftoversInBackground();
        ProjectShop::instance();
        // The main window registers the fonts that only it uses.
        ApplicationFonts::registerProjectManagerFonts();
        // Only an icon the resources hold: an icon made from a missing file shows nothing, but
        // finding that out loads every image and icon plugin. Set before the first window, once
        // the pictures' thread has listed the image plugins, which the main thread then need not.
        const QString icon = CoreApplicationUtils::iconApplication();
        if (QFile::exists(icon))
            QApplication::setWindowIcon(QIcon(icon));
        {
            MainWindow window;
            if (!WindowSwitcherDialog::forceQuitApp()) {
                window.show();
                window.activateWindow();
                window.raise();
                exitCode = app.exec();
            }
        }
    }
    return exitCode;
}
