/*
 * Builds a Database from an empty string, adding nothing more.
 */
#include "DatabaseMarketSource1.h"

DatabaseMarketSource1::DatabaseMarketSource1() : Database(QString())
{
}
