#pragma once
// The progress of a whole keyword index being filled (a project opened for the first time
// since the index exists), shown on the GUI thread: a window with a bar after half a second,
// the application's windows repainted meanwhile (the merchant's input waits).
#include <QCoreApplication>

class KeywordIndexProgress
{
    Q_DECLARE_TR_FUNCTIONS(KeywordIndexProgress)

public:
    // Installs the progress as FullTextIndexerRequester's handler (once the application exists).
    static void install();
};
