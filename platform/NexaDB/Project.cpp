/*
 * Takes a project folder from its check through opening and repair to its close. The opening
 * validates the folder, takes the lock, builds the model and database, runs the model's hooks and
 * sets mOpen near the end, so mLocalDB can be set while mOpen is still false. A failing step goes
 * through failOpening(), which shares releaseDatabase() with closeProject(). The synchronisation
 * thread borrows mLocalDB through setContext(), so closing must stop the thread before the
 * database is deleted.
 */
#include "Project.h"

#include "BaseThreadSynchroGlobal.h"
#include "ChangeLogWriter.h"
#include "GeneratedResourceFileManager.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GlobalSyncSettings.h"
#include "LangManager.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "LongWork.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "SqlSynchronizer.h"
#include "SystemTables.h"
#include "TrashLogManager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlQuery>

Project* Project::mProjectInstance = nullptr;

const QString Project::DESCRIPTOR_FILE_NAME = QStringLiteral("project.nexadb");
const QString Project::KEY_DEVELOPER_MODE = QStringLiteral("developer_mode");
const QString Project::DATABASE_FILE_NAME = QStringLiteral("local.sqlite");
const QString Project::RESOURCES_FOLDER = QStringLiteral("resources/");

namespace {

// How long closing waits for the global thread to stop.
const int THREAD_STOP_TIMEOUT_MS = 30000;

// Suffixes of the files SQLite may keep beside the database. A failed creation removes them too,
// or the folder would not be empty for the next attempt.
const QStringList SQLITE_SIDE_FILES = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// Returns false in both cases, so that a check can record its reason and leave in one statement.
bool refuse(Errorable* error, Project::ProjectError code, const QString& message)
{
    if (error)
        error->setError(code, message);
    else
        LOG_STREAM(2) << message;
    return false;
}

// The first of "<path>.damaged", "<path>.damaged-2", ... that does not exist: an older copy
// is the user's data too and is never replaced. Same names as the application's settings files.
QString freeDamagedCopyPath(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged");
    QString copy = base;
    // Numbering starts at 2 because the name without a number counts as the first: with ".damaged"
    // and ".damaged-2" present, the result is ".damaged-3".
    for (int index = 2; QFile::exists(copy); ++index)
        copy = base + QLatin1Char('-') + QString::number(index);
    return copy;
}

// The opening's error for an error of LocalSqlDatabase.
Project::ProjectError databaseErrorCode(int code)
{
    switch (code) {
    case LocalSqlDatabase::ERROR_MODEL:
        return Project::ERROR_MODEL;
    case LocalSqlDatabase::ERROR_TOO_NEW:
        return Project::ERROR_TOO_NEW;
    // Any other code becomes the general database error; callers pass the original message along
    // with it.
    default:
        return Project::ERROR_DATABASE;
    }
}

} // namespace

Project* Project::instance()
{
    return mProjectInstance;
}

Project::Project(QObject* parent) : QObject(parent)
{
}

Project::~Project()
{
    // Inside a destructor the virtual call resolves to this class's closeProject(), not to an
    // override in a derived class.
    closeProject();
    // The static pointer may designate another project, which must not be cleared by the end of
    // this one.
    if (mProjectInstance == this)
        mProjectInstance = nullptr;
}

QString Project::normalizedDir(const QString& path)
{
    // Blank input must stay empty, because callers detect a missing path with isEmpty() and the
    // slash added below would defeat that test.
    if (path.trimmed().isEmpty())
        return QString();
    QString dir = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // cleanPath() drops a final slash except on a root such as "/", which must not become "//".
    // Callers append file names directly to the result.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool Project::isProjectDir(const QString& path)
{
    const QString dir = normalizedDir(path);
    // Only the presence of the descriptor counts here; checkValidProjectDir() is what reads its
    // content.
    return !dir.isEmpty() && QFileInfo(dir + DESCRIPTOR_FILE_NAME).isFile();
}

bool Project::checkValidProjectDir(const QString& path, bool create, Errorable* error)
{
    const QString dir = normalizedDir(path);
    if (dir.isEmpty())
        return refuse(error, ERROR_NO_FOLDER, tr("No project folder was given."));
    const QString shown = QDir::toNativeSeparators(dir);
    const QFileInfo folder(dir);
    if (!folder.exists())
        return refuse(error, ERROR_NO_FOLDER, tr("The folder %1 does not exist.").arg(shown));
    if (!folder.isDir())
        return refuse(error, ERROR_NO_FOLDER, tr("%1 is not a folder.").arg(shown));
    if (!LocalSqlDatabase::isWritablePath(dir))
        return refuse(error, ERROR_READ_ONLY, tr("The folder %1 is read-only: a project needs to write in its folder.").arg(shown));

    const QString descriptorPath = dir + DESCRIPTOR_FILE_NAME;
    // Without a descriptor the folder can only serve for a new project. With one, the checks below
    // apply whatever `create` says, since a copied project has a descriptor too.
    if (!QFileInfo::exists(descriptorPath)) {
        if (!create)
            return refuse(error, ERROR_NOT_A_PROJECT, tr("The folder %1 is not a project.").arg(shown));
        if (!QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            return refuse(error, ERROR_NOT_EMPTY,
                          tr("The folder %1 is not empty: a new project needs an empty folder.").arg(shown));
        return true;
    }

    QFile descriptor(descriptorPath);
    QJsonParseError parseError;
    // A file that can't be opened gives a null document, which fails isObject() below, so
    // unreadable, malformed and format-less descriptors share one refusal.
    const QJsonDocument json =
        descriptor.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(descriptor.readAll(), &parseError) : QJsonDocument();
    if (!json.isObject() || !json.object().value(QStringLiteral("format")).isDouble())
        return refuse(error, ERROR_NOT_A_PROJECT, tr("The project description in %1 can't be read.").arg(shown));
    // With DESCRIPTOR_FORMAT at 1, a descriptor of format 1 passes and one of format 2 is refused.
    if (json.object().value(QStringLiteral("format")).toInt() > DESCRIPTOR_FORMAT)
        return refuse(error, ERROR_TOO_NEW, tr("The project %1 was made by a later version of the application.").arg(shown));
    if (!QFileInfo::exists(dir + DATABASE_FILE_NAME))
        return refuse(error, ERROR_NOT_A_PROJECT, tr("The database of the project %1 is missing.").arg(shown));
    return true;
}

bool Project::openProject(const QString& path, bool create, QWidget* parent)
{
    NetSqlProjectManager::TypeProjectInitialisation type = NetSqlProjectManager::TYPE_INIT_OPEN;
    // With `create`, the descriptor tells the two kinds of creation apart: a folder that has one
    // is a copy, a folder without one is a new project.
    if (create)
        type = isProjectDir(path) ? NetSqlProjectManager::TYPE_INIT_FROM_COPY : NetSqlProjectManager::TYPE_INIT_CREATE;
    return openProject(path, create, parent, type);
}

// The bool is left unnamed because `type` alone decides what is done.
bool Project::openProject(const QString& path, bool, QWidget* parent, NetSqlProjectManager::TypeProjectInitialisation type)
{
    clearError();
    // The check and the keyword index below are one work for the merchant: one box, one Stop.
    const LongWork::Sequence longWork;
    if ((mOpen || mLocalDB) && !closeProject())
        return failOpening(parent, ERROR_MODEL, tr("The open project can't be closed."));

    // `creating` covers new and copied projects and is what the model's hook receives; `empty`
    // covers only the new ones and governs which files are made, and removed on failure.
    const bool creating = type != NetSqlProjectManager::TYPE_INIT_OPEN;
    const bool empty = type == NetSqlProjectManager::TYPE_INIT_CREATE;
    Errorable check;
    if (!checkValidProjectDir(path, creating, &check))
        return failOpening(parent, check.errorCode(), check.errorMessage());
    const QString dir = normalizedDir(path);
    // The two values must differ. A new project on a folder with a descriptor gives true and true,
    // an opening or a copy without one gives false and false; both are refused. The second case is
    // reachable because the check above accepts an empty folder for a copy.
    if (empty == isProjectDir(dir)) {
        return empty ? failOpening(parent, ERROR_NOT_EMPTY, tr("The folder %1 already holds a project.").arg(QDir::toNativeSeparators(dir)))
                     : failOpening(parent, ERROR_NOT_A_PROJECT, tr("The folder %1 is not a project.").arg(QDir::toNativeSeparators(dir)));
    }
    LOG_STREAM(1) << "open project " << dir << " type " << int(type);
    ProjectLock::Holder holder;
    QString lockProblem;
    // Two failures are told apart by lockProblem: filled, the lock itself could not be taken;
    // empty, another program holds it and `holder` describes that program.
    if (!mLock.acquire(dir, &holder, &lockProblem)) {
        if (!lockProblem.isEmpty()) {
            return failOpening(parent, ERROR_READ_ONLY, tr("The project %1 can't be opened: %2")
                                                            .arg(QDir::toNativeSeparators(dir), lockProblem));
        }
        const QString message = ProjectLock::inUseMessage(dir, holder);
        LOG_STREAM(1) << "project " << dir << " not opened: open in process " << QString::number(holder.pid) << " on "
                      << holder.host << " since " << holder.since.toString(Qt::ISODate);
        // The null parent keeps failOpening() from warning, since openElsewhere() tells the user
        // just below and the message would appear twice.
        failOpening(nullptr, ERROR_IN_USE, message);
        if (parent && !LongWork::stopRequested())
            openElsewhere(parent, dir, holder);
        return false;
    }

    // Filled only once the lock is held and the folder has passed its checks. Failures before this
    // point find the lists empty and so delete nothing.
    mCreatedFiles.clear();
    mCreatedFolders.clear();
    const QString databasePath = dir + DATABASE_FILE_NAME;
    if (empty) {
        // Listed before the files exist, so that a failure at any later step removes whatever was
        // made by then; names that were never created do no harm. Existing and copied projects
        // list nothing, so their files survive a failure.
        mCreatedFiles << databasePath << dir + DESCRIPTOR_FILE_NAME;
        for (const QString& suffix : SQLITE_SIDE_FILES)
            mCreatedFiles << databasePath + suffix;
    }

    Errorable dbError;
    // Marked before anything else is done in it: an opening stopped at any point makes it at the next one.
    if (type == NetSqlProjectManager::TYPE_INIT_FROM_COPY && !LocalSqlDatabase::markMakingPending(databasePath, &dbError))
        return failOpening(parent, databaseErrorCode(dbError.errorCode()), dbError.errorMessage());
    mModel = newInstanceOfDatabaseModele();
    if (!mModel)
        return failOpening(parent, ERROR_MODEL, tr("No database model for the project."));
    mLocalDB = new LocalSqlDatabase(databasePath, mModel, QDir(dir).dirName());
    if (!mLocalDB->open(empty, &dbError))
        return failOpening(parent, databaseErrorCode(dbError.errorCode()), dbError.errorMessage());
    // For a copy the mark was set just above, so it is known without asking. An existing project
    // has to read it from its database.
    bool makingPending = type == NetSqlProjectManager::TYPE_INIT_FROM_COPY;
    if (!creating) {
        if (!mLocalDB->makingPending(makingPending, &dbError))
            return failOpening(parent, ERROR_DATABASE, dbError.errorMessage());
        // From here a resumed copy is handled as a copy, because `type` selects the reset of the
        // change log. `creating` stays false, so the repair check still runs for it.
        if (makingPending) {
            LOG_STREAM(1) << "the first opening of the copy " << dir << " was stopped: its making is finished now";
            type = NetSqlProjectManager::TYPE_INIT_FROM_COPY;
        }
    }
    if (empty && !QFileInfo::exists(dir + RESOURCES_FOLDER)) {
        // Recorded only when mkdir() succeeded, so a failed creation never tries to remove a
        // folder it did not make.
        if (QDir().mkdir(dir + RESOURCES_FOLDER))
            mCreatedFolders << dir + RESOURCES_FOLDER;
    }
    // Set before checkRepair(), whose log messages name the project by this folder.
    mProjectDir = dir;
    LocalDatabaseGuiThread::instance()->setActiveDatabase(mLocalDB);

    if (!mModel->initializeDocuments())
        return failOpening(parent, ERROR_MODEL, tr("The document types of the project can't be prepared."));
    // Has to come before updateSchema(), which would create the missing tables and hide the loss.
    // checkRepair() has already gone through failOpening() when it returns false, hence the bare
    // return.
    if (!creating && !checkRepair(parent))
        return false;
    if (!mLocalDB->updateSchema(&dbError))
        return failOpening(parent, ERROR_DATABASE, dbError.errorMessage());
    // A copy is a shop of its own: nothing of it is on a server yet.
    if (type == NetSqlProjectManager::TYPE_INIT_FROM_COPY && !ChangeLogWriter::resetForCopiedProject(mLocalDB, &dbError))
        return failOpening(parent, ERROR_DATABASE, tr("The copied project can't be made a shop of its own: %1").arg(dbError.errorMessage()));
    NetSqlRecordFile::finishPendingCopies(dir, mLocalDB);
    TrashLogManager::finishReleases(dir, mLocalDB);
    if (!mModel->initializeBasicDatas(mLocalDB))
        return failOpening(parent, ERROR_MODEL, tr("The basic data of the project can't be prepared."));
    // Read after initializeBasicDatas(), which can add a language, so that the list and the
    // current language take it into account.
    loadLangObjects();
    checkCurrenLangValidity();
    // A resumed copy was opened with `creating` false, but makingPending makes the argument true:
    // the hook runs as it would have at the first opening.
    mModel->onDatasReady(mLocalDB, creating || makingPending, type);
    // Cleared only after the hook has returned. An opening stopped earlier leaves the mark in
    // place, and the next one makes the copy again.
    if (makingPending && !mLocalDB->finishMaking(&dbError))
        return failOpening(parent, ERROR_DATABASE, dbError.errorMessage());

    if (empty) {
        // Written last: a folder whose creation stopped half-way is not taken for a project.
        QJsonObject descriptor;
        descriptor.insert(QStringLiteral("format"), DESCRIPTOR_FORMAT);
        descriptor.insert(QStringLiteral("application"), GlobalSyncSettings::codeNexaDBApp());
        descriptor.insert(QStringLiteral("database"), DATABASE_FILE_NAME);
        descriptor.insert(QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a half-written
        // descriptor never appears under the final name.
        QSaveFile file(dir + DESCRIPTOR_FILE_NAME);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(descriptor).toJson()) < 0 || !file.commit())
            return failOpening(parent, ERROR_READ_ONLY, tr("The project description can't be written in %1.").arg(QDir::toNativeSeparators(dir)));
    }
    // The creation has succeeded: the lists are emptied so that a later failed opening can't
    // delete the files of this project.
    mCreatedFiles.clear();
    mCreatedFolders.clear();
    // Must be set before loadNexaDBInformation(), which reads the server's description only for an
    // open project.
    mOpen = true;
    LOG_STREAM(1) << "project opened " << dir;
    loadNexaDBInformation();
    // Announced last, so listeners find the database, the languages and the server information
    // already loaded.
    emit projectOpened();
    GlobalNexaDBEventDispatcher::instance()->emit_projectOpened();
    return true;
}

bool Project::checkRepair(QWidget* parent)
{
    Repair repair;
    Errorable dbError;
    if (!mLocalDB->missingTables(repair.missingTables, &dbError))
        return failOpening(parent, ERROR_DATABASE, dbError.errorMessage());
    // A missing language table already means that no language is left, and counting its rows would
    // only fail.
    if (repair.missingTables.contains(TableLang::TABLE_NAME)) {
        repair.missingLanguage = true;
    } else {
        // Stays at -1 when the count can't be read, which keeps a failed query distinct from a
        // table holding 0 languages.
        long long languages = -1;
        {
            // The surrounding braces destroy the query before failOpening() can close the database
            // it uses.
            QSqlQuery query(mLocalDB->database());
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + TableLang::TABLE_NAME) && query.next())
                languages = query.value(0).toLongLong();
        }
        // An unreadable table stops the opening. Taken for an empty one, it would start a repair
        // that adds a language.
        if (languages < 0)
            return failOpening(parent, ERROR_DATABASE, tr("The languages of the project can't be read."));
        repair.missingLanguage = languages == 0;
    }
    if (!repair.needed())
        return true;

    LOG_STREAM(2) << "project " << mProjectDir << " needs a repair: missing tables " << repair.missingTables.join(QStringLiteral(", "))
                  << (repair.missingLanguage ? " and no language" : "");
    // Nothing changes before a copy of the database as it is has been kept.
    repair.copyPath = freeDamagedCopyPath(mLocalDB->filePath());
    // Without a copy the repair is not even proposed, and the opening ends before the schema is
    // touched.
    if (!mLocalDB->copyTo(repair.copyPath, &dbError)) {
        return failOpening(parent, ERROR_DATABASE,
                           tr("The database of the project needs a repair, but no copy of it could be kept: "
                              "it was left as it was.\n%1").arg(dbError.errorMessage()));
    }
    if (!confirmRepair(parent, repair)) {
        const QString copy = repair.copyPath;
        // No parent is passed because the user has just refused the repair and needs no warning
        // about it.
        failOpening(nullptr, ERROR_REPAIR_REFUSED, tr("The project was not repaired: its database was left as it was."));
        // The database was left as it was: its copy is not needed.
        QFile::remove(copy);
        return false;
    }
    LOG_STREAM(1) << "database of " << mProjectDir << " kept as " << repair.copyPath << " before its repair";
    return true;
}

// Only the sentences that apply are added. A missing language table gives all five lines, since it
// counts as both a missing table and a missing language; another missing table alone gives four.
QString Project::repairQuestion(const Repair& repair)
{
    QStringList lines;
    lines << tr("The database of this project is incomplete.");
    if (!repair.missingTables.isEmpty())
        lines << tr("These tables are missing and will be created again, empty: %1.")
                     .arg(repair.missingTables.join(QStringLiteral(", ")));
    if (repair.missingLanguage)
        lines << tr("The project has no language any more: a new language will be added. The texts written in the lost languages are gone.");
    lines << tr("If you go on, a copy of the database as it is now stays as %1.").arg(QDir::toNativeSeparators(repair.copyPath));
    lines << tr("Repair the project and open it?");
    return lines.join(QLatin1Char('\n'));
}

bool Project::confirmRepair(QWidget*, const Repair& repair)
{
    LOG_STREAM(1) << "project database repaired without asking, copy kept as " << repair.copyPath;
    return true;
}

void Project::showWarning(QWidget*, const QString& message)
{
    LOG_STREAM(2) << message;
}

void Project::openElsewhere(QWidget* parent, const QString& dir, const ProjectLock::Holder& holder)
{
    showWarning(parent, ProjectLock::inUseMessage(dir, holder));
}

// Common exit of a failed opening: records the error, releases everything, removes what a creation
// made and returns false, so that callers can return its result directly. It works at any stage,
// even before the model or database exists.
bool Project::failOpening(QWidget* parent, int code, const QString& message)
{
    // Stopped by the merchant or by the end of the session: nothing to tell them.
    const bool stopped = LongWork::stopRequested();
    // A stop surfaces as a failure of whichever step it interrupted, so the caller's code and
    // message are replaced by ERROR_STOPPED.
    if (stopped) {
        // Worked out before releaseDatabase() clears both sources. The database's path comes first
        // because mProjectDir is still empty when the opening of the file itself was stopped.
        const QString dir = mLocalDB ? QFileInfo(mLocalDB->filePath()).absolutePath() + QLatin1Char('/') : mProjectDir;
        LOG_STREAM(1) << "opening stopped: project closed " << dir << " as it was";
        setError(ErrorableCode(ERROR_STOPPED, tr("The opening of the project was stopped: it was left as it was.")));
    } else {
        setError(ErrorableCode(ProjectError(code), message));
    }
    // Must precede the removals below: Windows refuses to delete a database file that is still
    // open.
    releaseDatabase();
    for (const QString& file : qAsConst(mCreatedFiles))
        QFile::remove(file);
    for (const QString& folder : qAsConst(mCreatedFolders))
        QDir().rmdir(folder); // only when still empty
    mCreatedFiles.clear();
    mCreatedFolders.clear();
    mLangObjects.clear();
    if (parent && !stopped)
        showWarning(parent, message);
    return false;
}

void Project::releaseDatabase()
{
    // Withdrawn only when it is this project's database, and before the deletion below, so that no
    // pointer to a deleted object stays registered.
    if (LocalDatabaseGuiThread::instance()->activeDatabase() == mLocalDB)
        LocalDatabaseGuiThread::instance()->setActiveDatabase(nullptr);
    // Generated files point into the model and the database.
    GeneratedResourceFileManager::instance()->init();
    if (mLocalDB)
        mLocalDB->close();
    // The database goes before the model, because it was constructed with a pointer to that model.
    // Deleting a null pointer does nothing, so a partly made opening can be released too.
    delete mLocalDB;
    mLocalDB = nullptr;
    delete mModel;
    mModel = nullptr;
    mProjectDir.clear();
    // Released last, so that another program can't take the folder while its database is still
    // open here.
    mLock.release();
}

bool Project::closeProject()
{
    if (!mLocalDB) {
        mOpen = false;
        return true;
    }
    // The thread may be working on mLocalDB, so it must have ended before the database is deleted.
    if (mThread && mThread->isRunning()) {
        mThread->requestInterruption();
        // Waits up to 30 seconds. On a timeout nothing has been released yet, so the project
        // simply stays open and the caller gets false.
        if (!mThread->wait(THREAD_STOP_TIMEOUT_MS)) {
            setError(ErrorableCode(ERROR_MODEL, tr("The synchronisation is still running: the project stays open.")));
            return false;
        }
    }
    // Both values are kept because the lines below reset them. wasOpen also keeps projectClosed()
    // from being emitted for a project whose opening never finished.
    const bool wasOpen = mOpen;
    const QString dir = mProjectDir;
    mOpen = false;
    // The stopped thread object outlives the project, so it must drop its pointer before the
    // database is deleted.
    if (mThread)
        mThread->setContext(nullptr, WebServiceSettings());
    releaseDatabase();
    mWebServiceSettings = WebServiceSettings();
    mNexaDBInformation = NexaDBInformation();
    mLangObjects.clear();
    // A language id of this project means nothing in the next one.
    GlobalNexaDBEventDispatcher::setCurrentIdLang(-1);
    // Announced after the release, so listeners already see a state without a project.
    if (wasOpen) {
        LOG_STREAM(1) << "project closed " << dir;
        emit projectClosed();
        GlobalNexaDBEventDispatcher::instance()->emit_projectClosed();
    }
    return true;
}

QString Project::settingsKey() const
{
    if (mProjectDir.isEmpty())
        return QString();
    // The canonical path resolves symbolic links, so a folder reached through a link gets the same
    // key as when it is reached directly. It is empty when the folder no longer exists, and the
    // stored path is then used.
    const QString canonical = QFileInfo(mProjectDir).canonicalFilePath();
    return QString::fromLatin1(
        QCryptographicHash::hash((canonical.isEmpty() ? mProjectDir : canonical).toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16));
}

QString Project::currentProjectName() const
{
    // QDir ignores the final slash, so "/shops/demo/" gives "demo".
    return mProjectDir.isEmpty() ? QString() : QDir(mProjectDir).dirName();
}

NetSqlDatabase* Project::newInstanceOfDatabaseModele()
{
    return new NetSqlDatabase();
}

void Project::loadNexaDBInformation()
{
    // Starts from a default value, so a failed load or a closed project clears what was known
    // instead of keeping stale information.
    NexaDBInformation information;
    if (mOpen && !NexaDBInformation::load(mProjectDir, &information, this))
        LOG_STREAM(2) << errorMessage();
    mNexaDBInformation = information;
    // The settings are replaced only for a connected project; otherwise the current ones stay,
    // which is why detachFromServer() resets them itself.
    if (information.isConnectedToCloud())
        mWebServiceSettings = WebServiceSettings(information.shopUrl(), information.connexionId());
    // The counts a dashboard asks for (computeDatasToSynchronize) are made on this context.
    if (mThread && !mThread->isRunning())
        mThread->setContext(isConnectedToCloud() ? mLocalDB : nullptr, mWebServiceSettings);
    // Emitted even when nothing could be loaded, because the state may just have gone back to its
    // default.
    emit stateNexaDBChanged();
}

bool Project::setNexaDBInformation(const NexaDBInformation& information, Errorable* error)
{
    if (!mOpen) {
        if (error)
            error->setError(tr("No project is open."));
        return false;
    }
    if (!information.save(mProjectDir, error))
        return false;
    // Read back from the folder, so that memory holds what was stored and the settings and thread
    // context are renewed by the same path as at opening.
    loadNexaDBInformation();
    return true;
}

bool Project::detachFromServer(Errorable* error)
{
    if (mOpen) {
        // Only a real synchronisation refuses the detach; a mere count passes this test and is
        // interrupted below.
        if (operationThreadRunning()) {
            if (error)
                error->setError(tr("A synchronisation is under way: wait for its end (or stop it), then detach the project."));
            return false;
        }
        if (mThread && mThread->isRunning()) {
            // A count gives way: its call is aborted.
            mThread->requestInterruption();
            // Waits without a time limit, since the thread must have left the database before
            // startAfresh() works on it.
            mThread->wait();
        }
        // Forgotten first: still connected after a failure, the project sends its shop everything
        // again at worst; detached with the former shop's bookkeeping, it would send a new one
        // too little.
        bool forgotten = false;
        if (!SqlSynchronizer::startAfresh(mLocalDB, &forgotten, error))
            return false;
        if (forgotten)
            LOG_STREAM(1) << "project " << mProjectDir << " detached: every row waits to be sent to its next shop";
        if (!NexaDBInformation::remove(mProjectDir, error))
            return false;
    }
    // Cleared by hand because loadNexaDBInformation() leaves the settings alone when the project
    // is not connected; the former shop's address would otherwise remain.
    mWebServiceSettings = WebServiceSettings();
    loadNexaDBInformation();
    return true;
}

void Project::setWebServiceSettings(const WebServiceSettings& settings)
{
    mWebServiceSettings = settings;
}

bool Project::checkValidityProjectToSynchronize(QWidget* parent) const
{
    return mOpen && mModel && mModel->checkValidityProjectToSynchronize(parent);
}

void Project::setGlobalThread(BaseThreadSynchroGlobal* thread)
{
    // Disconnecting first also covers the same thread being set twice, which would otherwise pass
    // each signal on twice.
    if (mThread)
        disconnect(mThread, &BaseThreadSynchroGlobal::datasToSynchronizeChanged, this, &Project::datasToSynchronizeChanged);
    mThread = thread;
    if (thread) {
        connect(thread, &BaseThreadSynchroGlobal::datasToSynchronizeChanged, this, &Project::datasToSynchronizeChanged);
        // A running thread keeps the context it started with; syncServer() sets a new one before
        // its next start.
        if (!thread->isRunning())
            thread->setContext(isConnectedToCloud() ? mLocalDB : nullptr, mWebServiceSettings);
    }
}

bool Project::syncServer()
{
    if (!mThread || !isConnectedToCloud())
        return false;
    if (mThread->isRunning()) {
        // A synchronisation already under way is never interrupted by a new request; the caller
        // gets false.
        if (!mThread->isCountingOnly())
            return false;
        // A count gives way: its call is aborted.
        mThread->requestInterruption();
        mThread->wait();
    }
    // Context, flags and preparation are all set while the thread is stopped. Once start() has
    // been called, changing them would race with the thread reading them.
    mThread->setContext(mLocalDB, mWebServiceSettings);
    mThread->setSyncFlags(BaseThreadSynchroGlobal::FLAGS_FULL_SYNC | BaseThreadSynchroGlobal::SYNC_SERVER_FILES);
    mThread->prepareRun(this);
    mThread->start();
    return true;
}

BaseThreadSynchroGlobal* Project::threadSync() const
{
    return mThread;
}

bool Project::operationThreadRunning() const
{
    // A count is left out on purpose: callers such as detachFromServer() may interrupt it, so it
    // must not block them.
    return mThread && mThread->isRunning() && !mThread->isCountingOnly();
}

QList<long long> Project::langIds() const
{
    QList<long long> ids;
    if (!mLocalDB)
        return ids;
    QList<LangRecord> records;
    // A failed read gives the same empty list as a project without languages.
    if (!LangManager(mLocalDB).getLangRecords(records))
        return ids;
    for (const LangRecord& record : qAsConst(records))
        ids << record.idlang();
    return ids;
}

void Project::loadLangObjects()
{
    // Cleared first, so that the list is empty rather than stale when there is no database.
    mLangObjects.clear();
    if (mLocalDB)
        LangManager(mLocalDB).getLangRecords(mLangObjects);
}

void Project::checkCurrenLangValidity()
{
    const QList<long long> ids = langIds();
    const long long current = GlobalNexaDBEventDispatcher::currentIdLang();
    if (ids.contains(current))
        return;
    // With ids 3 and 5, a current id of 9 becomes 3, while 5 would have been kept by the test
    // above. Without languages the result is -1.
    const long long valid = ids.isEmpty() ? -1 : ids.first();
    // Reached when there are no languages and the current id is already -1: nothing changes, so
    // listeners are not told.
    if (valid == current)
        return;
    GlobalNexaDBEventDispatcher::setCurrentIdLang(valid);
    GlobalNexaDBEventDispatcher::instance()->emit_currentLangChange();
}

bool Project::isDeveloperMode() const
{
    if (!mOpen)
        return false;
    QFile file(mProjectDir + DESCRIPTOR_FILE_NAME);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read from the file at each call, so a change by setDeveloperMode() is seen at once.
    // Unparsable content, a missing key or a value that is not a boolean all give false.
    return QJsonDocument::fromJson(file.readAll()).object().value(KEY_DEVELOPER_MODE).toBool(false);
}

bool Project::setDeveloperMode(bool on, Errorable* error)
{
    // Same role as refuse() above, but without an error code, as this method reports only a
    // message.
    auto fail = [error](const QString& message) {
        if (error)
            error->setError(message);
        else
            LOG_STREAM(2) << message;
        return false;
    };
    if (!mOpen)
        return fail(tr("No project is open."));
    const QString path = mProjectDir + DESCRIPTOR_FILE_NAME;
    QFile current(path);
    QJsonParseError parseError;
    const QJsonDocument json = current.open(QIODevice::ReadOnly)
                                   ? QJsonDocument::fromJson(current.readAll(), &parseError)
                                   : QJsonDocument();
    // Closed before the descriptor is replaced below, since Windows can refuse to replace a file
    // that is still open.
    current.close();
    if (!json.isObject())
        return fail(tr("The project description in %1 can't be read.").arg(QDir::toNativeSeparators(mProjectDir)));
    // Only one key changes in the object that was read, so the others, such as "created" and
    // "format", survive the rewrite.
    QJsonObject descriptor = json.object();
    descriptor.insert(KEY_DEVELOPER_MODE, on);
    // Until commit() succeeds the former descriptor stays in place, so a failed write leaves the
    // folder recognisable as a project.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(descriptor).toJson()) < 0 || !file.commit())
        return fail(tr("The project description can't be written in %1.").arg(QDir::toNativeSeparators(mProjectDir)));
    return true;
}
