/*
 * Passes the name to the base; both databases are built as members.
 */
#include "TestSyncStructScenarioMarket01.h"

TestSyncStructScenarioMarket01::TestSyncStructScenarioMarket01(const QString& name) : TestSyncStructScenario(name)
{
}

TestSyncStructScenarioMarket01::~TestSyncStructScenarioMarket01() = default;
