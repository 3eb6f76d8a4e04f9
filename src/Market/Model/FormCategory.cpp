#include "FormCategory.h"
#include "FormProduct.h"
#include "TableCategoryLocalized.h"

#include "InputValidator.h"

FormCategory::FormCategory(Document* category, QObject* parent) : FormDocument(category, parent)
{
    auto* field = new FormField(TableCategoryLocalized::F_LOC_NAME, FormFieldType::TypeLineText, 128,
                                FormFieldType::NoMultiLang);
    field->setMultiLangSupport(FormFieldType::MultiLang);
    field->setLabelLong(tr("Category name long label"));
    field->setProperty("mode_ft", 2);
    field->setFieldValidator(InputValidator::lengthValidator(128, QString()));
    *this << field;

    // Same labels as the product's meta texts.
    field = new FormField(TableCategoryLocalized::F_META_TITLE, FormFieldType::TypeText, 70, FormFieldType::NoMultiLang);
    field->setMultiLangSupport(FormFieldType::MultiLang);
    field->setLabelLong(FormProduct::tr("Meta title long label"));
    field->setFieldValidator(InputValidator::lengthValidator(70, QString()));
    *this << field;

    field = new FormField(TableCategoryLocalized::F_META_DESCRIPTION, FormFieldType::TypeText, 160,
                          FormFieldType::NoMultiLang);
    field->setMultiLangSupport(FormFieldType::MultiLang);
    field->setLabelLong(FormProduct::tr("Meta description long label"));
    field->setFieldValidator(FormProduct::oneLineValidator(160));
    *this << field;
}

FormCategory::~FormCategory() = default;
