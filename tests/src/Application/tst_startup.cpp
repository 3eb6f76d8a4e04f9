#include "tst_startup.h"

#include "ApplicationFonts.h"
#include "CurrencyUtils.h"
#include "ApplicationUtils.h"
#include "MainWindow.h"
#include "MarketDatabaseModel.h"
#include "ProjectManagerDialog.h"
#include "ProjectShop.h"
#include "StartupGraphics.h"
#include "StartupProbe.h"

#include "ModalWidgets.h"
#include "PrivateXServer.h"
#include "ProgramEnvironment.h"
#include "TestRegistry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// A fontconfig set-up with the system's fonts but without its Open Sans, as on a computer
// without that font: only the program's own faces then answer for the family.
const char* const FONTS_WITHOUT_OPEN_SANS
    = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
      "  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>Open Sans</string></patelt>"
      "</pattern></rejectfont></selectfont>\n</fontconfig>\n";

bool openSansHas(const QString& style)
{
    return QFontDatabase().styles(QStringLiteral("Open Sans")).contains(style);
}

QImage startupTestManagerImage()
{
    ProjectManagerDialog dialog;
    return dialog.grab().toImage();
}

// The fonts in the steps main() and the main window take, in a process whose fontconfig knows no
// Open Sans: exit 0 when the project manager looks the same without the bold face, and the main
// window, once the project manager is left, has the real bold face for its bold texts.
int runFontsInTwoSteps(int, char**)
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    ProjectShop::instance();
    ApplicationFonts::registerProjectManagerFonts();
    if (!openSansHas(QStringLiteral("Regular")) || !openSansHas(QStringLiteral("Light")) || openSansHas(QStringLiteral("Bold"))) {
        std::fprintf(stderr, "Open Sans styles before the main window: %s\n",
                     qPrintable(QFontDatabase().styles(QStringLiteral("Open Sans")).join(QLatin1Char(','))));
        return 3;
    }
    const QImage before = startupTestManagerImage();

    bool missed = false;
    onNextModal<ProjectManagerDialog>([](ProjectManagerDialog* shown) { shown->reject(); }, &missed);
    {
        MainWindow window;
    }
    if (missed)
        return 4;
    QFont bold(QStringLiteral("Open Sans"));
    bold.setPixelSize(15);
    bold.setBold(true);
    if (!openSansHas(QStringLiteral("Bold")) || QFontInfo(bold).styleName() != QStringLiteral("Bold")) {
        std::fprintf(stderr, "bold Open Sans after the main window: %s\n", qPrintable(QFontInfo(bold).styleName()));
        return 5;
    }
    return startupTestManagerImage() == before ? 0 : 6;
}

// The project manager as it looks once the fonts are registered, the system's font configuration
// loaded as STARTUP_TEST_FONT_LOADING says ("first use": by Qt at the first font use; "thread":
// ApplicationFonts on its thread): its picture and the font families, written to
// STARTUP_TEST_OUTPUT (.png, .families).
int runManagerAfterFontLoading(int, char**)
{
    MarketDatabaseModel::initSettingsNexaDBForShop();
    ProjectShop::instance();
    if (qgetenv("STARTUP_TEST_FONT_LOADING") == "thread") {
        ApplicationFonts::loadSystemConfiguration();
        ApplicationFonts::waitForSystemConfiguration();
    }
    ApplicationFonts::registerProjectManagerFonts();
    const QString output = qEnvironmentVariable("STARTUP_TEST_OUTPUT");
    QFile families(output + QStringLiteral(".families"));
    if (!families.open(QIODevice::WriteOnly))
        return 3;
    families.write(QFontDatabase().families().join(QLatin1Char('\n')).toUtf8());
    return startupTestManagerImage().save(output + QStringLiteral(".png")) ? 0 : 4;
}

// Runs the child entry of this test program named child with environment; an empty string when
// it exits with 0, else its exit code and error output.
QString runStartupTestChild(const char* child, QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QString::fromLatin1(child));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!process.waitForFinished(60000))
        return QStringLiteral("no end");
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString();
    return QStringLiteral("exit %1: %2").arg(process.exitCode()).arg(QString::fromUtf8(process.readAllStandardError().right(3000)));
}

} // namespace

TM_REGISTER_CHILD(fontsInTwoSteps, runFontsInTwoSteps);
TM_REGISTER_CHILD(managerAfterFontLoading, runManagerAfterFontLoading);

void TestStartup::programStartsWithoutOpenGL_data()
{
    QTest::addColumn<QString>("integration");
    QTest::addColumn<bool>("openGLLoaded");
    QTest::newRow("by default") << QString() << false;
    // A choice made by the user (or a developer) is kept.
    QTest::newRow("OpenGL asked for") << QStringLiteral("xcb_glx") << true;
}

// The program on an X server, until its project manager is painted: the OpenGL integration (and
// the driver it loads) is left out, unless the user asked for one.
void TestStartup::programStartsWithoutOpenGL()
{
    QFETCH(QString, integration);
    QFETCH(bool, openGLLoaded);
    PrivateXServer server;
    const QString display = server.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QProcessEnvironment environment = programTestEnvironment(home.path(), display);
    environment.insert(QString::fromLatin1(StartupProbe::ENV_VARIABLE), QStringLiteral("1"));
    // The dynamic loader lists every library loaded on the error output.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    if (!integration.isEmpty())
        environment.insert(QString::fromLatin1(StartupGraphics::ENV_GL_INTEGRATION), integration);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    QVERIFY(program.waitForFinished(60000));
    const QByteArray output = program.readAllStandardOutput();
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(output.contains(StartupProbe::SHOWN_LINE), errors.right(3000).constData());
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(errors.contains("libqxcb.so"));
    QCOMPARE(errors.contains("xcbglintegrations/"), openGLLoaded);
}

void TestStartup::openGLSettingNotPassedOn_data()
{
    QTest::addColumn<QByteArray>("userValue");
    QTest::newRow("unset") << QByteArray();
    QTest::newRow("set by the user") << QByteArrayLiteral("xcb_egl");
}

// What the program sets for the platform's start is not passed on to the programs it starts; what
// the user set stays.
void TestStartup::openGLSettingNotPassedOn()
{
    QFETCH(QByteArray, userValue);
    const char* const name = StartupGraphics::ENV_GL_INTEGRATION;
    if (userValue.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, userValue);
    StartupGraphics::skipOpenGL();
    QCOMPARE(qgetenv(name), userValue.isEmpty() ? QByteArrayLiteral("none") : userValue);
    StartupGraphics::restoreEnvironment();
    QCOMPARE(qEnvironmentVariableIsSet(name), !userValue.isEmpty());
    QCOMPARE(qgetenv(name), userValue);
    qunsetenv(name);
}

// The project manager draws with the regular and light faces only; the bold face, registered
// once it is left, still serves the main window's bold texts (on a computer without Open Sans).
void TestStartup::mainWindowFontsRegisteredAfterProjectManager()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(FONTS_WITHOUT_OPEN_SANS);
    file.close();

    QProcessEnvironment environment = programTestEnvironment(home.path());
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    const QString failure = runStartupTestChild("fontsInTwoSteps", environment);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestStartup::fontConfigurationLoadedOnItsThread_data()
{
    QTest::addColumn<QByteArray>("startupNotification");
    QTest::newRow("started from a terminal") << QByteArray();
    // Qt takes the identifier out of the environment while the application is made: the
    // configuration is then loaded at the first font use.
    QTest::newRow("started by a desktop's launcher") << QByteArrayLiteral("launcher-1234_TIME5678");
}

// The system's font configuration loaded on its thread serves the project manager as when Qt
// loads it at the first font use: the same font families, the same picture.
void TestStartup::fontConfigurationLoadedOnItsThread()
{
    QFETCH(QByteArray, startupNotification);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = programTestEnvironment(home.path());
    environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
    environment.insert(QStringLiteral("STARTUP_TEST_OUTPUT"), home.filePath(QStringLiteral("first_use")));
    environment.insert(QStringLiteral("STARTUP_TEST_FONT_LOADING"), QStringLiteral("first use"));
    QString failure = runStartupTestChild("managerAfterFontLoading", environment);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    if (!startupNotification.isEmpty())
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(startupNotification));
    environment.insert(QStringLiteral("STARTUP_TEST_OUTPUT"), home.filePath(QStringLiteral("thread")));
    environment.insert(QStringLiteral("STARTUP_TEST_FONT_LOADING"), QStringLiteral("thread"));
    failure = runStartupTestChild("managerAfterFontLoading", environment);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    auto familiesIn = [&home](const char* name) {
        QFile file(home.filePath(QString::fromLatin1(name) + QStringLiteral(".families")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')) : QStringList();
    };
    const QStringList families = familiesIn("thread");
    QVERIFY2(families.contains(QStringLiteral("Open Sans")) && families.size() > 3, qPrintable(families.join(QLatin1Char(','))));
    QCOMPARE(families, familiesIn("first_use"));
    const QImage picture(home.filePath(QStringLiteral("thread.png")));
    QVERIFY(!picture.isNull());
    QVERIFY(picture == QImage(home.filePath(QStringLiteral("first_use.png"))));
}

// The program holds the objects of our libraries: it shows its project manager without loading any
// of them (and so without the dynamic loader binding the symbols they export).
void TestStartup::programHoldsItsLibraries()
{
    const QStringList held = QStringLiteral(TM_PROGRAM_HELD_LIBRARIES).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QVERIFY2(held.contains(QStringLiteral("MarketApp")) && held.contains(QStringLiteral("JournalKit")),
             qPrintable(held.join(QLatin1Char(','))));
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = programTestEnvironment(home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(StartupProbe::ENV_VARIABLE), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    QVERIFY(program.waitForFinished(60000));
    const QByteArray errors = program.readAllStandardError();
    QVERIFY2(program.readAllStandardOutput().contains(StartupProbe::SHOWN_LINE), errors.right(3000).constData());
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(errors.contains("file=libQt5Widgets.so"));
    for (const QString& library : held)
        QVERIFY2(!errors.contains("file=lib" + library.toUtf8() + ".so"), qPrintable(library));
}

// The window icon, set late in the start, is on the first window: the project manager's.
void TestStartup::projectManagerWindowHasTheIcon()
{
    PrivateXServer server;
    const QString display = server.start();
    QVERIFY2(!display.isEmpty(), "Xvfb (package xvfb) did not start");
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = programTestEnvironment(home.path(), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TM_PROGRAM_FILE), QStringList());
    QVERIFY(program.waitForStarted(10000));

    // The X tools (package x11-utils) read the window and its properties as the desktop does.
    auto runXTool = [&display](const QString& tool, QStringList arguments) {
        arguments << QStringLiteral("-display") << display;
        QProcess process;
        process.start(tool, arguments);
        return process.waitForFinished(10000) ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
    };
    // The project manager: 770 pixels wide, of the program's window class (its file name).
    const QString windowClass = QStringLiteral("(\"%1\"").arg(QFileInfo(QStringLiteral(TM_PROGRAM_FILE)).fileName());
    QString window;
    QDeadlineTimer deadline(60000);
    while (window.isEmpty() && !deadline.hasExpired() && program.state() == QProcess::Running) {
        const QString tree = runXTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        for (const QString& line : tree.split(QLatin1Char('\n'))) {
            if (line.contains(windowClass) && line.contains(QStringLiteral(" 770x")))
                window = line.trimmed().section(QLatin1Char(' '), 0, 0);
        }
        if (window.isEmpty())
            QTest::qWait(100);
    }
    const QString icon = window.isEmpty() ? QString()
                                          : runXTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                                              QStringLiteral("_NET_WM_ICON")});
    program.kill();
    program.waitForFinished();
    QVERIFY2(!window.isEmpty(), "no project manager window (is x11-utils installed?)");
    QVERIFY2(icon.contains(QStringLiteral("_NET_WM_ICON(CARDINAL) =")), qPrintable(icon.left(300)));
}

void TestStartup::currencySignsInTheProgramsFont_data()
{
    QTest::addColumn<QString>("code");
    // The yen: the Japanese locale's full-width sign (U+FFE5) is in none of the desktop's fonts.
    for (const char* code : {"JPY", "EUR", "USD", "GBP"})
        QTest::newRow(code) << code;
}

// The sign an amount field shows for the shop's currency is one the program's own font draws.
void TestStartup::currencySignsInTheProgramsFont()
{
    QFETCH(QString, code);
    QFile file(QStringLiteral(":/fonts/OpenSans-Regular.ttf"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const QRawFont font(file.readAll(), 12);
    QVERIFY(font.isValid());
    const QString sign = CurrencyUtils::currencySymbol(code, QLocale::CurrencySymbol);
    QVERIFY(!sign.isEmpty());
    for (const QChar c : sign)
        QVERIFY2(font.supportsCharacter(c), qPrintable(QStringLiteral("U+%1 of %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(sign)));
}
