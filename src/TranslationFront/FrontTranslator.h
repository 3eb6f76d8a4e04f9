#pragma once
// Developer tool: relates the message keys that the shop's web-app sources use (LangParser on
// webAppFolders()) to the program's message files (LocalizedMessage::localizerConfig()) and
// logs, file by file, the PrestaShop domain and text of each used message whose comment names
// one. Reads only: no file, record or screen changes.
//
// The files are taken in the order listed; the first whose name yields no language ends the
// scan. Within a file the messages come by key.
#include "ItemLocalizable.h"

#include <QList>
#include <QString>
#include <QStringList>

class FrontTranslator
{
public:
    FrontTranslator();

    void importTranslationPresta();

    // The folders of the shop's web-app sources as the program carries them: its server classes
    // (":/server_packs/app/") and its server entry files (":/webapp/", ":/shop_webapp/").
    static QStringList webAppFolders();
    // Replaces them (tests, a developer's own sources); an empty list restores the program's.
    static void setWebAppFolders(const QStringList& folders);
    // The localizable items of the web-app sources, folder after folder.
    static QList<ItemLocalizable> webAppItems();

private:
    QString mPrestaFolder; // the developer's PrestaShop translations, unused by the scan
};
