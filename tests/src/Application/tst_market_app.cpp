/*
 * Runs the program's GUI test classes in one process and defines those for the application
 * settings, the project information file, the project settings and the preferences dialog. main()
 * points the settings and documents folders at a temporary one, writes a settings file there, and
 * only then lets runNamedTests build the QApplication and run the classes in the order of the
 * list. The settings objects are reached through static accessors and outlive a single test, so
 * tests put back, save or close what they changed. Tests of files work in a fresh temporary folder
 * and check both the object in memory and the bytes on disk.
 */
#include "TestMain.h"
#include "tst_dashboard.h"
#include "tst_dashboard_sync.h"
#include "tst_dialog_sizes.h"
#include "tst_developer_menu.h"
#include "tst_first_look.h"
#include "tst_forced_close.h"
#include "tst_install_sends_data.h"
#include "tst_long_open.h"
#include "tst_one_window.h"
#include "tst_project_manager.h"
#include "tst_quit_after_browsing.h"
#include "tst_quit_unsaved.h"
#include "tst_shell_frames.h"
#include "tst_sigterm_after_end.h"
#include "tst_startup.h"

#include "AppSettings.h"
#include "AppUpdateSettingsWidget.h"
#include "ApplicationLanguageWidget.h"
#include "ApplicationUtils.h"
#include "InfoProject.h"
#include "PreferenceDialog.h"
#include "ProjectSettings.h"
#include "SettingsFileUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"
#include "MerchantClicks.h"
#include "DanglingRows.h"

namespace {

// Reads the object installed in the library's singleton pointer without creating one.
struct InstalledSettings : UserApplicationSettings
{
    // Deriving gives access to the library's static pointer. The accessor settings() is avoided
    // here because a null pointer must stay visible to the test.
    static UserApplicationSettings* installed() { return mSettings; }
};

} // namespace

// main() writes a settings file with auto-open switched on before the QApplication exists.
class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slots in the order of their declaration. This one belongs first: it looks
    // at the pointer before any test here has asked for the settings.
    void installedWhileApplicationIsBuilt();
    void loadedOnlyOnce();
    void unreadableFileAtStartup_data();
    void unreadableFileAtStartup();
};

void TestAppSettings::installedWhileApplicationIsBuilt()
{
    // Read before the first call of settings(), so that a non-null value shows the object was
    // installed during start-up and not by the comparisons below.
    UserApplicationSettings* installed = InstalledSettings::installed();
    QVERIFY(installed);
    QCOMPARE(installed, static_cast<UserApplicationSettings*>(AppSettings::settings()));
    QCOMPARE(UserApplicationSettings::settings(), installed);
    // The default is false, as unreadableFileAtStartup() checks, so true can only come from the
    // file main() wrote.
    QVERIFY(AppSettings::settings()->autoOpenLastProject());
    QCOMPARE(AppSettings::settings()->loadError(), QString());
}

void TestAppSettings::loadedOnlyOnce()
{
    AppSettings* first = AppSettings::settings();
    // From here the file says false while the object in memory still says true. A second load
    // would show as a changed value.
    writeFile(UserApplicationSettings::settingsFilePath(),
              "<Serializable><auto_open_last_project val=\"false\"/></Serializable>");
    QCOMPARE(AppSettings::settings(), first);
    QVERIFY(first->autoOpenLastProject()); // not read again
}

void TestAppSettings::unreadableFileAtStartup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("<Serializable><auto_open_last_project val=");
    // Parsed as a tree, this nesting overflowed the stack before any window showed.
    QTest::newRow("nested 50000 levels") << deeplyNestedXml(50000);
}

void TestAppSettings::unreadableFileAtStartup()
{
    QFETCH(QByteArray, content);
    const QString path = UserApplicationSettings::settingsFilePath();
    const QString copy = path + SettingsFileUtils::DAMAGED_SUFFIX;
    // A copy left behind by a row that failed must not pass for the one this row expects.
    QFile::remove(copy);
    writeFile(path, content);

    // What the application object runs at start-up.
    UserApplicationSettings settings;
    QVERIFY(!settings.load());
    // A failed load has three results checked here: an error text, default values in place of
    // partly read ones, and a byte-for-byte copy of the damaged file beside the original.
    QVERIFY(!settings.loadError().isEmpty());
    QVERIFY(!settings.autoOpenLastProject()); // the defaults
    QCOMPARE(settings.damagedCopyPath(), copy);
    QCOMPARE(readFile(copy), content);

    QString told;
    // warnLoadError() blocks in the message box's own event loop, so the box is answered from a
    // timer running inside that loop. The timer repeats because the box may not be the active
    // modal widget at the first tick. If no box is ever seen, `told` stays empty and the check
    // after it fails.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    answer.start(20);
    AppSettings::warnLoadError(nullptr, &settings);
    answer.stop();
    QVERIFY2(told.contains(QDir::toNativeSeparators(copy)), qPrintable(told));

    // The next save replaces the damaged file; the copy stays.
    QVERIFY(settings.save());
    UserApplicationSettings again;
    QVERIFY(again.load());
    QCOMPARE(readFile(copy), content);
    QVERIFY(QFile::remove(copy));
    // The save above wrote the local object's defaults. The installed object still holds auto-open
    // as true, so saving it puts that value back on disk.
    QVERIFY(AppSettings::settings()->save()); // the file of the other tests
}

class TestInfoProject : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so no row sees a file written by another.
    void init();
    void roundTrip();
    void memberForm_data();
    void memberForm();
    void unreadable_data();
    void unreadable();
    void writeKeepsDamagedFile();

private:
    QScopedPointer<QTemporaryDir> mDir;
    QString mFolder;
};

void TestInfoProject::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    // The closing slash matters: roundTrip() appends the file name directly to this string.
    mFolder = mDir->path() + "/";
}

void TestInfoProject::roundTrip()
{
    InfoProject written;
    // The characters & and < have a meaning in XML, so the address survives only if it is escaped
    // on writing and unescaped on reading.
    written.mUrlAddress = "https://shop.example/?a=1&b=<2>";
    QVERIFY(written.write(mFolder + InfoProject::FILE_NAME));
    // One element named by the key, the value in "val" and nothing else.
    QDomDocument document;
    // The file name is spelled out here instead of using FILE_NAME, so that a change of the
    // constant, which would orphan existing files, fails the test.
    QVERIFY(document.setContent(readFile(mFolder + "infos_project.xml")));
    const QDomElement member = document.documentElement().firstChildElement("url_address");
    QCOMPARE(member.attribute("val"), written.mUrlAddress);
    QCOMPARE(member.attributes().count(), 1);
    QVERIFY(!member.hasChildNodes());

    InfoProject read;
    QVERIFY(read.read(mFolder + InfoProject::FILE_NAME));
    QCOMPARE(read.mUrlAddress, written.mUrlAddress);
}

void TestInfoProject::memberForm_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QString>("expected");
    QTest::newRow("address") << QByteArray("<url_address val=\"http://a.example/\"/>") << "http://a.example/";
    QTest::newRow("empty val") << QByteArray("<url_address val=\"\"/>") << "";
    // "before" is the value memberForm() sets ahead of reading. An absent element or attribute
    // leaves the member untouched, whereas an empty val replaces it with an empty string. An
    // unknown element is passed over without an error.
    QTest::newRow("no val") << QByteArray("<url_address/>") << "before";
    QTest::newRow("no element") << QByteArray() << "before";
    QTest::newRow("extra member") << QByteArray("<url_address val=\"x\"/><newer val=\"y\"/>") << "x";
}

void TestInfoProject::memberForm()
{
    QFETCH(QByteArray, members);
    QFETCH(QString, expected);
    writeFile(InfoProject::filePath(mFolder), "<Serializable>" + members + "</Serializable>");
    InfoProject info;
    info.mUrlAddress = "before";
    QVERIFY(info.read(InfoProject::filePath(mFolder)));
    QCOMPARE(info.mUrlAddress, expected);
}

void TestInfoProject::unreadable_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("truncated") << true << QByteArray("<Serializable><url_address val=\"http://a");
}

void TestInfoProject::unreadable()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    // The folder is new for each row, so with exists false there is no file at all.
    if (exists)
        writeFile(InfoProject::filePath(mFolder), content);
    InfoProject info;
    QString error;
    QVERIFY(!info.read(InfoProject::filePath(mFolder), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(info.mUrlAddress, QString());
}

void TestInfoProject::writeKeepsDamagedFile()
{
    const QString path = InfoProject::filePath(mFolder);
    writeFile(path, "<Serializable><url_add");
    InfoProject info;
    info.mUrlAddress = "http://b.example/";
    // Writing over a file that can't be read first sets its content aside under the damaged
    // suffix, then writes the new one.
    QVERIFY(info.writeInFolder(mFolder));
    QCOMPARE(readFile(path + SettingsFileUtils::DAMAGED_SUFFIX), QByteArray("<Serializable><url_add"));
    InfoProject read;
    QVERIFY(read.read(path));
    QCOMPARE(read.mUrlAddress, QString("http://b.example/"));

    // A readable file is simply replaced.
    QVERIFY(info.writeInFolder(mFolder));
    // The copy from the first write is still there, so a needless second copy is looked for under
    // a numbered name.
    QVERIFY(!QFile::exists(path + SettingsFileUtils::DAMAGED_SUFFIX + "-2"));
}

class TestProjectSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Runs after each test, also a failed one. The project is closed here because the settings
    // object is shared: one left open would carry into the next test, and closing it later would
    // save into a folder init() has already replaced.
    void cleanup();
    void singleton();
    void openAndClose();
    void unreadableFile();
    void refusedFolders();

private:
    QScopedPointer<QTemporaryDir> mDir;
};

void TestProjectSettings::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
}

void TestProjectSettings::cleanup()
{
    verifyNoDanglingRows();
    ProjectSettings::settings()->closeProject();
}

void TestProjectSettings::singleton()
{
    ProjectSettings* settings = ProjectSettings::settings();
    QVERIFY(settings);
    QCOMPARE(ProjectSettings::settings(), settings);
    // Both accessors must give the same object, or library code and application code would work on
    // different settings.
    QCOMPARE(UserProjectSettings::settings(), static_cast<UserProjectSettings*>(settings));
    QVERIFY(!settings->isOpen());
}

void TestProjectSettings::openAndClose()
{
    ProjectSettings* settings = ProjectSettings::settings();
    // One path lacks the closing slash and the other has it: openProject() accepts both, and
    // projectFolder() returns the path with the slash.
    const QString shop = mDir->path() + "/shop";
    const QString other = mDir->path() + "/other/";
    QVERIFY(QDir().mkpath(shop));
    QVERIFY(QDir().mkpath(other));

    QVERIFY(settings->openProject(shop));
    QCOMPARE(settings->projectFolder(), shop + "/");
    QCOMPARE(settings->mDummy, QString());
    settings->mDummy = "kept";
    settings->closeProject();
    QVERIFY(!settings->isOpen());
    // Closing saves first and resets afterwards: the file holds "kept" while the member is empty
    // again. In the other order the file would get the default.
    QCOMPARE(settings->mDummy, QString());
    QVERIFY(readFile(shop + "/" + UserProjectSettings::FILE_NAME).contains("<dummy val=\"kept\"/>"));

    // Another project starts from the defaults; going back reads the first one's file.
    QVERIFY(settings->openProject(other));
    QCOMPARE(settings->mDummy, QString());
    settings->mDummy = "other";
    QVERIFY(settings->openProject(shop + "/")); // closes (and saves) the other one
    QCOMPARE(settings->mDummy, QString("kept"));
    QVERIFY(readFile(other + UserProjectSettings::FILE_NAME).contains("<dummy val=\"other\"/>"));

    // sync() from the program saves at once.
    settings->mDummy = "synced";
    // The file is read while the project is still open, so the value can't have come from the save
    // on closing.
    settings->sync();
    QVERIFY(readFile(shop + "/" + UserProjectSettings::FILE_NAME).contains("<dummy val=\"synced\"/>"));
}

void TestProjectSettings::unreadableFile()
{
    ProjectSettings* settings = ProjectSettings::settings();
    const QString folder = mDir->path() + "/";
    const QString file = folder + UserProjectSettings::FILE_NAME;
    writeFile(file, "<Serializable><dummy val=");

    QVERIFY(settings->openProject(folder)); // the project still opens, on the defaults
    // openProject() returns true even though the settings file failed to load, so a caller learns
    // of the damage from loadError() and not from the result.
    QVERIFY(!settings->loadError().isEmpty());
    QCOMPARE(settings->mDummy, QString());
    settings->mDummy = "new";
    settings->closeProject();
    // The damaged text is kept beside the file before closing writes the new settings in its
    // place.
    QCOMPARE(readFile(file + SettingsFileUtils::DAMAGED_SUFFIX), QByteArray("<Serializable><dummy val="));
    QVERIFY(readFile(file).contains("<dummy val=\"new\"/>"));
}

void TestProjectSettings::refusedFolders()
{
    ProjectSettings* settings = ProjectSettings::settings();
    const QString notAFolder = mDir->path() + "/file";
    writeFile(notAFolder, "x");
    // Both an empty path and a path to a plain file are refused, and a refusal leaves no project
    // open.
    QVERIFY(!settings->openProject(QString()));
    QVERIFY(!settings->openProject(notAFolder));
    QVERIFY(!settings->isOpen());
    // A project folder not made yet (a new project) opens, and closing creates nothing.
    const QString future = mDir->path() + "/future/";
    QVERIFY(settings->openProject(future));
    settings->closeProject();
    // Saving on close must not make the folder, or a project given up before its creation would
    // leave one behind.
    QVERIFY(!QFile::exists(future));
}

class TestPreferenceDialog : public QObject
{
    Q_OBJECT
public:
    enum Action { OK, CANCEL, ESCAPE };
    // Q_ENUM makes the type known to Qt's meta-type system, through which the data table's column
    // carries it.
    Q_ENUM(Action)

private slots:
    void layout();
    void closing_data();
    void closing();
};

void TestPreferenceDialog::layout()
{
    PreferenceDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Preferences"));
    QCOMPARE(dialog.size(), QSize(650, 500));
    QVERIFY(dialog.findChild<ApplicationLanguageWidget*>());
    QVERIFY(dialog.findChild<AppUpdateSettingsWidget*>());
}

void TestPreferenceDialog::closing_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("saved");
    QTest::newRow("OK") << OK << true;
    QTest::newRow("Cancel") << CANCEL << false;
    // Escape is expected to act as Cancel: the dialog is rejected and the changes are dropped.
    QTest::newRow("Escape") << ESCAPE << false;
}

void TestPreferenceDialog::closing()
{
    QFETCH(Action, action);
    QFETCH(bool, saved);
    AppSettings* settings = AppSettings::settings();
    // Known starting values, both different from what the dialog is then set to. The Cancel row
    // follows the OK row, which saved to the same file, so its check of the disk needs these
    // values to have reached the file too.
    settings->setLanguage(QString());
    settings->setCheckUpdateAtStartup(true);

    PreferenceDialog dialog;
    // exec() blocks until the dialog closes, so the steps are queued beforehand and run once its
    // event loop starts.
    QTimer::singleShot(0, &dialog, [&] {
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        // findChild() without a name returns the first match of the type. Another combo box or
        // check box added to the dialog could be found in its place.
        auto* language = dialog.findChild<QComboBox*>();
        auto* update = dialog.findChild<QCheckBox*>();
        QVERIFY(language && update);
        QCOMPARE(language->currentData().toString(), QString());
        QVERIFY(update->isChecked());
        // The entry is found by its stored data, not its shown text, which may be translated.
        language->setCurrentIndex(language->findData(QString(ApplicationLanguageWidget::BUILT_IN_LANGUAGE)));
        // A check box reacts only on its indicator and label, so the click goes near the left
        // edge; the middle of a wide box could miss both.
        merchantClick(update, Qt::LeftButton, {}, QPoint(5, update->height() / 2));
        QVERIFY(!update->isChecked());

        auto* box = dialog.findChild<QDialogButtonBox*>();
        if (action == ESCAPE)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            merchantClick(box->button(action == OK ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
    });
    const int result = dialog.exec();
    QCOMPARE(result, saved ? int(QDialog::Accepted) : int(QDialog::Rejected));

    const QString expectedLanguage = saved ? ApplicationLanguageWidget::BUILT_IN_LANGUAGE : "";
    QCOMPARE(settings->language(), expectedLanguage);
    // The box was unticked in the dialog, so OK stores false and the other two ways of closing
    // keep the true set above.
    QCOMPARE(settings->checkUpdateAtStartup(), !saved);
    // A second object loads the file itself, so a change made only in memory doesn't pass.
    UserApplicationSettings onDisk;
    QVERIFY(onDisk.load());
    QCOMPARE(onDisk.language(), expectedLanguage);
    QCOMPARE(onDisk.checkUpdateAtStartup(), !saved);
}

// runTests, with TM_TEST_CLASS naming the classes to run (comma-separated; their functions then
// given as arguments) and TM_TEST_SKIP_CLASSES those to leave to another run.
template <typename... Tests>
int runNamedTests(int argc, char** argv)
{
    // An unset or empty variable means every class. This needs its own test, since splitting an
    // empty value gives a list with one empty entry, which matches no class name. For the skip
    // list that same entry rightly skips nothing.
    const bool all = qEnvironmentVariableIsEmpty("TM_TEST_CLASS");
    const QList<QByteArray> only = qgetenv("TM_TEST_CLASS").split(',');
    const QList<QByteArray> skipped = qgetenv("TM_TEST_SKIP_CLASSES").split(',');
    // Declared ahead of the application object, so it is destroyed after it.
    const std::unique_ptr<QTemporaryDir> logDir = ownTestLogFile();
    QApplication app(argc, argv);
    int status = 0;
    // The fold expression below calls this from left to right. Each test object is built just
    // before its turn, also for a class that is left out, but as a temporary of one full
    // expression it lives until the last class has run. Members such as a temporary folder stay
    // until then.
    auto runOne = [&](QObject&& test) {
        const QByteArray name = test.metaObject()->className();
        // A class named in both variables is skipped. The results are joined by bits, so the exit
        // status is zero only when each class that ran returned zero, but it is no count: 1 and 2
        // give 3, while 2 and 2 give 2.
        if ((all || only.contains(name)) && !skipped.contains(name))
            status |= QTest::qExec(&test, argc, argv);
    };
    (runOne(Tests()), ...);
    return status;
}

int main(int argc, char** argv)
{
    // A child process of a test (TM_TEST_CHILD) runs its entry instead of the tests.
    if (qEnvironmentVariableIsSet("TM_TEST_CHILD"))
        return runRegisteredTests<QApplication>(argc, argv);
    // The settings are loaded while the QApplication is built: the folder must be set first.
    QTemporaryDir folder;
    // The folder object belongs to main() and so outlives the application built in runNamedTests.
    qputenv(ApplicationUtils::ENV_SETTINGS_DIR, folder.path().toUtf8());
    qputenv(ApplicationUtils::ENV_DOCUMENTS_DIR, folder.path().toUtf8());
    QFile file(folder.path() + "/" + UserApplicationSettings::FILE_NAME);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("<Serializable><auto_open_last_project val=\"true\"/></Serializable>");
    // Closing flushes the text to disk, so the load during start-up finds the whole file.
    file.close();
    // TestAppSettings comes first because it checks the settings as start-up left them, before
    // other classes change them. A class runs only if it is listed here.
    return runNamedTests<TestAppSettings, TestInfoProject, TestProjectSettings, TestPreferenceDialog,
                    TestGuiSingletons, TestFrameMarketBase, TestShellMenus, TestProjectManager, TestDashboard,
                    TestDashboardSync, TestInstallSendsData,
                    TestFirstLook, TestDialogSizes, TestDeveloperMenu, TestStartup, TestQuitAfterBrowsing, TestLongOpen,
                    TestQuitUnsaved, TestForcedClose, TestOneWindow, TestSigtermAfterEnd>(argc, argv);
}

#include "tst_market_app.moc"
