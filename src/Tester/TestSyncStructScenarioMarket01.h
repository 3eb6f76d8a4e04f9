#pragma once
// Structure scenario "Test market modele": the framework's own test model brought up to the
// whole shop model.
#include "DatabaseTestSource1.h"
#include "MarketDatabaseModel.h"
#include "TestSyncStructScenario.h"

class TestSyncStructScenarioMarket01 : public TestSyncStructScenario
{
public:
    explicit TestSyncStructScenarioMarket01(const QString& name);
    ~TestSyncStructScenarioMarket01() override;

    Database* source() override { return &mSource; }
    Database* target() override { return &mTarget; }

private:
    DatabaseTestSource1 mSource;
    MarketDatabaseModel mTarget;
};
