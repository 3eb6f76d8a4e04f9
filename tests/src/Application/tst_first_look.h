#pragma once
// What the merchant sees first: the dashboard's tiles, the start window's footer, and a log
// that stays quiet while nothing goes wrong (run by tst_market_app's main).

#include <QObject>
#include <QTemporaryDir>

class TestFirstLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dashboardTilesReadable_data();
    void dashboardTilesReadable();
    void projectManagerFooterReadable();
    void applicationIconInResources();
    void projectManagerPictureFillsPanel();
    void projectManagerPicturesPrepared_data();
    void projectManagerPicturesPrepared();
    void projectManagerSloganAsRichText_data();
    void projectManagerSloganAsRichText();
    void openingAndStockHelpLogNoFault();
    void cleanupTestCase();
    void cleanup();

private:
    QTemporaryDir mFolder;
};
