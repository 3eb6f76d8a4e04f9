#include "DatabaseMarketSource2.h"

#include "TableCategory.h"
#include "TableProduct.h"

DatabaseMarketSource2::DatabaseMarketSource2() : Database(QString())
{
    // Each registers itself in the model, which owns it.
    new TableProduct(this);
    new TableCategory(this);
}
