#pragma once
#include "FieldTypeDef.h"

#include <QList>
#include <QString>
#include <QVariant>

class Field;
class Table;

// One column of a plain field list. A table declares its columns from the list (declare);
// an editor form builds its fields from the same list, so the schema never depends on a form.
//
//   type          column type: TypeVarchar is a string of `length` characters; for TypeText
//                 `length` only limits what an editor accepts (the column has no size)
//   localized     one value per language: a column of the localized table
//   defaultValue  value of a new row's field (null: none)
//   fullTextMode  > 0: the column is indexed for full-text search in that split mode
struct ColumnSpec
{
    QString name;
    FieldTypeDef::FieldType type = FieldTypeDef::TypeUndefined;
    int length = -1;
    bool localized = false;
    QVariant defaultValue;
    int fullTextMode = 0;

    // Adds to `table`, in list order, one column per entry whose `localized` flag is the one
    // given. An entry whose name the table already holds, or of no column type, is skipped
    // (logged). Returns the columns added.
    static QList<Field*> declare(Table* table, const QList<ColumnSpec>& specs, bool localized);
};
