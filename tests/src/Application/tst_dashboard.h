/*
 * Lists the Qt Test slots for the main window and its dashboard; QTest runs them in the order
 * declared here, feeds the rows of a _data() slot to the test of the same name and calls cleanup()
 * after each run.
 */
#pragma once
// Main window, dashboard frame and dashboard tests (run by tst_market_app's main).

#include <QObject>
#include <QTemporaryDir>

class TestDashboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void quitFromProjectManagerNeverShowsWindow();
    void toolsMenuFollowsDashboard();
    void quitWithUnsavedChangesCanStay_data();
    void quitWithUnsavedChangesCanStay();
    void toolsMenuServerActions();
    void tileOpensTitledFrame_data();
    void tileOpensTitledFrame();
    void directCallGivesEmptyTitle();
    void tilesRefuseWhileOperationRuns();
    void developerTiles_data();
    void developerTiles();
    void synchronizeTileLabel_data();
    void synchronizeTileLabel();
    void serverCodeBanner_data();
    void serverCodeBanner();
    void modulesFolderEmptiedOnlyInsideData();
    void backgroundSourceKeepsAspect();
    void resourcesAndEnglishKeys();
    void cleanupTestCase();
    void cleanup();

private:
    // Deleted with its content when this object goes, so after cleanupTestCase().
    QTemporaryDir mFolder;
};
