#pragma once
// The demo shop DEMO_SHOP_FASHION as the open project, and installed on a loopback host
// (ShopServerFixture). The test target defines TM_DEMO_PROJECTS_DIR and links MarketModel.
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "FileUtils.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "BaseThreadSynchroGlobal.h"
#include "ServerInstallOperation.h"

#include <QSignalSpy>

// Test folders under `root`, and a copy of the demo shop there opened as the project.
inline bool openDemoShop(const QString& root, QString* why)
{
#ifdef TM_DEMO_PROJECTS_DIR
    useTestFolders(root);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = root + QStringLiteral("/shop");
    if (!FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder)) {
        *why = QStringLiteral("can't copy the demo shop to ") + folder;
        return false;
    }
    if (!ProjectShop::instance()->openProject(folder, false, nullptr)) {
        *why = ProjectShop::instance()->errorMessage();
        return false;
    }
    return true;
#else
    Q_UNUSED(root);
    *why = QStringLiteral("the build makes no demo projects");
    return false;
#endif
}

// A new shop `name` on the host (FTP folder `name`, database `database`, by default `name` too)
// with the open project installed on it.
inline bool installOpenProject(ShopServerFixture& servers, const QString& name, const QString& adminPassword,
                               ServerSettings* settings, QString* why, const QString& database = QString())
{
    if (!servers.makeShop(name, database.isEmpty() ? name : database, settings, why))
        return false;
    ServerInstallOperation install(*settings, ProjectShop::instance(), adminPassword);
    if (install.run())
        return true;
    *why = install.errorMessage() + QLatin1Char('\n') + servers.apacheLog();
    return false;
}

// Synchronises the open project as the dashboard does: the shop's changed server files, then
// the data. False with the thread's errors and the host's log in `why` when it fails.
inline bool synchroniseAsDashboard(const ShopServerFixture& servers, QString* why)
{
    BaseThreadSynchroGlobal* synchro = ProjectShop::instance()->threadSync();
    QSignalSpy finished(synchro, &BaseThreadSynchroGlobal::syncFinished);
    if (!ProjectShop::instance()->syncServer()) {
        *why = QStringLiteral("the synchronisation did not start");
        return false;
    }
    if (!finished.wait(300000) && finished.isEmpty()) {
        *why = QStringLiteral("the synchronisation did not finish in 5 minutes");
        return false;
    }
    synchro->wait();
    QCoreApplication::processEvents();
    if (synchro->lastRunSucceeded())
        return true;
    *why = synchro->errorMessages() + QLatin1Char('\n') + servers.apacheLog();
    return false;
}
