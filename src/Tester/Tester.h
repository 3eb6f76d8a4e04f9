#pragma once
// Developer checks against a shop server. The developer's test shop is a connection of the
// wallet (passwords from its secret store) whose id is given by the environment variable
// TM_DEVELOPER_CONNECTION, else by the key "developer_connection" of the settings folder's
// developer.ini.
#include <QString>

class ServerSettings;

class Tester
{
public:
    static const char* const ENV_DEVELOPER_CONNECTION; // "TM_DEVELOPER_CONNECTION"

    // Asks the developer's test shop whether an update holds its lock, and logs the answer.
    void testUpdater();
    // The structure scenarios "Test market modele" then "Test foreign key options modele" on
    // the developer's test shop; true when both passed (each difference is logged).
    bool runTestUnitaires();

    // The wallet id of the developer's test shop (empty when none is set).
    static QString developerConnexionId();
    // False (logged) when no developer connection is set or the wallet does not have it.
    static bool loadDeveloperSettings(ServerSettings& settings);
    // Runs the two structure scenarios on `settings`.
    static bool runStructureScenarios(const ServerSettings& settings);
};
