/*
 * Manages the settings file of one open project at a time. openProject() first closes, and so
 * saves, the previous project, then reads the file in the new folder; save() writes back to that
 * folder until closeProject() or discardProject() forgets it. mLoadError and mSaveBlocked belong
 * to the open project and are cleared with it.
 */
#include "UserProjectSettings.h"

#include "LogUtils.h"
#include "SettingsFileUtils.h"

#include <QDir>
#include <QFileInfo>

const char* const UserProjectSettings::FILE_NAME = "project_settings.xml";

UserProjectSettings* UserProjectSettings::mSettings = nullptr;

UserProjectSettings::UserProjectSettings()
    : Serializable(false)
{
}

UserProjectSettings::~UserProjectSettings()
{
    if (mSettings == this)
        mSettings = nullptr;
}

UserProjectSettings* UserProjectSettings::settings()
{
    if (!mSettings)
        mSettings = new UserProjectSettings();
    return mSettings;
}

bool UserProjectSettings::openProject(const QString& folder)
{
    // Comes before the checks: an empty or unusable folder still closes the current project.
    if (isOpen())
        closeProject();
    if (folder.isEmpty())
        return false;
    const QFileInfo folderInfo(folder);
    // A folder that does not exist yet is accepted; only a path to something else is refused.
    if (folderInfo.exists() && !folderInfo.isDir()) {
        LOG_STREAM(2) << "project settings: " << folder << " is not a folder";
        return false;
    }

    reset();
    mProjectFolder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    mLoadError.clear();
    mSaveBlocked = false;
    const QString file = mProjectFolder + QLatin1String(FILE_NAME);
    if (!QFileInfo::exists(file))
        return true;
    QString error;
    if (!read(file, &error)) {
        mLoadError = error;
        LOG_STREAM(2) << "project settings can't be read, defaults used: " << error;
        // The project opens even so, and the result is true; the failure shows in mLoadError.
        // Saving is blocked only when no copy could be made.
        mSaveBlocked = SettingsFileUtils::keepDamagedCopy(file).isEmpty();
    }
    return true;
}

void UserProjectSettings::closeProject()
{
    if (!isOpen())
        return;
    // A folder removed meanwhile is not created again for its settings.
    if (QFileInfo(mProjectFolder).isDir())
        save();
    // Cleared after save(), which builds its target from this folder.
    mProjectFolder.clear();
    mLoadError.clear();
    mSaveBlocked = false;
    reset();
}

// Ends the project as closeProject() does, but writes nothing.
void UserProjectSettings::discardProject()
{
    mProjectFolder.clear();
    mLoadError.clear();
    mSaveBlocked = false;
    reset();
}

bool UserProjectSettings::save(const QString& path, QString* error)
{
    QString target = path;
    // A given path needs no open project and is not subject to the block, which protects the
    // project's own file.
    if (target.isEmpty()) {
        if (!isOpen()) {
            if (error)
                *error = QStringLiteral("no project open");
            return false;
        }
        target = mProjectFolder + QLatin1String(FILE_NAME);
        if (mSaveBlocked) {
            LOG_STREAM(2) << "project settings not saved: " << target
                          << " could not be read nor copied aside";
            if (error)
                *error = mLoadError;
            return false;
        }
    }
    QString reason;
    if (!write(target, &reason)) {
        LOG_STREAM(2) << "can't save project settings: " << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

void UserProjectSettings::sync()
{
    // During a read or write no member is named here.
    if (context().mode() == SContext::MODE_NONE)
        save();
}

void UserProjectSettings::reset()
{
}
