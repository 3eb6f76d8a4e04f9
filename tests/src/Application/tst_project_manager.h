#pragma once
// Project manager tests: recent projects, renaming, new projects (empty and from the demos),
// opening failures, damaged files and databases, and quitting (run by tst_market_app's main).

#include <QObject>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QTimer>

class TestProjectManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void extractProjectName_data();
    void extractProjectName();
    void projectNameRules_data();
    void projectNameRules();
    void recentProjectsListed();
    void renameProject();
    void renameRefused();
    void removeProject_data();
    void removeProject();
    void quitFromManager_data();
    void quitFromManager();
    void keyboardOpensTheProject();
    void mainWindowShowsProjectOpenedInManager();
    void newEmptyProject();
    void newProjectProposesFreeName();
    void failedOpenKeepsManager_data();
    void failedOpenKeepsManager();
    void newProjectFromDemo_data();
    void newProjectFromDemo();
    void newProjectFromBrokenDemo();
    void newShopPaymentsNotPrefilled_data();
    void newShopPaymentsNotPrefilled();
    void abandonedDemoCopyRemovedAtStart();
    void damagedInfoFileKeptAside_data();
    void damagedInfoFileKeptAside();
    void repairAsked_data();
    void repairAsked();
    void openChosenFolder();
    void dataFolderBesideProgram();
    void backupArchive();

private:
    QString makeProject(const QString& name);

    QScopedPointer<QTemporaryDir> mDir;
    QScopedPointer<QTimer> mWatchdog;
    QString mRoot;      // ends with "/"
    QString mDocuments; // the documents folder, ends with "/"
};
