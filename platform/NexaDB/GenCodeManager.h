#pragma once
#include "Document.h"

#include <QList>
#include <QString>

class GeneratedResourceFileManager;
class LocalSqlDatabase;

// The rows of the generated-code table (TableGeneratedCode) of a database, and the files
// they generate.
class GenCodeManager
{
public:
    explicit GenCodeManager(const LocalSqlDatabase* database);

    // Appends every generated-code row, localized fields in `idLang` (or, with
    // `allLanguages`, every language the rows have). False when the rows cannot be read.
    bool getAllDocumentsGenCodes(QList<Document>& documents, long long idLang, bool allLanguages) const;

    // Adds to `registry` one file per row whose processor type is registered with
    // GenCodeProcessorFactory, in the order of the rows. A row whose key no processor knows is
    // skipped with a log line; a row whose stored settings cannot be read refuses the whole
    // generation. False, with the reason in `reason`, when nothing could be declared.
    bool declareGeneratedFiles(GeneratedResourceFileManager* registry, QString* reason) const;

private:
    const LocalSqlDatabase* mDatabase;
};
