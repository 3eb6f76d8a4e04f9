#pragma once
#include "TableResourceFile.h"

// Image files attached to category rows.
class TableCategoryImage : public TableResourceFile
{
public:
    explicit TableCategoryImage(Database* db);
};
