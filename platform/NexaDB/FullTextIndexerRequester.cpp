#include "FullTextIndexerRequester.h"

const QString FullTextIndexerRequester::PATTERN_IdDoc = QStringLiteral("{{id_doc}}");
