/*
 * Moves values between a Document and the widgets bound to the form's fields. retrieveValues()
 * fills the widgets; saveValues() and changeLang() bring their contents back through writeField(),
 * which skips values that would change nothing. cancel() copies back a snapshot taken by
 * setDocumentUnmodified() or a successful save, so one of these must have run for it to have a
 * state to return to. The document is held as a plain pointer and must outlive its use here.
 */
#include "FormDocument.h"
#include "FormField.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "Project.h"
#include "Table.h"

#include "LogUtils.h"

#include <QtMath>

namespace {

bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || !value.isValid() || (value.type() == QVariant::String && value.toString().isEmpty());
}

// Whether writing `value` over `stored` would change nothing the user can see.
bool sameFieldValue(FormFieldType::TypeField type, const QVariant& stored, const QVariant& value)
{
    // Null and "" count as the same, so an untouched empty text is not written. Null against 0 or
    // false is a change, because only one side is empty.
    if (isEmptyValue(stored) || isEmptyValue(value))
        return isEmptyValue(stored) && isEmptyValue(value);
    switch (type) {
    case FormFieldType::TypeInt: {
        bool ok = false;
        const qlonglong a = stored.toLongLong(&ok);
        return ok && a == value.toLongLong();
    }
    case FormFieldType::TypeDouble: {
        bool ok = false;
        const double a = stored.toDouble(&ok);
        // Adding 1.0 keeps the relative comparison usable near zero: 0 and 1e-13 match as 1.0 and
        // 1.0000000000001, while unshifted they would differ.
        return ok && qFuzzyCompare(1.0 + a, 1.0 + value.toDouble());
    }
    case FormFieldType::TypeBool:
        return stored.toBool() == value.toBool();
    default:
        return stored.toString() == value.toString();
    }
}

} // namespace

FormDocument::FormDocument(Document* document, QObject* parent) : Form(parent), mDocument(document)
{
    if (mDocument)
        mLangId = mDocument->id_lang();
}

FormDocument::~FormDocument() = default;

void FormDocument::appendFields(const QList<ColumnSpec>& specs)
{
    for (const ColumnSpec& spec : specs) {
        const FormFieldType::TypeField type = fieldType(spec.type);
        // The column is skipped, not treated as an error, so ids, timestamps and dates may stay in
        // the shared list.
        if (type == FormFieldType::TypeUndefined) {
            LOG_STREAM(4) << "FormDocument: no field type for the column " << spec.name;
            continue;
        }
        auto* field = new FormField(spec.name, type, spec.length,
                                    spec.localized ? FormFieldType::MultiLang : FormFieldType::NoMultiLang);
        if (spec.defaultValue.isValid())
            field->setDefaultValue(spec.defaultValue);
        if (spec.fullTextMode > 0)
            field->setProperty("mode_ft", spec.fullTextMode);
        *this << field;
    }
}

FormFieldType::TypeField FormDocument::fieldType(FieldTypeDef::FieldType type)
{
    switch (type) {
    case FieldTypeDef::TypeInt:
        return FormFieldType::TypeInt;
    case FieldTypeDef::TypeDouble:
        return FormFieldType::TypeDouble;
    case FieldTypeDef::TypeBool:
        return FormFieldType::TypeBool;
    case FieldTypeDef::TypeText:
        return FormFieldType::TypeText;
    case FieldTypeDef::TypeVarchar:
        return FormFieldType::TypeLineText;
    default:
        break;
    }
    return FormFieldType::TypeUndefined;
}

bool FormDocument::loadMultiLangDatas()
{
    // Having nothing to load counts as success; an id below 0 means the document has no stored
    // rows yet.
    if (!mDocument || !mDocument->localizedTable() || mDocument->sqlId() < 0)
        return true;
    Project* project = Project::instance();
    // The project's language ids are used only for a document of the project's own active
    // database; otherwise all the languages the document has are loaded.
    if (project && project->isOpen() && project->activeLocalDB() == mDocument->activeSqlDatabase()) {
        const QList<long long> langIds = project->langIds();
        if (!langIds.isEmpty())
            return mDocument->loadLocalizedDatas(langIds);
    }
    return mDocument->loadAllLocalizedDatas();
}

void FormDocument::retrieveValues()
{
    if (!mDocument)
        return;
    for (const QString& name : boundFieldNames()) {
        FormField* f = field(name);
        QVariant value = mDocument->value(name);
        // The default goes to the widget only. The document stays null until saveValues() finds
        // the two different and writes it.
        if (value.isNull() && f && f->defaultValue().isValid())
            value = f->defaultValue();
        setWidgetValue(name, value);
    }
}

bool FormDocument::writeField(const QString& fieldName, bool localizedOnly, bool* changed)
{
    FormField* f = field(fieldName);
    if (!f || (localizedOnly && !f->isMultiLang()))
        return true;
    bool ok = false;
    const QVariant value = widgetValue(fieldName, &ok);
    if (!ok) {
        LOG_STREAM(4) << "FormDocument: no valid value in the widget of " << fieldName << ", not written";
        return false;
    }
    // Compared with the document's current value, not the snapshot, so typing the old value back
    // after a write is written again.
    if (sameFieldValue(f->type(), mDocument->value(fieldName), value))
        return true;
    mDocument->setValue(fieldName, value);
    if (changed)
        *changed = true;
    return true;
}

bool FormDocument::saveValues(bool save)
{
    if (!mDocument)
        return false;
    bool allWritten = true;
    for (const QString& name : boundFieldNames())
        allWritten = writeField(name, false, nullptr) && allWritten;
    if (!save)
        return allWritten;
    if (!mDocument->saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "FormDocument: the document could not be saved " << mDocument->id().toString();
        return false;
    }
    // Taken even when a field was skipped, since the other values are now stored and cancel() must
    // not undo them.
    takeSnapshot();
    if (allWritten)
        emitModified(false);
    return allWritten;
}

void FormDocument::takeSnapshot()
{
    if (!mDocument)
        return;
    mSnapshot.copyDoc(*mDocument);
    mHasSnapshot = true;
}

void FormDocument::setDefaultValues()
{
    if (!mDocument)
        return;
    for (const FormField* field : fields()) {
        // Replaces whatever the document holds for the field; the widgets show it only after
        // retrieveValues().
        if (field->defaultValue().isValid())
            mDocument->setValue(field->key(), field->defaultValue());
    }
}

void FormDocument::setDocumentUnmodified()
{
    takeSnapshot();
    emitModified(false);
}

void FormDocument::cancel()
{
    // A document stored since the snapshot (a new product's first save) keeps its row: going
    // back would make the caller take a stored product for a new one.
    if (mDocument && mHasSnapshot && mDocument->sqlId() == mSnapshot.sqlId()) {
        // The language in use is put back after the copy, so cancelling does not return to the one
        // the snapshot was taken in. Widgets are not refreshed here.
        const long long langId = mDocument->id_lang();
        mDocument->copyDoc(mSnapshot);
        mDocument->setIdLang(langId);
    }
    emitModified(false);
}

void FormDocument::changeLang(long long langId)
{
    if (!mDocument) {
        Form::changeLang(langId);
        return;
    }
    // Returning early keeps text typed in this language from being overwritten by the document's
    // values below.
    if (mDocument->id_lang() == langId) {
        Form::changeLang(langId);
        return;
    }
    // What was typed in the language being left stays in the document (not saved).
    if (mDocument->id_lang() >= 0) {
        for (const QString& name : boundFieldNames())
            writeField(name, true, nullptr);
    }
    mDocument->setIdLang(langId);
    Form::changeLang(langId);
    for (const QString& name : boundFieldNames()) {
        FormField* f = field(name);
        // Only localized fields are shown again, so unsaved typing in the other widgets is kept.
        if (f && f->isMultiLang())
            setWidgetValue(name, mDocument->value(name));
    }
}
