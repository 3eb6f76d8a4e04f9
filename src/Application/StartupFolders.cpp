/*
 * Builds the log file path and the modules' web folder path on top of the data folder, and empties
 * that web folder. The emptying without arguments hands the same four path parts to the overload
 * with arguments, which reaches FileUtils only once the parts and the joined path have passed its
 * checks.
 */
#include "StartupFolders.h"

#include "ApplicationUtils.h"
#include "FileUtils.h"
#include "LogUtils.h"
#include "ModuleShop.h"

#include <QDir>

const char* const StartupFolders::WEB_APP_FOLDER = "webapp/";
const char* const StartupFolders::RESOURCES_FOLDER = "nexadb_resources/";

namespace {

QString dataFolder()
{
    QString folder = ApplicationUtils::pathDatas();
    // An empty path stays empty: a "/" added to it would name the file system's root.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

QString StartupFolders::logFile()
{
    const QString variable = qEnvironmentVariable("TM_LOG_FILE");
    return variable.isEmpty() ? dataFolder() + QStringLiteral("logs/tessaline.log") : variable;
}

QString StartupFolders::modulesWebFolder()
{
    return dataFolder() + WEB_APP_FOLDER + RESOURCES_FOLDER + ModuleShop::relativeFolderModules();
}

bool StartupFolders::emptyModulesWebFolder(const QString& dataFolder, const QString& webAppFolder,
                                           const QString& resourcesFolder, const QString& modulesFolder)
{
    // A blank last part would otherwise widen the removal to the whole resources folder.
    for (const QString& part : {dataFolder, webAppFolder, resourcesFolder, modulesFolder}) {
        if (part.trimmed().isEmpty()) {
            LOG_STREAM(4) << "modules folder not emptied: a part of its path is empty";
            return false;
        }
    }
    const QString path = dataFolder + webAppFolder + resourcesFolder + modulesFolder;
    const QString base = QDir::cleanPath(dataFolder);
    const QString cleaned = QDir::cleanPath(path);
    // Compared after cleaning, so ".." cannot climb out: "/data/webapp/../../x" becomes "/x" and
    // is refused. The added "/" keeps "/data2" from passing as inside "/data".
    if (QDir::isRelativePath(base) || !cleaned.startsWith(base + '/') || cleaned == base) {
        LOG_STREAM(4) << "modules folder not emptied: " << path << " is not inside " << dataFolder;
        return false;
    }
    return FileUtils::removeContentDirectory(path, true);
}

bool StartupFolders::emptyModulesWebFolder()
{
    return emptyModulesWebFolder(dataFolder(), WEB_APP_FOLDER, RESOURCES_FOLDER,
                                 ModuleShop::relativeFolderModules());
}
