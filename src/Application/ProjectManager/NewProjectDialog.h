#pragma once
// Makes a new project folder: its name, the folder that holds it (the location) and the shop to
// start from, empty or one of the demo projects of the data folder, copied into it. A failure is
// told and leaves nothing behind.

#include "Dialog.h"

#include <QString>

class Ui_NewProjectDialog;

class NewProjectDialog : public Dialog
{
    Q_OBJECT
public:
    // Data of the entries of the list of starting shops (the title is the display text).
    enum Role {
        ROLE_FOLDER = Qt::UserRole + 1,      // folder to copy; empty for the empty shop
        ROLE_DESCRIPTION = Qt::UserRole + 3,
        ROLE_PREVIEW = Qt::UserRole + 4      // preview picture file
    };

    explicit NewProjectDialog(QWidget* parent = nullptr);
    ~NewProjectDialog() override;

    // The folder made by OK (location + name + "/"); empty before.
    QString projectPath() const { return mProjectPath; }

    // Why name cannot name a project folder inside its location (empty, blank, a path separator,
    // "." or "..", longer than a folder's name can be); empty when it can.
    static QString projectNameError(const QString& name);

    // Removes the hidden work folders of demo copies that a crash stopped, in the folders where
    // projects are made (the documents folders and those of the recent projects): only folders
    // marked by our copy, and only once no program holds the mark. Returns how many went.
    static int removeAbandonedCopies();

    static const char* const DEMO_PROJECTS_FOLDER; // "demo_projects/"
    static const char* const DEMO_PREVIEW_FILE;    // "screen.jpg"
    // The lock that marks a work folder as ours and held while the copy runs.
    static const char* const WORK_LOCK_FILE;       // ".tessaline-copy.lock"

public slots:
    void openLocation();
    void accept() override;
    void updateEditLocation();
    void onProjectNameChange(const QString& text);

private:
    // Copies the demo project source into target (which must not exist): the files are put
    // together in a hidden folder beside target, moved into place once complete; the database
    // is copied through SQLite, read-only, without its side files. Nothing is left behind on
    // failure, and nothing in source changes.
    static bool copyDemoProject(const QString& source, const QString& target, QString* error);
    void refreshListDemos();
    void checkProjectName();

    Ui_NewProjectDialog* ui;
    QString mProjectName;
    QString mLocation;
    QString mProjectPath;
};
