/*
 * Tests frames stacked inside a main window, the tile board, and the window switcher with the
 * window title. exec() blocks, so a test queues its checks and the call that ends the run
 * beforehand, and the event loop inside exec() carries them out. The frame manager is a single
 * shared instance, which is therefore reset before each frame test. Frames write their
 * notifications into one log per test, whose order shows how control passes from frame to frame.
 */
#include "tst_shell_widgets.h"

#include "CoreApplicationUtils.h"
#include "DashBoardGrid.h"
#include "FrameDialogBaseCommon.h"
#include "FrameDialogMgr.h"
#include "MainWindowTitleManager.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WindowSwitcherDialog.h"
#include "MerchantClicks.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>
#include <QTextDocument>

#include <functional>

namespace {

// A frame that writes its stack notifications into a shared log.
class RecordingFrame : public FrameDialogBaseCommon
{
public:
    RecordingFrame(QWidget* parent, const QString& name, QStringList* log)
        : FrameDialogBaseCommon(parent, name), mName(name), mLog(log)
    {
    }
    void onFrameRaise() override
    {
        // The base class's own handling still runs, before the entry is written.
        FrameDialogBaseCommon::onFrameRaise();
        *mLog << QStringLiteral("raise ") + mName;
    }
    void onFrameHiddenByAnotherFrame() override { *mLog << QStringLiteral("hidden ") + mName; }
    void aboutToCloseFrame() override { *mLog << QStringLiteral("closing ") + mName; }

private:
    QString mName;
    // Belongs to the test and is shared by its frames, so that the entries keep their order across
    // frames.
    QStringList* mLog;
};

// Runs body once the event loop of the next modal run is going.
void whenRunning(std::function<void()> body)
{
    // A zero timer fires once an event loop runs, here the one inside exec(), so this has to be
    // called before exec(). The body must end the run, or exec() doesn't return. Locals captured
    // by reference are still alive then, because the caller is waiting in exec().
    QTimer::singleShot(0, std::move(body));
}

// A shown main window with the stack installed and a base frame at its bottom. The log already
// holds the base's "raise" when the constructor ends, so tests that compare the log clear it
// first.
struct MainWindowWithStack
{
    QMainWindow window;
    QStringList log;
    RecordingFrame* base;

    MainWindowWithStack()
    {
        // Comes before the base frame is made, which then takes its place in the stack without an
        // exec().
        FrameDialogMgr::installMainWindowCentralWidget(&window);
        base = new RecordingFrame(&window, QStringLiteral("base"), &log);
        window.resize(800, 600);
        window.show();
        // Lets the show take effect, so that the base's notification is not logged in the middle
        // of a test.
        QCoreApplication::processEvents();
    }
};

} // namespace

void TestFrameStack::init()
{
    // Null takes out the stack that an earlier test installed. execWithoutStackIsModalDialog()
    // relies on it to find none.
    FrameDialogMgr::installMainWindowCentralWidget(nullptr);
}

void TestFrameStack::baseFrameRaisedWhenWindowShows()
{
    QMainWindow window;
    QStringList log;
    FrameDialogMgr::installMainWindowCentralWidget(&window);
    auto* base = new RecordingFrame(&window, QStringLiteral("base"), &log);
    // Gives a notification sent through the event loop the chance to arrive before the log is
    // checked to be empty.
    QCoreApplication::processEvents();
    QVERIFY2(log.isEmpty(), "nothing is told while the window is hidden");
    // The base is on top of the stack even though it has not been told so yet.
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), base);
    QCOMPARE(window.centralWidget(), FrameDialogMgr::instance()->stack());

    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(log, QStringList{"raise base"});
    QVERIFY(base->isVisible());
}

void TestFrameStack::execRunsInStackAndReturnsDoneCode()
{
    MainWindowWithStack main;
    main.log.clear();
    RecordingFrame frame(main.base, QStringLiteral("A"), &main.log);
    // Shows that the body got through its checks: a failing QVERIFY or QCOMPARE returns from the
    // lambda, not from the test.
    bool checked = false;
    whenRunning([&] {
        FrameDialogMgr* manager = FrameDialogMgr::instance();
        QCOMPARE(manager->topFrame(), &frame);
        QCOMPARE(manager->stack()->currentWidget(), &frame);
        QVERIFY(frame.isVisible());
        // The frame is a page of the stack here, not a window of its own as it is without a stack.
        QVERIFY(!frame.isWindow());
        QVERIFY(!main.base->isVisible());
        QVERIFY(frame.isRunning());
        checked = true;
        frame.done(7);
    });
    QCOMPARE(frame.exec(), 7);
    QVERIFY(checked);
    // The frame below is told before the new one is raised, and the ending frame is told before
    // the base comes back.
    QCOMPARE(main.log, (QStringList{"hidden base", "raise A", "closing A", "raise base"}));
    QCOMPARE(FrameDialogMgr::instance()->frames(), QList<FrameDialogBaseCommon*>{main.base});
    // As a page of the stack the frame had the stack for its parent; the end of the run gives it
    // back the one it was made with.
    QCOMPARE(frame.parentWidget(), main.base);
    QVERIFY(!frame.isVisible());
    QVERIFY(!frame.isRunning());

    // A second run of the same frame works like the first; accept() ends it with Accepted.
    whenRunning([&] { frame.accept(); });
    QCOMPARE(frame.exec(), int(QDialog::Accepted));
}

// A run nested in a run: the second frame's exec() is called from the first frame's body, so the
// first can't go on until the second has ended.
void TestFrameStack::secondFrameOverFirst()
{
    MainWindowWithStack main;
    main.log.clear();
    RecordingFrame first(main.base, QStringLiteral("A"), &main.log);
    RecordingFrame second(&first, QStringLiteral("B"), &main.log);
    int secondResult = -1;
    whenRunning([&] {
        // Queued from within the outer body, this one fires in the event loop of second.exec().
        whenRunning([&] {
            // The base, the first frame and the second.
            QCOMPARE(FrameDialogMgr::instance()->frames().size(), 3);
            QCOMPARE(FrameDialogMgr::instance()->topFrame(), &second);
            second.reject();
        });
        secondResult = second.exec();
        // The end of the second frame uncovers the first, which is still running and needs its own
        // done().
        QCOMPARE(FrameDialogMgr::instance()->topFrame(), &first);
        first.done(2);
    });
    QCOMPARE(first.exec(), 2);
    QCOMPARE(secondResult, int(QDialog::Rejected));
    // While B covers A the base hears nothing; it is raised again once A itself has closed.
    QCOMPARE(main.log, (QStringList{"hidden base", "raise A", "hidden A", "raise B", "closing B",
                                    "raise A", "closing A", "raise base"}));
}

void TestFrameStack::escapeEndsRunningFrameOnly()
{
    MainWindowWithStack main;
    RecordingFrame frame(main.base, QStringLiteral("A"), &main.log);
    whenRunning([&] { QTest::keyClick(&frame, Qt::Key_Escape); });
    QCOMPARE(frame.exec(), int(QDialog::Rejected));

    main.log.clear();
    // The base frame isn't in an exec(), so Escape has nothing to end: it stays visible, on top,
    // and no notification is sent.
    QTest::keyClick(main.base, Qt::Key_Escape);
    QVERIFY(main.base->isVisible());
    QVERIFY(main.log.isEmpty());
    QCOMPARE(FrameDialogMgr::instance()->topFrame(), main.base);
}

void TestFrameStack::frameDestroyedWhileRunning()
{
    // On the heap, so that it can be deleted in the middle of the frame's run.
    auto* main = new MainWindowWithStack;
    // Made with the main window's stack as its eventual owner: it dies with the window.
    QPointer<RecordingFrame> frame = new RecordingFrame(main->base, QStringLiteral("A"), &main->log);
    whenRunning([&] { delete main; });
    // The frame is destroyed inside its own exec(), which still has to return, with Rejected.
    // After its event loop, exec() may not touch the frame's members without first checking that
    // the frame exists.
    QCOMPARE(frame->exec(), int(QDialog::Rejected));
    QVERIFY(frame.isNull());
    // The end of the window takes the stack out of the manager, with no call to
    // installMainWindowCentralWidget(nullptr).
    QVERIFY(!FrameDialogMgr::instance()->isInstalled());
    QVERIFY(FrameDialogMgr::instance()->frames().isEmpty());
}

void TestFrameStack::contentWidgetIsPlacedInFrame()
{
    MainWindowWithStack main;
    RecordingFrame frame(main.base, QStringLiteral("A"), &main.log);
    auto* content = new QLabel(QStringLiteral("content"));
    // Half the common width, so that content placed at an edge would be told from content in the
    // centre.
    content->setFixedWidth(FrameDialogBaseCommon::COMMON_WIDTH_FRAME / 2);
    frame.setContentWidget(content);
    QCOMPARE(frame.contentWidget(), content);
    // Content may sit deeper than a direct child, in a container of the frame.
    QVERIFY(frame.isAncestorOf(content));
    whenRunning([&] {
        QVERIFY(content->isVisible());
        // Centred across the frame.
        const QPoint centre = content->mapTo(&frame, content->rect().center());
        // Two pixels of room for the rounding of halved widths.
        QVERIFY(qAbs(centre.x() - frame.width() / 2) <= 2);
        frame.reject();
    });
    frame.exec();
}

// With no stack installed, exec() falls back to a modal window of its own and still returns the
// code given to done().
void TestFrameStack::execWithoutStackIsModalDialog()
{
    QStringList log;
    RecordingFrame frame(nullptr, QStringLiteral("A"), &log);
    whenRunning([&] {
        QVERIFY(frame.isWindow());
        QVERIFY(frame.isModal());
        frame.done(5);
    });
    QCOMPARE(frame.exec(), 5);
}

// ---------------------------------------------------------------------------------------------

namespace {

class TileReceiver : public QObject
{
    Q_OBJECT
public:
    QList<QObject*> senders;
    QStringList labels;
public slots:
    void onTile()
    {
        // sender() is set because the slot runs as a slot of this object; in a plain function call
        // it would be null.
        senders << sender();
        auto* tile = qobject_cast<TuileItemWidget*>(sender());
        labels << (tile ? tile->label() : QString());
    }
};

// Columns of 150 and 100 and rows of 120 and 80 make a board of 250 x 200. The first tile has an
// identifier, the second none, which getTuile() needs for its empty lookup.
DashBoardGrid twoByTwoGrid(TileReceiver* receiver, bool stringSlot)
{
    DashBoardGrid grid;
    grid.addColumn(150);
    grid.addColumn(100);
    grid.addRow(120);
    grid.addRow(80);
    GridButtonDef& general = grid.addButton(0, 0, 1, 1);
    general.setBackgroundColor(QColor("#34495e"));
    general.setLabel(QStringLiteral("General"));
    general.setIdentifier(QStringLiteral("general"));
    // Column 0, row 1, two columns wide and one row high: the tile fills the whole second row.
    GridButtonDef& wide = grid.addButton(0, 1, 2, 1);
    wide.setBackgroundColor(QColor("#16a085"));
    wide.setLabel(QStringLiteral("Orders"));
    // The same connections in Qt's two forms: by the slot's text, looked up at run time, or by a
    // member pointer, checked by the compiler.
    if (stringSlot) {
        general.connect(receiver, SLOT(onTile()));
        wide.connect(receiver, SLOT(onTile()));
    } else {
        general.connect(receiver, &TileReceiver::onTile);
        wide.connect(receiver, &TileReceiver::onTile);
    }
    return grid;
}

} // namespace

void TestTileBoard::clickCallsSlotWithTileAsSender_data()
{
    QTest::addColumn<bool>("stringSlot");
    QTest::newRow("SLOT() text") << true;
    QTest::newRow("member function") << false;
}

void TestTileBoard::clickCallsSlotWithTileAsSender()
{
    QFETCH(bool, stringSlot);
    TileReceiver receiver;
    TuileBoardWidget board;
    board.setGrid(twoByTwoGrid(&receiver, stringSlot));
    board.show();
    const QList<TuileItemWidget*> tiles = board.tuiles();
    QCOMPARE(tiles.size(), 2);

    // Clicked in the reverse of the board's order, so that the recorded order can only come from
    // the clicks.
    merchantClick(tiles.at(1), Qt::LeftButton);
    merchantClick(tiles.at(0), Qt::LeftButton);
    // The sender has to be the tile clicked, not the board, for a slot to tell which tile it
    // serves.
    QCOMPARE(receiver.senders, (QList<QObject*>{tiles.at(1), tiles.at(0)}));
    QCOMPARE(receiver.labels, (QStringList{"Orders", "General"}));
}

void TestTileBoard::getTuile()
{
    TileReceiver receiver;
    TuileBoardWidget board;
    // A board without a grid answers null, as it does below for an unknown identifier.
    QVERIFY(!board.getTuile(QStringLiteral("general")));
    board.setGrid(twoByTwoGrid(&receiver, true));
    TuileItemWidget* general = board.getTuile(QStringLiteral("general"));
    QVERIFY(general);
    QCOMPARE(general->label(), QStringLiteral("General"));
    QVERIFY(!board.getTuile(QStringLiteral("payments")));
    // The "Orders" tile has an empty identifier, which a plain comparison would match.
    QVERIFY2(!board.getTuile(QString()), "a tile without identifier is never found");

    // A new grid replaces the tiles.
    DashBoardGrid empty;
    board.setGrid(empty);
    QVERIFY(!board.getTuile(QStringLiteral("general")));
    QVERIFY(board.tuiles().isEmpty());
}

void TestTileBoard::tilesFollowGrid()
{
    TileReceiver receiver;
    const DashBoardGrid grid = twoByTwoGrid(&receiver, true);
    TuileBoardWidget board;
    board.setDefaultFont(QStringLiteral("Open Sans"));
    board.setGrid(grid);
    QCOMPARE(board.size(), QSize(250, 200));
    const QList<TuileItemWidget*> tiles = board.tuiles();
    const QList<GridButtonDef> definitions = grid.buttons();
    for (int i = 0; i < tiles.size(); ++i) {
        // Tiles and definitions are paired by index, so tiles() order must follow the order of
        // addButton().
        const QRect cell = grid.rectButton(definitions.at(i)).toRect();
        QVERIFY(cell.contains(tiles.at(i)->geometry()));
        // A tile may give up at most SPACING of its cell's width.
        QVERIFY(tiles.at(i)->width() >= cell.width() - TuileBoardWidget::SPACING);
    }
    QCOMPARE(tiles.at(1)->geometry().width(), 250 - TuileBoardWidget::SPACING);

    // A custom face becomes part of its tile.
    DashBoardGrid withFace;
    withFace.addColumn(100);
    withFace.addRow(100);
    auto* face = new QLabel(QStringLiteral("face"));
    GridButtonDef& sync = withFace.addButton(0, 0, 1, 1);
    sync.setIdentifier(QStringLiteral("synchronize"));
    // The face was made without a parent; once its tile is its parent, the tile deletes it.
    sync.setWidgetCustom(face);
    sync.setHoverHighlight(false);
    board.setGrid(withFace);
    QCOMPARE(face->parentWidget(), board.getTuile(QStringLiteral("synchronize")));
}

void TestTileBoard::labelAndIconUpdates()
{
    DashBoardGrid grid;
    grid.addColumn(100);
    grid.addRow(100);
    // The tile starts with neither label nor icon; both are set below on the tile already on the
    // board.
    grid.addButton(0, 0, 1, 1).setIdentifier(QStringLiteral("synchronize"));
    TuileBoardWidget board;
    board.setGrid(grid);
    TuileItemWidget* tile = board.getTuile(QStringLiteral("synchronize"));
    QVERIFY(tile);
    tile->updateIcon(QStringLiteral(":/widgetkit/toolbar/back.png"));
    tile->setLabel(QStringLiteral("Synchronize &darr;"));
    QCOMPARE(tile->label(), QStringLiteral("Synchronize &darr;"));
    QCOMPARE(tile->iconPath(), QStringLiteral(":/widgetkit/toolbar/back.png"));
    auto* text = tile->findChild<QLabel*>();
    QVERIFY(text);
    // Rich text: the entity shows as an arrow.
    QTextDocument shown;
    shown.setHtml(text->text());
    QCOMPARE(shown.toPlainText(), QStringLiteral("Synchronize \u2193"));
    // iconPath() returns the text it was given, so loading the image is what shows that the
    // resource exists.
    QVERIFY(!QPixmap(tile->iconPath()).isNull());
}

// ---------------------------------------------------------------------------------------------

void TestWindowSwitcher::forceQuitApp_data()
{
    QTest::addColumn<bool>("fromConstructor");
    QTest::addColumn<int>("ending"); // 0 reject, 1 accept, 2 escape, 3 close
    QTest::addColumn<int>("expected");
    // An expected result of 0 also stands for "quit the application" in the last check of the
    // test; 1 stands for going on.
    QTest::newRow("constructor, rejected") << true << 0 << 0;
    QTest::newRow("constructor, accepted") << true << 1 << 1;
    QTest::newRow("constructor, escape") << true << 2 << 0;
    QTest::newRow("exec, closed") << false << 3 << 0;
    QTest::newRow("exec, accepted") << false << 1 << 1;
}

void TestWindowSwitcher::forceQuitApp()
{
    QFETCH(bool, fromConstructor);
    QFETCH(int, ending);
    QFETCH(int, expected);
    WindowSwitcherDialog dialog;
    whenRunning([&] {
        QVERIFY(dialog.isVisible());
        switch (ending) {
        case 0: dialog.reject(); break;
        case 1: dialog.accept(); break;
        case 2: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        default: dialog.close(); break;
        }
    });
    // Both ways of running the dialog return its result and must leave the same quit flag.
    const int result = fromConstructor ? dialog.execFromContructor() : dialog.exec();
    QCOMPARE(result, expected);
    // The flag is static and outlives the dialog. The accepted row right after a rejected one
    // shows that accepting clears what the earlier run left.
    QCOMPARE(WindowSwitcherDialog::forceQuitApp(), expected == 0);
}

void TestWindowSwitcher::execHidesParentWindowUntilAccepted()
{
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The accepted pass has to come first: it leaves the window visible for the second to hide.
    // The other way round, the window would still be hidden from the rejected pass, and the check
    // during the run would prove nothing.
    for (bool accept : {true, false}) {
        WindowSwitcherDialog dialog(&window);
        bool hiddenDuringRun = false;
        whenRunning([&] {
            // Read during the run, because after an accepted one the window is back.
            hiddenDuringRun = !window.isVisible();
            accept ? dialog.accept() : dialog.reject();
        });
        dialog.exec();
        QVERIFY(hiddenDuringRun);
        QCOMPARE(window.isVisible(), accept);
    }
}

void TestWindowSwitcher::titleManager()
{
    CoreApplicationUtils::setApplicationName(QStringLiteral("Tessaline Market"));
    QMainWindow window;
    MainWindowTitleManager* manager = MainWindowTitleManager::instance();
    QCOMPARE(MainWindowTitleManager::instance(), manager);
    manager->setMainWindow(&window);
    // The manager is shared by the whole program, so the title's parts are set to a known state
    // first.
    manager->setSubTitle(QString());
    manager->setModificationPending(false);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it stands; on
    // screen it becomes an asterisk or nothing.
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessaline Market[*]"));
    manager->setSubTitle(QStringLiteral("my_shop"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessaline Market[*] - my_shop"));
    manager->setModificationPending(true);
    // Pending changes reach the window through its modified state, which is what makes the
    // placeholder show.
    QVERIFY(window.isWindowModified());
}

#include "tst_shell_widgets.moc"
