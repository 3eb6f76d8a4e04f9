/*
 * Drives the project dialogs the way a user does, with clicks and keys, and checks what each run
 * leaves on disk, in the recent-projects list and in the open project. The dialogs block in modal
 * loops of their own, so a test first arms whenModal() or closeNextBox() and only then makes the
 * call or click that opens the window; an inner window is armed from inside the action for the
 * outer one. initTestCase() points the documents and data folders into one temporary folder shared
 * by all tests, so tests use separate project names or remove what they made there. Around each
 * test, init() and cleanup() empty the recent list, run a watchdog and close the shared Project
 * and ProjectSettings instances. runDemoCopy() runs in a second process, started and killed by
 * abandonedDemoCopyRemovedAtStart().
 */
#include "ConditionWait.h"
#include "MissingPart.h"
#include "tst_project_manager.h"

#include "ApplicationUtils.h"
#include "DemoDatas.h"
#include "DemoProjects.h"
#include "EditProjectNameDialog.h"
#include "FileSnapshot.h"
#include "FileUtils.h"
#include "FrameDashboard.h"
#include "FrameDialogMgr.h"
#include "InfoProject.h"
#include "InputValidatorUtils.h"
#include "ListProjectWidget.h"
#include "ListWidgetRemovableItem.h"
#include "LocalSqlDatabase.h"
#include "MainWindow.h"
#include "MarketDatabaseModel.h"
#include "NewProjectDialog.h"
#include "ProjectManagerDialog.h"
#include "ProjectSettings.h"
#include "ProjectShop.h"
#include "SettingsFileUtils.h"
#include "TestFiles.h"
#include "TestRegistry.h"
#include "UserApplicationSettings.h"
#include "WidgetEditionPayments.h"
#include "WidgetListingPayment.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "DanglingRows.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <JlCompress.h>

#include <functional>

namespace {

// Calls action with the first modal window of class T, from inside that window's own run.
// A window that never comes fails the test and ends the modal run that waits instead.
template <typename T>
QPointer<QTimer> whenModal(std::function<void(T*)> action, int timeoutMs = 10000)
{
    // Owned by the application and not by the caller, because most callers drop the returned
    // pointer. The timer deletes itself once it has found its window or given up.
    auto* timer = new QTimer(qApp);
    timer->setInterval(20);
    QElapsedTimer clock;
    clock.start();
    // The lambda keeps a copy of the clock, already started, so elapsed() counts from the call to
    // whenModal() and not from the first tick. The timer is also the context object, so the
    // connection ends with it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action, clock, timeoutMs] {
        // Looks only at the topmost modal window. While a window of another class is on top the
        // timer goes on polling, every 20 ms, until the timeout.
        QWidget* modal = QApplication::activeModalWidget();
        if (T* window = qobject_cast<T*>(modal)) {
            // Stopped before the action runs: the action may open another modal window, whose
            // event loop would otherwise deliver this timer's ticks again and repeat the action.
            timer->stop();
            timer->deleteLater();
            action(window);
        } else if (clock.elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            // qFail() records the failure but does not leave the function, so the waiting window
            // still has to be closed below.
            QTest::qFail(qPrintable(QStringLiteral("no modal %1 came").arg(T::staticMetaObject.className())),
                         __FILE__, __LINE__);
            // Rejecting whatever dialog is on top lets its blocked exec() return, and the test can
            // go on to its end. With no modal window at all the cast gives null and nothing is
            // closed.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start();
    // The QPointer turns null when the timer deletes itself, so a caller that may not get its
    // window can delete the result in either case.
    return timer;
}

// Closes the next message box, keeping its text.
QPointer<QTimer> closeNextBox(QString* text, QMessageBox::StandardButton answer = QMessageBox::NoButton)
{
    // The text is copied out because the box may be gone when the test looks at it. The pointer is
    // written from a later timer tick, so the string must outlive the box; null means the text is
    // not wanted.
    return whenModal<QMessageBox>([text, answer](QMessageBox* box) {
        if (text)
            *text = box->text();
        // NoButton stands for leaving the box with Escape; any other value must be a button that
        // the box really has.
        if (answer == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            merchantClick(box->button(answer));
    });
}

// The QVERIFY here returns from this helper alone. If the button is missing the caller carries on
// with the dialog still open, and the watchdog or the caller's own reject() has to end it.
void clickButtonBox(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(box && box->button(which));
    merchantClick(box->button(which), Qt::LeftButton);
}

// Gives full paths of files and folders, hidden ones included, and no contents: two equal results
// mean that nothing was added, removed or renamed. Sorted because QDirIterator promises no order.
QStringList treeOf(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

// The recent list outlives a single test, and the tests compare it entry by entry, so it is
// emptied both before and after each one.
void clearRecentProjects()
{
    UserApplicationSettings* settings = UserApplicationSettings::settings();
    for (const QString& path : settings->listOpenedProjects())
        settings->removeFromOpenedProjects(path);
}

// Runs sql on a closed database file; the first column of its first row (invalid on failure).
QVariant runSql(const QString& file, const QString& sql, bool readOnly = true)
{
    QVariant result;
    const QString connection = QStringLiteral("run_sql");
    {
        // The inner block ends the lives of db and query before removeDatabase(); Qt warns that
        // the connection is still in use when a handle to it remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        // Connection options only count when set before open(). Read-only mode keeps a check from
        // changing the file it looks at, and also from creating a missing one.
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // Three outcomes are kept apart: a failed statement leaves the result invalid, a
            // statement without rows gives a valid null string, and otherwise the first value is
            // returned. So DROP TABLE, which returns no row, still passes an isValid() check.
            if (query.exec(sql))
                result = query.next() ? query.value(0) : QVariant(QString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

// Rows of a table of a closed project database; -1 when it can't be read.
long long countRows(const QString& projectDir, const QString& table)
{
    // The folder must end with a slash, as makeProject() returns it, since the file name is simply
    // appended. The -1 keeps an unreadable table apart from an empty one, which gives 0.
    const QVariant count = runSql(projectDir + Project::DATABASE_FILE_NAME, QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return count.isValid() ? count.toLongLong() : -1;
}

// A folder name of its own for each row of a data-driven test.
QString rowFolderName(const char* stem)
{
    // Each run of characters other than letters, digits and underscore becomes one underscore:
    // stem "repair" with the row "names table, go on" gives "repair_names_table_go_on". Rows of
    // one test thus never meet in the same project folder, as long as their tags differ in more
    // than punctuation.
    return QLatin1String(stem) + QLatin1Char('_')
           + QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
}

ListProjectWidget* listOf(QWidget* dialog)
{
    return dialog->findChild<ListProjectWidget*>(QStringLiteral("listWidget"));
}

// Neither the button box nor the button is checked for null, so the dialog passed in must have
// both.
QPushButton* okOf(QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

QStringList entriesOf(const ListProjectWidget* list)
{
    // Collects the stored project paths from top to bottom, not the labels shown, so that the
    // order can be compared with the recent list of the settings.
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->data(ListWithRemovableItemWidget::ROLE_DATA).toString();
    return entries;
}

// The parent test hands its two arguments to the child process through these environment
// variables.
const char* const ENV_DEMO_COPY = "TM_DEMO_COPY";           // the demo folder's name
const char* const ENV_DEMO_COPY_NAME = "TM_DEMO_COPY_NAME"; // the new project's name

// The child: makes a project from a demo through the new-project dialog, as the merchant does.
int runDemoCopy(int, char**)
{
    // Works on the dialog without showing it or running its loop: accept() is called directly and
    // does the whole copy before it returns. The parent kills the process during that call, so the
    // exit codes matter only when the copy never got that far.
    NewProjectDialog dialog;
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
    // Starts at 1 because row 0 is the empty shop, whose folder is an empty string. If several
    // folders end with the wanted name, the last one stays selected.
    for (int row = 1; row < list->count(); ++row) {
        if (list->item(row)->data(NewProjectDialog::ROLE_FOLDER).toString().endsWith(qEnvironmentVariable(ENV_DEMO_COPY)))
            list->setCurrentRow(row);
    }
    // Row 0, or -1 for no selection, means that the demo was not found. Exit code 3 tells this
    // apart from a refused dialog, which gives 4; the parent prints the code when no copy started.
    if (list->currentRow() < 1)
        return 3;
    dialog.findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(qEnvironmentVariable(ENV_DEMO_COPY_NAME));
    dialog.accept();
    return dialog.result() == QDialog::Accepted ? 0 : 4;
}

} // namespace

// The name demoCopy must stay the same as the value abandonedDemoCopyRemovedAtStart() puts in
// TM_TEST_CHILD.
TM_REGISTER_CHILD(demoCopy, runDemoCopy);

void TestProjectManager::initTestCase()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    // The final slash matters: the paths in these tests are built by plain appending, and compared
    // as text with the paths the program reports.
    mRoot = mDir->path() + QLatin1Char('/');
    mDocuments = mRoot + QStringLiteral("documents/");
    QVERIFY(QDir().mkpath(mDocuments));
    // Both variables are set before the first use of the paths, so that the user's own documents
    // and data are left out of the run. Child processes started later inherit them.
    qputenv(ApplicationUtils::ENV_DOCUMENTS_DIR, QFile::encodeName(mDocuments));
    qputenv(ApplicationUtils::ENV_DATA_DIR, QFile::encodeName(mRoot + QStringLiteral("data")));
    QVERIFY(QFileInfo(ApplicationUtils::pathDatas()).isDir());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    QVERIFY(ProjectShop::instance());
    // The demo projects are offered here once for all tests; newProjectFromDemo() still looks for
    // its demo folder itself and reports it missing when it is not there.
    QVERIFY(offerBuildDemoProjects());
}

void TestProjectManager::init()
{
    clearRecentProjects();
    // A window nobody answers would block the run: close it and fail instead.
    mWatchdog.reset(new QTimer);
    // One shot per test, at 30 seconds, which is longer than the 10 seconds whenModal() waits. The
    // more precise failure of whenModal() therefore comes first when an expected window never
    // appears.
    mWatchdog->setSingleShot(true);
    QObject::connect(mWatchdog.data(), &QTimer::timeout, [] {
        QTest::qFail("a modal window was left open", __FILE__, __LINE__);
        // Several modal windows may be stacked, so the top one is closed again and again until
        // none is left. Closing only one would leave the outer exec() calls blocked.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            QCoreApplication::processEvents();
        }
    });
    mWatchdog->start(30000);
}

void TestProjectManager::cleanup()
{
    // Comes before the projects are closed, so a project that the test left open is still open
    // during this check.
    verifyNoDanglingRows();
    // Destroying the timer stops it, so it can't fire into the next test; init() makes a new one.
    mWatchdog.reset();
    // Project and ProjectSettings are separate shared instances, and each has to be closed or the
    // next test would start with one of them still open.
    Project::instance()->closeProject();
    ProjectSettings::settings()->closeProject();
    clearRecentProjects();
}

// Returns the folder with its final slash, or an empty string on failure, which callers test with
// isEmpty(). The project is created by opening it and is closed again at once, so it exists on
// disk but is not the current one. It is not put in the recent list here: tests do that
// themselves, in the order they need. The name may hold subfolders, as in "a/b/shop".
QString TestProjectManager::makeProject(const QString& name)
{
    const QString path = mRoot + name + QLatin1Char('/');
    if (!QDir().mkpath(path))
        return QString();
    Project* project = Project::instance();
    if (!project->openProject(path, true, nullptr)) {
        qWarning() << "project not created:" << project->errorMessage();
        return QString();
    }
    project->closeProject();
    return path;
}

void TestProjectManager::extractProjectName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::newRow("folder") << "/a/b/shop/" << true << "shop" << "/a/b/";
    QTest::newRow("no final slash") << "/a/b/shop" << true << "shop" << "/a/b/";
    // Without a slash nothing is found: the name given by the caller stays as it was, while the
    // parent is emptied.
    QTest::newRow("no slash") << "shop" << false << "kept" << "";
}

void TestProjectManager::extractProjectName()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, name);
    QFETCH(QString, parent);
    // Both outputs start with recognisable values, so the test can tell an output left alone
    // ("kept" stays) from one that was cleared ("emptied" becomes an empty string).
    QString outName = QStringLiteral("kept");
    QString outParent = QStringLiteral("emptied");
    QCOMPARE(ProjectManagerDialog::extractProjectNameFromFolder(path, outName, outParent), found);
    QCOMPARE(outName, name);
    QCOMPARE(outParent, parent);
}

void TestProjectManager::projectNameRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "shop" << true;
    QTest::newRow("spaces inside") << "my shop" << true;
    QTest::newRow("dots inside") << "my..shop" << true;
    QTest::newRow("accents") << "Boutique été" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("up and out") << "../escape" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("parent") << ".." << false;
    // Blanks around the dots must not get the parent folder past the rule.
    QTest::newRow("parent in blanks") << " .. " << false;
    QTest::newRow("current") << "." << false;
    // 290 characters exceed the limit and 243 is the greatest length accepted; projectNameRules()
    // looks for both numbers in the refusal text.
    QTest::newRow("longer than a folder name") << QString(290, QLatin1Char('n')) << false;
    QTest::newRow("the longest") << QString(243, QLatin1Char('n')) << true;
}

// The same names in the new-project dialog (the folder is made in the location) and in the
// rename dialog (the folder is renamed in its parent folder).
void TestProjectManager::projectNameRules()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // Taken before the dialog runs and compared after it: a refused name must leave no folder, and
    // an accepted one is removed by the test first.
    const QStringList before = treeOf(mRoot);

    QString refusal;
    QString path;
    {
        NewProjectDialog dialog;
        whenModal<NewProjectDialog>([&](NewProjectDialog* shown) {
            shown->findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(name);
            // Armed before OK is clicked, because a refusal box blocks inside that click. The
            // click returns only after the box has been closed.
            QPointer<QTimer> box = closeNextBox(&refusal);
            clickButtonBox(shown, QDialogButtonBox::Ok);
            // For a valid name the timer is still waiting and would fail the test after its 10
            // seconds, so it is deleted here. After a refusal the pointer may already be null, and
            // deleting null does nothing.
            delete box.data(); // no box came
            // A refused name leaves the dialog open; rejecting it lets exec() return with the
            // Rejected result checked below.
            if (shown->isVisible())
                shown->reject();
        });
        const int result = dialog.exec();
        QCOMPARE(result, int(valid ? QDialog::Accepted : QDialog::Rejected));
        path = dialog.projectPath();
    }
    if (valid) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(path, mDocuments + name + "/");
        QVERIFY(QFileInfo(path).isDir());
        // The documents folder is shared and must match the earlier listing again, so the folder
        // just made is taken away.
        QVERIFY(QDir(path).removeRecursively());
    } else {
        QVERIFY(!refusal.isEmpty());
        QVERIFY(path.isEmpty());
    }
    // A name too long is refused for its length, with the limit.
    if (name.size() > 255)
        QVERIFY2(refusal.contains(QStringLiteral("290 characters")) && refusal.contains(QStringLiteral("at most 243")),
                 qPrintable(refusal));
    QCOMPARE(treeOf(mRoot), before);

    refusal.clear();
    // Only the dialog is run here, with no project behind it, so no folder is renamed. The
    // renaming itself is covered by renameProject() and renameRefused().
    EditProjectNameDialog rename(nullptr, QStringLiteral("old"));
    QLineEdit* edit = rename.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    whenModal<EditProjectNameDialog>([&](EditProjectNameDialog* shown) {
        // The old name must come up selected, so that typing replaces it. A failed check here
        // leaves only the lambda, with the dialog still open; the watchdog then closes it.
        QCOMPARE(edit->selectedText(), QStringLiteral("old"));
        edit->setText(name);
        QPointer<QTimer> box = closeNextBox(&refusal);
        clickButtonBox(shown, QDialogButtonBox::Ok);
        delete box.data();
        if (shown->isVisible())
            shown->reject();
    });
    QCOMPARE(rename.exec(), int(valid ? QDialog::Accepted : QDialog::Rejected));
    if (valid) {
        // The dialog hands out the name without the blanks around it.
        QCOMPARE(rename.newName(), name.trimmed());
    } else {
        // A blank name is refused on the line edit itself, any other with a message box.
        QVERIFY(!refusal.isEmpty() || !InputValidatorUtils::inputError(edit).isEmpty());
    }
}

void TestProjectManager::recentProjectsListed()
{
    const QString alpha = makeProject(QStringLiteral("alpha"));
    const QString beta = makeProject(QStringLiteral("beta"));
    const QString gamma = makeProject(QStringLiteral("gamma"));
    QVERIFY(!alpha.isEmpty() && !beta.isEmpty() && !gamma.isEmpty());
    // Gives beta the address of an installed shop, while gamma loses its information file below.
    // With alpha left as created, the list has one entry of each kind.
    InfoProject installed;
    installed.mUrlAddress = QStringLiteral("https://beta.example/");
    QVERIFY(installed.write(beta + InfoProject::FILE_NAME));
    QVERIFY(QFile::remove(gamma + InfoProject::FILE_NAME));
    UserApplicationSettings* settings = UserApplicationSettings::settings();
    // The latest project added comes first in the list, so adding gamma, beta and alpha shows
    // alpha, beta and gamma.
    settings->addOpenedProject(gamma);
    settings->addOpenedProject(beta);
    settings->addOpenedProject(alpha);

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ListProjectWidget* list = listOf(&dialog);
    QCOMPARE(entriesOf(list), (QStringList{alpha, beta, gamma}));
    QVERIFY(list->isVisible());
    QVERIFY(okOf(&dialog)->isVisible());
    // Nothing was clicked yet: the topmost entry is selected from the start.
    QCOMPARE(dialog.currentSelectedProject(), alpha);

    // Closed before its shop was installed / installed / no information file.
    const int INFO = ListProjectWidget::ROLE_INFO_AVAILABLE;
    const int URL = ListProjectWidget::ROLE_URL;
    QVERIFY(list->item(0)->data(INFO).toBool());
    QCOMPARE(list->item(0)->data(URL).toString(), QString());
    QVERIFY(list->item(1)->data(INFO).toBool());
    QCOMPARE(list->item(1)->data(URL).toString(), QStringLiteral("https://beta.example/"));
    // A missing information file only marks the entry; the project stays listed, and the end of
    // this test opens it.
    QVERIFY(!list->item(2)->data(INFO).toBool());
    QCOMPARE(list->item(2)->toolTip(), gamma);

    // The open button follows the selection.
    QVERIFY(list->removableItemWidget(list->item(0))->openButton()->isVisible());
    QVERIFY(!list->removableItemWidget(list->item(1))->openButton()->isVisible());
    QVERIFY(!dialog.grab().isNull()); // paints every entry

    // Return with no current entry does nothing.
    list->setCurrentItem(static_cast<QListWidgetItem*>(nullptr));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(!Project::instance()->isOpen());

    // A double click opens the entry; the dialog closes accepted on the open project.
    const QRect rect = list->visualItemRect(list->item(2));
    // visualItemRect() is in the coordinates of the viewport, so the clicks go to the viewport and
    // not to the list widget. The single click comes first, as with a real pointer, and makes the
    // entry current.
    merchantClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    merchantDoubleClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(Project::instance()->isOpen());
    QCOMPARE(Project::instance()->currentProjectDir(), gamma);
    QCOMPARE(ProjectSettings::settings()->projectFolder(), gamma);
    QCOMPARE(settings->lastOpenedProject(), gamma);
}

void TestProjectManager::renameProject()
{
    const QString other = makeProject(QStringLiteral("other"));
    // The project lies two folders deep, so the test shows that a rename stays within the parent
    // folder and does not move the project to the root.
    QVERIFY(QDir().mkpath(mRoot + QStringLiteral("a/b")));
    const QString shop = makeProject(QStringLiteral("a/b/shop"));
    QVERIFY(!shop.isEmpty() && !other.isEmpty());
    UserApplicationSettings::settings()->addOpenedProject(other);
    UserApplicationSettings::settings()->addOpenedProject(shop);
    const QString renamed = mRoot + QStringLiteral("a/b/boutique/");

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ListProjectWidget* list = listOf(&dialog);
    QCOMPARE(entriesOf(list), (QStringList{shop, other}));
    // Armed before the rename button is clicked: that click runs the rename dialog and returns
    // only when it has closed.
    whenModal<EditProjectNameDialog>([](EditProjectNameDialog* shown) {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
        QCOMPARE(edit->text(), QStringLiteral("shop"));
        QCOMPARE(edit->selectedText(), QStringLiteral("shop"));
        // Real key presses replace the selected old name. The blanks typed around "boutique" must
        // be gone from the folder name, which is expected as "a/b/boutique/".
        QTest::keyClicks(edit, QStringLiteral(" boutique "));
        clickButtonBox(shown, QDialogButtonBox::Ok);
    });
    merchantHover(list->removableItemWidget(list->item(0)));
    merchantClick(list->removableItemWidget(list->item(0))->renameButton());

    QVERIFY(!QFileInfo::exists(shop));
    QVERIFY(QFileInfo::exists(renamed + Project::DESCRIPTOR_FILE_NAME));
    // The renamed project keeps its place at the top, in the dialog and in the saved settings; a
    // stale path in either would point at a folder that no longer exists.
    QCOMPARE(entriesOf(list), (QStringList{renamed, other}));
    QCOMPARE(UserApplicationSettings::settings()->listOpenedProjects(), (QStringList{renamed, other}));

    // The renamed project opens from its entry.
    merchantClick(okOf(&dialog), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Project::instance()->currentProjectDir(), renamed);
}

void TestProjectManager::renameRefused()
{
    const QString shop = makeProject(QStringLiteral("kept"));
    const QString taken = makeProject(QStringLiteral("taken"));
    QVERIFY(!shop.isEmpty() && !taken.isEmpty());
    UserApplicationSettings::settings()->addOpenedProject(shop);
    // Both projects exist by now, so the comparison below shows that neither folder was moved,
    // merged or overwritten.
    const QStringList before = treeOf(mRoot);

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ListProjectWidget* list = listOf(&dialog);
    QString warning;
    whenModal<EditProjectNameDialog>([&](EditProjectNameDialog* shown) {
        shown->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QStringLiteral("taken"));
        // This timer does not depend on the rename dialog, so it answers the warning whether it
        // comes over that dialog or after it has closed. The text goes into a local of the test,
        // which outlives both.
        closeNextBox(&warning);
        clickButtonBox(shown, QDialogButtonBox::Ok);
    });
    merchantHover(list->removableItemWidget(list->item(0)));
    merchantClick(list->removableItemWidget(list->item(0))->renameButton());

    QCOMPARE(warning, QStringLiteral("Can't rename project to taken"));
    QCOMPARE(treeOf(mRoot), before);
    QCOMPARE(entriesOf(list), QStringList{shop});
    QCOMPARE(UserApplicationSettings::settings()->listOpenedProjects(), QStringList{shop});
}

void TestProjectManager::removeProject_data()
{
    QTest::addColumn<int>("answer"); // QMessageBox::NoButton: Escape
    QTest::addColumn<bool>("removed");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
    QTest::newRow("Escape") << int(QMessageBox::NoButton) << false;
}

void TestProjectManager::removeProject()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QString first = makeProject(QStringLiteral("first"));
    const QString second = makeProject(QStringLiteral("second"));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // Added first so that "first", added after it, is at row 0, the row whose remove button is
    // clicked.
    UserApplicationSettings::settings()->addOpenedProject(second);
    UserApplicationSettings::settings()->addOpenedProject(first);

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ListProjectWidget* list = listOf(&dialog);
    QString question;
    closeNextBox(&question, QMessageBox::StandardButton(answer));
    merchantHover(list->removableItemWidget(list->item(0)));
    merchantClick(list->removableItemWidget(list->item(0))->removeButton());
    QCOMPARE(question, QStringLiteral("Confirm remove recent projet entry ?"));

    // With Yes only "second" is left. With No or Escape both entries stay in their order, so an
    // answer other than Yes must count as a refusal.
    const QStringList left = removed ? QStringList{second} : QStringList{first, second};
    QCOMPARE(entriesOf(list), left);
    QCOMPARE(UserApplicationSettings::settings()->listOpenedProjects(), left);
    QVERIFY(QFileInfo::exists(first + Project::DESCRIPTOR_FILE_NAME)); // the folder stays
    QVERIFY(list->isVisible());
    if (!removed)
        return;

    // Removing the last entry hides the list and Ok at once.
    closeNextBox(nullptr, QMessageBox::Yes);
    merchantHover(list->removableItemWidget(list->item(0)));
    merchantClick(list->removableItemWidget(list->item(0))->removeButton());
    // The list is down to "second" after the first removal, so row 0 is now that entry and this
    // second removal empties it.
    QCOMPARE(list->count(), 0);
    QVERIFY(UserApplicationSettings::settings()->listOpenedProjects().isEmpty());
    QVERIFY(!list->isVisible());
    QVERIFY(!okOf(&dialog)->isVisible());
    QVERIFY(QFileInfo::exists(second + Project::DESCRIPTOR_FILE_NAME));
}

void TestProjectManager::quitFromManager_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Close") << false;
    QTest::newRow("Escape") << true;
}

void TestProjectManager::quitFromManager()
{
    QFETCH(bool, escape);
    const QString shop = makeProject(QStringLiteral("quit"));
    UserApplicationSettings::settings()->addOpenedProject(shop);

    ProjectManagerDialog dialog;
    whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
        if (escape)
            QTest::keyClick(shown, Qt::Key_Escape);
        else
            clickButtonBox(shown, QDialogButtonBox::Close);
    });
    // 0 is the value of QDialog::Rejected. Both ways out, the Close button and Escape, must give
    // the same result.
    QCOMPARE(dialog.execFromContructor(), 0);
    // The wish to quit is read from a static function, apart from the dialog's result; the tests
    // that open a project check that it is false.
    QVERIFY(WindowSwitcherDialog::forceQuitApp());
    QVERIFY(!Project::instance()->isOpen());
    QVERIFY(!ProjectSettings::settings()->isOpen());
}

// From the keyboard alone: the focus starts in the list, Down picks the next project and Return
// opens it; the program does not quit.
void TestProjectManager::keyboardOpensTheProject()
{
    const QString first = makeProject(QStringLiteral("keys first"));
    const QString second = makeProject(QStringLiteral("keys second"));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // Added in reverse, so "keys first" is on top and selected; one press of Down must reach "keys
    // second".
    UserApplicationSettings::settings()->addOpenedProject(second);
    UserApplicationSettings::settings()->addOpenedProject(first);

    ProjectManagerDialog dialog;
    QString picked;
    whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
        (void)QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }, CONDITION_WAIT_MS);
        merchantKey(Qt::Key_Down);
        // Read before Return is pressed, so that a wrong selection can be told apart from a
        // failure to open.
        picked = shown->currentSelectedProject();
        merchantKey(Qt::Key_Return);
        // If Return did not open the project the dialog is still up; rejecting it ends the blocked
        // call, and the checks below report the failure.
        if (shown->isVisible())
            shown->reject();
    });
    QCOMPARE(dialog.execFromContructor(), int(QDialog::Accepted));
    QVERIFY(!WindowSwitcherDialog::forceQuitApp());
    QCOMPARE(picked, second);
    QVERIFY(Project::instance()->isOpen());
    QCOMPARE(Project::instance()->currentProjectDir(), second);
}

// The main window builds its menus and dashboard once the project manager is left: the project
// opened there shows on the dashboard and in the window's title as if they had seen it open.
void TestProjectManager::mainWindowShowsProjectOpenedInManager()
{
    const QString shop = makeProject(QStringLiteral("Corner shop"));
    QVERIFY(!shop.isEmpty());
    UserApplicationSettings::settings()->addOpenedProject(shop);

    // Has to be armed before the MainWindow is built, because its constructor runs the project
    // manager and returns only once that is left.
    whenModal<ProjectManagerDialog>([](ProjectManagerDialog* shown) {
        // Nothing of the main window is built behind the project manager.
        QVERIFY(FrameDialogMgr::instance()->frames().isEmpty());
        merchantClick(okOf(shown), Qt::LeftButton);
    });
    MainWindow window;
    QVERIFY(!WindowSwitcherDialog::forceQuitApp());
    QCOMPARE(Project::instance()->currentProjectDir(), shop);
    QVERIFY(window.toolsMenu());
    // value(0) gives null on an empty list, where an index access would fail, so the next check
    // reports a missing dashboard cleanly.
    auto* dashboard = qobject_cast<FrameDashboard*>(FrameDialogMgr::instance()->frames().value(0));
    QVERIFY(dashboard);
    QCOMPARE(FrameDialogMgr::instance()->frames().size(), 1);
    QVERIFY(window.windowTitle().contains(QStringLiteral("Corner shop")));
    bool titled = false;
    // Looks through all labels for the complete title with the project name in brackets, as the
    // label is not looked up by an object name. The prefix goes through tr() so the comparison
    // holds in a translated run too.
    for (QLabel* label : dashboard->dashboardWidget()->findChildren<QLabel*>())
        titled = titled || label->text() == DashboardWidget::tr("Shop dashboard") + QStringLiteral(" (Corner shop)");
    QVERIFY(titled);
    window.show(); // as main() does
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TM_TRY_VERIFY(window.toolsMenu()->isEnabled());
}

void TestProjectManager::newEmptyProject()
{
    const QString expected = mDocuments + QStringLiteral("My shop/");
    {
        ProjectManagerDialog dialog;
        // The project manager is answered from inside its own loop. The action arms the
        // new-project dialog before clicking the button that opens it, because that click blocks
        // until the inner dialog has closed.
        whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
            // No recent project: only the buttons.
            QVERIFY(!listOf(shown)->isVisible());
            QVERIFY(!okOf(shown)->isVisible());
            whenModal<NewProjectDialog>([&](NewProjectDialog* created) {
                auto* list = created->findChild<QListWidget*>(QStringLiteral("listWidget"));
                QCOMPARE(list->currentRow(), 0);
                // Row 0 has an empty folder: no demo is copied and the shop starts empty. Other
                // tests rely on this when they search for demos from row 1.
                QCOMPARE(list->item(0)->data(NewProjectDialog::ROLE_FOLDER).toString(), QString());
                created->findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(QStringLiteral("My shop"));
                clickButtonBox(created, QDialogButtonBox::Ok);
            });
            merchantClick(shown->findChild<QPushButton*>(QStringLiteral("bt_create_new_project")), Qt::LeftButton);
        });
        QCOMPARE(dialog.execFromContructor(), int(QDialog::Accepted));
    }
    QVERIFY(!WindowSwitcherDialog::forceQuitApp());
    Project* project = Project::instance();
    QVERIFY(project->isOpen());
    QCOMPARE(project->currentProjectDir(), expected);
    QCOMPARE(ProjectSettings::settings()->projectFolder(), expected);
    QCOMPARE(UserApplicationSettings::settings()->lastOpenedProject(), expected);
    QVERIFY(QFileInfo::exists(expected + Project::DATABASE_FILE_NAME));
    // Closed before the rows are counted, since countRows() opens the database file through a
    // connection of its own.
    QVERIFY(project->closeProject());
    ProjectSettings::settings()->closeProject();
    // Even an empty shop starts with exactly one language.
    QCOMPARE(countRows(expected, QStringLiteral("system_lang")), 1LL);

    // Its database opens again from the recent projects.
    ProjectManagerDialog again;
    whenModal<ProjectManagerDialog>([this](ProjectManagerDialog* shown) {
        QCOMPARE(shown->currentSelectedProject(), mDocuments + QStringLiteral("My shop/"));
        merchantClick(okOf(shown), Qt::LeftButton);
    });
    QCOMPARE(again.execFromContructor(), int(QDialog::Accepted));
    QVERIFY(project->isOpen());
    QCOMPARE(project->currentProjectDir(), expected);
}

void TestProjectManager::newProjectProposesFreeName()
{
    // Only a folder is made, with no project in it: its existence alone makes the name taken, so
    // the dialog must propose "Untitled project (2)".
    QVERIFY(QDir().mkpath(mDocuments + QStringLiteral("Untitled project")));
    NewProjectDialog dialog;
    QString warning;
    whenModal<NewProjectDialog>([&](NewProjectDialog* shown) {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("edit_project_name"));
        QCOMPARE(edit->text(), QStringLiteral("Untitled project (2)"));
        // A typed name is checked only at OK.
        edit->setText(QStringLiteral("Untitled project"));
        closeNextBox(&warning);
        clickButtonBox(shown, QDialogButtonBox::Ok);
        // The refusal must leave the dialog open with the typed name unchanged, so the user can
        // correct it. The test then rejects the dialog itself to end exec().
        QVERIFY(shown->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Untitled project"));
        shown->reject();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(warning, QStringLiteral("The folder Untitled project already exists !"));
    QVERIFY(dialog.projectPath().isEmpty());
    // Removed because the documents folder is shared: left there, it would change the free name
    // proposed to later dialogs.
    QVERIFY(QDir(mDocuments + QStringLiteral("Untitled project")).removeRecursively());
}

void TestProjectManager::failedOpenKeepsManager_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("not a project") << "empty";
    QTest::newRow("damaged database") << "damaged";
    QTest::newRow("database of a later format") << "newer";
}

void TestProjectManager::failedOpenKeepsManager()
{
    QFETCH(QString, fault);
    const QString good = makeProject(QStringLiteral("good"));
    // For the "missing" row this path is never created. The "empty" row gets a bare folder, and
    // the other two rows a real project that is spoilt afterwards.
    QString bad = mRoot + fault + QLatin1Char('/');
    if (fault == QLatin1String("empty")) {
        QVERIFY(QDir().mkpath(bad));
    } else if (fault == QLatin1String("damaged")) {
        bad = makeProject(fault);
        QFile database(bad + Project::DATABASE_FILE_NAME);
        // Truncating first drops the real database; what remains is 4096 letters "x", which has no
        // SQLite header.
        QVERIFY(database.open(QIODevice::WriteOnly | QIODevice::Truncate));
        database.write(QByteArray(4096, 'x'));
    } else if (fault == QLatin1String("newer")) {
        bad = makeProject(fault);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
            db.setDatabaseName(bad + Project::DATABASE_FILE_NAME);
            QVERIFY(db.open());
            // Only the version number is raised, by one, while the tables stay intact: the refusal
            // must come from the number alone.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(LocalSqlDatabase::FILE_FORMAT + 1)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    }
    UserApplicationSettings::settings()->addOpenedProject(good);
    // Added last, so the project that can't open is on top and selected when the manager appears.
    UserApplicationSettings::settings()->addOpenedProject(bad);

    QString warning;
    bool stayedOpen = false;
    ProjectManagerDialog dialog;
    whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
        QCOMPARE(shown->currentSelectedProject(), bad);
        closeNextBox(&warning);
        merchantClick(okOf(shown), Qt::LeftButton);
        // Read after the click has returned, that is after the warning was shown and closed: the
        // manager must still be there for a second choice.
        stayedOpen = shown->isVisible();
        // Still usable: the other project opens.
        listOf(shown)->setCurrentItem(good);
        merchantClick(okOf(shown), Qt::LeftButton);
    });
    QCOMPARE(dialog.execFromContructor(), int(QDialog::Accepted));
    QVERIFY(stayedOpen);
    QVERIFY2(!warning.isEmpty(), "the failure is told");
    if (fault == QLatin1String("newer")) {
        QVERIFY2(warning.contains(QStringLiteral("later version")) && warning.contains(QStringLiteral("file format %1").arg(LocalSqlDatabase::FILE_FORMAT + 1)),
                 qPrintable(warning));
    }
    QCOMPARE(Project::instance()->currentProjectDir(), good);
    QCOMPARE(ProjectSettings::settings()->projectFolder(), good);
    // Nothing was written into the folder that did not open.
    QVERIFY(!QFileInfo::exists(bad + UserProjectSettings::FILE_NAME));
    // A failed attempt must not become the last opened project, or the next start would propose it
    // again.
    QCOMPARE(UserApplicationSettings::settings()->lastOpenedProject(), good);
}

void TestProjectManager::newProjectFromDemo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("sideFiles"); // a -wal and a -shm lie beside the demo's database
    QTest::newRow("numeric products") << QString(DemoDatas::KEY_NUMERIC_PRODUCTS) << false;
    QTest::newRow("fashion, side files") << QString(DemoDatas::KEY_SHOP_FASHION) << true;
}

void TestProjectManager::newProjectFromDemo()
{
    QFETCH(QString, key);
    QFETCH(bool, sideFiles);
    const QString demo = ApplicationUtils::pathDatas() + NewProjectDialog::DEMO_PROJECTS_FOLDER + key + "/";
    if (!QFileInfo(demo).isDir())
        TM_MISSING("the build made no demo projects");
    // Counted before the made-up side files are written, because SQLite would look at a -wal file
    // lying beside the database.
    const long long products = countRows(demo, QStringLiteral("product"));
    const long long categories = countRows(demo, QStringLiteral("category"));
    const long long languages = countRows(demo, QStringLiteral("system_lang"));
    QVERIFY(products >= 12);
    QVERIFY(categories > 1);
    const QString database = demo + Project::DATABASE_FILE_NAME;
    if (sideFiles) {
        // The contents are filler, not a real journal. They only have to be recognised as changed,
        // removed or copied by the checks below.
        writeFile(database + "-wal", QByteArray(4096, 'w'));
        writeFile(database + "-shm", QByteArray(32768, '\0'));
    }
    // Taken after the side files are written, so it covers them as well.
    const QStringList demoBefore = fileSnapshot(demo);
    const QString expected = mDocuments + key + QStringLiteral(" shop/");
    QStringList made;
    QStringList hidden;

    ProjectManagerDialog dialog;
    whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
        whenModal<NewProjectDialog>([&](NewProjectDialog* created) {
            auto* list = created->findChild<QListWidget*>(QStringLiteral("listWidget"));
            QListWidgetItem* entry = nullptr;
            for (int row = 1; row < list->count(); ++row) {
                if (list->item(row)->data(NewProjectDialog::ROLE_FOLDER).toString().endsWith(key))
                    entry = list->item(row);
            }
            QVERIFY(entry);
            QCOMPARE(entry->text(), DemoDatas::labelDemoShop(key, DemoDatas::LABEL_TITLE));
            QCOMPARE(entry->data(NewProjectDialog::ROLE_DESCRIPTION).toString(),
                     DemoDatas::labelDemoShop(key, DemoDatas::LABEL_DESCRIPTION));
            // The preview role holds a file path; loading it shows that the file exists and can be
            // read as an image, not just that a path was set.
            QVERIFY(!QPixmap(entry->data(NewProjectDialog::ROLE_PREVIEW).toString()).isNull());
            list->setCurrentItem(entry);
            created->findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(key + QStringLiteral(" shop"));
            QVERIFY(!created->grab().isNull()); // paints the entries with their previews
            clickButtonBox(created, QDialogButtonBox::Ok);
            // The copy as made, before the project opens in it.
            made = treeOf(expected);
            // Read right after the click, when the copy has ended but its dialog's action has not.
            // Names starting with a dot would be work folders such as the ".Crashed shop.part"
            // seen in abandonedDemoCopyRemovedAtStart().
            hidden = QDir(mDocuments).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        });
        merchantClick(shown->findChild<QPushButton*>(QStringLiteral("bt_create_new_project")), Qt::LeftButton);
    });
    QCOMPARE(dialog.execFromContructor(), int(QDialog::Accepted));
    QCOMPARE(Project::instance()->currentProjectDir(), expected);
    // The row counts below read the database file directly, so the project must be closed first.
    QVERIFY(Project::instance()->closeProject());

    QVERIFY(made.contains(expected + Project::DATABASE_FILE_NAME));
    QVERIFY(made.contains(expected + Project::DESCRIPTOR_FILE_NAME));
    QVERIFY(made.contains(expected + NewProjectDialog::DEMO_PREVIEW_FILE));
    // The side files belong to the demo's own database file and must not be carried over to the
    // copy.
    QVERIFY(!made.contains(expected + Project::DATABASE_FILE_NAME + "-wal"));
    QVERIFY(!made.contains(expected + Project::DATABASE_FILE_NAME + "-shm"));
    QCOMPARE(hidden, QStringList()); // no work folder left beside it
    // Nothing of the demo changed, side files included.
    QCOMPARE(fileSnapshot(demo), demoBefore);
    QFile::remove(database + "-wal");
    QFile::remove(database + "-shm");
    QCOMPARE(countRows(expected, QStringLiteral("product")), products);
    QCOMPARE(countRows(expected, QStringLiteral("category")), categories);
    QCOMPARE(countRows(expected, QStringLiteral("system_lang")), languages);
    // The documents folder is shared, so the finished copy is taken away again.
    QVERIFY(QDir(expected).removeRecursively());
}

// A demo whose database can't be copied: the user is told, nothing is left behind.
void TestProjectManager::newProjectFromBrokenDemo()
{
    // Built straight into the folder of demo projects, so the dialog lists it as one more demo to
    // choose.
    const QString demo = ApplicationUtils::pathDatas() + NewProjectDialog::DEMO_PROJECTS_FOLDER + "broken_demo/";
    QVERIFY(QDir().mkpath(demo + "resources/images"));
    writeFile(demo + Project::DESCRIPTOR_FILE_NAME, "{\"format\": 1}");
    writeFile(demo + "resources/images/one.png", QByteArray(1000, 'p'));
    // 8192 letters "x" are no SQLite database. The descriptor and the image are sound, so it is
    // the database that makes the copy fail.
    writeFile(demo + Project::DATABASE_FILE_NAME, QByteArray(8192, 'x'));
    const QStringList demoBefore = fileSnapshot(demo);
    const QStringList documentsBefore = fileSnapshot(mDocuments);

    QString warning;
    bool stayed = false;
    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    whenModal<NewProjectDialog>([&](NewProjectDialog* created) {
        auto* list = created->findChild<QListWidget*>(QStringLiteral("listWidget"));
        for (int row = 1; row < list->count(); ++row) {
            if (list->item(row)->data(NewProjectDialog::ROLE_FOLDER).toString().endsWith(QStringLiteral("broken_demo")))
                list->setCurrentRow(row);
        }
        QVERIFY(list->currentRow() > 0);
        created->findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(QStringLiteral("From broken"));
        closeNextBox(&warning);
        clickButtonBox(created, QDialogButtonBox::Ok);
        // Noted before reject(), which would hide the dialog anyway. The failed copy must leave it
        // open, so the user can choose again.
        stayed = created->isVisible();
        created->reject();
    });
    dialog.createNewProject();
    // The demo is read and then deleted before any check, because a failing check returns at once
    // and would leave the broken demo in the list for the tests that follow.
    const QStringList demoAfter = fileSnapshot(demo);
    QVERIFY(QDir(demo).removeRecursively());

    QVERIFY(stayed);
    QVERIFY2(warning.contains(QStringLiteral("could not be made")), qPrintable(warning));
    QVERIFY(!Project::instance()->isOpen());
    QCOMPARE(fileSnapshot(mDocuments), documentsBefore);
    QCOMPARE(demoAfter, demoBefore);
}

void TestProjectManager::newShopPaymentsNotPrefilled_data()
{
    QTest::addColumn<QString>("key"); // the demo copied; empty for the empty shop
    QTest::newRow("empty shop") << QString();
    QTest::newRow("fashion demo") << QString(DemoDatas::KEY_SHOP_FASHION);
}

// A new shop has no payment method filled with made-up details: an empty shop has none, and
// the demo's placeholder details never count as configured.
void TestProjectManager::newShopPaymentsNotPrefilled()
{
    QFETCH(QString, key);
    ProjectManagerDialog dialog;
    whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
        whenModal<NewProjectDialog>([&](NewProjectDialog* created) {
            auto* list = created->findChild<QListWidget*>(QStringLiteral("listWidget"));
            for (int row = 0; row < list->count(); ++row) {
                const QString folder = list->item(row)->data(NewProjectDialog::ROLE_FOLDER).toString();
                // An empty key picks the row without a folder, which is the empty shop. It needs a
                // case of its own, because endsWith() with an empty string is true for every row.
                if (key.isEmpty() ? folder.isEmpty() : folder.endsWith(key))
                    list->setCurrentRow(row);
            }
            created->findChild<QLineEdit*>(QStringLiteral("edit_project_name"))->setText(rowFolderName("payments"));
            clickButtonBox(created, QDialogButtonBox::Ok);
        });
        merchantClick(shown->findChild<QPushButton*>(QStringLiteral("bt_create_new_project")), Qt::LeftButton);
    });
    QCOMPARE(dialog.execFromContructor(), int(QDialog::Accepted));
    QVERIFY(Project::instance()->isOpen());

    // Made only now, with the new project open, so that it shows the payment methods of that
    // project.
    WidgetEditionPayments page;
    page.show();
    ViewModules* view = page.listing()->view();
    // Both sides are pinned down: the demo must bring at least one method, otherwise the loop
    // below would check nothing and pass.
    if (key.isEmpty())
        QCOMPARE(view->count(), 0);
    else
        QVERIFY(view->count() > 0);
    for (int i = 0; i < view->count(); ++i) {
        auto* item = qobject_cast<WidgetPaymentItem*>(view->itemAt(i));
        QVERIFY(item);
        QVERIFY2(!item->isComplete(), qPrintable(item->textLabel()->text()));
    }
}

// What a copy from a demo stopped by a crash leaves is removed at the next start: only the
// folders our copy marks as its own, and only when the program that wrote them is gone.
void TestProjectManager::abandonedDemoCopyRemovedAtStart()
{
    // A demo of many files, so that the copy is still running when its process is killed.
    const QString demo = ApplicationUtils::pathDatas() + NewProjectDialog::DEMO_PROJECTS_FOLDER + "many_files/";
    QVERIFY(QDir().mkpath(demo + "resources"));
    writeFile(demo + Project::DESCRIPTOR_FILE_NAME, "{\"format\": 1}");
    // 3000 files of 4096 bytes are about 12 MB in many small steps, which leaves time to stop the
    // child halfway.
    for (int i = 0; i < 3000; ++i)
        writeFile(demo + QStringLiteral("resources/%1.png").arg(i), QByteArray(4096, 'p'));
    // The copy is built in a hidden folder named after the project, here ".Crashed shop.part", and
    // not under the final name.
    const QString crashed = mDocuments + QStringLiteral(".Crashed shop.part");

    QProcess child;
    // Starts from this process's environment, which already holds the documents and data folders
    // set in initTestCase(); without them the child would work in other folders than the ones
    // examined here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TM_TEST_CHILD"), QStringLiteral("demoCopy"));
    // The child shows no window, so it needs no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(ENV_DEMO_COPY), QStringLiteral("many_files"));
    environment.insert(QString::fromLatin1(ENV_DEMO_COPY_NAME), QStringLiteral("Crashed shop"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted());
    const QString crashedLock = crashed + QLatin1Char('/') + QLatin1String(NewProjectDialog::WORK_LOCK_FILE);
    // size() is 0 both for a missing file and for an empty one, so the loop below waits through
    // both states. It also ends when the child exits by itself or after 60 seconds;
    // waitForFinished(1) doubles as a pause of up to a millisecond.
    QElapsedTimer clock;
    clock.start();
    // Killed once the mark holds the child's process id (written just after the file is made).
    while (QFileInfo(crashedLock).size() == 0 && !child.waitForFinished(1) && clock.elapsed() < 60000) {
    }
    // The child is killed and not asked to end, so it gets no chance to tidy up, as in a crash.
    // Waiting for it afterwards matters: while the process lives, its lock still counts as held.
    child.kill();
    child.waitForFinished();
    QVERIFY2(QFileInfo::exists(crashedLock), qPrintable(QStringLiteral("the child's copy did not start, exit code %1")
                                                            .arg(child.exitCode())));
    // The final name must not exist after an interrupted copy, so a half-made project can't be
    // taken for a complete one.
    QVERIFY(!QFileInfo::exists(mDocuments + QStringLiteral("Crashed shop")));
    QVERIFY(QDir(demo).removeRecursively());

    // A copy under way (its program holds the mark), and a folder of that form that is not ours.
    const QString busy = mDocuments + QStringLiteral(".Busy shop.part-2");
    // Has the form of a work folder but gets no lock file, so nothing shows that the program made
    // it.
    const QString foreign = mDocuments + QStringLiteral(".Not ours.part");
    for (const QString& folder : {busy, foreign}) {
        QVERIFY(QDir().mkpath(folder));
        writeFile(folder + QStringLiteral("/one.png"), QByteArray(100, 'p'));
    }
    QLockFile held(busy + QLatin1Char('/') + QLatin1String(NewProjectDialog::WORK_LOCK_FILE));
    // This process takes the lock and stays alive, which stands in for another copy still running.
    // A wait of 0 makes the attempt fail at once if the lock is not free.
    QVERIFY(held.tryLock(0));

    // Exactly one of the three folders may go: the killed child's. The busy one is held by a
    // living process and the foreign one carries no mark.
    QCOMPARE(NewProjectDialog::removeAbandonedCopies(), 1);
    QVERIFY(!QFileInfo::exists(crashed));
    QVERIFY(QFileInfo::exists(busy + QStringLiteral("/one.png")));
    QVERIFY(QFileInfo::exists(foreign + QStringLiteral("/one.png")));
    // Releasing the lock also removes its file, so it is done before the folder is deleted.
    held.unlock();
    QVERIFY(QDir(busy).removeRecursively());
    QVERIFY(QDir(foreign).removeRecursively());
}

void TestProjectManager::damagedInfoFileKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    // Cut off in the middle of an attribute value, as after an interrupted write.
    QTest::newRow("truncated") << QByteArray("<Serializable><url_address val=\"https://a");
    // Read for the recent list while the manager is built: once a crash at every start.
    QTest::newRow("nested 50000 levels") << deeplyNestedXml(50000);
}

void TestProjectManager::damagedInfoFileKeptAside()
{
    QFETCH(QByteArray, content);
    const QString shop = makeProject(rowFolderName("info"));
    const QString info = shop + InfoProject::FILE_NAME;
    // Replaces the information file that makeProject() left, while the rest of the project stays
    // whole.
    writeFile(info, content);
    UserApplicationSettings::settings()->addOpenedProject(shop);

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ListProjectWidget* list = listOf(&dialog);
    QCOMPARE(entriesOf(list), QStringList{shop});
    // The damaged file costs the entry only its extra information: it is still listed, and the
    // click on OK below opens it.
    QVERIFY(!list->item(0)->data(ListProjectWidget::ROLE_INFO_AVAILABLE).toBool());
    merchantClick(okOf(&dialog), Qt::LeftButton);
    QCOMPARE(Project::instance()->currentProjectDir(), shop);
    QVERIFY(Project::instance()->closeProject());

    // The damaged bytes must be found unchanged under the suffixed name, and a readable file must
    // stand in their place.
    QCOMPARE(readFile(info + SettingsFileUtils::DAMAGED_SUFFIX), content);
    InfoProject written;
    QVERIFY2(written.read(info), qPrintable(written.errorString()));
}

void TestProjectManager::repairAsked_data()
{
    QTest::addColumn<QString>("damage"); // SQL run on the closed database
    QTest::addColumn<QString>("told");   // in the question
    QTest::addColumn<bool>("goOn");
    const QString dropNames = QStringLiteral("DROP TABLE product_loc");
    const QString emptyLanguages = QStringLiteral("DELETE FROM system_lang");
    // The second column is the piece of text the question must contain, so the user learns which
    // part is lost: the table's name, or that there is no language.
    QTest::newRow("names table, go on") << dropNames << "product_loc" << true;
    QTest::newRow("names table, stop") << dropNames << "product_loc" << false;
    QTest::newRow("languages, go on") << emptyLanguages << "no language" << true;
    QTest::newRow("languages, stop") << emptyLanguages << "no language" << false;
}

// An existing project that lost a table or its languages: a copy is kept and the user chooses.
void TestProjectManager::repairAsked()
{
    QFETCH(QString, damage);
    QFETCH(QString, told);
    QFETCH(bool, goOn);
    const QString shop = makeProject(rowFolderName("repair"));
    const QString database = shop + Project::DATABASE_FILE_NAME;
    // Needs write access, hence the false. The check passes for DROP and DELETE although they
    // return no row, since runSql() gives an invalid value only on failure.
    QVERIFY(runSql(database, damage, false).isValid());
    // An older copy aside is never replaced.
    const QString older = database + SettingsFileUtils::DAMAGED_SUFFIX;
    writeFile(older, "older copy");
    // Taken after the damage and after the older copy was written, because that is the state a
    // refusal must bring back.
    const QStringList before = fileSnapshot(shop);
    UserApplicationSettings::settings()->addOpenedProject(shop);

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString question;
    QStringList duringQuestion;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        // Listed while the question is still open, so the test can tell that the copy was made
        // before the answer and not after it.
        duringQuestion = QDir(shop).entryList(QDir::Files);
        merchantClick(box->button(goOn ? QMessageBox::Yes : QMessageBox::No));
    });
    merchantClick(okOf(&dialog), Qt::LeftButton);

    // The plain suffixed name is taken by the older copy, so the new one gets "-2" at its end.
    const QString copy = older + "-2";
    QVERIFY2(question.contains(told), qPrintable(question));
    QVERIFY2(question.contains(QDir::toNativeSeparators(copy)), qPrintable(question));
    QVERIFY(duringQuestion.contains(QFileInfo(copy).fileName())); // kept before anything changes
    QCOMPARE(readFile(older), QByteArray("older copy"));
    if (!goOn) {
        QVERIFY(dialog.isVisible());
        QVERIFY(!Project::instance()->isOpen());
        // Stopping must leave no trace: even the copy made for the question is gone again.
        QCOMPARE(fileSnapshot(shop), before); // the database as it was, no copy left
        return;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Project::instance()->currentProjectDir(), shop);
    QVERIFY(Project::instance()->closeProject());
    // The copy holds the database as it was; the project is whole again.
    const bool droppedNames = damage.startsWith(QLatin1String("DROP"));
    // For the dropped table the query fails on the copy, isValid() is false and so is
    // !droppedNames. For the emptied languages the table is still there and both sides are true.
    QCOMPARE(runSql(copy, QStringLiteral("SELECT COUNT(*) FROM product_loc")).isValid(), !droppedNames);
    // A project starts with one language. The copy thus holds 1 when only the names table was
    // dropped, and 0 when the languages were deleted.
    QCOMPARE(runSql(copy, QStringLiteral("SELECT COUNT(*) FROM system_lang")).toLongLong(), droppedNames ? 1LL : 0LL);
    // The table must exist again but be empty, which gives 0; a table still missing would give -1.
    QCOMPARE(countRows(shop, QStringLiteral("product_loc")), 0LL);
    QCOMPARE(countRows(shop, QStringLiteral("system_lang")), 1LL);
}

void TestProjectManager::openChosenFolder()
{
    QVERIFY(QDir().mkpath(mRoot + QStringLiteral("place")));
    const QString last = makeProject(QStringLiteral("place/last"));
    const QString chosen = makeProject(QStringLiteral("chosen"));
    UserApplicationSettings::settings()->addOpenedProject(last);

    QString start;
    ProjectManagerDialog dialog;
    whenModal<ProjectManagerDialog>([&](ProjectManagerDialog* shown) {
        whenModal<QFileDialog>([&](QFileDialog* files) {
            // Read before the folder is changed below, so it is the folder the program proposed.
            start = files->directory().absolutePath();
            files->setDirectory(chosen); // the dialog answers without the final "/"
            // QFileDialog declares accept() protected while QDialog has it public. The call
            // through the base class compiles and, being virtual, still runs the file dialog's own
            // version.
            static_cast<QDialog*>(files)->accept(); // as the dialog's own button does
        });
        merchantClick(shown->findChild<QPushButton*>(QStringLiteral("bt_open_project")), Qt::LeftButton);
    });
    QCOMPARE(dialog.execFromContructor(), int(QDialog::Accepted));
    QCOMPARE(start, mRoot + QStringLiteral("place")); // the folder holding the last project
    QCOMPARE(Project::instance()->currentProjectDir(), chosen);
    // The chosen folder must be saved with its final slash although the file dialog gave it
    // without one; otherwise one project could be listed under two spellings.
    QCOMPARE(UserApplicationSettings::settings()->listOpenedProjects(), (QStringList{chosen, last}));
}

void TestProjectManager::backupArchive()
{
    const QString shop = makeProject(QStringLiteral("saved"));
    UserApplicationSettings::settings()->addOpenedProject(shop);

    ProjectManagerDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString proposed;
    whenModal<QFileDialog>([&](QFileDialog* files) {
        // The first selected file is the name the program proposes. It is accepted as it stands,
        // so the archive is written there.
        proposed = files->selectedFiles().value(0);
        static_cast<QDialog*>(files)->accept(); // the proposed file
    });
    // Called directly and returns once the file dialog has been answered and the backup is done,
    // so the archive can be read right after.
    dialog.createProjectBackup();

    // The project name, then date and time down to the minute, as in "saved_2030-01-31-09h05.zip".
    // The anchors allow nothing before or after it.
    const QRegularExpression name(QStringLiteral("^saved_\\d{4}-\\d{2}-\\d{2}-\\d{2}h\\d{2}\\.zip$"));
    QCOMPARE(QFileInfo(proposed).path() + QLatin1Char('/'), mDocuments);
    QVERIFY2(name.match(QFileInfo(proposed).fileName()).hasMatch(), qPrintable(proposed));
    const QStringList files = JlCompress::getFileList(proposed);
    // The names are compared without a folder in front, so the files must lie at the top level of
    // the archive.
    QVERIFY(files.contains(Project::DESCRIPTOR_FILE_NAME));
    QVERIFY(files.contains(Project::DATABASE_FILE_NAME));
    QVERIFY(files.contains(InfoProject::FILE_NAME));
}

// A build tree has its demo projects in a "data" folder beside the program.
void TestProjectManager::dataFolderBesideProgram()
{
    const QByteArray saved = qgetenv(ApplicationUtils::ENV_DATA_DIR);
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    // Stops before anything is changed. A folder already there would spoil the first reading, and
    // the test would also delete it further down.
    QVERIFY2(!QFileInfo::exists(beside), "left from an earlier run");
    // The variable is taken out so that the search for a folder can be seen at work; its saved
    // value is put back below.
    qunsetenv(ApplicationUtils::ENV_DATA_DIR);
    QStandardPaths::setTestModeEnabled(true); // the fall-back folder is not the user's
    // Read while the folder beside the program does not exist yet. The same call after mkpath()
    // must give another answer, which shows that the folder is looked for on each call.
    const QString standard = ApplicationUtils::pathDatas();
    QVERIFY(QDir().mkpath(beside));
    const QString found = ApplicationUtils::pathDatas();
    // The folder, the variable and the test mode are all put back before the first comparison,
    // because a failed one returns at once and would leave the other tests with a different data
    // folder.
    QDir(beside).removeRecursively();
    qputenv(ApplicationUtils::ENV_DATA_DIR, saved);
    QStandardPaths::setTestModeEnabled(false);
    QCOMPARE(found, beside + QLatin1Char('/'));
    QVERIFY(standard != found);
    // Confirms that the restored variable is in force again, and takes precedence, for whatever
    // runs next.
    QCOMPARE(ApplicationUtils::pathDatas(), mRoot + QStringLiteral("data/"));
}
