/*
 * Keeps the application-wide settings in memory and in one file. settings() makes and loads the
 * shared object on first use unless one is already installed; load() fixes the file and decides
 * whether later saves to it are allowed. The setters change a member and call save() without
 * looking at its result, so after a failed write the new value stays in memory and the failure is
 * only logged. As an event filter, the object also stores the geometry of a watched main window
 * when that window closes.
 */
#include "UserApplicationSettings.h"

#include "ApplicationUtils.h"
#include "LogUtils.h"
#include "SettingsFileUtils.h"

#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>

const char* const UserApplicationSettings::FILE_NAME = "application_settings.xml";

UserApplicationSettings* UserApplicationSettings::mSettings = nullptr;

UserApplicationSettings::UserApplicationSettings(QObject* parent)
    : QObject(parent)
    , Serializable(false)
{
}

UserApplicationSettings::~UserApplicationSettings()
{
    // Only the installed object clears the pointer; deleting another instance leaves the installed
    // one in place.
    if (mSettings == this)
        mSettings = nullptr;
}

UserApplicationSettings* UserApplicationSettings::settings()
{
    if (!mSettings) {
        // Assigned before load(), so that a call to settings() during loading gets this object
        // instead of making a second one. An object installed earlier is returned without being
        // loaded here.
        mSettings = new UserApplicationSettings();
        mSettings->load();
    }
    return mSettings;
}

QString UserApplicationSettings::settingsFilePath()
{
    return ApplicationUtils::pathApplicationSettings() + QLatin1String(FILE_NAME);
}

bool UserApplicationSettings::load()
{
    // Set even when the file does not exist yet, since save() writes to it later.
    mFile = settingsFilePath();
    mLoadError.clear();
    if (!QFileInfo::exists(mFile))
        return true;
    QString error;
    if (read(mFile, &error)) {
        mSaveBlocked = false;
        return true;
    }

    mLoadError = error;
    LOG_STREAM(2) << "application settings can't be read, defaults used: " << error;
    // A copy made by an earlier failed load() is kept and no second one is made. Saving is blocked
    // only while no copy exists.
    if (mDamagedCopyPath.isEmpty())
        mDamagedCopyPath = SettingsFileUtils::keepDamagedCopy(mFile);
    mSaveBlocked = mDamagedCopyPath.isEmpty();
    return false;
}

bool UserApplicationSettings::save(const QString& path, QString* error)
{
    if (mFile.isEmpty())
        mFile = settingsFilePath();
    const QString target = path.isEmpty() ? mFile : path;
    // The block covers the settings file alone; saving to another path still works.
    if (mSaveBlocked && target == mFile) {
        LOG_STREAM(2) << "application settings not saved: " << mFile
                      << " could not be read nor copied aside";
        if (error)
            *error = mLoadError;
        return false;
    }
    QString reason;
    if (!write(target, &reason)) {
        LOG_STREAM(2) << "can't save application settings: " << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

void UserApplicationSettings::sync()
{
    // Outside a read or write this is a plain request to save. Otherwise each member is handed to
    // the context under its name, so a new member needs a line here to be stored.
    if (context().mode() == SContext::MODE_NONE) {
        save();
        return;
    }
    SContext::syncMember(context(), QStringLiteral("opened_projects"), mOpenedProjects);
    SContext::syncMember<bool>(context(), QStringLiteral("auto_open_last_project"), mAutoOpenLastProject);
    SContext::syncMember<QString>(context(), QStringLiteral("documents_path"), mDocumentsPath);
    SContext::syncMember<QByteArray>(context(), QStringLiteral("main_window_geometry"), mWindowGeometry);
    SContext::syncMember<QByteArray>(context(), QStringLiteral("main_window_state"), mWindowState);
    SContext::syncMember(context(), QStringLiteral("dialog_geometries"), mDialogGeometries);
    SContext::syncMember<QString>(context(), QStringLiteral("language"), mLanguage);
    SContext::syncMember<bool>(context(), QStringLiteral("check_update_at_startup"), mCheckUpdateAtStartup);
}

// Gives paths the one form in which they are compared: "/work/shop" becomes "/work/shop/". An
// empty path stays empty and does not become the root folder.
QString UserApplicationSettings::projectPath(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QStringList UserApplicationSettings::listOpenedProjects() const
{
    return QStringList(mOpenedProjects);
}

QString UserApplicationSettings::lastOpenedProject() const
{
    return mOpenedProjects.isEmpty() ? QString() : mOpenedProjects.first();
}

void UserApplicationSettings::addOpenedProject(const QString& path)
{
    const QString project = projectPath(path);
    if (project.isEmpty())
        return;
    // Removing first keeps one entry per project: adding "B" to A/, B/, C/ gives B/, A/, C/.
    mOpenedProjects.removeAll(project);
    mOpenedProjects.prepend(project);
    save();
}

void UserApplicationSettings::removeFromOpenedProjects(const QString& path)
{
    if (mOpenedProjects.removeAll(projectPath(path)) > 0)
        save();
}

void UserApplicationSettings::renameProject(const QString& oldPath, const QString& newPath)
{
    const QString oldProject = projectPath(oldPath);
    const QString newProject = projectPath(newPath);
    const int index = mOpenedProjects.indexOf(oldProject);
    if (index < 0 || newProject.isEmpty() || oldProject == newProject)
        return;
    mOpenedProjects[index] = newProject;
    // The new path may already have an entry of its own: keep the renamed one only.
    for (int i = mOpenedProjects.count() - 1; i >= 0; --i) {
        // Going down, a removal does not shift the entries still to be checked. Renaming A/ to C/
        // in A/, B/, C/ gives C/, B/, C/ and then C/, B/.
        if (i != index && mOpenedProjects.at(i) == newProject)
            mOpenedProjects.removeAt(i);
    }
    save();
}

void UserApplicationSettings::setAutoOpenLastProject(bool enabled)
{
    mAutoOpenLastProject = enabled;
    save();
}

QString UserApplicationSettings::documentsPath() const
{
    // An empty stored path means the default folder, so setting an empty path returns to it.
    if (mDocumentsPath.isEmpty())
        return ApplicationUtils::pathDocuments();
    return projectPath(mDocumentsPath);
}

void UserApplicationSettings::setDocumentsPath(const QString& path)
{
    mDocumentsPath = path;
    save();
}

bool UserApplicationSettings::restoreWindow(QMainWindow* window)
{
    if (!window)
        return false;
    // Installed before the geometry is tested, so that a first run with nothing to restore still
    // saves the window on closing.
    window->installEventFilter(this);
    if (mWindowGeometry.isEmpty())
        return false;
    const bool restored = window->restoreGeometry(mWindowGeometry);
    if (!mWindowState.isEmpty())
        window->restoreState(mWindowState);
    return restored;
}

void UserApplicationSettings::saveWindow(QMainWindow* window)
{
    if (!window)
        return;
    mWindowGeometry = window->saveGeometry();
    mWindowState = window->saveState();
    save();
}

bool UserApplicationSettings::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the window does, so the geometry is stored even if the
    // window then refuses to close. The event is passed on.
    if (event->type() == QEvent::Close) {
        if (auto* window = qobject_cast<QMainWindow*>(watched))
            saveWindow(window);
    }
    return QObject::eventFilter(watched, event);
}

QByteArray UserApplicationSettings::dialogGeometry(const QString& key) const
{
    for (const DialogGeometry* entry : mDialogGeometries) {
        if (entry->mKey == key)
            return entry->mGeometry;
    }
    return QByteArray();
}

void UserApplicationSettings::setDialogGeometry(const QString& key, const QByteArray& geometry)
{
    DialogGeometry* found = nullptr;
    for (DialogGeometry* entry : mDialogGeometries) {
        if (entry->mKey == key)
            found = entry;
    }
    // An unchanged geometry does not cause a write of the file.
    if (found && found->mGeometry == geometry)
        return;
    if (found)
        found->mGeometry = geometry;
    else
        mDialogGeometries.append(new DialogGeometry(key, geometry));
    save();
}

void UserApplicationSettings::setLanguage(const QString& language)
{
    mLanguage = language;
    save();
}

void UserApplicationSettings::setCheckUpdateAtStartup(bool enabled)
{
    mCheckUpdateAtStartup = enabled;
    save();
}
