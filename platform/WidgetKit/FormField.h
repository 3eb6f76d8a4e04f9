#pragma once
#include "FormFieldType.h"

#include <QObject>
#include <QVariant>

class InputValidator;

// One field of a Form: name, type, maximum length (-1: none), language support, labels,
// default value and validator. A QObject so that callers can hang properties on it
// ("mode_ft": full-text mode of the column made from the field). Owned by the Form it is
// appended to.
class FormField : public QObject
{
    Q_OBJECT
public:
    FormField(const QString& name, FormFieldType::TypeField type, int length = -1,
              FormFieldType::MultiLangSupport multiLang = FormFieldType::NoMultiLang);
    ~FormField() override;

    QString name() const { return mName; }
    // The name under which a document holds the field's value (the field's name).
    QString key() const { return mName; }
    FormFieldType::TypeField type() const { return mType; }
    int length() const { return mLength; }

    FormFieldType::MultiLangSupport multiLangSupport() const { return mMultiLang; }
    void setMultiLangSupport(FormFieldType::MultiLangSupport multiLang) { mMultiLang = multiLang; }
    bool isMultiLang() const { return mMultiLang == FormFieldType::MultiLang; }

    QString labelLong() const { return mLabelLong; }
    void setLabelLong(const QString& label) { mLabelLong = label; }
    // Empty when none was given (list headers then keep their own title).
    QString labelShort() const { return mLabelShort; }
    void setLabelShort(const QString& label) { mLabelShort = label; }

    // Value of a new document's field; null when none.
    QVariant defaultValue() const { return mDefaultValue; }
    void setDefaultValue(const QVariant& value) { mDefaultValue = value; }

    // Takes ownership; replaces (and deletes) the previous validator. Null removes it.
    void setFieldValidator(InputValidator* validator);
    InputValidator* fieldValidator() const { return mValidator; }

private:
    QString mName;
    FormFieldType::TypeField mType;
    int mLength;
    FormFieldType::MultiLangSupport mMultiLang;
    QString mLabelLong;
    QString mLabelShort;
    QVariant mDefaultValue;
    InputValidator* mValidator = nullptr;
};
