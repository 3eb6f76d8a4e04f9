#pragma once
// The application-wide settings: recent projects, auto-open, documents path, window and dialog
// geometries, language and update check. One object is installed in mSettings (the program
// installs its own subclass before any window exists) and reached through settings().
//
// Stored in "<settings folder>/application_settings.xml" (ApplicationUtils). A missing file
// gives the defaults. A file that cannot be read or parsed also gives the defaults; the failure
// is kept in loadError() for the program to tell the user, and the file is copied aside
// ("<file>.damaged", SettingsFileUtils) before anything is saved over it. When that copy
// cannot be made, nothing is saved over the file for the rest of the run.
//
// Every change made through the setters below is saved at once.
//
// sync() names the members for Serializable; called by the program (outside a read or a
// write) it saves the file.

#include "DialogGeometry.h"
#include "Serializable.h"
#include "SmartList.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QMainWindow;

class UserApplicationSettings : public QObject, public Serializable
{
    Q_OBJECT
public:
    explicit UserApplicationSettings(QObject* parent = nullptr);
    ~UserApplicationSettings() override;

    // The installed settings; when none was installed, a default one is made and loaded.
    static UserApplicationSettings* settings();
    static QString settingsFilePath();

    // Reads the settings file (see above). False when the file exists but could not be read.
    bool load();
    // Writes the settings file (an empty path: the file load() used).
    bool save(const QString& path = QString(), QString* error = nullptr) override;
    void sync() override;

    // Why the last load() fell back on the defaults; empty when it did not.
    QString loadError() const { return mLoadError; }
    // Where the unreadable file was copied; empty when there was none or the copy failed.
    QString damagedCopyPath() const { return mDamagedCopyPath; }

    // Recent projects: project folder paths ending with "/", the most recent first.
    QStringList listOpenedProjects() const;
    QString lastOpenedProject() const;
    // Puts the project first (a "/" is appended when missing).
    void addOpenedProject(const QString& path);
    void removeFromOpenedProjects(const QString& path);
    // The entry of oldPath becomes newPath, at the same place.
    void renameProject(const QString& oldPath, const QString& newPath);

    bool autoOpenLastProject() const { return mAutoOpenLastProject; }
    void setAutoOpenLastProject(bool enabled);

    // The folder proposed for new projects and exports, ending with "/"; by default
    // ApplicationUtils::pathDocuments().
    QString documentsPath() const;
    void setDocumentsPath(const QString& path);

    // Gives the window its saved geometry and state; false when none was saved. From then on
    // the window's geometry is saved when it closes.
    bool restoreWindow(QMainWindow* window);
    void saveWindow(QMainWindow* window);

    // Dialog geometries by key (DialogGeometryManager); empty when none was saved.
    QByteArray dialogGeometry(const QString& key) const;
    void setDialogGeometry(const QString& key, const QByteArray& geometry);

    // Application language: a locale name such as "fr", or empty for the system's language.
    QString language() const { return mLanguage; }
    void setLanguage(const QString& language);

    bool checkUpdateAtStartup() const { return mCheckUpdateAtStartup; }
    void setCheckUpdateAtStartup(bool enabled);

    static const char* const FILE_NAME;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    static UserApplicationSettings* mSettings;

private:
    static QString projectPath(const QString& path);

    QString mFile;            // the file load() used
    QString mLoadError;
    QString mDamagedCopyPath;
    bool mSaveBlocked = false; // an unreadable file could not be copied aside

    QList<QString> mOpenedProjects;
    bool mAutoOpenLastProject = false;
    QString mDocumentsPath;
    QByteArray mWindowGeometry;
    QByteArray mWindowState;
    SmartList<DialogGeometry> mDialogGeometries;
    QString mLanguage;
    bool mCheckUpdateAtStartup = true;
};
