#pragma once
#include "Document.h"

// A document type with exactly one row (settings records). load() reads that row when it
// exists; the first save creates it.
class DocumentSingle : public Document
{
public:
    DocumentSingle(DocumentID::TypeDocument type, const LocalSqlDatabase* database, long long languageId);
    ~DocumentSingle() override;

    // Binds the document to `database` and loads the single row (the first one, should
    // there be several). True when the query ran, whether or not the row exists yet.
    virtual bool load(const LocalSqlDatabase* database);

    // Saves the single row; a document that was not loaded from it updates the stored row
    // instead of adding a second one.
    bool saveAndMarkAsUpdated(Errorable* error = nullptr) override;

    // The unid the row gets when this document creates it: the same in every shop for a
    // settings row every shop has (see NetSqlDatabase::fixedUnidRows). Empty: a new one.
    virtual QString fixedUnid() const { return QString(); }

    using Document::load;

private:
    // SQL id of the stored row (-1 when none; -2 when the query failed).
    long long storedRowId(Errorable* error) const;
};
