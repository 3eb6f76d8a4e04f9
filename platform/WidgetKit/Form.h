#pragma once
#include "FormField.h"

#include <QList>
#include <QObject>

// An ordered list of field declarations. Fields appended with operator<< are owned by the
// form and keep their order of declaration.
class Form : public QObject
{
    Q_OBJECT
public:
    explicit Form(QObject* parent = nullptr);
    ~Form() override;

    // Appends the field and takes ownership. A second field of the same name is refused
    // (deleted) so that field(name) stays unambiguous.
    Form& operator<<(FormField* field);

    // The field of that name; null when the form has none.
    FormField* field(const QString& name) const;
    const QList<FormField*>& fields() const { return mFields; }
    // The fields with the given language support, in declaration order.
    QList<FormField*> fields(FormFieldType::MultiLangSupport multiLang) const;

private:
    QList<FormField*> mFields;
};
