/*
 * Holds the out-of-line constructor and virtual destructor of the scenario base class.
 */
#include "TestSyncStructScenario.h"

TestSyncStructScenario::TestSyncStructScenario(const QString& name) : mName(name)
{
}

TestSyncStructScenario::~TestSyncStructScenario() = default;
