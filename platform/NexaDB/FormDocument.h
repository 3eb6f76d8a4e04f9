#pragma once
#include "Document.h"
#include "FieldTypeDef.h"
#include "Form.h"

class Field;
class Table;

// A Form bound to a Document. The same field list serves to declare the columns of the
// document's tables (declareDatabaseFields) and, in an editor, to edit the document.
// The document may be null: a table builds a temporary form only to declare its columns.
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

    // Adds to `table`, in declaration order, one column per field whose language support
    // is `multiLang`: the field's name, the column type of its type (columnType), its
    // length as size of a string column, its default value, and full-text indexing in the
    // field's "mode_ft" mode when it has that property. Returns the columns added.
    QList<Field*> declareDatabaseFields(Table* table, FormFieldType::MultiLangSupport multiLang) const;

    // Column type of a field type: integer 2, decimal 6, boolean 4, text 5 (no size: the
    // field's validator limits its length), single-line text 8 (string of `length`
    // characters; text 5 when it has no length).
    static FieldTypeDef::FieldType columnType(FormFieldType::TypeField type, int length);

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
    void cancel();

    void changeLang(long long langId) override;

private:
    bool writeField(const QString& fieldName, bool localizedOnly, bool* changed);
    void takeSnapshot();

    Document* mDocument;
    Document mSnapshot;
    bool mHasSnapshot = false;
};
