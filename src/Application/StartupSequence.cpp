#include "StartupSequence.h"

#include "ApplicationFonts.h"
#include "ApplicationUtils.h"
#include "ApplicationVersionChecker.h"
#include "CoreApplicationUtils.h"
#include "LongWorkProgress.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "NewProjectDialog.h"
#include "PrestaUploadRecord.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "ServerPasswordProvider.h"
#include "SessionEnd.h"
#include "StartupFolders.h"
#include "StartupGraphics.h"
#include "StartupProbe.h"

#include <QCoreApplication>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

const StartupSequence::Steps StartupSequence::AllSteps
    = LogFile | VersionCheck | CleanUps | LongWorkProgress | ShownProbe | Identity | SessionEnd;
const StartupSequence::Steps StartupSequence::BenchmarkSteps = {};

namespace {

// Run by the QApplication's constructor.
void startupRoutine()
{
    CoreApplicationUtils::initStartupVars();
    CoreApplicationUtils::fixOSXDialogFocusBug();
}

// What the start-up writes on the main heap before the project manager is shown, about 1.8 MB.
const size_t HEAP_PAD = 1024 * 1024;
// Below the size malloc takes from its own mapping rather than from the heap.
const size_t HEAP_BLOCK = 100 * 1024;

// The heap grows by HEAP_PAD at a time and keeps that much when it shrinks; its first pad is made
// present in one call. Fresh heap memory otherwise comes in one page fault per page as it is first
// written, a few microseconds each, far more under a hypervisor.
void prefaultHeap()
{
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
    if (mallopt(M_TOP_PAD, int(HEAP_PAD)) != 1)
        return;
    // Blocks from the top of the heap until it grows; freed, they leave the pad at its top.
    const void* const top = sbrk(0);
    std::vector<void*> blocks;
    while (sbrk(0) == top && blocks.size() < 2 * HEAP_PAD / HEAP_BLOCK) {
        void* block = malloc(HEAP_BLOCK);
        if (!block)
            break;
        blocks.push_back(block);
    }
    if (blocks.empty())
        return;
    const quintptr first = quintptr(blocks.front());
    for (void* block : blocks)
        free(block);
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (first + page - 1) & ~(page - 1);
    const quintptr end = quintptr(sbrk(0)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

} // namespace

void StartupSequence::beforeApplication(Steps steps)
{
    // First: the memory the rest of the start writes.
    prefaultHeap();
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
    // The long work of a project's opening (its check, its keyword index) is shown, off the GUI thread.
    if (steps & LongWorkProgress)
        LongWorkProgress::install();
    if (steps & SessionEnd)
        SessionEnd::install();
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
