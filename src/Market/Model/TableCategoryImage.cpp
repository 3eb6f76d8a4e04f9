/*
 * Binds the generic resource file table to categories by table name.
 */
#include "TableCategoryImage.h"
#include "TableCategory.h"

TableCategoryImage::TableCategoryImage(Database* db)
    : TableResourceFile(db, TableCategory::TABLE_NAME)
{
}
