#include "StartupSequence.h"

#include "ApplicationFonts.h"
#include "ApplicationUtils.h"
#include "ApplicationVersionChecker.h"
#include "CoreApplicationUtils.h"
#include "KeywordIndexProgress.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "NewProjectDialog.h"
#include "PrestaUploadRecord.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "ServerPasswordProvider.h"
#include "StartupFolders.h"
#include "StartupGraphics.h"
#include "StartupProbe.h"

#include <QCoreApplication>

const StartupSequence::Steps StartupSequence::AllSteps
    = LogFile | VersionCheck | CleanUps | KeywordIndexProgress | ShownProbe | Identity;
const StartupSequence::Steps StartupSequence::BenchmarkSteps = {};

namespace {

// Run by the QApplication's constructor.
void startupRoutine()
{
    CoreApplicationUtils::initStartupVars();
    CoreApplicationUtils::fixOSXDialogFocusBug();
}

} // namespace

void StartupSequence::beforeApplication(Steps steps)
{
    if (steps & Identity) {
        CoreApplicationUtils::setApplicationCode(2);
        CoreApplicationUtils::setApplicationCompanyName(QStringLiteral("Dravonix"));
        CoreApplicationUtils::setApplicationName(QStringLiteral("Tessaline Market"));
        CoreApplicationUtils::setApplicationVersion(QStringLiteral("1.1.17"));
        CoreApplicationUtils::setApplicationRevision(QStringLiteral("a364507a") + QStringLiteral("#")
                                                     + QStringLiteral("6c4fcaec"));
    }
    static const bool routineAdded = (qAddPreRoutine(startupRoutine), true);
    Q_UNUSED(routineAdded);
    ApplicationUtils::enableHightDPIMode();
    MarketDatabaseModel::initSettingsNexaDBForShop();
    StartupGraphics::skipOpenGL();
    // Loaded on its own thread while the application is made, and done before the environment
    // changes again.
    ApplicationFonts::loadSystemConfiguration();
}

void StartupSequence::afterApplication(Steps steps)
{
    ApplicationFonts::waitForSystemConfiguration();
    StartupGraphics::restoreEnvironment();
    // Decoded on a thread while the rest of the start goes on.
    ProjectManagerDialog::preparePictures();
    if (steps & ShownProbe)
        StartupProbe::installIfAsked();
    // The data folder may be the one beside the program, which the log does not know.
    if (steps & LogFile)
        LogUtils::setLogFile(StartupFolders::logFile());
    if (steps & VersionCheck)
        ApplicationVersionChecker::applicationStartCheck();
    LocalizedMessage::load();
    MarketDatabaseModel::initCustomTranslationNexaDBForShop();
    // The web service's logins take the admin password of the project's wallet connection.
    ServerPasswordProvider::install();
    // A project's first opening fills its keyword index: its progress is shown.
    if (steps & KeywordIndexProgress)
        KeywordIndexProgress::install();
    if (steps & CleanUps) {
        StartupFolders::emptyModulesWebFolder();
        NewProjectDialog::removeAbandonedCopies();
        // What an import killed with the program left on a host (its database password within).
        PrestaUploadRecord::removeLeftoversInBackground();
    }
    ProjectShop::instance();
    // The main window registers the fonts that only it uses.
    ApplicationFonts::registerProjectManagerFonts();
    // The window icon is read with the project manager's pictures and set by the project manager,
    // before the first window.
}
