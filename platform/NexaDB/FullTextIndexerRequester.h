#pragma once
#include <QString>

// Text shared by the keyword search and the requests generated for the server.
class FullTextIndexerRequester
{
public:
    // Where a document id goes in generated server text; the server writes the id there as an
    // integer (see php/PrecompiledSql.php).
    static const QString PATTERN_IdDoc; // "{{id_doc}}"
};
