#pragma once
// The dashboard's synchronisation side (run by tst_market_app's main): the check-up before
// synchronisation with its help bubble, the install wizard from the synchronisation tile, the
// shop links and the developer-mode sync index.

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

class TestDashboardSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void checkupBubble_data();
    void checkupBubble();
    void checkupShowsNothingWithHelpOff();
    void installFromToolsMenuRunsCheckup_data();
    void installFromToolsMenuRunsCheckup();
    void shopLinks_data();
    void shopLinks();
    void shopLinkNeedsInstalledShop();
    void developerSyncIndex();

    // The URL handler of the tests (QDesktopServices::setUrlHandler).
    void openUrl(const QUrl& url) { mOpened << url; }

private:
    void setConnected(bool connected);
    // Gives the shop the e-mail and payments of the row of checkupBubble_data(); the tile the
    // check-up points at (empty when it passes).
    QString applyCheckupRow();

    QTemporaryDir mFolder;
    QList<QUrl> mOpened;
};
