#pragma once
// The settings of the open project, kept in "project_settings.xml" inside the project folder.
// One object is installed in mSettings (the program installs its own subclass); it is opened
// on a project folder and closed when the project is left.
//
// A missing file gives the defaults (a new project). A file that cannot be read also gives the
// defaults: the failure is kept in loadError() and logged, and the file is copied aside
// ("<file>.damaged") before anything is saved over it; when that copy cannot be made the file
// is not saved over while that project is open.
//
// sync() names the members for Serializable (the base has none); called by the program
// (outside a read or a write) it saves the file of the open project.

#include "Serializable.h"

#include <QString>

class UserProjectSettings : public Serializable
{
public:
    UserProjectSettings();
    ~UserProjectSettings() override;

    // The installed settings; when none was installed, a default one is made.
    static UserProjectSettings* settings();

    // Saves and closes the open project's settings, then reads those of folder. False when
    // folder is empty or names something that is not a folder; a folder that does not exist
    // yet (a project being created) opens on the defaults.
    bool openProject(const QString& folder);
    // Saves the settings into the project folder and forgets the project.
    void closeProject();
    // Forgets the open project without saving (its opening failed: nothing is written into
    // a folder that did not become a project).
    void discardProject();
    bool isOpen() const { return !mProjectFolder.isEmpty(); }
    // The open project's folder, ending with "/"; empty when none is open.
    QString projectFolder() const { return mProjectFolder; }
    QString loadError() const { return mLoadError; }

    // Writes the settings (an empty path: the open project's file).
    bool save(const QString& path = QString(), QString* error = nullptr) override;
    void sync() override;

    static const char* const FILE_NAME;

protected:
    // Puts every member back to its default; a subclass resets its own members, then calls this.
    virtual void reset();

    static UserProjectSettings* mSettings;

private:
    QString mProjectFolder;
    QString mLoadError;
    bool mSaveBlocked = false;
};
