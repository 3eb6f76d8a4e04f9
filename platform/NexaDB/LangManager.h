#pragma once
#include "LangRecord.h"

#include <QList>

class Errorable;
class LocalSqlDatabase;

// Reads the languages of a project database.
class LangManager
{
public:
    explicit LangManager(const LocalSqlDatabase* database);

    // Every language in order (position, then SQL id): the first is the default; false when
    // the query fails.
    bool getLangRecords(QList<LangRecord>& records, Errorable* error = nullptr) const;
    // Whether a language of this code exists, comparing normalised codes ("FR_fr" matches
    // "fr-fr"); loads it into `record` when given. False when the query fails.
    bool checkIsoExists(const QString& code, bool& exists, LangRecord* record, Errorable* error = nullptr) const;

    // Lower case, "_" as "-", no surrounding blanks.
    static QString normalizedCode(const QString& code);

private:
    const LocalSqlDatabase* mDatabase;
};
