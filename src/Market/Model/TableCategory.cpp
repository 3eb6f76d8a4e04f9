#include "TableCategory.h"
#include "FormCategory.h"

const QString TableCategory::TABLE_NAME = QStringLiteral("category");

TableCategory::TableCategory(Database* db)
    : NetSqlTable(TABLE_NAME, db)
{
    {
        // Every category field is per language: nothing is added here.
        FormCategory form(nullptr, nullptr);
        form.declareDatabaseFields(this, FormFieldType::NoMultiLang);
    }
    addFieldIndexForOrderedElement();
    mFieldParentCategory = addFieldForeignKeyOnTable(TABLE_NAME, ForeignKey::ON_DELETE(ForeignKey::SET_NULL), QString());
    NetSqlTable::addFieldsImportExternal(this);
}

QVariant TableCategory::tableIdentifier() const
{
    return QVariant(TABLE_IDENTIFIER);
}
