#pragma once
// Target model of the "foreign key options" structure scenario: the shop's product and category
// tables (the product's key to its category among them).
#include "Database.h"

class DatabaseMarketSource2 : public Database
{
public:
    DatabaseMarketSource2();
};
