#pragma once
#include "FormField.h"

#include <QList>
#include <QObject>
#include <QPointer>

class FormWidgetBindable;
class InputValidator;
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTextEdit;

// An ordered list of field declarations. Fields appended with operator<< are owned by the
// form and keep their order of declaration.
//
// Fields can be bound to widgets (bind). The form then:
// - shows values in the widgets and reads them back (widgetValue / setWidgetValue; the
//   document side is FormDocument's);
// - is modified (isModified(), modified(bool)) by any edit of a bound widget or by
//   emitModified(); filling widgets from the form does not count as an edit;
// - checks the bound fields (validate) with the field's validator and the extra validator
//   given to bind, in binding order.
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

    // Binding of a field to a widget. `label` (may be null) receives the field's long label
    // (a QLabel's or a button's text, a QGroupBox's title); a design placeholder starting with
    // "#" is emptied when the field has no label. `validator` (may be null, owned by the form)
    // is checked after the field's own. A line edit gets the field's live validator (accepting
    // a decimal comma for numbers). Returns false (and binds nothing) for an unknown field, a
    // null widget or a field already bound.
    bool bind(const QString& fieldName, QLineEdit* edit, QWidget* label = nullptr, InputValidator* validator = nullptr);
    bool bind(const QString& fieldName, QPlainTextEdit* edit, QWidget* label = nullptr, InputValidator* validator = nullptr);
    // Rich text: the value is the edit's HTML.
    bool bind(const QString& fieldName, QTextEdit* edit, QWidget* label = nullptr, InputValidator* validator = nullptr);
    // A checkable button (check box, SwitchButton2): checked is true.
    bool bind(const QString& fieldName, QAbstractButton* button, QWidget* label = nullptr);
    // The item whose user data equals the value (the index when items carry no data); the
    // current text for a text field.
    bool bind(const QString& fieldName, QComboBox* combo, QWidget* label = nullptr);
    bool bind(const QString& fieldName, QSpinBox* spin, QWidget* label = nullptr);
    bool bind(const QString& fieldName, QDoubleSpinBox* spin, QWidget* label = nullptr);
    // TextEditorCMS, DateEdit, IntValueFormBinder and other FormWidgetBindable objects.
    bool bind(const QString& fieldName, FormWidgetBindable* bindable, QWidget* label = nullptr,
              InputValidator* validator = nullptr);
    // Forgets the binding of the field (the widget is left as it is).
    void unbind(const QString& fieldName);

    bool isBound(const QString& fieldName) const;
    QStringList boundFieldNames() const;
    // The widget bound to the field (for a FormWidgetBindable: its focus widget); null if none.
    QWidget* boundWidget(const QString& fieldName) const;

    // The bound widget's value converted to the field's type: integer (qlonglong), decimal
    // (double; "12,5" reads 12.5), boolean, text. A null QVariant for an empty number; an
    // invalid QVariant (*ok false) when the text is no number or the field is not bound. A
    // number that setWidgetValue showed reads back whole until the widget is edited, however
    // its text was rounded; so does a LineEdit's value behind its text (LineEdit::valueText).
    QVariant widgetValue(const QString& fieldName, bool* ok = nullptr) const;
    // Shows `value` in the bound widget (pre-formatted by the field's validator for a line
    // edit) without marking the form modified.
    void setWidgetValue(const QString& fieldName, const QVariant& value);

    // Checks every bound field, in binding order. On the first refusal: the refused widget
    // takes the focus (its tab page is made current), a warning box on `parent` gives the
    // validator's message when showMessage is true, and false is returned. An accepted line
    // edit takes the fixed-up text ("12,5" becomes "12.5").
    bool validate(QWidget* parent, bool showMessage);
    // The message of the last refusal (empty after a successful validate).
    QString lastValidationError() const { return mLastError; }
    QString lastRefusedField() const { return mLastRefusedField; }

    bool isModified() const { return mModified; }

    // Makes current every tab page that holds `widget`, outermost first.
    static void revealWidget(QWidget* widget);

    // Edition language of localized fields; the base only remembers it (FormDocument moves
    // the values).
    virtual void changeLang(long long langId);
    long long currentLang() const { return mLangId; }

    // Fixed widths of numeric line edits.
    static int preferedMaximumWidthNumericLineEditDouble();
    static int preferedMaximumWidthNumericLineEditInteger();

public slots:
    // Sets the modified state and emits modified(state).
    void emitModified(bool state = true);

signals:
    void modified(bool state);

protected:
    // While true, widget changes are the form's own and do not mark it modified.
    bool mFilling = false;
    long long mLangId = -1;

private slots:
    void onBoundWidgetEdited();

private:
    struct Binding;
    Binding* binding(const QString& fieldName) const;
    bool addBinding(const QString& fieldName, QWidget* widget, FormWidgetBindable* bindable, QWidget* label,
                    InputValidator* validator);
    static void showFieldLabel(FormField* field, QWidget* label);

    QList<FormField*> mFields;
    QList<Binding*> mBindings;
    bool mModified = false;
    QString mLastError;
    QString mLastRefusedField;
};
