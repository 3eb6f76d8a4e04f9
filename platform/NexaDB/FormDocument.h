#pragma once
#include "FieldTypeDef.h"
#include "Form.h"

class Document;
class Field;
class Table;

// A Form bound to a Document. The same field list serves to declare the columns of the
// document's tables (declareDatabaseFields) and, in an editor, to edit the document.
// The document may be null: a table builds a temporary form only to declare its columns.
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

private:
    Document* mDocument;
};
