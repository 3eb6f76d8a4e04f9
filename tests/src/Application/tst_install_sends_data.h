#pragma once
// The install from the dashboard's synchronisation tile on a shop host of its own (FTP, Apache
// with mod_php, MariaDB on 127.0.0.1), its last step (the sending of the shop's data) stopped by
// the merchant or failing: the install stays done, the wizard's last page and the tile say what
// waits, and the next synchronisation fills the storefront; the program told to end (SIGTERM, or
// the desktop session's end) during that step ends at once, the shop installed and the data
// waiting (run by tst_market_app's main).
#include "DanglingRows.h"
#include "ShopServerFixture.h"

#include <QObject>
#include <QTemporaryDir>

class TestInstallSendsData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { verifyNoDanglingRows(); }
    void lastStepCut_data();
    void lastStepCut();
    void endedDuringLastStep_data();
    void endedDuringLastStep();

private:
    QTemporaryDir mDir;
    ShopServerFixture mServers;
};
