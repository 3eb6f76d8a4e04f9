/*
 * Loads the developer's test shop from the connection wallet, then either asks its server about
 * the update lock or runs the structure scenarios on it. testUpdater() and runTestUnitaires() both
 * go through loadDeveloperSettings() first and stop there when it fails.
 */
#include "Tester.h"

#include "ApiUpdater.h"
#include "ApplicationUtils.h"
#include "ConnexionWalletManager.h"
#include "LogUtils.h"
#include "SyncStructureTester.h"
#include "TestSyncStructScenarioMarket01.h"
#include "TestSyncStructScenarioMarket02.h"
#include "WebServiceSettings.h"

const char* const Tester::ENV_DEVELOPER_CONNECTION = "TM_DEVELOPER_CONNECTION";

namespace {
const char SOURCE[] = "src/Tester";
}

bool Tester::loadDeveloperSettings(ServerSettings& settings)
{
    const QString id = developerConnexionId();
    ConnexionWalletManager wallet;
    // The id is tested first, so the wallet is not asked for an empty one; the log line then shows
    // empty quotes.
    if (!id.isEmpty() && wallet.load(id, settings))
        return true;
    LOG_STREAM_SRC(2, SOURCE) << "can't load the developer connection \"" << id << "\": " << wallet.errorString();
    return false;
}

QString Tester::developerConnexionId()
{
    return ApplicationUtils::developerSetting(ENV_DEVELOPER_CONNECTION, "developer_connection");
}

void Tester::testUpdater()
{
    ServerSettings settings;
    if (!loadDeveloperSettings(settings))
        return;
    ApiUpdater updater(WebServiceSettings(settings.publicFullAdress(), settings.connexionId()));
    bool locked = false;
    // Logged only when the call succeeds: otherwise `locked` could be just its initial false.
    if (updater.chekingServerIsLocked(locked))
        LOG_STREAM_SRC(1, SOURCE) << "is lock server " << locked;
}

bool Tester::runTestUnitaires()
{
    ServerSettings settings;
    // False may mean that no connection was loaded, in which case no scenario ran, or that the
    // scenarios failed.
    return loadDeveloperSettings(settings) && runStructureScenarios(settings);
}

bool Tester::runStructureScenarios(const ServerSettings& settings)
{
    SyncStructureTester tester(settings);
    tester.append(new TestSyncStructScenarioMarket01(QStringLiteral("Test market modele")));
    tester.append(new TestSyncStructScenarioMarket02(QStringLiteral("Test foreign key options modele")));
    return tester.runScenarios();
}
