/*
 * Turns a plain column list into the columns of one table. Each call takes only the entries whose
 * localized flag matches, so one list can serve a main table and its localized table in two calls.
 */
#include "ColumnSpec.h"
#include "Field.h"
#include "Table.h"

#include "LogUtils.h"

namespace {
// Minimum word length of full-text indexing of declared columns.
const int FT_MINIMUM_WORD_LENGTH = 1;
}

QList<Field*> ColumnSpec::declare(Table* table, const QList<ColumnSpec>& specs, bool localized)
{
    QList<Field*> added;
    if (!table)
        return added;
    for (const ColumnSpec& spec : specs) {
        if (spec.localized != localized)
            continue;
        if (!FieldTypeDef::isValidType(spec.type)) {
            LOG_STREAM(4) << "ColumnSpec: no column type for " << spec.name;
            continue;
        }
        if (table->getField(spec.name)) {
            LOG_STREAM(4) << "ColumnSpec: column already declared in " << table->name() << ": " << spec.name;
            continue;
        }
        // Only a string column carries its length: 255 stays 255 for TypeVarchar, while a TypeText
        // entry of length 500 is declared with -1, no size.
        const int size = spec.type == FieldTypeDef::TypeVarchar ? spec.length : -1;
        auto* field = new Field(table, spec.name, spec.type, size);
        if (spec.defaultValue.isValid())
            field->setDefaultValue(spec.defaultValue);
        if (spec.fullTextMode > 0)
            field->setEnabledIndexationFT(spec.fullTextMode, FT_MINIMUM_WORD_LENGTH);
        added.append(field);
    }
    return added;
}
