/*
 * Declares three QtTest classes whose private slots are the tests, run in the order written here.
 * A slot ending in _data fills the rows for the slot of the same name without the suffix, and
 * init() runs again before each TestFrameStack test.
 */
#pragma once
// Frame stack, tile board, window switcher and title tests (run by tst_widgetkit's main).

#include <QObject>

class TestFrameStack : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void baseFrameRaisedWhenWindowShows();
    void execRunsInStackAndReturnsDoneCode();
    void secondFrameOverFirst();
    void escapeEndsRunningFrameOnly();
    void frameDestroyedWhileRunning();
    void contentWidgetIsPlacedInFrame();
    void execWithoutStackIsModalDialog();
};

class TestTileBoard : public QObject
{
    Q_OBJECT
private slots:
    void clickCallsSlotWithTileAsSender_data();
    void clickCallsSlotWithTileAsSender();
    void getTuile();
    void tilesFollowGrid();
    void labelAndIconUpdates();
};

class TestWindowSwitcher : public QObject
{
    Q_OBJECT
private slots:
    void forceQuitApp_data();
    void forceQuitApp();
    void execHidesParentWindowUntilAccepted();
    void titleManager();
};
