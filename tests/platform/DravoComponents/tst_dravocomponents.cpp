/*
 * Checks how the application settings survive being saved, reloaded and damaged, and which answer
 * a message box gives when it is dismissed instead of answered. The settings tests work on real
 * files: a change is made through one settings object and read back through a second one, with the
 * folder taken from an environment variable that is set before any test body runs. The message box
 * and dialog tests run blocking calls, so their input is queued on a timer first and delivered
 * from inside the nested event loop.
 */
#include "TestMain.h"

#include "ApplicationUtils.h"
#include "Dialog.h"
#include "MessageBoxDravo.h"
#include "SettingsFileUtils.h"
#include "UserApplicationSettings.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <QAbstractButton>

#include "TestFiles.h"
#include "MerchantClicks.h"


// Each test gets its own settings folder.
class TestUserApplicationSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recentProjects();
    void olderFileKeepsDefaults();
    void unreadableFile_data();
    void unreadableFile();
    void damagedCopiesAreNeverReplaced();
    void windowGeometry();
    void dialogGeometry();

private:
    QScopedPointer<QTemporaryDir> mDir;
};

// Qt Test calls this before every test function and every data row. The environment variable must
// be set before a settings path is asked for, otherwise the test would work on another folder.
void TestUserApplicationSettings::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    qputenv(ApplicationUtils::ENV_SETTINGS_DIR, mDir->path().toUtf8());
}

// A failed test keeps its folder on disk, so the settings files it left can be looked at. After a
// pass the folder goes when mDir is next reset or destroyed.
void TestUserApplicationSettings::cleanup()
{
    if (QTest::currentTestFailed())
        mDir->setAutoRemove(false);
}

void TestUserApplicationSettings::recentProjects()
{
    UserApplicationSettings settings;
    QVERIFY(settings.load());
    QCOMPARE(settings.lastOpenedProject(), QString());

    settings.addOpenedProject("/p/a/");
    settings.addOpenedProject("/p/b/");
    settings.addOpenedProject("/p/c"); // a folder chosen without its "/"
    // The latest project comes first, and "/p/c" is stored as "/p/c/", so both spellings count as
    // the same entry.
    QCOMPARE(settings.listOpenedProjects(), QStringList({ "/p/c/", "/p/b/", "/p/a/" }));

    settings.addOpenedProject("/p/a/"); // opened again: first, once
    QCOMPARE(settings.listOpenedProjects(), QStringList({ "/p/a/", "/p/c/", "/p/b/" }));
    QCOMPARE(settings.lastOpenedProject(), QString("/p/a/"));

    // A renamed project keeps its place in the list; it does not move to the front as an opened
    // one does.
    settings.renameProject("/p/c/", "/p/d/");
    QCOMPARE(settings.listOpenedProjects(), QStringList({ "/p/a/", "/p/d/", "/p/b/" }));
    settings.renameProject("/p/d/", "/p/b/"); // onto an existing entry: no duplicate
    QCOMPARE(settings.listOpenedProjects(), QStringList({ "/p/a/", "/p/b/" }));
    // Renaming a path that is not in the list changes nothing; in particular the new name is not
    // added.
    settings.renameProject("/p/unknown/", "/p/x/");
    QCOMPARE(settings.listOpenedProjects(), QStringList({ "/p/a/", "/p/b/" }));

    // Given without its final slash, the path still matches the stored "/p/a/".
    settings.removeFromOpenedProjects("/p/a");
    QCOMPARE(settings.listOpenedProjects(), QStringList({ "/p/b/" }));

    // Nothing above calls a save, so this second object proves that the changes reach the file by
    // themselves.
    UserApplicationSettings reloaded;
    QVERIFY(reloaded.load());
    QCOMPARE(reloaded.listOpenedProjects(), QStringList({ "/p/b/" }));
    QCOMPARE(reloaded.lastOpenedProject(), QString("/p/b/"));
}

void TestUserApplicationSettings::olderFileKeepsDefaults()
{
    // Written by a version that had no "check_update_at_startup" and a member we no longer know.
    writeFile(UserApplicationSettings::settingsFilePath(),
              "<?xml version=\"1.0\"?>\n<Serializable class=\"AppSettings\">"
              "<language val=\"fr\"/><retired_member val=\"x\"/>"
              "<auto_open_last_project val=\"true\"/></Serializable>\n");
    UserApplicationSettings settings;
    QVERIFY(settings.load());
    QCOMPARE(settings.loadError(), QString());
    QCOMPARE(settings.language(), QString("fr"));
    QVERIFY(settings.autoOpenLastProject());
    // The file has no such element, so true here is the default, kept through a load that
    // otherwise succeeds.
    QVERIFY(settings.checkUpdateAtStartup());
    QCOMPARE(settings.documentsPath(), ApplicationUtils::pathDocuments());
}

void TestUserApplicationSettings::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<Serializable><language val=\"fr\"");
    QTest::newRow("empty") << QByteArray();
    // The length is passed because the first byte is zero: built from a plain C string, the array
    // would be empty and repeat the row above.
    QTest::newRow("not xml") << QByteArray("\x00\x01garbage\xff", 11);
}

void TestUserApplicationSettings::unreadableFile()
{
    QFETCH(QByteArray, content);
    const QString path = UserApplicationSettings::settingsFilePath();
    writeFile(path, content);

    UserApplicationSettings settings;
    QVERIFY(!settings.load());
    QVERIFY(!settings.loadError().isEmpty());
    // A failed load leaves the defaults in place. In the truncated row the language "fr" stands in
    // the text before the break, yet it must not come through.
    QCOMPARE(settings.language(), QString());
    QVERIFY(settings.checkUpdateAtStartup());
    QCOMPARE(settings.listOpenedProjects(), QStringList());
    QCOMPARE(settings.damagedCopyPath(), path + SettingsFileUtils::DAMAGED_SUFFIX);
    QCOMPARE(readFile(settings.damagedCopyPath()), content);

    // A later save replaces the file but not the copy.
    settings.addOpenedProject("/p/a/");
    QCOMPARE(readFile(settings.damagedCopyPath()), content);
    UserApplicationSettings reloaded;
    QVERIFY(reloaded.load());
    QCOMPARE(reloaded.lastOpenedProject(), QString("/p/a/"));
}

void TestUserApplicationSettings::damagedCopiesAreNeverReplaced()
{
    const QString path = UserApplicationSettings::settingsFilePath();
    const QString firstCopy = path + SettingsFileUtils::DAMAGED_SUFFIX;
    writeFile(firstCopy, "older damage");
    writeFile(path, "<broken");

    UserApplicationSettings settings;
    QVERIFY(!settings.load());
    // The plain suffix is already taken by the older copy, so the new one gets "-2" and both
    // contents survive.
    QCOMPARE(settings.damagedCopyPath(), firstCopy + "-2");
    QCOMPARE(readFile(firstCopy), QByteArray("older damage"));
    QCOMPARE(readFile(firstCopy + "-2"), QByteArray("<broken"));
}

void TestUserApplicationSettings::windowGeometry()
{
    UserApplicationSettings settings;
    settings.load();
    QMainWindow first;
    // Nothing has been stored yet, so there is no geometry to apply and the call reports false.
    QVERIFY(!settings.restoreWindow(&first));
    first.resize(640, 420);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    first.close(); // saved on closing

    UserApplicationSettings reloaded;
    QVERIFY(reloaded.load());
    QMainWindow second;
    QVERIFY(reloaded.restoreWindow(&second));
    QCOMPARE(second.size(), QSize(640, 420));
}

void TestUserApplicationSettings::dialogGeometry()
{
    // Dialogs keep their geometry in the installed settings object.
    auto runDialog = [](const QSize& resizeTo) {
        Dialog dialog;
        QSize atStart;
        // exec() blocks, so the timer is queued first and fires once the dialog's event loop runs.
        // The size is noted before any resize, which makes the return value the size the dialog
        // opened with.
        QTimer::singleShot(0, &dialog, [&] {
            atStart = dialog.size();
            if (resizeTo.isValid())
                dialog.resize(resizeTo);
            dialog.accept();
        });
        dialog.exec();
        return atStart;
    };
    runDialog(QSize(333, 222));
    QVERIFY(!UserApplicationSettings::settings()->dialogGeometry("Dialog").isEmpty());
    // A default QSize is invalid, so this run leaves the size alone and reports what was restored
    // from the run before: 333 by 222.
    QCOMPARE(runDialog(QSize()), QSize(333, 222));
}

class TestMessageBoxDravo : public QObject
{
    Q_OBJECT
public:
    enum Action { ESCAPE, CLOSE, CLICK_YES };
    // Makes Action a meta-type, which a test data column needs to hold it.
    Q_ENUM(Action)

private slots:
    void answer_data();
    void answer();
};

void TestMessageBoxDravo::answer_data()
{
    using MB = QMessageBox;
    QTest::addColumn<bool>("question");
    // QMessageBox's button types are not meta-types: the rows hold them as int.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("expected");

    const int yesNo = MB::Yes | MB::No;
    // Yes is the default button here, yet dismissing the box must give No: the default applies to
    // pressing Enter, not to leaving the question.
    QTest::newRow("escape, Yes default") << true << yesNo << int(MB::Yes) << ESCAPE << int(MB::No);
    QTest::newRow("closed, Yes default") << true << yesNo << int(MB::Yes) << CLOSE << int(MB::No);
    QTest::newRow("escape with Cancel") << true << (yesNo | MB::Cancel) << int(MB::Yes) << ESCAPE << int(MB::Cancel);
    // With no button that refuses, the answer is NoButton, so a caller that compares with Yes does
    // not take a dismissal for consent.
    QTest::newRow("escape, Yes only") << true << int(MB::Yes) << int(MB::Yes) << ESCAPE << int(MB::NoButton);
    QTest::newRow("closed, Yes only") << true << int(MB::Yes) << int(MB::Yes) << CLOSE << int(MB::NoButton);
    QTest::newRow("Yes pressed") << true << yesNo << int(MB::No) << CLICK_YES << int(MB::Yes);
    QTest::newRow("warning escaped") << false << int(MB::Ok) << int(MB::NoButton) << ESCAPE << int(MB::Ok);
}

void TestMessageBoxDravo::answer()
{
    QFETCH(bool, question);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(Action, action);
    QFETCH(int, expected);
    const auto shown = QMessageBox::StandardButtons(buttons);
    const auto byDefault = QMessageBox::StandardButton(defaultButton);

    bool stuck = false;
    // Queued before the box is shown, because question() and warning() return only when the box is
    // closed; the lambda runs inside their event loop.
    QTimer::singleShot(0, this, [&] {
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (action == ESCAPE)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == CLOSE)
            box->close();
        else
            merchantClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        // A box that ignored the action would block the test.
        QTimer::singleShot(500, this, [&stuck, box] {
            // The guarded pointer turns null once the box is destroyed, so a timer that fires late
            // touches neither the box nor the local variable stuck.
            if (box) {
                stuck = true;
                // The qualified call goes straight to QDialog's version and past any override that
                // might keep the box open.
                box->QDialog::done(0);
            }
        });
    });
    const QMessageBox::StandardButton answer = question
        ? MessageBoxDravo::question(nullptr, QString(), "Remove?", shown, byDefault)
        : MessageBoxDravo::warning(nullptr, QString(), "Failed", shown, byDefault);
    QVERIFY(!stuck);
    QCOMPARE(int(answer), expected);
}

TM_REGISTER_TEST(TestUserApplicationSettings);
TM_REGISTER_TEST(TestMessageBoxDravo);


#include "tst_dravocomponents.moc"
