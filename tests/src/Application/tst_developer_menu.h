/*
 * Declares the QtTest class that exercises the developer menu; its tests are private slots, which
 * QtTest finds through the meta-object and runs in declaration order.
 */
#pragma once
#include "DanglingRows.h"
#include <QObject>

class TestDeveloperMenu : public QObject
{
    Q_OBJECT

private slots:
    /* Runs after each data row too, not just once per function. */
    void cleanup() { verifyNoDanglingRows(); }
    void developerTileTogglesThePanel();
    void reduceImageSizeRewritesStoredImages();
    void translationToolsWorkOnTheMessageFiles();
    void dummyImportBringsTheTestShop();
    void testUnitairesRunsTheScenariosOnTheShop();
    void testUnitairesWithoutConnectionLogsCantLoad_data();
    void testUnitairesWithoutConnectionLogsCantLoad();
    void clearLocalDatabaseEmptiesEveryTable();
    void displaySqlConnectionsLogsEachConnection();
    void imageChooserOffersTheTestImages();
};
