/*
 * Holds a list's columns, refusing null and repeats so that none is deleted twice.
 */
#include "ModelViewIndexDef.h"

ModelViewIndexDef::~ModelViewIndexDef()
{
    qDeleteAll(mColumns);
}

void ModelViewIndexDef::appendColumn(ColumnDef* column)
{
    if (column && !mColumns.contains(column))
        mColumns.append(column);
}
