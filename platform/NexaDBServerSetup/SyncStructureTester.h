#pragma once
// Developer check of the structure update against a real shop server. Each scenario's source
// model is made on the server under a scratch database id of its own ("nxst" and 8 hex digits,
// so the shop's own tables are never touched), brought up to the target model by the same
// update as the installer's (ServerStructureUpdate, applied), compared again (not applied),
// and its scratch tables are dropped. Each difference is logged with whether the update
// applied it; a scenario passes when nothing differs after the update.
//
// The shop must be installed on the server (the update runs with its "loader/config.php").
#include "CurlClient.h"
#include "ServerSettings.h"

#include <QList>

class TestSyncStructScenario;

class SyncStructureTester
{
public:
    // `settings` with the FTP password (from the wallet).
    explicit SyncStructureTester(const ServerSettings& settings);
    ~SyncStructureTester();
    SyncStructureTester(const SyncStructureTester&) = delete;
    SyncStructureTester& operator=(const SyncStructureTester&) = delete;

    void setTransferOptions(const CurlClient::Options& options) { mOptions = options; }

    // Takes ownership; scenarios run in the order they were appended.
    void append(TestSyncStructScenario* scenario);
    QList<TestSyncStructScenario*> scenarios() const { return mScenarios; }

    // Runs every scenario (results in each); true when all passed.
    bool runScenarios();

private:
    void runScenario(TestSyncStructScenario* scenario);

    ServerSettings mSettings;
    CurlClient::Options mOptions;
    QList<TestSyncStructScenario*> mScenarios;
};
