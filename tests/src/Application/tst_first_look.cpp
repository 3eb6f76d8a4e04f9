#include "ConditionWait.h"
#include "MissingPart.h"
#include "tst_first_look.h"

#include "ApplicationUtils.h"
#include "CoreApplicationUtils.h"
#include "FileUtils.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "HelpSlideShow.h"
#include "LogUtils.h"
#include "MainWindow.h"
#include "MarketDatabaseModel.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "QuantityGroupBox.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WindowSwitcherDialog.h"

#include "TestFiles.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTranslator>

#include <cmath>

namespace {

double relativeLuminance(const QColor& color)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// A colour with transparency as it shows over white.
QColor overWhite(const QColor& color)
{
    const double alpha = color.alphaF();
    const auto mix = [alpha](double value) { return value * alpha + (1.0 - alpha); };
    return QColor::fromRgbF(mix(color.redF()), mix(color.greenF()), mix(color.blueF()));
}

// Checks one tile: the label's text, wrapped at word ends as QLabel wraps it, fits the
// label's room; the label lies inside the tile and inside the window, clear of the icon;
// its colour reads on the tile's.
void checkTile(TuileItemWidget* tile, QWidget* window)
{
    const QString name = tile->label();
    QLabel* label = tile->labelWidget();
    QVERIFY2(label->isVisible(), qPrintable(name));
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Open Sans"));

    const QString text = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QVERIFY2(metrics.horizontalAdvance(word) <= room.width(), qPrintable(name + ": " + word));
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
    QVERIFY2(needed.width() <= room.width(), qPrintable(name));
    QVERIFY2(needed.height() <= room.height(), qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(needed.height()).arg(room.height())));

    QVERIFY2(tile->rect().contains(label->geometry()), qPrintable(name));
    const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
    QVERIFY2(window->rect().contains(inWindow), qPrintable(name));
    if (!tile->iconPath().isEmpty()) {
        QVERIFY2(tile->iconRect().isValid(), qPrintable(name));
        QVERIFY2(tile->rect().contains(tile->iconRect()), qPrintable(name));
        QVERIFY2(!tile->iconRect().intersects(label->geometry()), qPrintable(name));
    }

    const QColor background = overWhite(tile->definition().backgroundColor());
    const QColor foreground = label->palette().color(label->foregroundRole());
    const double ratio = contrast(foreground, background);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(ratio)));
}

// The project manager's panel (picture, banner, slogan, footer) painted on red.
QImage firstLookPanelImage(ProjectManagerDialog& dialog)
{
    auto* panel = dialog.findChild<QFrame*>(QStringLiteral("frame_panel"));
    QImage image(panel ? panel->size() : QSize(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    dialog.paintPanel(&painter, image.rect());
    return image;
}

} // namespace

void TestFirstLook::initTestCase()
{
    QVERIFY(mFolder.isValid());
    qputenv(ApplicationUtils::ENV_DATA_DIR, QFile::encodeName(mFolder.path() + "/data"));
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    qunsetenv(ApplicationUtils::ENV_QUALIF_MODE);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    QVERIFY(ProjectShop::instance());
    // The program's own fonts, as main() and the main window register them.
    for (const char* font : {":/fonts/OpenSans-Regular.ttf", ":/fonts/OpenSans-Light.ttf", ":/fonts/OpenSans-Bold.ttf"})
        QVERIFY2(QFontDatabase::addApplicationFont(QString::fromLatin1(font)) >= 0, font);
}

void TestFirstLook::cleanupTestCase()
{
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
}

// Every test leaves no row pointing at a missing row.
void TestFirstLook::cleanup()
{
    verifyNoDanglingRows();
}

void TestFirstLook::dashboardTilesReadable_data()
{
    QTest::addColumn<bool>("developer");
    QTest::newRow("user") << false;
    QTest::newRow("developer") << true;
}

// At the window's usual size and at the smallest it allows, with the English texts.
void TestFirstLook::dashboardTilesReadable()
{
    QFETCH(bool, developer);
    if (developer)
        qputenv(ApplicationUtils::ENV_DEVELOPER_MODE, "1");
    else
        qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/tessaline_en.qm")));
    QCoreApplication::installTranslator(&english);

    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<ProjectManagerDialog*>(widget);
            if (dialog && dialog->isVisible())
                dialog->QDialog::done(QDialog::Accepted);
        }
    });
    MainWindow window;
    QCoreApplication::removeTranslator(&english);
    QVERIFY(!WindowSwitcherDialog::forceQuitApp());
    window.show(); // as main() does
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* frame = qobject_cast<FrameDashboard*>(FrameDialogMgr::instance()->frames().value(0));
    QVERIFY(frame);
    TuileBoardWidget* board = frame->dashboardWidget()->tuileBoard();
    QStringList labels;
    for (TuileItemWidget* tile : board->tuiles())
        labels << tile->label();
    for (const char* label : {"Orders and customers", "Localization and currencies", "Application messages"})
        QVERIFY2(labels.contains(QString::fromLatin1(label)), label);

    // Opened maximised on a laptop's screen (the offscreen screen is smaller than the window
    // allows), then as small as the window goes.
    window.showNormal();
    for (const QSize& size : {QSize(1366, 768), QSize(1, 1)}) {
        window.resize(size);
        QApplication::processEvents();
        QVERIFY(window.size().width() >= board->width() && window.size() != QSize(1, 1));
        for (TuileItemWidget* tile : board->tuiles()) {
            if (tile->label().isEmpty())
                continue;
            checkTile(tile, &window);
            if (QTest::currentTestFailed())
                return;
        }
    }
    window.close();
    qunsetenv(ApplicationUtils::ENV_DEVELOPER_MODE);
}

// The copyright and version at the bottom of the start window's picture read on it: rendered
// without antialiasing, the text's pixels against the band's colour, and a text not tiny.
// The window icon main() gives the application is one the program carries.
void TestFirstLook::applicationIconInResources()
{
    const QIcon icon(CoreApplicationUtils::iconApplication());
    QVERIFY(QFile::exists(CoreApplicationUtils::iconApplication()));
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(32, 32).isNull());
}

void TestFirstLook::projectManagerFooterReadable()
{
    ProjectManagerDialog dialog;
    auto* panel = dialog.findChild<QFrame*>(QStringLiteral("frame_panel"));
    QVERIFY(panel);
    QImage image(panel->size(), QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        QFont font = painter.font();
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        dialog.paintPanel(&painter, image.rect());
    }
    const QRect footer = ProjectManagerDialog::footerRect(image.rect());
    QVERIFY(image.rect().contains(footer));

    QHash<QRgb, int> counts;
    for (int y = footer.top(); y <= footer.bottom(); ++y)
        for (int x = footer.left(); x <= footer.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    QRect text;
    double weakest = 100.0;
    for (int y = footer.top(); y <= footer.bottom(); ++y)
        for (int x = footer.left(); x <= footer.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == background)
                continue;
            weakest = qMin(weakest, contrast(QColor(pixel), QColor(background)));
            text |= QRect(x, y, 1, 1);
        }
    QVERIFY(!text.isEmpty());
    QVERIFY2(weakest >= 4.5, qPrintable(QString::number(weakest)));
    // Both texts, from one side to the other, of capitals and digits at least 9 pixels high.
    QVERIFY(text.width() > footer.width() / 2);
    QVERIFY2(text.height() >= 9, qPrintable(QString::number(text.height())));
}

void TestFirstLook::projectManagerSloganAsRichText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("ratio");
    for (qreal ratio : {1.0, 2.0}) {
        const QByteArray suffix = ratio > 1 ? " (2x)" : "";
        QTest::newRow("one line" + suffix) << QStringLiteral("Your E-Business solution") << ratio;
        QTest::newRow("line break" + suffix) << QStringLiteral("Votre solution\nE-Business") << ratio;
        QTest::newRow("empty line" + suffix) << QStringLiteral("Two\n\nbreaks") << ratio;
        QTest::newRow("wrapped" + suffix)
            << QStringLiteral("Une solution de commerce en ligne bien trop longue pour tenir sur une ligne") << ratio;
    }
}

// The start window's slogan, drawn as plain lines, looks pixel for pixel as it did when it was
// drawn as a rich-text document (centred, light, 16 pixels, line breaks as <br>, long lines wrapped).
void TestFirstLook::projectManagerSloganAsRichText()
{
    QFETCH(QString, text);
    QFETCH(qreal, ratio);
    const QRect rect(0, 0, 330, 200);
    const QColor color(QStringLiteral("#687878"));
    QImage drawn(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::white);
    QImage document = drawn;
    const QImage blank = drawn;
    for (QImage* image : {&drawn, &document}) {
        QPainter painter(image);
        QFont font = painter.font();
        font.setFamily(QStringLiteral("Open Sans"));
        painter.setFont(font);
        painter.setPen(color);
        if (image == &drawn) {
            ProjectManagerDialog::drawSlogan(&painter, text, rect);
            continue;
        }
        QString html = QStringLiteral("<div style='font-weight:200;font-size:16px;text-align:center;width:100%;color:")
            + color.name() + QStringLiteral(";'>") + text + QStringLiteral("</div>");
        html.replace(QLatin1String("\n"), QLatin1String("<br>"));
        QTextDocument reference;
        reference.setDefaultFont(painter.font());
        reference.setHtml(html);
        reference.setTextWidth(rect.width());
        painter.translate(0, 45);
        reference.drawContents(&painter);
    }
    QVERIFY(drawn != blank);
    QVERIFY(drawn == document);
}

// The start window's picture, decoded at the size it is shown (the pixels of a plain read), fills its
// panel to the edges.
void TestFirstLook::projectManagerPictureFillsPanel()
{
    ProjectManagerDialog dialog;
    auto* panel = dialog.findChild<QFrame*>(QStringLiteral("frame_panel"));
    QVERIFY(panel);
    QCOMPARE(panel->height(), int(ProjectManagerDialog::PANEL_HEIGHT));
    const QImage image = firstLookPanelImage(dialog);
    const QImage picture(QStringLiteral(":/project_manager/panel_bg.jpg"));
    QCOMPARE(panel->size(), picture.size().scaled(10000, ProjectManagerDialog::PANEL_HEIGHT, Qt::KeepAspectRatio));
    // The same pixels as a plain read at that size.
    QImageReader reader(QStringLiteral(":/project_manager/panel_bg.jpg"));
    reader.setScaledSize(panel->size());
    const QImage plain = reader.read();
    const int above = ProjectManagerDialog::footerRect(image.rect()).top() - 1;
    for (const QPoint& corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, above),
                                 QPoint(image.width() - 1, above)}) {
        QCOMPARE(image.pixel(corner), plain.pixel(corner));
        const QColor painted = image.pixelColor(corner);
        const QColor source = picture.pixelColor(corner.x() * picture.width() / image.width(),
                                                 corner.y() * picture.height() / image.height());
        QVERIFY2(qAbs(painted.red() - source.red()) < 40 && qAbs(painted.green() - source.green()) < 40
                     && qAbs(painted.blue() - source.blue()) < 40,
                 qPrintable(QStringLiteral("%1,%2: %3 for %4").arg(corner.x()).arg(corner.y())
                                .arg(painted.name(), source.name())));
    }
}

void TestFirstLook::projectManagerPicturesPrepared_data()
{
    // The pixel ratio the pictures are prepared for, times the screen's; 0 for none prepared.
    QTest::addColumn<qreal>("ratioFactor");
    QTest::newRow("none prepared") << qreal(0);
    QTest::newRow("prepared for this screen") << qreal(1);
    QTest::newRow("prepared for a screen of another pixel ratio") << qreal(2);
}

// The pictures decoded on a thread before the project manager is made draw the same panel as
// those it decodes itself; prepared for another pixel ratio, they are not used. Either way, the
// first dialog made while the application has no window icon gives it the program's.
void TestFirstLook::projectManagerPicturesPrepared()
{
    QFETCH(qreal, ratioFactor);
    QImage decodedByTheDialog;
    {
        ProjectManagerDialog dialog;
        decodedByTheDialog = firstLookPanelImage(dialog);
    }
    QVERIFY(!decodedByTheDialog.isNull());
    QGuiApplication::setWindowIcon(QIcon());
    if (ratioFactor > 0)
        ProjectManagerDialog::preparePictures(QWidget().devicePixelRatioF() * ratioFactor);
    for (int dialogs = 0; dialogs < 2; ++dialogs) {
        ProjectManagerDialog dialog;
        QVERIFY(firstLookPanelImage(dialog) == decodedByTheDialog);
    }
    const QImage icon(CoreApplicationUtils::iconApplication());
    QVERIFY(!icon.isNull());
    QCOMPARE(QGuiApplication::windowIcon().availableSizes(), QList<QSize>() << icon.size());
    QCOMPARE(QGuiApplication::windowIcon().pixmap(icon.size()).toImage().convertToFormat(QImage::Format_ARGB32),
             icon.convertToFormat(QImage::Format_ARGB32));
}

// Opening a demo shop and showing, then closing, the stock help write no failure and no anomaly.
void TestFirstLook::openingAndStockHelpLogNoFault()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build made no demo projects");
#else
    const QString demo = QStringLiteral(TM_DEMO_PROJECTS_DIR "/demo_numeric_products");
    if (!QFileInfo(demo).isDir())
        TM_MISSING("the build made no demo projects");
    const QString shop = mFolder.path() + QStringLiteral("/quiet shop/");
    QVERIFY(FileUtils::copyDir(demo, shop, true));
    const QString former = LogUtils::logFile();
    const QString log = mFolder.path() + QStringLiteral("/quiet.log");
    LogUtils::setLogFile(log);

    QVERIFY(ProjectShop::instance()->openProject(shop, false, nullptr));
    {
        QWidget window;
        window.resize(800, 600);
        auto* box = new QuantityGroupBox(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAbstractButton* help = box->findChild<QAbstractButton*>();
        QVERIFY(help);
        merchantClick(help, Qt::LeftButton);
        TM_TRY_VERIFY(window.findChild<HelpSlideShow*>() && window.findChild<HelpSlideShow*>()->isVisible());
        auto* close = window.findChild<HelpSlideShow*>()->findChild<QAbstractButton*>(QStringLiteral("bt_next"));
        QVERIFY(close && close->isVisible());
        merchantClick(close, Qt::LeftButton);
        TM_TRY_VERIFY(!window.findChild<HelpSlideShow*>());
    }
    QVERIFY(ProjectShop::instance()->closeProject());
    LogUtils::setLogFile(former);

    const QString lines = QString::fromUtf8(readFile(log));
    QVERIFY(!lines.isEmpty());
    // A line is "<time> [<level>] <source>:<line> <function>: <text>"; 2 and 4 tell a fault.
    const QRegularExpression fault(QStringLiteral("^\\S+ \\[[24]\\] .*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = fault.match(lines);
    QVERIFY2(!match.hasMatch(), qPrintable(match.captured(0)));
#endif
}
