#pragma once
// Folders prepared at start-up.
#include <QString>

class StartupFolders
{
public:
    // The local copy of the generated modules under the data folder.
    static QString modulesWebFolder();
    // Empties dataFolder + webAppFolder + resourcesFolder + modulesFolder (joined as they stand).
    // Refuses, removing nothing, when a part is empty or the joined path does not lie strictly
    // inside dataFolder.
    static bool emptyModulesWebFolder(const QString& dataFolder, const QString& webAppFolder,
                                      const QString& resourcesFolder, const QString& modulesFolder);
    // The same on the application's folders.
    static bool emptyModulesWebFolder();
    // The log file: TM_LOG_FILE, otherwise "logs/tessaline.log" in the data folder.
    static QString logFile();

    static const char* const WEB_APP_FOLDER;
    static const char* const RESOURCES_FOLDER;
};
