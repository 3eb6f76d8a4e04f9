#pragma once
#include "NetSqlRecord.h"

// A language of the project: a row of TableLang.
class LangRecord : public NetSqlRecord
{
public:
    LangRecord() = default;
    // Bound to the language table of the database's model.
    explicit LangRecord(const LocalSqlDatabase* database);
    // The language table of the database's model, or null.
    static const NetSqlTable* langTable(const LocalSqlDatabase* database);

    void setLangCode(const QString& code);
    // As stored, e.g. "fr-fr".
    QString langCode() const;
    // The language's own name ("français"); the code when the language is unknown.
    QString langLabel() const;
    long long idlang() const { return sqlId(); }
};
