#pragma once
#include <QVariant>

class QObject;
class QWidget;

// A widget (or helper object) that a Form can bind to a field without knowing its class.
// The object returned by bindableObject() must have a signal "modified()", emitted on each
// change made by the user (never by setBindableValue).
class FormWidgetBindable
{
public:
    virtual ~FormWidgetBindable() = default;

    // The value to store in the field.
    virtual QVariant bindableValue() const = 0;
    // Shows a stored value; emits no modified().
    virtual void setBindableValue(const QVariant& value) = 0;
    // Text checked by the field's validator (the value as text by default).
    virtual QString bindableText() const { return bindableValue().toString(); }
    // The object carrying the signal modified().
    virtual QObject* bindableObject() = 0;
    // The widget that takes the focus when the field is refused (null: none).
    virtual QWidget* bindableFocusWidget() = 0;
};
