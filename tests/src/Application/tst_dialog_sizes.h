#pragma once
// Every dialog and frame of the program on a 1366 × 768 screen: it opens no larger than the
// screen leaves it, can't be made too large for it, and its buttons are on screen (run by
// tst_market_app's main).

#include <QObject>
#include <QTemporaryDir>

class TestDialogSizes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void dialogFitsSmallScreen_data();
    void dialogFitsSmallScreen();
    void moduleSettingsFitSmallScreen_data();
    void moduleSettingsFitSmallScreen();

private:
    QTemporaryDir mFolder;
};
