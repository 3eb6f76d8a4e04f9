#pragma once
// Developer tool: relates the message keys that the shop's web-app sources use (LangParser on
// the data folder's "webapp") to the program's message files (LocalizedMessage::localizerConfig())
// and logs, file by file, the PrestaShop domain and text of each used message whose comment
// names one. Reads only: no file, record or screen changes.
//
// The files are taken in the order listed; the first whose name yields no language ends the
// scan. Within a file the messages come by key.
#include <QString>

class FrontTranslator
{
public:
    FrontTranslator();

    void importTranslationPresta();

private:
    QString mPrestaFolder; // the developer's PrestaShop translations, unused by the scan
};
