#pragma once
#include "DocumentField.h"
#include "DocumentID.h"

#include <QList>

class NetSqlTable;
class NetSqlTableLocalized;

// Definition of a document type: its main table (and the main table's localized companion,
// looked up in the model when the definition is made) and its label fields.
class DocumentDef
{
public:
    DocumentDef() = default;
    DocumentDef(DocumentID::TypeDocument type, const NetSqlTable* mainTable);

    DocumentDef& operator<<(const DocumentField& field);

    DocumentID::TypeDocument typeObject() const { return mType; }
    const NetSqlTable* mainTable() const { return mMainTable; }
    // The localized companion of the main table (null when the model has none).
    const NetSqlTableLocalized* localizedTable() const { return mLocalizedTable; }
    // Main table, then its localized companion when there is one.
    QList<const NetSqlTable*> usedTables() const;
    const QList<DocumentField>& fields() const { return mFields; }
    bool isValid() const { return mType >= 0 && mMainTable; }

private:
    DocumentID::TypeDocument mType = -1;
    const NetSqlTable* mMainTable = nullptr;
    const NetSqlTableLocalized* mLocalizedTable = nullptr;
    QList<DocumentField> mFields;
};
