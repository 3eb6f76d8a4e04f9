#pragma once
#include <QString>

class Table;

// A field of a document definition (a label field shown for the document): the logical
// field name and the table that declares it.
class DocumentField
{
public:
    DocumentField() = default;
    DocumentField(const QString& fieldName, const Table* table) : mFieldName(fieldName), mTable(table) {}

    QString fieldName() const { return mFieldName; }
    const Table* table() const { return mTable; }

private:
    QString mFieldName;
    const Table* mTable = nullptr;
};
