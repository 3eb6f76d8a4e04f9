// The face of the dashboard's synchronisation tile (CustomWidgetSynchronizer) on an open project:
// when it shows, the progress bar it draws (read from its pixels) and its abort button.
#include "ConditionWait.h"
#include "TestRegistry.h"

#include "BaseThreadSynchroGlobal.h"
#include "Button.h"
#include "CustomWidgetSynchronizer.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "ShopProjectServer.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QColor TILE_COLOR(QStringLiteral("#9a59b6"));

// A synchronisation that runs until it is asked to stop.
class RunningSync : public BaseThreadSynchroGlobal
{
protected:
    void run() override
    {
        emit syncStarted();
        while (!isInterruptionRequested())
            msleep(10);
        emit syncFinished();
    }
};

// The face inside a shown tile, bound to a thread whose signals the test emits.
struct HostedFace
{
    HostedFace()
    {
        face->connectThreadSync(&thread);
        tile.show();
    }
    QWidget tile;
    CustomWidgetSynchronizer* face = new CustomWidgetSynchronizer(&tile);
    BaseThreadSynchroGlobal thread;
};

} // namespace

class TestSyncTile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void visibility_data();
    void visibility();
    void laterCodeShowsAgain();
    void progressBarEdges_data();
    void progressBarEdges();
    void abortStopsThread();
    void abortAfterThreadGoneDoesNothing();

private:
    void setConnected(bool connected);

    QTemporaryDir mFolder;
};

void TestSyncTile::initTestCase()
{
    QVERIFY(mFolder.isValid());
    QString why;
    QVERIFY2(openNewShopProject(mFolder.filePath(QStringLiteral("shop")), &why), qPrintable(why));
}

void TestSyncTile::cleanupTestCase()
{
    emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::NO_ERROR);
    Project::instance()->closeProject();
}

// Every test leaves no row pointing at a missing row.
void TestSyncTile::cleanup()
{
    verifyNoDanglingRows();
}

void TestSyncTile::setConnected(bool connected)
{
    QString why;
    QVERIFY2(setProjectServer(QStringLiteral("http://127.0.0.1:9/shop/"), connected, QStringLiteral("wallet-id-1"), &why),
             qPrintable(why));
    QCOMPARE(Project::instance()->isConnectedToCloud(), connected);
}

void TestSyncTile::visibility_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("visible");
    for (int code : {0, 7, 3, 17}) {
        for (bool running : {true, false}) {
            for (bool connected : {true, false}) {
                const bool visible = (code == 0 || code == 7) && running && connected;
                QTest::addRow("code %d, %s, %s", code, running ? "running" : "idle", connected ? "connected" : "local")
                    << code << running << connected << visible;
            }
        }
    }
}

void TestSyncTile::visibility()
{
    QFETCH(int, code);
    QFETCH(bool, running);
    QFETCH(bool, connected);
    QFETCH(bool, visible);
    setConnected(connected);
    HostedFace hosted;
    CustomWidgetSynchronizer* face = hosted.face;
    BaseThreadSynchroGlobal& thread = hosted.thread;
    QVERIFY(face->isHidden());

    emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::ErrorCode(code));
    if (running)
        emit thread.syncStarted();
    QCOMPARE(face->isVisible(), visible);
    // Ended: hidden whatever the code and the connection.
    emit thread.syncFinished();
    QVERIFY(face->isHidden());
    emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::NO_ERROR);
}

// During a synchronisation: an error code hides the face, a later 0 shows it again, and losing
// the connection hides it.
void TestSyncTile::laterCodeShowsAgain()
{
    setConnected(true);
    HostedFace hosted;
    CustomWidgetSynchronizer* face = hosted.face;
    emit hosted.thread.syncStarted();
    QVERIFY(face->isVisible());
    emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::ERROR_SERVER_UNREACHABLE);
    QVERIFY(face->isHidden());
    emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::NO_ERROR);
    QVERIFY(face->isVisible());
    setConnected(false);
    QVERIFY(face->isHidden());
}

void TestSyncTile::progressBarEdges_data()
{
    QTest::addColumn<qreal>("progress");
    // The last white column inside the bar (-1: no bar at all).
    QTest::addColumn<int>("lastFilled");
    const int width = 200;
    QTest::newRow("0 draws nothing") << qreal(0) << -1;
    QTest::newRow("half") << qreal(0.5) << int((width - 1) * 0.5) - 1;
    QTest::newRow("1 fills to the edge") << qreal(1) << width - 2;
}

void TestSyncTile::progressBarEdges()
{
    QFETCH(qreal, progress);
    QFETCH(int, lastFilled);
    setConnected(true);
    CustomWidgetSynchronizer face;
    face.onColorBackgroundChanged(TILE_COLOR);
    face.resize(200, 120);
    BaseThreadSynchroGlobal thread;
    face.connectThreadSync(&thread);
    emit thread.syncStarted();
    emit GlobalNexaDBEventDispatcher::instance()->progressUpdatePack(progress);
    QCOMPARE(face.progress(), progress);

    const QImage image = face.grab().toImage();
    const int w = image.width();
    const int h = image.height();
    const QRgb white = qRgb(255, 255, 255);
    // The middle row of the bar, away from the loader in the widget's centre.
    const int row = h - 4;
    for (int x = 1; x < w - 2; ++x) {
        const bool filled = image.pixel(x, row) == white;
        QVERIFY2(filled == (x <= lastFilled), qPrintable(QStringLiteral("column %1").arg(x)));
    }
    // The outline ends at w - 2; the last column keeps the tile's colour, and so does a
    // progress of 0 everywhere.
    QCOMPARE(image.pixel(w - 2, row) == white, lastFilled >= 0);
    QCOMPARE(image.pixel(w - 1, row), TILE_COLOR.rgb());
    QCOMPARE(image.pixel(0, h - 6) == white, lastFilled >= 0);
    QCOMPARE(image.pixel(0, h - 7), TILE_COLOR.rgb());
    QCOMPARE(image.pixel(0, h - 1), TILE_COLOR.rgb());
    emit thread.syncFinished();
}

void TestSyncTile::abortStopsThread()
{
    setConnected(true);
    QWidget tile;
    tile.resize(160, 175);
    auto* face = new CustomWidgetSynchronizer(&tile);
    face->setGeometry(tile.rect());
    RunningSync thread;
    face->connectThreadSync(&thread);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    thread.start();
    TM_TRY_VERIFY(face->isVisible());
    QVERIFY(face->abortButton()->isHidden());
    // The pointer over the tile shows the button; leaving hides it.
    face->onOverChanged(true);
    QVERIFY(face->abortButton()->isVisible());
    merchantClick(face->abortButton(), Qt::LeftButton);
    QVERIFY(thread.wait(30000));
    TM_TRY_VERIFY(face->isHidden());
    face->onOverChanged(false);
    QVERIFY(face->abortButton()->isHidden());
}

void TestSyncTile::abortAfterThreadGoneDoesNothing()
{
    CustomWidgetSynchronizer face;
    auto* thread = new RunningSync;
    face.connectThreadSync(thread);
    delete thread;
    face.abort();
    QVERIFY(!face.isSyncRunning());
}

TM_REGISTER_TEST(TestSyncTile);
#include "tst_sync_tile.moc"
