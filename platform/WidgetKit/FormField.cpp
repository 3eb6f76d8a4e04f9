/*
 * Stores a field's declaration and ties its validator's lifetime to it through Qt parenting.
 */
#include "FormField.h"
#include "InputValidator.h"

FormField::FormField(const QString& name, FormFieldType::TypeField type, int length,
                     FormFieldType::MultiLangSupport multiLang)
    : mName(name), mType(type), mLength(length), mMultiLang(multiLang)
{
    setObjectName(name);
}

FormField::~FormField() = default;

void FormField::setFieldValidator(InputValidator* validator)
{
    // Without this return, passing the current validator again would delete it and keep a dangling
    // pointer.
    if (validator == mValidator)
        return;
    delete mValidator;
    mValidator = validator;
    if (mValidator)
        mValidator->setParent(this);
}
