#pragma once
#include "DocumentDef.h"

#include <QMap>

class NetSqlDatabase;

// Registry of the document types of a model, held by the model.
class DocumentInfos
{
public:
    // The framework's own document types.
    static constexpr DocumentID::TypeDocument DOCUMENT_LANG = 1;          // system_lang
    static constexpr DocumentID::TypeDocument DOCUMENT_GENERATED_CODE = 3; // system_gencode
    static constexpr DocumentID::TypeDocument DOCUMENT_CATEGORY = 4;       // "category", when the model has it

    DocumentInfos() = default;

    // Registers (or replaces) the definition of its type. Invalid definitions are ignored.
    DocumentInfos& operator<<(const DocumentDef& def);
    // Registers the framework's system types whose tables exist in `model`.
    static void initSystemDocumentDefs(NetSqlDatabase* model);

    // Null when the type is not registered.
    const DocumentDef* documentDef(DocumentID::TypeDocument type) const;
    // The type whose main table is `table` (-1 when none).
    DocumentID::TypeDocument typeOfMainTable(const NetSqlTable* table) const;
    QList<DocumentID::TypeDocument> types() const { return mDefs.keys(); }
    void clear() { mDefs.clear(); }

private:
    QMap<DocumentID::TypeDocument, DocumentDef> mDefs;
};
