#pragma once
// The framework's own small test model for the structure tester (SyncStructureTester): an
// older shape of two of its synchronised tables, the languages with their code only and the
// e-mail pool with recipient and subject only. A model holding the whole tables (any project
// model) adds the missing columns to a server schema made from it.
#include "Database.h"

class DatabaseTestSource1 : public Database
{
public:
    DatabaseTestSource1();
};
