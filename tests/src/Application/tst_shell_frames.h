/*
 * Declares the three test classes; Qt Test runs their private slots in the order written here.
 */
#pragma once
// Window and signal singletons, frame base and toolbar tests (run by tst_market_app's main).

#include <QObject>
#include <QTemporaryDir>

class TestGuiSingletons : public QObject
{
    Q_OBJECT
private slots:
    void mainWindowIsGuarded();
    void signalHandlerIsOneObject();
};

class TestFrameMarketBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void backEndsFrameAndSavesGeometry();
    void langTogglesSetEditionLanguage();
    // Must stay after the toggle test and before the mini toolbar test, as languages carry over.
    void langButtonsFollowProjectLanguages();
    void miniToolbarNeedsTwoLanguages();
    void currentLanguageUnsetTakesFirst();
    void applySettingsStyle();
    void secondaryToolbarSaveButton();
    void enterInFieldKeepsFrameOpen();

private:
    // Deletes the project's folder when the test object is destroyed.
    QTemporaryDir mFolder;
};

class TestShellMenus : public QObject
{
    Q_OBJECT
public:
    int preferenceCalls = 0;
public slots:
    // Public, since private slots would be run as tests.
    void onPreference() { ++preferenceCalls; }
private slots:
    void standardMenus();
    void startCheckOnlyLogs();
};
