#include "Form.h"

#include <QDebug>

Form::Form(QObject* parent) : QObject(parent) {}

Form::~Form() = default;

Form& Form::operator<<(FormField* field)
{
    if (!field)
        return *this;
    if (this->field(field->name())) {
        qWarning() << "Form: field declared twice, ignored:" << field->name();
        delete field;
        return *this;
    }
    field->setParent(this);
    mFields.append(field);
    return *this;
}

FormField* Form::field(const QString& name) const
{
    for (FormField* f : mFields) {
        if (f->name() == name)
            return f;
    }
    return nullptr;
}

QList<FormField*> Form::fields(FormFieldType::MultiLangSupport multiLang) const
{
    QList<FormField*> result;
    for (FormField* f : mFields) {
        if (f->multiLangSupport() == multiLang)
            result.append(f);
    }
    return result;
}
