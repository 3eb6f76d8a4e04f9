#pragma once
// Source model of the "foreign key options" structure scenario: no table at all.
#include "Database.h"

class DatabaseMarketSource1 : public Database
{
public:
    DatabaseMarketSource1();
};
