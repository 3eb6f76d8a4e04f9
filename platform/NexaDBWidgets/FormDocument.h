#pragma once
#include "ColumnSpec.h"
#include "Document.h"
#include "Form.h"

// A Form bound to a Document. Its fields may be built from the plain field list its tables
// declare their columns from (appendFields), so that columns and fields stay one list.
//
// Editing: bind widgets to fields (Form::bind), then
//   retrieveValues()          document -> widgets (localized fields in the document's language);
//   validate(parent, true)    each bound field's checks (Form);
//   saveValues(save)          widgets -> document (Document::setValue; unchanged values are
//                             not rewritten), then the document is saved when `save` is true;
//   setDocumentUnmodified()   the form counts as unmodified (after loading);
//   cancel()                  the document goes back to its state at the last
//                             setDocumentUnmodified() or successful save; unmodified.
// changeLang(lang) keeps the localized values typed in the current language in the document,
// switches the document's language and shows that language's values, without changing the
// modified state.
class FormDocument : public Form
{
    Q_OBJECT
public:
    explicit FormDocument(Document* document, QObject* parent = nullptr);
    ~FormDocument() override;

    Document* document() const { return mDocument; }

    // Appends one field per entry of `specs`, in list order: its name, its length, per
    // language when the column is localized, its default value, its full-text mode as the
    // "mode_ft" property; a string column (TypeVarchar) is a single-line text field, a text
    // column a text field. Entries of no field type are skipped. Labels and validators are
    // the caller's to add.
    void appendFields(const QList<ColumnSpec>& specs);

    // Field type of a column type (TypeUndefined for ids, timestamps and dates).
    static FormFieldType::TypeField fieldType(FieldTypeDef::FieldType type);

    // Loads the localized rows of every language of the open project (or, without one, of
    // every language the document has). False when the load failed.
    bool loadMultiLangDatas();
    // Shows the document's values in the bound widgets; a field without value shows the
    // field's default value. Leaves the modified state as it was.
    void retrieveValues();
    // Writes the bound widgets' values into the document; saves it when `save` is true.
    // False when a widget holds no valid value for its field (that field is skipped, the
    // others are written) or the save failed; the form stays modified then.
    bool saveValues(bool save);
    void setDocumentUnmodified();
    // Writes every field's default value (when it has one) into the document, as a new
    // document's starting values.
    void setDefaultValues();
    void cancel();

    void changeLang(long long langId) override;

private:
    bool writeField(const QString& fieldName, bool localizedOnly, bool* changed);
    void takeSnapshot();

    Document* mDocument;
    Document mSnapshot;
    bool mHasSnapshot = false;
};
