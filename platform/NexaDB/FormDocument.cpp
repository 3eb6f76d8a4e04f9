#include "FormDocument.h"
#include "Field.h"
#include "Table.h"

#include "LogUtils.h"

namespace {
// Minimum word length of full-text indexing of form columns.
const int FT_MINIMUM_WORD_LENGTH = 1;
}

FormDocument::FormDocument(Document* document, QObject* parent) : Form(parent), mDocument(document) {}

FormDocument::~FormDocument() = default;

QList<Field*> FormDocument::declareDatabaseFields(Table* table, FormFieldType::MultiLangSupport multiLang) const
{
    QList<Field*> added;
    if (!table)
        return added;
    for (FormField* formField : fields(multiLang)) {
        const FieldTypeDef::FieldType type = columnType(formField->type(), formField->length());
        if (type == FieldTypeDef::TypeUndefined) {
            LOG_STREAM(4) << "FormDocument: no column type for the field " << formField->name();
            continue;
        }
        if (table->getField(formField->name())) {
            LOG_STREAM(4) << "FormDocument: column already declared in " << table->name() << ": "
                          << formField->name();
            continue;
        }
        const int size = type == FieldTypeDef::TypeVarchar ? formField->length() : -1;
        auto* field = new Field(table, formField->name(), type, size);
        if (formField->defaultValue().isValid())
            field->setDefaultValue(formField->defaultValue());
        const QVariant modeFt = formField->property("mode_ft");
        if (modeFt.isValid() && modeFt.toInt() > 0)
            field->setEnabledIndexationFT(modeFt.toInt(), FT_MINIMUM_WORD_LENGTH);
        added.append(field);
    }
    return added;
}

FieldTypeDef::FieldType FormDocument::columnType(FormFieldType::TypeField type, int length)
{
    switch (type) {
    case FormFieldType::TypeInt:
        return FieldTypeDef::TypeInt;
    case FormFieldType::TypeDouble:
        return FieldTypeDef::TypeDouble;
    case FormFieldType::TypeBool:
        return FieldTypeDef::TypeBool;
    case FormFieldType::TypeText:
        return FieldTypeDef::TypeText;
    case FormFieldType::TypeLineText:
        return length > 0 ? FieldTypeDef::TypeVarchar : FieldTypeDef::TypeText;
    case FormFieldType::TypeUndefined:
        break;
    }
    return FieldTypeDef::TypeUndefined;
}
