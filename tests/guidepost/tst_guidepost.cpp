/*
 * Tests the help slides and the show that lays them over a window: first a slide's text and the
 * region its targets cover, then the show's buttons, seen markers, bubble placement, painting and
 * lifetime. Most show tests build a plain window, add slides made by `htmlSlide`, start the show
 * and read its child widgets by object name. The folders, the key ordering and the enabled switch
 * are static in the tested classes, so a `cleanup` slot puts them back after each test. The
 * expected language texts depend on the environment that `main` sets.
 */
#include "ConditionWait.h"
#include "HelpSlide.h"
#include "HelpSlideShow.h"
#include "TestMain.h"
#include "MerchantClicks.h"

#include <Button.h>
#include <LogUtils.h>
#include <TuileBoardWidget.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <QLabel>

namespace {

// The exact wrapper a slide puts around its text; comparisons are on the whole string, so a change
// of style there has to be made here too.
QString wrapped(const QString& body)
{
    return QStringLiteral("<div style='line-height:18px;'>") + body + QStringLiteral("</div>");
}

// Creates the missing parent folders first. A failed QVERIFY leaves only this helper, so the
// calling test is marked as failed but runs on. The file is closed, and so written out, on return.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A missing file reads as empty, so a comparison with the expected content fails plainly.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A null `target` gives a slide on no widget, whose bubble is centred in the window.
HelpSlide htmlSlide(QWidget* target, const QString& html)
{
    HelpSlide slide(QString(), target);
    slide.setHtml(html);
    return slide;
}

// The bubble. It is found by its object name, so renaming it in the show breaks these tests.
QWidget* ctrlWidget(HelpSlideShow* show)
{
    return show->findChild<QWidget*>(QStringLiteral("ctrlWidget"));
}

// Gives null for an unknown name; the callers use the result directly, so `name` must be the
// object name set in the show.
Button* button(HelpSlideShow* show, const char* name)
{
    return show->findChild<Button*>(QLatin1String(name));
}

// `deleteLater` takes effect in an event loop, and a running test function doesn't return to one.
// This carries out the pending deletions of all objects at once.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The tolerance is inclusive and applies to each channel on its own: 100 with tolerance 2 accepts
// 98 to 102. Alpha is not compared.
bool near(QRgb actual, const QColor& expected, int tolerance)
{
    return qAbs(qRed(actual) - expected.red()) <= tolerance
           && qAbs(qGreen(actual) - expected.green()) <= tolerance
           && qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

// Red, green and blue separated by commas, for failure messages.
QByteArray describe(QRgb pixel)
{
    return QByteArray::number(qRed(pixel)) + "," + QByteArray::number(qGreen(pixel)) + ","
           + QByteArray::number(qBlue(pixel));
}

} // namespace

class TestHelpSlide : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each data row too. Otherwise later slides would look for texts in a
    // temporary folder that is already gone.
    void cleanup() { HelpSlide::setFolderGuidepostResources(QString()); }

    void setHtmlWrapsLinesInDiv_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("two lines") << "Stock <b>here</b>\nthen there" << wrapped("Stock <b>here</b><br>then there");
        QTest::newRow("one line") << "Plain" << wrapped("Plain");
        // Each newline counts, also a repeated one and the one at the end.
        QTest::newRow("blank lines") << "a\n\nb\n" << wrapped("a<br><br>b<br>");
        // Only the newline is replaced; the carriage return before it stays in the text.
        QTest::newRow("carriage return kept") << "a\r\nb" << wrapped("a\r<br>b");
        // Empty HTML still gets its div, so the resulting text is not an empty string.
        QTest::newRow("empty") << "" << wrapped("");
    }

    void setHtmlWrapsLinesInDiv()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        HelpSlide slide(QString(), static_cast<QWidget*>(nullptr));
        slide.setHtml(html);
        QCOMPARE(slide.text(), text);
    }

    void textFollowsUserLanguages_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("language");
        // The user's languages are de-DE, fil, fr-FR, en (set in main()).
        QTest::newRow("second language") << QStringList{"fr", "en"} << "fr";
        // A rule that took the first two letters of each entry would look for "fi" and find the
        // wrong file.
        QTest::newRow("entry without dash used whole") << QStringList{"fi", "fil", "fr"} << "fil";
        QTest::newRow("plain entry") << QStringList{"en", "es"} << "en";
        // With no matching file the text is empty, without even the div.
        QTest::newRow("no file") << QStringList{"es"} << "";
    }

    void textFollowsUserLanguages()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, language);
        // The rows make sense only if the languages set in `main` took effect; if not, the failure
        // shows the list in force.
        QVERIFY2(QLocale().uiLanguages().value(0) == "de-DE",
                 qPrintable(QLocale().uiLanguages().join(' ')));
        QTemporaryDir dir;
        for (const QString& file : files)
            writeFile(dir.filePath("stock/" + file + ".txt"), file.toUtf8());
        // Each file contains its own language code, so the slide's text tells which one was read.
        HelpSlide::setFolderGuidepostResources(dir.path() + "/");

        HelpSlide slide("stock", static_cast<QWidget*>(nullptr));
        QCOMPARE(slide.text(), language.isEmpty() ? QString() : wrapped(language));
    }

    void textFileIsReadUpToNul()
    {
        QTemporaryDir dir;
        // The length is explicit because the text has a NUL inside: 5 bytes for "Café" in UTF-8, 1
        // newline, 5 for "suite", 1 NUL, 5 for "reste" and the literal's own final NUL make 18.
        writeFile(dir.filePath("tour/fr.txt"), QByteArray("Caf\xc3\xa9\nsuite\0reste", 18));
        HelpSlide::setFolderGuidepostResources(dir.path() + "/");
        HelpSlide slide;
        slide.setText("tour");
        QCOMPARE(slide.text(), wrapped(QString::fromUtf8("Caf\xc3\xa9<br>suite")));
    }

    void htmlWinsOverTextFiles()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("tour/fr.txt"), "from file");
        HelpSlide::setFolderGuidepostResources(dir.path() + "/");
        HelpSlide slide;
        slide.setHtml("given");
        // The file exists and would match, but HTML given earlier keeps its place.
        slide.setText("tour");
        QCOMPARE(slide.text(), wrapped("given"));
        // Refreshing must not bring in the file's text either.
        slide.refreshText();
        QCOMPARE(slide.text(), wrapped("given"));
    }

    void regionCoversTargetsWithMargin()
    {
        QWidget window;
        window.resize(400, 300);
        QWidget target(&window);
        target.setGeometry(50, 60, 100, 30);
        QWidget box(&window);
        box.setGeometry(200, 100, 150, 150);
        QPushButton inner(&box);
        inner.setGeometry(10, 20, 40, 20);

        HelpSlide slide(QString(), &target);
        // The target covers (50, 60) to (149, 89). A margin of 8 on each side gives (42, 52) to
        // (157, 97); a QRect built from two points includes both corners.
        QCOMPARE(slide.generateRegion(&window, 8), QRegion(QRect(QPoint(42, 52), QPoint(157, 97))));

        // Null targets are skipped, so the list below has two entries, not three.
        slide << static_cast<QAbstractButton*>(&inner) << static_cast<QWidget*>(nullptr);
        QCOMPARE(slide.widgetList().size(), 2);
        QRegion expected(QRect(QPoint(42, 52), QPoint(157, 97)));
        // The inner button is placed relative to `box`: 200 + 10 and 100 + 20 put it at (210, 120)
        // to (249, 139) in the window, and the margin of 8 makes this rectangle.
        expected += QRect(QPoint(202, 112), QPoint(257, 147));
        QCOMPARE(slide.generateRegion(&window, 8), expected);
    }

    void regionCoversTiles()
    {
        QWidget window;
        window.resize(400, 300);
        TuileBoardWidget board(&window);
        board.move(20, 30);
        DashBoardGrid grid;
        grid.addColumn(100);
        grid.addColumn(50);
        grid.addRow(40);
        grid.addRow(40);
        // Column 1, row 0, one column wide and two rows high.
        const GridButtonDef tile = grid.addButton(1, 0, 1, 2);
        board.setGrid(grid);

        HelpSlide slide(QString(), &board, tile);
        // A tile is not a widget of its own, so the list stays empty although the slide has a
        // region.
        QVERIFY(slide.widgetList().isEmpty());
        QVERIFY(slide.hasRegion());
        // The tile starts at x = 20 + 100 and y = 30 and measures 50 x 80, so it covers (120, 30)
        // to (169, 109) before the margin of 8.
        QCOMPARE(slide.generateRegion(&window, 8), QRegion(QRect(QPoint(112, 22), QPoint(177, 117))));
    }

    void hasRegion()
    {
        QWidget window;
        window.resize(400, 300);
        QWidget target(&window);
        target.setGeometry(50, 60, 100, 30);
        QWidget outside(&window);
        // Spans x from -60 to -21. One such target is enough to lose the region, even beside a
        // target that lies inside.
        outside.setGeometry(-60, 10, 40, 20);

        QVERIFY(!HelpSlide().hasRegion());
        QVERIFY(HelpSlide(QString(), &target).hasRegion());
        // A target left of the screen's origin gets a centred bubble instead.
        QVERIFY(!HelpSlide(QString(), QList<QWidget*>{&target, &outside}).hasRegion());
    }
};

class TestHelpSlideShow : public QObject
{
    Q_OBJECT
private slots:
    // These settings are static and would carry over into the next test. An empty folder means
    // that no marker is written.
    void cleanup()
    {
        HelpSlideShow::setFolderSettings(QString());
        HelpSlideShow::setKeyWindowOrdering(QStringList());
        HelpSlideShow::setHelpEnabled(true);
    }

    void buttonsFollowCountAndIndex_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("nextText");
        QTest::addColumn<bool>("closeShown");
        QTest::addColumn<bool>("previousShown");
        // The arrow is spelled as UTF-8 bytes, so the test doesn't depend on the source file's
        // encoding.
        const QString next = QString::fromUtf8("Next \xe2\x86\x92");
        // With a single slide the Next button itself reads "Close", so the separate Close button
        // is hidden.
        QTest::newRow("one slide") << QStringList{"a"} << 0 << 1 << "Close" << false << false;
        QTest::newRow("first of two") << QStringList{"a", "b"} << 0 << 2 << next << true << false;
        QTest::newRow("last of two") << QStringList{"a", "b"} << 1 << 2 << "Finish" << false << true;
        QTest::newRow("middle of three") << QStringList{"a", "b", "c"} << 1 << 3 << next << true << true;
        QTest::newRow("empty middle slide left out")
            << QStringList{"a", "", "c"} << 1 << 2 << "Finish" << false << true;
        // A show left without slides still sets up its buttons like a show of one slide.
        QTest::newRow("only empty slides") << QStringList{"", ""} << 0 << 0 << "Close" << false << false;
    }

    void buttonsFollowCountAndIndex()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, steps);
        QFETCH(int, count);
        QFETCH(QString, nextText);
        QFETCH(bool, closeShown);
        QFETCH(bool, previousShown);

        QWidget window;
        window.resize(600, 400);
        QPushButton target(&window);
        target.setGeometry(20, 20, 100, 30);
        // On the heap, because a finished show deletes itself; one that is not finished goes with
        // its parent window.
        auto* show = new HelpSlideShow(&window, QString());
        for (const QString& text : texts)
            *show << (text.isEmpty() ? HelpSlide(QString(), &target) : htmlSlide(&target, text));
        // Slides without text are dropped when they are added, so `count` can be lower than the
        // number of texts.
        QCOMPARE(show->slideList().size(), count);
        show->start();
        for (int i = 0; i < steps; ++i)
            show->next();

        QCOMPARE(button(show, "bt_next")->text(), nextText);
        // The window is never shown, so `isVisible` would be false for every button. `isHidden`
        // tells whether the button itself was hidden.
        QVERIFY(!button(show, "bt_next")->isHidden());
        QCOMPARE(!button(show, "bt_close")->isHidden(), closeShown);
        QCOMPARE(!button(show, "bt_previous")->isHidden(), previousShown);
        QCOMPARE(button(show, "bt_previous")->text(), QString::fromUtf8("\xe2\x86\x90 Previous"));
        if (count > 0) {
            // `steps` indexes the slides that were kept: for "a", "", "c", step 1 is "c".
            const QString shown = show->slideList().value(steps).text();
            QCOMPARE(show->findChild<QLabel*>("desc")->text(), shown);
        }
    }

    void previousStopsAtFirstSlide()
    {
        QWidget window;
        window.resize(600, 400);
        auto* show = new HelpSlideShow(&window, QString());
        show->addSlideList({htmlSlide(nullptr, "a"), htmlSlide(nullptr, "b")});
        show->start();
        show->next();
        show->previous();
        // One step more than there are slides to go back to; the show must stay on the first.
        show->previous();
        QCOMPARE(show->findChild<QLabel*>("desc")->text(), wrapped("a"));
        QVERIFY(button(show, "bt_previous")->isHidden());
    }

    void startShowsNothing_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("logged");
        QTest::newRow("no slide with text") << true << true;
        // Disabled help is a normal state, so nothing is logged, although this show has no text
        // either.
        QTest::newRow("help disabled") << false << false;
    }

    void startShowsNothing()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, logged);
        LogUtils::setEchoToStderr(false);
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto* show = new HelpSlideShow(&window, QString());
        show->add(HelpSlide(QString(), &window));
        HelpSlideShow::setHelpEnabled(enabled);
        // The log lines are shared by the whole process, so only those added after this point are
        // examined.
        const int before = LogUtils::recentLines().size();
        show->start();
        // Leaves time for a show that would appear only after `start` has returned.
        QTest::qWait(150);
        QVERIFY(!show->isVisible());
        const QStringList lines = LogUtils::recentLines().mid(before);
        QCOMPARE(!lines.filter("HelpSlideShow is empty!!").isEmpty(), logged);
        if (logged)
            QVERIFY(lines.filter("HelpSlideShow is empty!!").first().contains("[4] HelpSlideShow:"));
    }

    void markerMarksShowAsSeen_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("active");
        // A null array, unlike an empty one, means that no file is written.
        QTest::newRow("no marker") << "Intro_Window" << QByteArray() << true;
        QTest::newRow("true") << "Intro_Window" << QByteArray("true") << false;
        QTest::newRow("upper case") << "Intro_Window" << QByteArray("TRUE") << false;
        QTest::newRow("mixed case in a longer text") << "Intro_Window" << QByteArray("seen: TrUe!\n") << false;
        QTest::newRow("false") << "Intro_Window" << QByteArray("false") << true;
        // The marker is read up to the NUL, so only "x" counts. The length 6 covers x, the NUL and
        // "true".
        QTest::newRow("after a NUL byte") << "Intro_Window" << QByteArray("x\0true", 6) << true;
        // Without a key there is no marker to look up; the file written for this row is named
        // "other".
        QTest::newRow("empty key never seen") << "" << QByteArray("true") << true;
    }

    void markerMarksShowAsSeen()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, content);
        QFETCH(bool, active);
        QTemporaryDir dir;
        HelpSlideShow::setFolderSettings(dir.path() + "/");
        QCOMPARE(HelpSlideShow::folderGuidepost(), dir.path() + "/guidepost_Help/");
        if (!content.isNull())
            writeFile(dir.filePath("guidepost_Help/" + (key.isEmpty() ? "other" : key.toLower())), content);

        QWidget window;
        HelpSlideShow show(&window, key);
        // File names are in lower case whatever the case of the key. With an empty key this is the
        // folder's path itself.
        QCOMPARE(show.currentSettingFile(), dir.path() + "/guidepost_Help/" + key.toLower());
        QCOMPARE(show.isActive(), active);
    }

    void finishWritesMarkerAndSeenShowDoesNotStart()
    {
        QTemporaryDir dir;
        HelpSlideShow::setFolderSettings(dir.path() + "/");
        QWidget window;
        window.resize(600, 400);
        window.show();

        // A slide on no widget: its bubble is centred in the window (one on the whole window
        // would stick out of it).
        auto* first = new HelpSlideShow(&window, "Tour");
        first->add(htmlSlide(nullptr, "hello"));
        first->start();
        TM_TRY_VERIFY(first->isVisible());
        merchantClick(button(first, "bt_next"));
        // Finishing the only slide writes the marker, under the key in lower case.
        QCOMPARE(readFile(dir.filePath("guidepost_Help/tour")), QByteArray("true"));

        // The same key in other letters leads to the same marker, so this show counts as seen.
        auto* second = new HelpSlideShow(&window, "TOUR");
        second->add(htmlSlide(&window, "hello"));
        QVERIFY(!second->isActive());
        second->start();
        QTest::qWait(150);
        QVERIFY(!second->isVisible());

        HelpSlideShow::reset();
        QVERIFY(!QFileInfo::exists(dir.filePath("guidepost_Help")));
        // The same object becomes active again once the markers are gone, so the answer is not
        // fixed when the show is created.
        QVERIFY(second->isActive());
    }

    void noSettingsFolderWritesNoMarker()
    {
        QTemporaryDir dir;
        // A marker written to a relative path would land in the current folder, so the test moves
        // to an empty one and checks at the end that it is still empty.
        QVERIFY(QDir::setCurrent(dir.path()));
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto* show = new HelpSlideShow(&window, "Tour");
        show->add(htmlSlide(nullptr, "hello"));
        QVERIFY(show->currentSettingFile().isEmpty());
        show->start();
        TM_TRY_VERIFY(show->isVisible());
        merchantClick(button(show, "bt_next"));
        QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        HelpSlideShow::reset();
        // Moves out before `dir` removes the folder.
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
    }

    void resetWithOrdering_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("remaining");
        // The show's own marker and those of the keys after it in the ordering go; the earlier
        // ones stay.
        QTest::newRow("third of five") << "Step3" << QStringList{"step1", "step2"};
        QTest::newRow("key in other case") << "STEP4" << QStringList{"step1", "step2", "step3"};
        QTest::newRow("first") << "step1" << QStringList();
        // A key outside the ordering removes nothing, not even its own marker.
        QTest::newRow("not listed") << "other" << QStringList{"other", "step1", "step2", "step3", "step4", "step5"};
    }

    void resetWithOrdering()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, remaining);
        QTemporaryDir dir;
        HelpSlideShow::setFolderSettings(dir.path() + "/");
        const QStringList ordering{"Step1", "Step2", "Step3", "Step4", "Step5"};
        HelpSlideShow::setKeyWindowOrdering(ordering);
        for (const QString& name : ordering)
            writeFile(dir.filePath("guidepost_Help/" + name.toLower()), "true");
        writeFile(dir.filePath("guidepost_Help/other"), "true");

        QWidget window;
        HelpSlideShow show(&window, key);
        show.resetWithOrdering();
        QStringList files = QDir(dir.filePath("guidepost_Help")).entryList(QDir::Files, QDir::Name);
        // "other" is not in the ordering and must survive in each row, so it is added where the
        // row doesn't list it. The list is then sorted like the folder listing.
        QStringList expected = remaining;
        if (!expected.contains("other"))
            expected << "other";
        expected.sort();
        QCOMPARE(files, expected);
    }

    void resetWithOrderingWithoutFolderDoesNothing()
    {
        QTemporaryDir dir;
        // The folder doesn't exist, and the reset must not create it.
        HelpSlideShow::setFolderSettings(dir.path() + "/missing/");
        HelpSlideShow::setKeyWindowOrdering({"a"});
        QWidget window;
        HelpSlideShow show(&window, "a");
        show.resetWithOrdering();
        QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    }

    void geometryTable_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("expected");
        // Target box (292, 192)-(407, 237), bubble 201 x 101: w = 200, h = 100.
        auto row = [](const char* name, int position, int x1, int y1, int x2, int y2) {
            // Both corners belong to the rectangle, so 92 to 292 is a width of 201.
            QTest::newRow(name) << position << QRect(QPoint(x1, y1), QPoint(x2, y2));
        };
        // The bubble touches the box: its right edge is the box's left edge, 292, and 292 - 200
        // gives 92.
        row("LeftTop", HelpSlideShow::LeftTop, 92, 192, 292, 292);
        // The box's middle is (192 + 237) / 2 = 214, rounded down, and 214 - 50 gives 164.
        row("LeftCenter", HelpSlideShow::LeftCenter, 92, 164, 292, 264);
        // Bottom edges are aligned: 237 - 100 = 137.
        row("LeftBottom", HelpSlideShow::LeftBottom, 92, 137, 292, 237);
        row("RightTop", HelpSlideShow::RightTop, 407, 192, 607, 292);
        row("RightCenter", HelpSlideShow::RightCenter, 407, 164, 607, 264);
        row("RightBottom", HelpSlideShow::RightBottom, 407, 137, 607, 237);
        row("AboveLeft", HelpSlideShow::AboveLeft, 292, 92, 492, 192);
        row("AboveRight", HelpSlideShow::AboveRight, 207, 92, 407, 192);
        // The middle across is (292 + 407) / 2 = 349, rounded down, and 349 - 100 gives 249.
        row("AboveCenter", HelpSlideShow::AboveCenter, 249, 92, 449, 192);
        row("BelowLeft", HelpSlideShow::BelowLeft, 292, 237, 492, 337);
        row("BelowRight", HelpSlideShow::BelowRight, 207, 237, 407, 337);
        row("BelowCenter", HelpSlideShow::BelowCenter, 249, 237, 449, 337);
        // An unknown position leaves the bubble where it stands, at (5, 6) with its size of 201 x
        // 101.
        row("outside the table", 12, 5, 6, 205, 106);
    }

    void geometryTable()
    {
        QFETCH(int, position);
        QFETCH(QRect, expected);
        QWidget window;
        window.resize(800, 600);
        QWidget target(&window);
        target.setGeometry(300, 200, 100, 30);
        HelpSlideShow show(&window, QString());
        show.add(htmlSlide(&target, "help"));
        // A size set by hand keeps the table independent of fonts and text layout.
        ctrlWidget(&show)->setGeometry(5, 6, 201, 101);
        QCOMPARE(show.computeGeometryHelpWindow(HelpSlideShow::SlidePosition(position)), expected);
    }

    void bubbleTakesFirstPositionThatFits_data()
    {
        QTest::addColumn<QRect>("target");
        // A SlidePosition, or -1 for a centred bubble and -2 when no position fits.
        QTest::addColumn<int>("position");
        QTest::newRow("top left target") << QRect(20, 20, 100, 30) << int(HelpSlideShow::RightTop);
        QTest::newRow("top right target") << QRect(480, 20, 100, 30) << int(HelpSlideShow::LeftTop);
        QTest::newRow("bottom left target") << QRect(20, 340, 100, 30) << int(HelpSlideShow::RightBottom);
        // The box spans x 242 to 357 and the bubble is 450 wide, so neither side has room. Aligned
        // with either edge of the box it would still leave the 600 wide window, but centred below
        // it takes about 75 to 524.
        QTest::newRow("top middle target") << QRect(250, 20, 100, 30) << int(HelpSlideShow::BelowCenter);
        QTest::newRow("bottom middle target") << QRect(250, 340, 100, 30) << int(HelpSlideShow::AboveCenter);
        QTest::newRow("target fills the window, none fits") << QRect(0, 0, 600, 400) << -2;
        QTest::newRow("no region: centred") << QRect() << -1;
    }

    void bubbleTakesFirstPositionThatFits()
    {
        QFETCH(QRect, target);
        QFETCH(int, position);
        QWidget window;
        window.resize(600, 400);
        QPushButton button(&window);
        // The row without a rectangle passes no target at all, which is the case of a slide
        // without a region.
        if (target.isValid())
            button.setGeometry(target);
        auto* show = new HelpSlideShow(&window, QString());
        show->add(htmlSlide(target.isValid() ? &button : nullptr, "Stock is counted\nper combination."));
        show->start();

        const QRect bubble = ctrlWidget(show)->geometry();
        QCOMPARE(show->rect(), window.rect());
        QCOMPARE(bubble.width(), 450);
        if (position == -1) {
            QCOMPARE(bubble.center(), show->rect().center());
            return;
        }
        // When nothing fits, the show falls back to RightBottom, even though the bubble then
        // sticks out.
        const int chosen = position == -2 ? int(HelpSlideShow::RightBottom) : position;
        QCOMPARE(bubble, show->computeGeometryHelpWindow(HelpSlideShow::SlidePosition(chosen)));
        // For a fitting position, those before it are checked; when none fits, all of them are.
        // This proves that the choice is the first in the enum's order and not merely one that
        // fits.
        const int checked = position == -2 ? HelpSlideShow::BelowCenter + 1 : position;
        for (int p = HelpSlideShow::LeftTop; p < checked; ++p)
            QVERIFY2(!show->rect().contains(show->computeGeometryHelpWindow(HelpSlideShow::SlidePosition(p))),
                     qPrintable(QString("position %1 fits").arg(p)));
        QCOMPARE(show->rect().contains(bubble), position != -2);
    }

    void overlayDarkensAllButTheHole()
    {
        QWidget window;
        window.resize(600, 400);
        QPalette palette = window.palette();
        // A known background makes the veiled colour predictable: half of (200, 220, 240) is (100,
        // 110, 120), the value expected beside the bubble further down.
        palette.setColor(QPalette::Window, QColor(200, 220, 240));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        QPushButton target("Target", &window);
        target.setGeometry(20, 20, 100, 30);
        QPushButton other("Other", &window);
        other.setGeometry(450, 340, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Taken before the show exists, as the reference for the clear and the veiled pixels.
        const QImage before = window.grab().toImage();

        auto* show = new HelpSlideShow(&window, QString());
        show->add(htmlSlide(&target, "This button saves the stock."));
        show->start();
        TM_TRY_VERIFY(show->isVisible());
        QCOMPARE(show->geometry(), window.rect());
        const QImage after = window.grab().toImage();

        // The target lies clear in its hole.
        for (const QPoint& p : {QPoint(20, 20), QPoint(70, 35), QPoint(119, 49)})
            QVERIFY2(after.pixel(p) == before.pixel(p), describe(after.pixel(p)).constData());
        // Everything else is under the veil: black at half opacity.
        for (const QPoint& p : {QPoint(300, 380), QPoint(500, 355), QPoint(2, 2), QPoint(70, 80)}) {
            // Black at half opacity halves each channel; the tolerance of 2 absorbs rounding.
            const QColor original(before.pixel(p));
            const QColor veiled(original.red() / 2, original.green() / 2, original.blue() / 2);
            QVERIFY2(near(after.pixel(p), veiled, 2), describe(after.pixel(p)).constData());
        }
        // The soft edge of the hole: veiled at its border, clearer inwards.
        QVERIFY(qRed(after.pixel(12, 35)) < qRed(after.pixel(17, 35)));
        // Even near the target, the margin is still darker than the bare window.
        QVERIFY(qRed(after.pixel(17, 35)) < qRed(before.pixel(17, 35)));

        // The bubble stands right of the target, top edges aligned.
        const QRect bubble = ctrlWidget(show)->geometry();
        // The target ends at x = 119 and starts at y = 20; with the margin of 8 the box's right
        // edge is 127 and its top 12.
        QCOMPARE(bubble.topLeft(), QPoint(127, 12));
        const QColor paper(250, 250, 250);
        QVERIFY(near(after.pixel(bubble.topLeft() + QPoint(20, 15)), paper, 0));
        QVERIFY(near(after.pixel(bubble.bottomRight() - QPoint(15, 12)), paper, 0));
        // Its outer border stays veiled, except for the arrow pointing left at the target.
        QVERIFY(near(after.pixel(bubble.left() + 3, bubble.center().y()), QColor(100, 110, 120), 2));
        // x = 135 lies in the bubble's border, 8 pixels from its left edge, and y = 33 is about
        // the target's middle, where the arrow points.
        QVERIFY2(near(after.pixel(135, 33), paper, 0), describe(after.pixel(135, 33)).constData());
        // The same column a little higher is outside the arrow, so it must not have the paper's
        // colour.
        QVERIFY(!near(after.pixel(135, 25), paper, 20));
    }

    void finishedShowsDeleteThemselves_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("slides");
        // Two slides, because a show of one slide hides its Close button.
        QTest::newRow("Close button") << "close" << 2;
        QTest::newRow("Next on the only slide") << "next" << 1;
        QTest::newRow("Next on the last slide") << "next" << 2;
        QTest::newRow("click on the window") << "click" << 1;
        QTest::newRow("Escape") << "escape" << 2;
    }

    void finishedShowsDeleteThemselves()
    {
        QFETCH(QString, ending);
        QFETCH(int, slides);
        QWidget window;
        window.resize(600, 400);
        QPushButton target("Target", &window);
        target.setGeometry(20, 20, 100, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Two shows run one after the other on the same window, so that anything left by the first
        // would disturb the second.
        for (int request = 0; request < 2; ++request) {
            auto* show = new HelpSlideShow(&window, QString());
            for (int i = 0; i < slides; ++i)
                show->add(htmlSlide(&target, QString("slide %1").arg(i)));
            // Closing by a click has to be switched on; `showStaysUntilFinished` covers a show
            // without it.
            show->setEnabledCloseOnClick(true);
            show->start();
            TM_TRY_VERIFY(show->isVisible());
            // Turns null when the show is deleted, which lets the test see the moment of deletion.
            QPointer<HelpSlideShow> alive(show);
            if (ending == "close") {
                merchantClick(button(show, "bt_close"));
            } else if (ending == "next") {
                for (int i = 0; i < slides; ++i)
                    merchantClick(button(show, "bt_next"));
            } else if (ending == "click") {
                merchantClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 390));
            } else {
                QTest::keyClick(&window, Qt::Key_Escape);
            }
            // The show is hidden at once but still exists: its deletion is deferred, so it isn't
            // destroyed in the middle of handling the click or key that ended it.
            QVERIFY(alive);
            QVERIFY(!show->isVisible());
        }
        processDeferredDeletes();
        QVERIFY(window.findChildren<HelpSlideShow*>().isEmpty());
        // The window's events reach no leftover filter.
        merchantClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 390));
        // Both events would crash or reopen nothing visible only if no finished show still
        // listened, so the test ends by sending them.
        QTest::keyClick(&window, Qt::Key_Escape);
    }

    void showStaysUntilFinished()
    {
        QWidget window;
        window.resize(600, 400);
        window.show();
        auto* show = new HelpSlideShow(&window, QString());
        show->addSlideList({htmlSlide(&window, "a"), htmlSlide(&window, "b")});
        show->start();
        TM_TRY_VERIFY(show->isVisible());
        // Closing by a click was not switched on here, so this click must leave the show open.
        merchantClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 390));
        // The Right key moves to the next slide, so "b" is expected below.
        QTest::keyClick(&window, Qt::Key_Right);
        // Would carry out a deletion requested too early; the show must still be there afterwards.
        processDeferredDeletes();
        QCOMPARE(window.findChildren<HelpSlideShow*>().size(), 1);
        QVERIFY(show->isVisible());
        QCOMPARE(show->findChild<QLabel*>("desc")->text(), wrapped("b"));
    }
};

int main(int argc, char** argv)
{
    // The user's languages for the per-language slide texts.
    qputenv("LANGUAGE", "de_DE:fil:fr_FR:en");
    // The QApplication is created inside this call, so the variable set above is in place before
    // it.
    return runTests<TestHelpSlide, TestHelpSlideShow>(argc, argv);
}

#include "tst_guidepost.moc"
