#pragma once
// Structure scenario "Test foreign key options modele": from no table to the product and
// category tables with the product's key to its category.
#include "DatabaseMarketSource1.h"
#include "DatabaseMarketSource2.h"
#include "TestSyncStructScenario.h"

class TestSyncStructScenarioMarket02 : public TestSyncStructScenario
{
public:
    explicit TestSyncStructScenarioMarket02(const QString& name);
    ~TestSyncStructScenarioMarket02() override;

    Database* source() override { return &mSource; }
    Database* target() override { return &mTarget; }

private:
    DatabaseMarketSource1 mSource;
    DatabaseMarketSource2 mTarget;
};
