/*
 * Passes the name to the base; both databases are built as members.
 */
#include "TestSyncStructScenarioMarket02.h"

TestSyncStructScenarioMarket02::TestSyncStructScenarioMarket02(const QString& name) : TestSyncStructScenario(name)
{
}

TestSyncStructScenarioMarket02::~TestSyncStructScenarioMarket02() = default;
