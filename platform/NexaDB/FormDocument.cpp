/*
 * Moves values between the widgets of a form and a document. retrieveValues() fills the widgets,
 * and writeField() carries a value back only when it differs from the stored one. A snapshot,
 * taken on request and after a successful save, is the state cancel() returns to. On a change of
 * language the multi-language fields are written back first, then the document switches, then the
 * widgets are filled again.
 */
#include "FormDocument.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "Project.h"
#include "Table.h"

#include "LogUtils.h"

#include <QtMath>

namespace {
// Minimum word length of full-text indexing of form columns.
const int FT_MINIMUM_WORD_LENGTH = 1;
}

namespace {

bool isEmptyValue(const QVariant& value)
{
    // An empty string counts as no value, so a blank text widget over a stored null is no change.
    // 0 and false are values and do differ from null.
    return value.isNull() || !value.isValid() || (value.type() == QVariant::String && value.toString().isEmpty());
}

// Whether writing `value` over `stored` would change nothing the user can see.
bool sameFieldValue(FormFieldType::TypeField type, const QVariant& stored, const QVariant& value)
{
    if (isEmptyValue(stored) || isEmptyValue(value))
        return isEmptyValue(stored) && isEmptyValue(value);
    switch (type) {
    case FormFieldType::TypeInt: {
        bool ok = false;
        const qlonglong a = stored.toLongLong(&ok);
        // A stored value that can't be read as a number counts as different, so the new one
        // replaces it.
        return ok && a == value.toLongLong();
    }
    case FormFieldType::TypeDouble: {
        bool ok = false;
        const double a = stored.toDouble(&ok);
        // qFuzzyCompare() is relative and hardly matches anything near 0. With 1 added, 0 and
        // 1e-15 are compared as 1 and 1 + 1e-15, which count as equal.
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

QList<Field*> FormDocument::declareDatabaseFields(Table* table, FormFieldType::MultiLangSupport multiLang) const
{
    QList<Field*> added;
    if (!table)
        return added;
    for (FormField* formField : fields(multiLang)) {
        const FieldTypeDef::FieldType type = columnType(formField->type(), formField->length());
        if (type == FieldTypeDef::TypeUndefined) {
            LOG_STREAM(4) << "FormDocument: no column type for the field " << formField->name();
            continue;
        }
        // A column the table already has is left as it is, so a second call adds nothing; the
        // returned list holds new columns only.
        if (table->getField(formField->name())) {
            LOG_STREAM(4) << "FormDocument: column already declared in " << table->name() << ": "
                          << formField->name();
            continue;
        }
        const int size = type == FieldTypeDef::TypeVarchar ? formField->length() : -1;
        auto* field = new Field(table, formField->name(), type, size);
        if (formField->defaultValue().isValid())
            field->setDefaultValue(formField->defaultValue());
        const QVariant modeFt = formField->property("mode_ft");
        if (modeFt.isValid() && modeFt.toInt() > 0)
            field->setEnabledIndexationFT(modeFt.toInt(), FT_MINIMUM_WORD_LENGTH);
        added.append(field);
    }
    return added;
}

FieldTypeDef::FieldType FormDocument::columnType(FormFieldType::TypeField type, int length)
{
    switch (type) {
    case FormFieldType::TypeInt:
        return FieldTypeDef::TypeInt;
    case FormFieldType::TypeDouble:
        return FieldTypeDef::TypeDouble;
    case FormFieldType::TypeBool:
        return FieldTypeDef::TypeBool;
    case FormFieldType::TypeText:
        return FieldTypeDef::TypeText;
    case FormFieldType::TypeLineText:
        // A line of length 32 becomes VARCHAR(32); one without a positive length has no size to
        // declare and becomes plain text.
        return length > 0 ? FieldTypeDef::TypeVarchar : FieldTypeDef::TypeText;
    case FormFieldType::TypeUndefined:
        break;
    }
    return FieldTypeDef::TypeUndefined;
}

bool FormDocument::loadMultiLangDatas()
{
    // Without a localized table or a stored row there is nothing to read, which counts as success.
    if (!mDocument || !mDocument->localizedTable() || mDocument->sqlId() < 0)
        return true;
    Project* project = Project::instance();
    // The project's languages apply only to a document of the project's own database. Other
    // documents, and a project that lists no languages, load all of them.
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
        // The default goes to the widget only; the document keeps its null until writeField()
        // carries the value over.
        if (value.isNull() && f && f->defaultValue().isValid())
            value = f->defaultValue();
        setWidgetValue(name, value);
    }
}

// Callers make sure there is a document. False means that the widget held no valid value; a field
// that is unknown or filtered out by localizedOnly counts as success. changed is set but not
// cleared here, so one flag can serve several fields.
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
    // The call stands left of && so that the remaining fields are still written after one has
    // failed.
    for (const QString& name : boundFieldNames())
        allWritten = writeField(name, false, nullptr) && allWritten;
    if (!save)
        return allWritten;
    if (!mDocument->saveAndMarkAsUpdated()) {
        LOG_STREAM(2) << "FormDocument: the document could not be saved " << mDocument->id().toString();
        return false;
    }
    // A field without a valid value doesn't hold back the save of the others: the snapshot moves
    // on, but the form isn't reported unmodified and the result is false.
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
        // The language is carried across the copy, so that undoing edits doesn't move the document
        // away from the language in use.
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
    if (mDocument->id_lang() == langId) {
        Form::changeLang(langId);
        return;
    }
    // What was typed in the language being left stays in the document (not saved).
    if (mDocument->id_lang() >= 0) {
        for (const QString& name : boundFieldNames())
            writeField(name, true, nullptr);
    }
    // Has to follow the loop above, which writes texts typed in the old language while the
    // document is still set to it.
    mDocument->setIdLang(langId);
    Form::changeLang(langId);
    // Other fields are not refilled: what was typed in them has not been written to the document
    // and would be lost.
    for (const QString& name : boundFieldNames()) {
        FormField* f = field(name);
        if (f && f->isMultiLang())
            setWidgetValue(name, mDocument->value(name));
    }
}
