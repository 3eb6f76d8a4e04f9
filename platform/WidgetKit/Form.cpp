/*
 * Ties named fields to widgets and moves values between them. Fields are declared with operator<<
 * first, since bind() refuses an unknown name; each bind() overload records a Binding whose kind
 * later decides how the widget is read, filled and checked. widgetValue() and setWidgetValue()
 * convert between the widget's content and the field's type, and validate() checks the text
 * widgets in binding order. Changes made by the form itself run under mFilling, so
 * onBoundWidgetEdited() treats only the others as edits.
 */
#include "Form.h"

#include "StringUtils.h"
#include "FormWidgetBindable.h"
#include "InputValidator.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QValidator>

namespace {

// The field's live validator as seen by a line edit of a decimal field: a decimal comma is
// checked as a point, so "12,5" can be typed.
class CommaTolerantValidator : public QValidator
{
public:
    // The inner validator belongs elsewhere and may be destroyed before the edit; the QPointer
    // then turns null and any text is accepted.
    CommaTolerantValidator(QValidator* inner, QObject* parent) : QValidator(parent), mInner(inner) {}
    State validate(QString& input, int& pos) const override
    {
        if (!mInner)
            return Acceptable;
        // Working on a copy leaves the typed comma in the edit, and drops whatever the inner
        // validator changes in the text.
        QString copy = input;
        copy.replace(QLatin1Char(','), QLatin1Char('.'));
        return mInner->validate(copy, pos);
    }

private:
    QPointer<QValidator> mInner;
};

} // namespace

struct Form::Binding
{
    // The kind must match the real class of object, because the reading and filling code casts by
    // it without a check.
    enum Kind { KindLineEdit, KindPlainText, KindRichText, KindButton, KindCombo, KindSpin, KindDoubleSpin, KindBindable };
    QString name;
    FormField* field = nullptr;
    Kind kind = KindLineEdit;
    // Becomes null when the widget is destroyed before the form, so it is tested before each use.
    QPointer<QObject> object; // the widget, or the bindable's object
    // A plain pointer that does not notice destruction; it may be used only after object was found
    // non-null.
    FormWidgetBindable* bindable = nullptr;
    QPointer<InputValidator> extraValidator;
    // A number filled into a line edit, shown rounded to the field's decimals (or a text the
    // pre-format changed): until the widget is edited, it reads back as filled, so that
    // showing a value never changes it.
    QVariant filledNumber;
};

Form::Form(QObject* parent) : QObject(parent) {}

Form::~Form()
{
    // Bindings are plain structs outside Qt's ownership tree, unlike the fields, which are
    // children of the form.
    qDeleteAll(mBindings);
}

Form& Form::operator<<(FormField* field)
{
    if (!field)
        return *this;
    // The form takes ownership even of a field it refuses: a duplicate is deleted here, so the
    // caller must not use the pointer after the call.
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

Form::Binding* Form::binding(const QString& fieldName) const
{
    for (Binding* b : mBindings) {
        if (b->name == fieldName)
            return b;
    }
    return nullptr;
}

bool Form::isBound(const QString& fieldName) const
{
    return binding(fieldName) != nullptr;
}

QStringList Form::boundFieldNames() const
{
    QStringList names;
    for (Binding* b : mBindings)
        names << b->name;
    return names;
}

QWidget* Form::boundWidget(const QString& fieldName) const
{
    Binding* b = binding(fieldName);
    if (!b || !b->object)
        return nullptr;
    // A bindable names the widget that should take the focus, which need not be the bound object
    // itself.
    if (b->kind == Binding::KindBindable)
        return b->bindable->bindableFocusWidget();
    return qobject_cast<QWidget*>(b->object.data());
}

// Common part of the bind() overloads. It fails for an unknown field, a missing widget or a field
// already bound, so a field has one binding at most.
bool Form::addBinding(const QString& fieldName, QWidget* widget, FormWidgetBindable* bindable, QWidget* label,
                      InputValidator* validator)
{
    FormField* f = field(fieldName);
    QObject* object = widget ? static_cast<QObject*>(widget) : (bindable ? bindable->bindableObject() : nullptr);
    if (!f || !object || binding(fieldName)) {
        qWarning() << "Form: cannot bind the field" << fieldName;
        // Passing a validator hands it over, so on failure one without a parent is deleted here;
        // one with a parent is left to that parent.
        if (validator && !validator->parent())
            delete validator;
        return false;
    }
    auto* b = new Binding;
    b->name = fieldName;
    b->field = f;
    b->object = object;
    b->bindable = bindable;
    if (validator) {
        validator->setParent(this);
        b->extraValidator = validator;
    }
    if (bindable)
        b->kind = Binding::KindBindable;
    // The new binding must be the last one: the bind() overloads fetch it with mBindings.last() to
    // set its kind.
    mBindings.append(b);
    showFieldLabel(f, label);
    return true;
}

bool Form::bind(const QString& fieldName, QLineEdit* edit, QWidget* label, InputValidator* validator)
{
    if (!addBinding(fieldName, edit, nullptr, label, validator))
        return false;
    Binding* b = mBindings.last();
    b->kind = Binding::KindLineEdit;
    FormField* f = b->field;
    // A validator already set on the edit is kept; the field's live one is only a default.
    if (f->fieldValidator() && f->fieldValidator()->liveValidator() && !edit->validator()) {
        QValidator* live = f->fieldValidator()->liveValidator();
        // Only decimal fields get the wrapper, which is a child of the edit and goes with it.
        // Other fields share the live validator directly.
        if (f->type() == FormFieldType::TypeDouble)
            edit->setValidator(new CommaTolerantValidator(live, edit));
        else
            edit->setValidator(live);
    }
    // textChanged also fires on setText(), so the slot relies on mFilling to tell a fill from
    // typing.
    connect(edit, &QLineEdit::textChanged, this, &Form::onBoundWidgetEdited);
    return true;
}

bool Form::bind(const QString& fieldName, QPlainTextEdit* edit, QWidget* label, InputValidator* validator)
{
    if (!addBinding(fieldName, edit, nullptr, label, validator))
        return false;
    // A text edit takes no live validator, so its content is checked only in validate().
    mBindings.last()->kind = Binding::KindPlainText;
    connect(edit, &QPlainTextEdit::textChanged, this, &Form::onBoundWidgetEdited);
    return true;
}

bool Form::bind(const QString& fieldName, QTextEdit* edit, QWidget* label, InputValidator* validator)
{
    if (!addBinding(fieldName, edit, nullptr, label, validator))
        return false;
    mBindings.last()->kind = Binding::KindRichText;
    connect(edit, &QTextEdit::textChanged, this, &Form::onBoundWidgetEdited);
    return true;
}

bool Form::bind(const QString& fieldName, QAbstractButton* button, QWidget* label)
{
    if (!addBinding(fieldName, button, nullptr, label, nullptr))
        return false;
    mBindings.last()->kind = Binding::KindButton;
    // A button that is not checkable never emits toggled() and would always read as false.
    button->setCheckable(true);
    connect(button, &QAbstractButton::toggled, this, &Form::onBoundWidgetEdited);
    return true;
}

bool Form::bind(const QString& fieldName, QComboBox* combo, QWidget* label)
{
    if (!addBinding(fieldName, combo, nullptr, label, nullptr))
        return false;
    mBindings.last()->kind = Binding::KindCombo;
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Form::onBoundWidgetEdited);
    // Typing in an editable combo can leave the current index alone, so the text needs its own
    // signal.
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this, &Form::onBoundWidgetEdited);
    return true;
}

bool Form::bind(const QString& fieldName, QSpinBox* spin, QWidget* label)
{
    if (!addBinding(fieldName, spin, nullptr, label, nullptr))
        return false;
    mBindings.last()->kind = Binding::KindSpin;
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &Form::onBoundWidgetEdited);
    return true;
}

bool Form::bind(const QString& fieldName, QDoubleSpinBox* spin, QWidget* label)
{
    if (!addBinding(fieldName, spin, nullptr, label, nullptr))
        return false;
    mBindings.last()->kind = Binding::KindDoubleSpin;
    connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &Form::onBoundWidgetEdited);
    return true;
}

// The bindable's object must declare a signal modified(): the connection is made by name at run
// time, so a missing signal gives only a warning and edits go unnoticed.
bool Form::bind(const QString& fieldName, FormWidgetBindable* bindable, QWidget* label, InputValidator* validator)
{
    if (!bindable || !addBinding(fieldName, nullptr, bindable, label, validator))
        return false;
    // String-based: the signal belongs to the bindable's own class.
    connect(bindable->bindableObject(), SIGNAL(modified()), this, SLOT(onBoundWidgetEdited()));
    return true;
}

void Form::unbind(const QString& fieldName)
{
    Binding* b = binding(fieldName);
    if (!b)
        return;
    // Otherwise the widget, which lives on, would keep marking the form as modified.
    if (b->object)
        disconnect(b->object, nullptr, this, nullptr);
    mBindings.removeOne(b);
    delete b;
}

void Form::showFieldLabel(FormField* field, QWidget* label)
{
    if (!label)
        return;
    // A field without a long label keeps the text the widget already has, except one starting with
    // "#", which is treated as a placeholder and cleared.
    const QString text = field->labelLong();
    if (auto* box = qobject_cast<QGroupBox*>(label)) {
        if (!text.isEmpty())
            box->setTitle(text);
        else if (box->title().startsWith(QLatin1Char('#')))
            box->setTitle(QString());
    } else if (auto* lab = qobject_cast<QLabel*>(label)) {
        if (!text.isEmpty())
            lab->setText(text);
        else if (lab->text().startsWith(QLatin1Char('#')))
            lab->clear();
    } else if (auto* button = qobject_cast<QAbstractButton*>(label)) {
        if (!text.isEmpty())
            button->setText(text);
        else if (button->text().startsWith(QLatin1Char('#')))
            button->setText(QString());
    }
}

// Reads the widget as the field's type. ok is false when nothing is bound or the text is no
// number; an empty number is not a failure but a null value with ok true, so callers must look at
// both.
QVariant Form::widgetValue(const QString& fieldName, bool* ok) const
{
    if (ok)
        *ok = false;
    Binding* b = binding(fieldName);
    if (!b || !b->object)
        return QVariant();
    QVariant raw;
    switch (b->kind) {
    case Binding::KindLineEdit:
        // An untouched number is returned before the text is looked at, since the text may be
        // rounded.
        if (b->filledNumber.isValid()) {
            if (ok)
                *ok = true;
            return b->filledNumber;
        }
        if (auto* edit = qobject_cast<LineEdit*>(b->object.data()))
            raw = edit->valueText(); // a converted amount shown rounded reads back whole
        else
            raw = static_cast<QLineEdit*>(b->object.data())->text();
        break;
    case Binding::KindPlainText:
        raw = static_cast<QPlainTextEdit*>(b->object.data())->toPlainText();
        break;
    case Binding::KindRichText: {
        auto* edit = static_cast<QTextEdit*>(b->object.data());
        // An edit that refuses rich text is read plain, or its content would come back wrapped in
        // HTML.
        raw = edit->acceptRichText() ? edit->toHtml() : edit->toPlainText();
        break;
    }
    case Binding::KindButton:
        raw = static_cast<QAbstractButton*>(b->object.data())->isChecked();
        break;
    case Binding::KindCombo: {
        auto* combo = static_cast<QComboBox*>(b->object.data());
        // Text fields take the item's data, or its shown text when it has none. Other fields take
        // the data or else the item's position, which is -1 when nothing is selected.
        if (b->field->type() == FormFieldType::TypeText || b->field->type() == FormFieldType::TypeLineText) {
            const QVariant data = combo->currentData();
            raw = data.isValid() ? data.toString() : combo->currentText();
        } else {
            const QVariant data = combo->currentData();
            raw = data.isValid() ? data : QVariant(combo->currentIndex());
        }
        break;
    }
    case Binding::KindSpin:
        raw = static_cast<QSpinBox*>(b->object.data())->value();
        break;
    case Binding::KindDoubleSpin:
        raw = static_cast<QDoubleSpinBox*>(b->object.data())->value();
        break;
    case Binding::KindBindable:
        raw = b->bindable->bindableValue();
        break;
    }

    // raw still has the widget's own type; from here on it is converted to the field's.
    switch (b->field->type()) {
    case FormFieldType::TypeInt: {
        // A date is stored in an integer field as milliseconds since the epoch at the start of
        // that day in local time; an invalid date becomes null.
        if (raw.type() == QVariant::Date)
            raw = raw.toDate().isValid() ? QVariant(raw.toDate().startOfDay().toMSecsSinceEpoch()) : QVariant();
        if (raw.isNull() || (raw.type() == QVariant::String && raw.toString().trimmed().isEmpty())) {
            if (ok)
                *ok = true;
            return QVariant(QVariant::LongLong);
        }
        bool converted = false;
        // The whole text must be an integer: "12.5" fails the conversion and is reported through
        // ok rather than cut to 12.
        const qlonglong value = raw.type() == QVariant::String ? raw.toString().trimmed().toLongLong(&converted)
                                                              : raw.toLongLong(&converted);
        if (!converted)
            return QVariant();
        if (ok)
            *ok = true;
        return value;
    }
    case FormFieldType::TypeDouble: {
        if (raw.isNull() || (raw.type() == QVariant::String && raw.toString().trimmed().isEmpty())) {
            if (ok)
                *ok = true;
            return QVariant(QVariant::Double);
        }
        bool converted = false;
        const double value = raw.type() == QVariant::String ? LineEdit::stringEditToDouble(raw.toString(), &converted)
                                                           : raw.toDouble(&converted);
        if (!converted)
            return QVariant();
        if (ok)
            *ok = true;
        return value;
    }
    case FormFieldType::TypeBool:
        if (ok)
            *ok = true;
        return raw.toBool();
    case FormFieldType::TypeText:
    case FormFieldType::TypeLineText:
    case FormFieldType::TypeUndefined:
        break;
    }
    if (ok)
        *ok = true;
    // Text fields receive a date in ISO form, such as "2024-03-09", and an invalid one as an empty
    // text.
    if (raw.type() == QVariant::Date)
        return raw.toDate().isValid() ? raw.toDate().toString(Qt::ISODate) : QString();
    return raw.toString();
}

void Form::setWidgetValue(const QString& fieldName, const QVariant& value)
{
    Binding* b = binding(fieldName);
    if (!b || !b->object)
        return;
    // The previous state is kept and put back at the end, so a fill started during another fill
    // does not switch the protection off early.
    const bool wasFilling = mFilling;
    mFilling = true;
    switch (b->kind) {
    case Binding::KindLineEdit: {
        QString text;
        // The old number has to go first; after a null value it would otherwise still be read back
        // from an empty edit.
        b->filledNumber = QVariant();
        if (!value.isNull()) {
            if (b->field->type() == FormFieldType::TypeDouble) {
                bool converted = false;
                const double number = value.type() == QVariant::String
                                          ? LineEdit::stringEditToDouble(value.toString(), &converted)
                                          : value.toDouble(&converted);
                // The number is kept before preformat() shortens the text: if 1.23456 is shown as
                // "1.23", widgetValue() still returns 1.23456 until the edit changes.
                text = converted ? StringUtils::compactNumber(number) : value.toString();
                if (converted)
                    b->filledNumber = number;
            } else {
                text = value.toString();
            }
            if (b->field->fieldValidator()) {
                const QString filled = text;
                b->field->fieldValidator()->preformat(text);
                // A text shown rounded (a price impact) reads back as filled too.
                if (text != filled && !b->filledNumber.isValid())
                    b->filledNumber = value;
            }
        }
        auto* edit = static_cast<QLineEdit*>(b->object.data());
        // Setting the same text again would move the cursor and clear the undo history.
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case Binding::KindPlainText: {
        auto* edit = static_cast<QPlainTextEdit*>(b->object.data());
        if (edit->toPlainText() != value.toString())
            edit->setPlainText(value.toString());
        break;
    }
    case Binding::KindRichText: {
        auto* edit = static_cast<QTextEdit*>(b->object.data());
        // Mirrors widgetValue(): content is written as HTML exactly where it is read back as HTML.
        if (edit->acceptRichText())
            edit->setHtml(value.toString());
        else
            edit->setPlainText(value.toString());
        break;
    }
    case Binding::KindButton:
        static_cast<QAbstractButton*>(b->object.data())->setChecked(value.toBool());
        break;
    case Binding::KindCombo: {
        auto* combo = static_cast<QComboBox*>(b->object.data());
        // Item data is tried first. Text fields then look for the shown text, and other fields use
        // the value as a position.
        int index = value.isNull() ? -1 : combo->findData(value);
        if (index < 0 && !value.isNull()) {
            bool anyData = false;
            // A position is meaningful only if no item carries data: with items of data 10 and 20,
            // the value 1 matches neither and must not select the second item.
            for (int i = 0; i < combo->count() && !anyData; ++i)
                anyData = combo->itemData(i).isValid();
            if (b->field->type() == FormFieldType::TypeText || b->field->type() == FormFieldType::TypeLineText)
                index = combo->findText(value.toString());
            else if (!anyData && value.toInt() >= 0 && value.toInt() < combo->count())
                index = value.toInt();
        }
        // Without a match an editable combo shows the value as text, and a fixed one keeps its
        // current item.
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
        break;
    }
    case Binding::KindSpin:
        static_cast<QSpinBox*>(b->object.data())->setValue(value.toInt());
        break;
    case Binding::KindDoubleSpin:
        static_cast<QDoubleSpinBox*>(b->object.data())->setValue(
            value.type() == QVariant::String ? LineEdit::stringEditToDouble(value.toString()) : value.toDouble());
        break;
    case Binding::KindBindable:
        b->bindable->setBindableValue(value);
        break;
    }
    mFilling = wasFilling;
}

void Form::revealWidget(QWidget* widget)
{
    // Make every tab page that holds the widget the current page, outermost first.
    QList<QTabWidget*> tabs;
    // Climbing from the widget meets the inner tabs first; prepending turns the order round.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* tab = qobject_cast<QTabWidget*>(w))
            tabs.prepend(tab);
    }
    for (QTabWidget* tab : tabs) {
        for (int i = 0; i < tab->count(); ++i) {
            QWidget* page = tab->widget(i);
            // The tab widget holds its pages in an inner container, so the right page is found by
            // ancestry rather than by direct parent.
            if (page && (page == widget || page->isAncestorOf(widget))) {
                tab->setCurrentIndex(i);
                break;
            }
        }
    }
}

// Stops at the first refused binding, keeps its message and field name, brings the widget into
// view and returns false. Both are cleared at the start, so after a success they are empty.
bool Form::validate(QWidget* parent, bool showMessage)
{
    mLastError.clear();
    mLastRefusedField.clear();
    for (Binding* b : mBindings) {
        if (!b->object)
            continue;
        QString text;
        switch (b->kind) {
        case Binding::KindLineEdit:
            text = static_cast<QLineEdit*>(b->object.data())->text();
            break;
        case Binding::KindPlainText:
            text = static_cast<QPlainTextEdit*>(b->object.data())->toPlainText();
            break;
        case Binding::KindRichText:
            // Checked without its markup, so the validators see the words and not the HTML tags
            // that widgetValue() may return.
            text = static_cast<QTextEdit*>(b->object.data())->toPlainText();
            break;
        case Binding::KindBindable:
            text = b->bindable->bindableText();
            break;
        default:
            continue; // buttons, combos and spin boxes hold only valid values
        }
        QString checked = text;
        // Text that is not valid UTF-16 is refused even where the field has no validator.
        bool valid = InputValidator::isValidText(text);
        QString error = valid ? QString() : InputValidator::invalidTextMessage();
        // The field's own validator runs before the extra one, and both work on checked, so the
        // second sees what the first tidied. After a failure the rest are skipped, which keeps the
        // first message.
        for (InputValidator* validator : {b->field->fieldValidator(), b->extraValidator.data()}) {
            if (valid && validator && !validator->validate(checked, &error))
                valid = false;
        }
        if (!valid) {
            mLastError = error;
            mLastRefusedField = b->name;
            QWidget* widget = boundWidget(b->name);
            if (widget) {
                // The pages must be current before the focus is set, because a widget on a hidden
                // page cannot show it.
                revealWidget(widget);
                widget->setFocus(Qt::OtherFocusReason);
            }
            if (showMessage) {
                const QString title = b->field->labelLong().isEmpty() ? tr("Invalid value") : b->field->labelLong();
                MessageBoxDravo::warning(parent, title, error);
                // The message box may have taken the focus, so it is given back to the refused
                // widget.
                if (widget)
                    widget->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }
        // Only line edits are rewritten; for the other kinds the tidied text is used for the check
        // alone. Because mFilling is set, a number remembered in filledNumber survives the
        // rewrite.
        if (b->kind == Binding::KindLineEdit && checked != text) {
            // Keep the tidied text ("12,5" -> "12.5"); not a user edit.
            const bool wasFilling = mFilling;
            mFilling = true;
            static_cast<QLineEdit*>(b->object.data())->setText(checked);
            mFilling = wasFilling;
        }
    }
    return true;
}

void Form::changeLang(long long langId)
{
    // Only the id is stored; the bound widgets are not refilled here.
    mLangId = langId;
}

int Form::preferedMaximumWidthNumericLineEditDouble()
{
    return 110;
}

int Form::preferedMaximumWidthNumericLineEditInteger()
{
    return 80;
}

void Form::emitModified(bool state)
{
    // The signal goes out on every call, even when the state stays the same, so listeners hear of
    // each edit and not just the first.
    mModified = state;
    emit modified(state);
}

void Form::onBoundWidgetEdited()
{
    if (mFilling)
        return;
    // sender() is the widget or bindable object that emitted the signal, the same pointer the
    // binding holds. Its filled number is dropped because the visible text is now the true value;
    // other fields keep theirs.
    for (Binding* b : qAsConst(mBindings)) {
        if (b->object == sender())
            b->filledNumber = QVariant();
    }
    emitModified(true);
}
