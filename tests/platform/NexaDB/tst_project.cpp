/*
 * Drives Project through creating, opening, refusing and closing folders in temporary directories,
 * and checks the files left on disk as well as the return values. TestableProject hands Project a
 * RecordingModel, whose hooks add a line to a static list; the tests compare that list with the
 * expected one, so it has to be emptied between an opening that prepares and one that is judged.
 * Many tests start from a project made and closed by makeProject(), then change its files by hand
 * or through a separate SQLite connection. The lock test needs a second process and starts the
 * test program again with an environment variable that leads to holdProject(). The copy test at
 * the end leaves projects out and works on bare database files.
 */
#include "TestMain.h"
#include "tst_project.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "LangManager.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "LongWork.h"
#include "LongWorkProgress.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "Project.h"
#include "ProjectLock.h"
#include "SqliteQueryMultiThread.h"

#include "FileSnapshot.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QThread>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSysInfo>
#include <QtTest>

#include <algorithm>
#include <csignal>

#include <sqlite3.h>
#include <cstdio>

namespace {

// A model that records the framework's calls to its hooks.
class RecordingModel : public NetSqlDatabase
{
public:
    // Static because Project makes the model itself through newInstanceOfDatabaseModele(), so a
    // test has no instance to ask. Entries of all projects of the process gather here until
    // someone clears the list.
    static QStringList calls;
    // Makes initializeBasicDatas() fail after it has noted its call, so a test sees both that the
    // hook ran and what the opening does about the failure.
    static bool failBasicData;

    RecordingModel()
    {
        // The probe in initializeBasicDatas() reads this field under its SQL name, int_level:
        // table, field and probe have to change together.
        auto* item = new NetSqlTable("item", this);
        new Field(item, "level", FieldTypeDef::TypeInt);
    }

    bool initializeDocuments() override
    {
        calls << "initializeDocuments";
        return NetSqlDatabase::initializeDocuments();
    }

    bool initializeBasicDatas(const LocalSqlDatabase* db) override
    {
        QSqlQuery query;
        // Proves that the table can already be read when the hook runs. finish() returns nothing,
        // so the comma operator supplies the true that keeps the chain a bool; it also ends the
        // read before the language is written below.
        const bool schemaReady = db && SqliteQueryMultiThread::initQuery(query, db) &&
                                 query.exec("SELECT int_level FROM item") && (query.finish(), true);
        // Noted before the forced failure, so a failing opening leaves its entry too. A bool goes
        // into arg() as a number: a ready schema gives "schema=1", the text kept in BASIC.
        calls << QString("initializeBasicDatas(schema=%1)").arg(schemaReady);
        if (failBasicData)
            return false;
        // As an application model does: a new project gets a first language.
        QList<LangRecord> langs;
        if (!LangManager(db).getLangRecords(langs))
            return false;
        // Gives a language to a project that has none and leaves one that has some as it is. A
        // copied or reopened project therefore stays at one language, which
        // hooksInOrderWithCreationFlag() checks.
        if (langs.isEmpty()) {
            LangRecord lang(db);
            lang.setLangCode("fr-fr");
            return lang.saveAndMarkAsUpdated();
        }
        return true;
    }

    void onDatasReady(const LocalSqlDatabase*, bool creating, NetSqlProjectManager::TypeProjectInitialisation type) override
    {
        // "onDatasReady(1,2,lang=set)" reads: creating, initialisation type 2, and a current
        // language already chosen when the hook runs. Ids from 0 up count as set; init() puts -1
        // there before each test.
        calls << QString("onDatasReady(%1,%2,lang=%3)")
                     .arg(creating)
                     .arg(int(type))
                     .arg(GlobalNexaDBEventDispatcher::currentIdLang() >= 0 ? "set" : "unset");
    }
};

QStringList RecordingModel::calls;
bool RecordingModel::failBasicData = false;

// Replaces the model and nothing else, so the tests run Project's own code for files, lock and
// database.
class TestableProject : public Project
{
public:
    NetSqlDatabase* newInstanceOfDatabaseModele() override { return new RecordingModel; }
};


// Makes a closed project in `folder`.
bool makeProject(const QString& folder)
{
    // Project does not make the folder itself: a missing one is refused with ERROR_NO_FOLDER even
    // when a new project is asked for.
    QDir().mkpath(folder);
    TestableProject project;
    const bool ok = project.openProject(folder, true, nullptr) && project.closeProject();
    // The creation has run the hooks once. Without this the caller's list would begin with those
    // entries instead of its own opening's.
    RecordingModel::calls.clear();
    return ok;
}

// Copies a tree entry by entry and calls itself for subfolders. QFile::copy does not replace a
// file that is there, so `to` is expected to be a new folder.
void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyFolder(info.filePath(), to + "/" + info.fileName());
        else
            QFile::copy(info.filePath(), to + "/" + info.fileName());
    }
}

// Sets the file's application_id and user_version through a connection of its own.
bool setMarks(const QString& database, qint64 applicationId, qint64 userVersion)
{
    bool ok = false;
    {
        // The connection has its own name and lives in an inner block, because removeDatabase()
        // has to come when no QSqlDatabase or QSqlQuery refers to it any more; otherwise Qt warns
        // that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "marks");
        db.setDatabaseName(database);
        QSqlQuery query(db);
        ok = db.open() && query.exec(QString("PRAGMA application_id = %1").arg(applicationId))
            && query.exec(QString("PRAGMA user_version = %1").arg(userVersion));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("marks");
    return ok;
}

// The same marks written into a -wal left beside the file, as by a program that ended before
// writing its -wal into the file: the file's own header keeps the marks it had.
bool setMarksInWal(const QString& database, qint64 applicationId, qint64 userVersion)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr) == SQLITE_OK;
    const QByteArray marks =
        QString("PRAGMA application_id = %1; PRAGMA user_version = %2").arg(applicationId).arg(userVersion).toUtf8();
    ok = ok && sqlite3_exec(db, marks.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Runs also when a step before failed: SQLite usually gives a handle even for a failed open,
    // and closing a null one does nothing.
    sqlite3_close(db);
    // A -wal with content shows that the close did not write it into the file. Without this check
    // the marks could sit in the header, and the test would say nothing about reading them from a
    // -wal.
    return ok && QFileInfo(database + "-wal").size() > 0;
}

// The open database's application_id and user_version.
QPair<qint64, qint64> marksOf(const LocalSqlDatabase* database)
{
    QSqlQuery query(database->database());
    qint64 applicationId = -1;
    if (query.exec("PRAGMA application_id") && query.next())
        applicationId = query.value(0).toLongLong();
    if (query.exec("PRAGMA user_version") && query.next())
        return qMakePair(applicationId, query.value(0).toLongLong());
    return qMakePair(applicationId, qint64(-1));
}

// Carries the folder from oneProgramAtATime() to the child process, which is started without
// arguments.
const QString HELD_PROJECT_ENV = "TM_TEST_HELD_PROJECT";

// Opens the project named by TM_TEST_HELD_PROJECT, says so and waits to be killed.
int holdProject(int, char**)
{
    TestableProject project;
    // The exit code 3 tells a failed opening from the 4 of a sleep that ran out; the parent prints
    // it when the line "open" does not come.
    if (!project.openProject(qEnvironmentVariable(qPrintable(HELD_PROJECT_ENV)), false, nullptr))
        return 3;
    // The parent waits for this exact line before it tries the folder. Output to a pipe is
    // buffered, so without the flush the line would stay in this process during the sleep and the
    // parent would wait in vain.
    std::fputs("open\n", stdout);
    std::fflush(stdout);
    // The parent kills the process long before this ends. Should the parent die first, the child
    // goes away by itself after ten minutes and does not keep the project for good.
    QThread::sleep(600);
    return 4;
}

// The two entries that each expected list starts with. BASIC asks for schema=1: the tables have to
// exist before the basic data are written.
const QString DOCS = "initializeDocuments";
const QString BASIC = "initializeBasicDatas(schema=1)";

} // namespace

// The name is what oneProgramAtATime() puts into TM_TEST_CHILD, so the two have to stay the same.
TM_REGISTER_CHILD(projectHeldUntilKilled, holdProject);

void TestProject::init()
{
    // Qt Test calls init() before each test function and each of its data rows, so the static
    // members start alike whatever ran before and however it ended.
    RecordingModel::calls.clear();
    RecordingModel::failBasicData = false;
    // With -1, no language, at the start, the "lang=set" that the last hook notes can only come
    // from the opening itself.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(-1);
}

void TestProject::hooksInOrderWithCreationFlag_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("create");
    QTest::addColumn<int>("forcedType"); // -1: the 3-argument openProject
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("new empty project") << "empty" << true << -1
                                       << QStringList{DOCS, BASIC, "onDatasReady(1,1,lang=set)"};
    QTest::newRow("ordinary open") << "project" << false << -1
                                   << QStringList{DOCS, BASIC, "onDatasReady(0,0,lang=set)"};
    // A folder that already holds a project, opened with create set, is taken as a copy to start
    // from: type 2 instead of 1. A used folder without a project is refused instead, as
    // refusesBadFoldersUntouched() shows.
    QTest::newRow("demo copy as new project") << "copy" << true << -1
                                              << QStringList{DOCS, BASIC, "onDatasReady(1,2,lang=set)"};
    // The explicit type wins over create, which is false here: the hook is still told that a
    // project is being created.
    QTest::newRow("copy with explicit type") << "copy" << false << int(NetSqlProjectManager::TYPE_INIT_FROM_COPY)
                                             << QStringList{DOCS, BASIC, "onDatasReady(1,2,lang=set)"};
    // Earlier versions marked a copy to make in user_version, and no format.
    QTest::newRow("copy marked by an earlier version") << "oldmark" << false << -1
                                                       << QStringList{DOCS, BASIC, "onDatasReady(1,2,lang=set)"};
    QTest::newRow("project of an earlier version") << "unmarked" << false << -1
                                                   << QStringList{DOCS, BASIC, "onDatasReady(0,0,lang=set)"};
}

void TestProject::hooksInOrderWithCreationFlag()
{
    QFETCH(QString, setup);
    QFETCH(bool, create);
    QFETCH(int, forcedType);
    QFETCH(QStringList, calls);
    QTemporaryDir root;
    QString folder = root.filePath("shop");
    if (setup == "empty") {
        QVERIFY(QDir().mkpath(folder));
    } else {
        QVERIFY(makeProject(folder));
        // The copy lies beside its original under a name with a space, and from here on `folder`
        // means the copy, so the original takes no part in the opening.
        if (setup == "copy") {
            copyFolder(folder, root.filePath("demo copy"));
            folder = root.filePath("demo copy");
        }
        // Both kinds lose their application_id. "oldmark" keeps in user_version the number that
        // asks for a copy, while "unmarked" has 0 in both places, as SQLite leaves a file that
        // nobody marked.
        if (setup == "oldmark" || setup == "unmarked")
            QVERIFY(setMarks(folder + "/" + Project::DATABASE_FILE_NAME, 0, setup == "oldmark" ? 0x4d4b4e47 : 0));
    }

    TestableProject project;
    QSignalSpy opened(&project, &Project::projectOpened);
    // A given type counts as a creation for this check, just as create does, so the check is asked
    // about the same kind of opening as the one that follows.
    QVERIFY(Project::checkValidProjectDir(folder, create || forcedType >= 0, nullptr));
    // With -1 Project has to find the type from the folder and its files; otherwise the caller's
    // type is handed over as it is.
    const bool ok = forcedType < 0
        ? project.openProject(folder, create, nullptr)
        : project.openProject(folder, create, nullptr, NetSqlProjectManager::TypeProjectInitialisation(forcedType));
    QVERIFY2(ok, qPrintable(project.errorMessage()));
    QCOMPARE(RecordingModel::calls, calls);
    QCOMPARE(opened.count(), 1);
    QVERIFY(project.isOpen());
    QCOMPARE(project.currentProjectDir(), QDir(folder).absolutePath() + "/");
    QVERIFY(project.activeLocalDB());
    // The GUI thread's active database follows the project: the same object while it is open, and
    // none after the close further down.
    QCOMPARE(LocalDatabaseGuiThread::instance()->activeDatabase(), project.activeLocalDB());
    QVERIFY(QFileInfo(folder + "/" + Project::DESCRIPTOR_FILE_NAME).isFile());
    QVERIFY(LocalSqlDatabase::hasSqliteHeader(folder + "/" + Project::DATABASE_FILE_NAME));
    QCOMPARE(project.langIds().size(), 1);
    // Holds for each row, also for the two whose application_id was set to 0 above: the opening
    // brings the file's marks up to date.
    QCOMPARE(marksOf(project.activeLocalDB()),
             qMakePair(qint64(LocalSqlDatabase::APPLICATION_ID), qint64(LocalSqlDatabase::FILE_FORMAT)));
    QVERIFY(project.closeProject());
    QVERIFY(!project.isOpen());
    QVERIFY(!LocalDatabaseGuiThread::instance()->activeDatabase());
    // A project made in an empty folder opens as a plain project afterwards.
    RecordingModel::calls.clear();
    QVERIFY(project.openProject(folder, false, nullptr));
    // The same Project object opens the folder a second time, so a close has to leave it usable.
    // For the copies it also shows that the request is used up: a mark still in the file would
    // give type 2 again.
    QCOMPARE(RecordingModel::calls.last(), QString("onDatasReady(0,0,lang=set)"));
}

void TestProject::hookFailureClosesProject()
{
    QTemporaryDir root;
    const QString folder = root.filePath("shop");
    QVERIFY(QDir().mkpath(folder));
    RecordingModel::failBasicData = true;
    TestableProject project;
    QSignalSpy opened(&project, &Project::projectOpened);
    QVERIFY(!project.openProject(folder, true, nullptr));
    // onDatasReady is missing on purpose: it must not run for a project whose basic data could not
    // be written.
    QCOMPARE(RecordingModel::calls, (QStringList{DOCS, BASIC}));
    QCOMPARE(opened.count(), 0);
    QVERIFY(!project.isOpen());
    QVERIFY(!project.activeLocalDB());
    QVERIFY(!LocalDatabaseGuiThread::instance()->activeDatabase());
    QVERIFY(project.lastError().is(Project::ERROR_MODEL));
    // The creation is undone: the folder is empty again and can be used for a new try.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // The second try uses the same folder and the same Project object, so both have to be back in
    // the state they had before the first.
    RecordingModel::failBasicData = false;
    QVERIFY2(project.openProject(folder, true, nullptr), qPrintable(project.errorMessage()));
    QVERIFY(project.closeProject());

    // The same failure on an existing project keeps its files.
    RecordingModel::failBasicData = true;
    // Undoing belongs to a creation, not to a failure as such: removing the files after each
    // failed opening would lose an existing project here.
    QVERIFY(!project.openProject(folder, false, nullptr));
    QVERIFY(!project.isOpen());
    QVERIFY(QFileInfo(folder + "/" + Project::DATABASE_FILE_NAME).isFile());
    QVERIFY(Project::isProjectDir(folder));
}

void TestProject::refusesBadFoldersUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("create");
    // The answer expected from checkValidProjectDir(). Where it is true beside an error code, the
    // folder looks right from outside and the fault is found when the database is opened, as for
    // "notsqlite".
    QTest::addColumn<bool>("folderAccepted");
    QTest::addColumn<int>("code");
    QTest::newRow("missing folder") << "missing" << false << false << int(Project::ERROR_NO_FOLDER);
    QTest::newRow("missing folder, new project") << "missing" << true << false << int(Project::ERROR_NO_FOLDER);
    QTest::newRow("a file, not a folder") << "file" << false << false << int(Project::ERROR_NO_FOLDER);
    QTest::newRow("folder that is not a project") << "other" << false << false << int(Project::ERROR_NOT_A_PROJECT);
    QTest::newRow("new project in a used folder") << "other" << true << false << int(Project::ERROR_NOT_EMPTY);
    QTest::newRow("unreadable descriptor") << "baddescriptor" << false << false << int(Project::ERROR_NOT_A_PROJECT);
    // A format is written in two places. The descriptor's is seen by the check of the folder,
    // hence false here; the database's own is seen by the opening, hence true in the three rows
    // that follow.
    QTest::newRow("later format") << "newer" << false << false << int(Project::ERROR_TOO_NEW);
    QTest::newRow("database of a later format") << "newerfile" << false << true << int(Project::ERROR_TOO_NEW);
    QTest::newRow("copy of a later format") << "newercopy" << true << true << int(Project::ERROR_TOO_NEW);
    QTest::newRow("database of a later format in its -wal") << "newerwal" << false << true << int(Project::ERROR_TOO_NEW);
    QTest::newRow("database missing") << "nodatabase" << false << false << int(Project::ERROR_NOT_A_PROJECT);
    QTest::newRow("database not SQLite") << "notsqlite" << false << true << int(Project::ERROR_DATABASE);
    QTest::newRow("read-only project folder") << "readonly" << false << false << int(Project::ERROR_READ_ONLY);
}

void TestProject::refusesBadFoldersUntouched()
{
    QFETCH(QString, kind);
    QFETCH(bool, create);
    QFETCH(bool, folderAccepted);
    QFETCH(int, code);
    QTemporaryDir root;
    QString folder = root.filePath("shop");
    // Gives true only if the file was opened and each byte was taken; the file is closed when the
    // lambda returns, so the data are on disk for the snapshot.
    auto write = [](const QString& path, const QByteArray& data) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    };
    if (kind == "missing") {
        folder = root.filePath("nowhere");
    } else if (kind == "file") {
        QVERIFY(write(folder, "not a folder"));
    } else if (kind == "other") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(write(folder + "/notes.txt", "my own notes"));
    } else {
        // The other kinds begin as a good project and get a single defect, so the expected code
        // can come from nothing else.
        QVERIFY(makeProject(folder));
        const QString descriptor = folder + "/" + Project::DESCRIPTOR_FILE_NAME;
        const QString database = folder + "/" + Project::DATABASE_FILE_NAME;
        // The last branch takes "newerfile" and "newercopy", since "newer" and "newerwal" are
        // caught before it. Those two have the same files and differ in the create flag alone.
        if (kind == "baddescriptor")
            QVERIFY(write(descriptor, "<xml>not json</xml>"));
        else if (kind == "newer")
            QVERIFY(write(descriptor, "{\"format\": 99}"));
        else if (kind == "nodatabase")
            QVERIFY(QFile::remove(database));
        else if (kind == "notsqlite")
            QVERIFY(write(database, "id;name\n1;shirt\n"));
        else if (kind == "readonly")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else if (kind == "newerwal")
            QVERIFY(setMarksInWal(database, LocalSqlDatabase::APPLICATION_ID, LocalSqlDatabase::FILE_FORMAT + 1));
        else if (kind.startsWith("newer") && kind != "newer")
            QVERIFY(setMarks(database, LocalSqlDatabase::APPLICATION_ID, LocalSqlDatabase::FILE_FORMAT + 1));
    }
    // A reader of a -wal may rebuild its index in the -shm: every other byte stays as it was.
    const auto snapshot = [&root] {
        // The first word of an entry, up to the first space, is taken as the file's path. A path
        // with a space in it would be cut there, and its -shm ending would not be seen.
        QStringList entries = fileSnapshot(root.path());
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const QString& entry) { return entry.section(' ', 0, 0).endsWith("-shm"); }),
                      entries.end());
        return entries;
    };
    // Taken once the defect is in place, so it holds the folder exactly as the opening is going to
    // find it.
    const QStringList before = snapshot();

    TestableProject project;
    Project::mProjectInstance = &project;
    QCOMPARE(Project::checkValidProjectDir(folder, create, &project), folderAccepted);
    // The check reports through the object given as its third argument, here the project, so its
    // verdict has to be read before openProject() sets an error of its own.
    if (!folderAccepted)
        QVERIFY2(project.lastError().matches(ErrorableCode::typeNameOf<Project::ProjectError>(), code),
                 qPrintable(project.errorMessage()));
    // Tried even when the check has refused the folder: a caller that skips the check has to get
    // the same code.
    QVERIFY(!project.openProject(folder, create, nullptr));
    Project::mProjectInstance = nullptr;
    QVERIFY(!project.isOpen());
    QVERIFY(!project.errorMessage().isEmpty());
    QVERIFY2(project.lastError().matches(ErrorableCode::typeNameOf<Project::ProjectError>(), code),
             qPrintable(project.errorMessage()));
    // The refusal comes before the first hook, so the model had no chance to write anything.
    QVERIFY(RecordingModel::calls.isEmpty());
    QCOMPARE(snapshot(), before);
    // Gives the read-only folder its write permission back, without which the temporary directory
    // could not remove what is in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Both versions named.
    if (kind.startsWith("newer") && kind != "newer") {
        // The message gives the file's format and the highest one that can be read. If FILE_FORMAT
        // were 4, it would have to hold "file format 5" and "up to 4".
        QVERIFY2(project.errorMessage().contains(QString("file format %1").arg(LocalSqlDatabase::FILE_FORMAT + 1))
                     && project.errorMessage().contains(QString("up to %1").arg(LocalSqlDatabase::FILE_FORMAT)),
                 qPrintable(project.errorMessage()));
    }
}

// A project open in another program is refused, with where and since when; one that two
// projects of this program open is shared; a lock file nobody holds (left by a killed program,
// or copied with its folder) is taken over.
void TestProject::oneProgramAtATime()
{
    QTemporaryDir root;
    const QString folder = root.filePath("shop/");
    QVERIFY(makeProject(folder));
    const QString lockFile = folder + ProjectLock::FILE_NAME;
    QVERIFY(!QFileInfo::exists(lockFile));
    {
        // The file names this very process on this very computer. Going by its text the owner is
        // alive, so the opening can take it over only by testing whether the lock is really held.
        QFile copied(lockFile);
        QVERIFY(copied.open(QIODevice::WriteOnly));
        copied.write(QString("%1\n%2\n2020-01-01T10:00:00Z\n").arg(QCoreApplication::applicationPid()).arg(QSysInfo::machineHostName()).toUtf8());
    }
    {
        TestableProject first;
        TestableProject second;
        QVERIFY2(first.openProject(folder, false, nullptr), qPrintable(first.errorMessage()));
        QVERIFY2(second.openProject(folder, false, nullptr), qPrintable(second.errorMessage()));
        // The lock belongs to both openings, so the first close must leave it in place for the
        // second.
        QVERIFY(first.closeProject());
        QVERIFY(QFileInfo::exists(lockFile));
    }
    // The second project was not closed by a call: its destruction at the end of the block has to
    // give up the lock and remove the file.
    QVERIFY(!QFileInfo::exists(lockFile));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TM_TEST_CHILD", "projectHeldUntilKilled");
    environment.insert(HELD_PROJECT_ENV, folder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QByteArray output;
    // The pipe may deliver the line in pieces, so the output is gathered over several reads. The
    // loop also ends when the child exits or stays silent for a minute, and the check after it
    // then shows the exit code.
    while (!output.contains("open\n") && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
    QVERIFY2(output.contains("open\n"), qPrintable(QString("the child did not open the project, exit %1").arg(child.exitCode())));
    // The child made the lock file when it opened the project, so this time is the "since" that
    // the message has to give, in local time and the locale's short format.
    const QDateTime opened = QFileInfo(lockFile).lastModified();

    RecordingModel::calls.clear();
    TestableProject project;
    QVERIFY(!project.openProject(folder, false, nullptr));
    QVERIFY(!project.isOpen());
    QVERIFY2(project.lastError().is(Project::ERROR_IN_USE), qPrintable(project.errorMessage()));
    const QString since = QLocale().toString(opened.toLocalTime(), QLocale::ShortFormat);
    QVERIFY2(project.errorMessage().contains("on this computer, since " + since), qPrintable(project.errorMessage()));
    QVERIFY(RecordingModel::calls.isEmpty());

    ::kill(pid_t(child.processId()), SIGKILL);
    // SIGKILL lets no destructor run, so the lock file stays behind. Waiting for the end makes
    // sure that the process and its hold on the lock are gone before the folder is tried again.
    QVERIFY(child.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(lockFile));
    QVERIFY2(project.openProject(folder, false, nullptr), qPrintable(project.errorMessage()));
    QVERIFY(project.closeProject());
    QVERIFY(!QFileInfo::exists(lockFile));
}

void TestProject::languagesAndClosing()
{
    QTemporaryDir root;
    const QString folder = root.filePath("shop");
    QVERIFY(QDir().mkpath(folder));
    TestableProject project;
    Project::mProjectInstance = &project;
    QVERIFY2(project.openProject(folder, true, nullptr), qPrintable(project.errorMessage()));
    const QList<long long> first = project.langIds();
    QCOMPARE(first.size(), 1);
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), first.first());
    QVERIFY(!GlobalNexaDBEventDispatcher::isShopMultiLang(project.activeLocalDB()));

    LangRecord english(project.activeLocalDB());
    english.setLangCode("en-us");
    QVERIFY(english.saveAndMarkAsUpdated());
    // Asked before and after the second language is saved: an answer remembered from the first
    // call would be wrong here.
    QVERIFY(GlobalNexaDBEventDispatcher::isShopMultiLang(project.activeLocalDB()));
    QCOMPARE(project.langIds(), (QList<long long>{first.first(), english.idlang()}));
    // The list of ids has followed the save by itself; the language objects are loaded by this
    // call.
    project.loadLangObjects();
    QCOMPARE(project.langObjects().size(), 2);
    QCOMPARE(project.langObjects().at(1).langCode(), QString("en-us"));

    bool exists = false;
    LangRecord found;
    // The leading space, the capitals and the underscore all have to be evened out for " FR_fr" to
    // meet the stored "fr-fr".
    QVERIFY(LangManager(project.activeLocalDB()).checkIsoExists(" FR_fr", exists, &found));
    QVERIFY(exists);
    QCOMPARE(found.idlang(), first.first());
    // The return value says whether the question could be answered, `exists` what the answer is: a
    // language that is not there is no failure.
    QVERIFY(LangManager(project.activeLocalDB()).checkIsoExists("de-de", exists, nullptr));
    QVERIFY(!exists);

    // A current language that is not the project's falls back to the first, with a signal.
    QSignalSpy langChanged(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged);
    // Neither setting a valid language nor checking it gives the signal, so the count of 1 below
    // comes from the correction of 12345.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(english.idlang());
    project.checkCurrenLangValidity();
    QCOMPARE(langChanged.count(), 0);
    GlobalNexaDBEventDispatcher::setCurrentIdLang(12345);
    project.checkCurrenLangValidity();
    QCOMPARE(langChanged.count(), 1);
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), first.first());

    QSignalSpy closed(&project, &Project::projectClosed);
    QVERIFY(project.closeProject());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(GlobalNexaDBEventDispatcher::currentIdLang(), -1LL);
    QVERIFY(project.currentProjectDir().isEmpty());
    QVERIFY(project.langIds().isEmpty());
    // The project had two languages a moment ago; that answer must not outlive the close.
    QVERIFY(!GlobalNexaDBEventDispatcher::isShopMultiLang(project.activeLocalDB()));
    QVERIFY(!QFile::exists(folder + "/" + Project::DATABASE_FILE_NAME + "-wal"));
    Project::mProjectInstance = nullptr;
}

void TestProject::fileWorkRunsOnAWorker_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("a file in rollback-journal mode opened") << false;
    QTest::newRow("a large -wal at the close") << true;
}

// What the file's size makes long is long work, done on a worker while the window is painted: a
// file left in rollback-journal mode is put in WAL mode by the opening's check, and a large -wal
// is written into the file before the close. Each work's thread and the file's journal mode (its
// header) once the work is done are seen from the runner.
void TestProject::fileWorkRunsOnAWorker()
{
    QFETCH(bool, closing);
    QTemporaryDir root;
    const QString folder = root.filePath("shop");
    QVERIFY(makeProject(folder));
    const QString file = folder + "/" + Project::DATABASE_FILE_NAME;
    // Bytes 18 and 19 of an SQLite file are its write and read versions, both 2 in WAL mode. Of
    // the 20 bytes read, mid(18) leaves just these two, so the mode is seen without a connection
    // that could change it.
    const auto walHeader = [&file] {
        QFile header(file);
        return header.open(QIODevice::ReadOnly) && header.read(20).mid(18) == QByteArray("\x02\x02", 2);
    };
    if (!closing) {
        // As an older program or another tool leaves it.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rollback");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("PRAGMA journal_mode = DELETE") && query.next());
            QCOMPARE(query.value(0).toString(), QString("delete"));
        }
        QSqlDatabase::removeDatabase("rollback");
        QVERIFY(!walHeader());
    }

    LongWorkProgress::install();
    // The installed runner is kept and called from the one set below, so the works run as they do
    // in the program and are merely watched.
    const LongWork::Runner shown = LongWork::runner();
    // A failed check returns from the function at once. The guard takes the runner away in that
    // case too, before the locals that the runner refers to are gone.
    const auto noRunner = qScopeGuard([] { LongWork::setRunner(nullptr); });
    QStringList works;
    LongWork::setRunner([&](const QString& title, const QString& text, const LongWork::Work& work) {
        return shown(title, text, [&](const LongWork::Progress& progress) {
            // The work runs first and is noted afterwards, on the thread that ran it: only so do
            // the thread's name and the file's header describe the finished work.
            const bool done = work(progress);
            works << QString("%1, %2, %3")
                         .arg(title, QThread::currentThread() == qApp->thread() ? "GUI thread" : "worker",
                              walHeader() ? "WAL" : "rollback journal");
            return done;
        });
    });
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    TestableProject project;
    QVERIFY2(project.openProject(folder, false, &window), qPrintable(project.errorMessage()));
    // The check of a file changed behind the program's back puts it in WAL mode; a file closed
    // cleanly here needs no work.
    QCOMPARE(works, closing ? QStringList() : QStringList{"Opening the project, worker, WAL"});
    QVERIFY(walHeader());
    works.clear();

    const int rows = 6000;
    if (closing) {
        // Written with no checkpoint: over 6 MB in the -wal.
        QSqlQuery query(project.activeLocalDB()->database());
        // By default SQLite writes the -wal into the file by itself about every 1000 pages, which
        // would leave little for the close to do.
        QVERIFY(query.exec("PRAGMA wal_autocheckpoint = 0"));
        QVERIFY(query.exec("CREATE TABLE filler (b BLOB)"));
        // 6000 rows of 1000 random bytes make 6,000,000 bytes of content; with what each page
        // adds, the -wal passes the size checked below.
        QVERIFY2(query.exec(QString("INSERT INTO filler WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                    "WHERE i < %1) SELECT randomblob(1000) FROM n")
                                .arg(rows)),
                 qPrintable(query.lastError().text()));
        QVERIFY(QFileInfo(file + "-wal").size() > 6000000);
    }
    QVERIFY(project.closeProject());
    QCOMPARE(works, closing ? QStringList{"Closing the project, worker, WAL"} : QStringList());
    QVERIFY(!QFile::exists(file + "-wal"));
    // Everything kept, the file whole.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "after");
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("PRAGMA integrity_check") && query.next());
        QCOMPARE(query.value(0).toString(), QString("ok"));
        if (closing) {
            // Read by a new connection when the -wal is already gone, so a full count means that
            // the rows are in the file itself.
            QVERIFY(query.exec("SELECT COUNT(*) FROM filler") && query.next());
            QCOMPARE(query.value(0).toInt(), rows);
        }
    }
    QSqlDatabase::removeDatabase("after");
}

TM_REGISTER_TEST(TestProject);

void TestProject::copyFileLeavesSourceAlone_data()
{
    QTest::addColumn<bool>("rowsInWal");
    QTest::newRow("closed cleanly") << false;
    QTest::newRow("rows left in a -wal") << true;
}

// A database no one has open (a demo) is copied through SQLite: whole, in one file, and with
// nothing of its folder created or changed.
void TestProject::copyFileLeavesSourceAlone()
{
    QFETCH(bool, rowsInWal);
    QTemporaryDir root;
    // The writer works in one folder and chosen files are copied into the other. So "source" can
    // look like the remains of a stopped program although the writer's connection is closed
    // properly.
    QVERIFY(QDir().mkpath(root.filePath("written")) && QDir().mkpath(root.filePath("source")));
    const QString written = root.filePath("written/db.sqlite");
    const QString source = root.filePath("source/db.sqlite");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
        db.setDatabaseName(written);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Row 1 is written before WAL mode and is in the file itself. Rows 2 and 3 go to the -wal
        // and stay there, as automatic checkpoints are off. A copy made with the -wal therefore
        // has 3 rows, one made without it has 1.
        QVERIFY(query.exec("CREATE TABLE t (x)") && query.exec("INSERT INTO t VALUES (1)"));
        QVERIFY(query.exec("PRAGMA journal_mode = WAL") && query.exec("PRAGMA wal_autocheckpoint = 0"));
        QVERIFY(query.exec("INSERT INTO t VALUES (2)") && query.exec("INSERT INTO t VALUES (3)"));
        query.finish();
        // Copied while the connection is open: its close would write the -wal into the file and
        // delete it, and the two cases could no longer be told apart.
        QVERIFY(QFile::copy(written, source));
        // As a stop without closing leaves it: the last rows are only in the -wal.
        if (rowsInWal)
            QVERIFY(QFile::copy(written + "-wal", source + "-wal"));
        db.close();
    }
    QSqlDatabase::removeDatabase("writer");
    const QStringList before = fileSnapshot(root.filePath("source"));

    const QString target = root.filePath("copy.sqlite");
    Errorable error;
    QVERIFY2(LocalSqlDatabase::copyFile(source, target, &error), qPrintable(error.errorMessage()));
    QCOMPARE(fileSnapshot(root.filePath("source")), before);
    QVERIFY(!QFileInfo::exists(target + "-wal"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "reader");
        db.setDatabaseName(target);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("SELECT COUNT(*) FROM t") && query.next());
        QCOMPARE(query.value(0).toInt(), rowsInWal ? 3 : 1);
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("reader");

    // An existing file is never replaced.
    const QByteArray kept = "kept";
    QFile existing(target);
    // Truncate puts four plain bytes in place of the good copy, so the refusal has to come from
    // the file being there, whatever it holds.
    QVERIFY(existing.open(QIODevice::WriteOnly | QIODevice::Truncate) && existing.write(kept) == kept.size());
    existing.close();
    QVERIFY(!LocalSqlDatabase::copyFile(source, target, &error));
    QVERIFY(!error.errorMessage().isEmpty());
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), kept);
}
