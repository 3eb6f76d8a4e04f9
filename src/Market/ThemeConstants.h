#pragma once
#include <QString>
#include <QStringList>

// Where the storefront's themes live on the shop's server.
class ThemeConstants
{
public:
    // "themes".
    static QString folderName();
    // The themes folder relative to the synchronised root: "<server app>/themes/".
    static QString relativeFolder();
    // The themes shipped with the shop: "<server app>/themes/default/".
    static QStringList predefinedFolderThemes();
};
