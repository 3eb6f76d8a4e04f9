/*
 * Fills a small panel with buttons wired to slots, each of them a separate action that shares no
 * state with the others. Actions on the project fetch its database first and stop without a word
 * when there is none. Those on a server begin with default settings and may fill them from the
 * wallet before connecting. The two actions that rewrite files put their output in another folder
 * first, so the files they read are not edited in place.
 */
#include "MenuDeveloper.h"

#include "ApplicationUtils.h"
#include "AuthenticationCacheManager.h"
#include "Button.h"
#include "ConnexionWalletManager.h"
#include "Errorable.h"
#include "FrameTraductionMessages.h"
#include "FrontTranslator.h"
#include "HTTPCurl.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalizedMessage.h"
#include "LocalizerToolWidget.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MessagesLocalizerFile.h"
#include "MoveableIconSelectorDialog.h"
#include "NetSqlDatabase.h"
#include "NetSqlManager.h"
#include "NetSqlRecordFile.h"
#include "PauseModeThread.h"
#include "PrestaDiscoverer.h"
#include "PrestaImporter.h"
#include "Project.h"
#include "RecordRequester.h"
#include "SqliteQueryMultiThread.h"
#include "TableResourceFile.h"
#include "Tester.h"
#include "WebServiceSettings.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>

#define DEV_SOURCE "src/FrameMainDashboard/MenuDeveloper"
#define DEV_LOG(level) LOG_STREAM_SRC(level, DEV_SOURCE)

MenuDeveloper::MenuDeveloper(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MenuDeveloper"));
    setFrameShape(QFrame::StyledPanel);
    // The panel paints its own background; otherwise what lies behind it in the parent would show
    // through.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    row1->setContentsMargins(0, 0, 0, 0);
    row2->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row1);
    layout->addLayout(row2);
    // Takes a pointer to a slot without arguments; the checked state that clicked carries is
    // dropped. The buttons are children of the panel and are deleted with it.
    auto add = [this](QHBoxLayout* row, const QString& text, void (MenuDeveloper::*slot)()) {
        auto* button = new Button(text, this);
        row->addWidget(button);
        connect(button, &Button::clicked, this, slot);
    };
    add(row1, QStringLiteral("UP_TR"), &MenuDeveloper::UP_TR);
    add(row1, QStringLiteral("REDUCE IMAGE SIZE MAX"), &MenuDeveloper::changeSizeMaxImageOfProject);
    add(row2, QStringLiteral("Clear cookie and Cache"), &MenuDeveloper::clearCookieAndCache);
    add(row2, QStringLiteral("Dummy import PRESTASHOP"), &MenuDeveloper::importPresta);
    add(row2, QStringLiteral("Test unitaires"), &MenuDeveloper::runTestUnitaires);
    add(row2, QStringLiteral("IMPORT TRADUC PRESTA PRESTASHOP"), &MenuDeveloper::importTranslationPresta);
    // Gives the panel the size its two rows ask for, so it has to come after the last button is
    // added.
    adjustSize();
}

namespace {

// A developer connection of the wallet, named by a developer setting; "can't load " and its
// file are logged, under the name of the caller `function`, when it can't be loaded.
bool loadDeveloperConnexion(const QString& id, ServerSettings& settings, const char* function)
{
    ConnexionWalletManager wallet;
    // An empty id skips the load but still reaches the log line below, so an unset setting is
    // reported like a connection that fails to load.
    if (!id.isEmpty() && wallet.load(id, settings))
        return true;
    LogUtils(2, DEV_SOURCE, function, __LINE__)
        << "can't load " << ConnexionWalletManager::filePath(id) << " " << wallet.errorString();
    return false;
}

} // namespace

bool MenuDeveloper::loadTestServerSettings(ServerSettings& settings)
{
    // Off the developer's machine the wallet is not touched, and a caller such as test() goes on
    // with the settings it built by default. The name logged on failure is this function's, not
    // the slot's.
    return !ApplicationUtils::detectDeveloperMachine()
           || loadDeveloperConnexion(Tester::developerConnexionId(), settings, __func__);
}

void MenuDeveloper::openProject(const QString& path)
{
    // Expects Project::instance() to exist. The panel closes once the call has returned, whatever
    // became of the project, since no result is read.
    Project::instance()->openProject(path, false, this);
    close();
}

void MenuDeveloper::importPresta()
{
    ServerSettings settings;
    // Null both without a Project instance and without an active database; either way there is
    // nowhere to import to.
    const LocalSqlDatabase* database = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    if (!database)
        return;
    const QString presta = ApplicationUtils::developerSetting(ENV_PRESTA_CONNEXION, "developer_presta_connection");
    // Elsewhere than on the developer's machine the load is skipped and the search runs with
    // default-built settings.
    if (ApplicationUtils::detectDeveloperMachine() && !loadDeveloperConnexion(presta, settings, __func__))
        return;
    PrestaDiscoverer discoverer(settings);
    QList<PrestaInstallInfo> installs;
    // A failed search and one that finds nothing end alike, with the discoverer's error in the
    // log.
    if (!discoverer.listPrestaInstalls(installs) || installs.isEmpty()) {
        DEV_LOG(1) << "importPresta KO " << discoverer.error();
        return;
    }
    // The import talks to the server that the discovered shop reports, not to the settings the
    // search started from.
    PrestaImporter importer(database, installs.first().serverSettings());
    const bool imported = importer.importShop(installs.first());
    // Done before the result is tested, so the current language is checked after a failed import
    // as well.
    Project::instance()->checkCurrenLangValidity();
    if (!imported) {
        DEV_LOG(1) << "importPresta KO " << importer.errorString();
        return;
    }
    DEV_LOG(1) << "importPresta OK";
}

void MenuDeveloper::test()
{
    DEV_LOG(1) << "Test";
    ServerSettings settings;
    if (!loadTestServerSettings(settings))
        return;
    // On the heap because it reports after this function has returned. The lambdas below have the
    // thread as their context and capture nothing, so they do not need the panel to be still
    // there.
    auto* thread = new PauseModeThread(WebServiceSettings(settings.publicFullAdress(), settings.connexionId()));
    // Logged under this function's name: the thread reports after it has returned.
    connect(thread, &PauseModeThread::pauseModeState, thread,
            [](bool paused) { LogUtils(1, DEV_SOURCE, "test", __LINE__) << "pause mode " << paused; });
    connect(thread, &QObject::destroyed, thread, [] { LogUtils(1, DEV_SOURCE, "test", __LINE__) << "destroyed"; });
    // Comes last, once both lambdas are connected, so that no report is missed.
    thread->setState(false);
}

void MenuDeveloper::clearLocalDatabase()
{
    LocalSqlDatabase* database = Project::instance() ? LocalDatabaseGuiThread::instance()->activeDatabase() : nullptr;
    if (!database)
        return;
    Errorable error;
    if (!NetSqlManager(database).removeDatasFromAllTables(&error))
        DEV_LOG(2) << "can't clear the local database: " << error.errorMessage();
}

QString MenuDeveloper::newKeysFolder()
{
    const QString base = QDir(ApplicationUtils::pathDatas()).filePath(QStringLiteral("UP_TR/"));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString folder = base + stamp + QLatin1Char('/');
    // A second run within the same second finds its stamp taken and gets the suffix -2, a third
    // one -3. The folder is only named here: until the caller creates it, another call in that
    // second returns the same name.
    for (int again = 2; QFileInfo::exists(folder); ++again)
        folder = base + stamp + QStringLiteral("-%1/").arg(again);
    return folder;
}

void MenuDeveloper::UP_TR()
{
    DEV_LOG(1) << "Developer KEYS";
    QMap<QString, bool> keys; // sorted, each once
    for (const ItemLocalizable& item : FrontTranslator::webAppItems()) {
        DEV_LOG(1) << item.key();
        keys.insert(item.key(), true);
    }
    const LocalizerToolInput input = LocalizedMessage::localizerConfig();
    // Never where the program reads messages: a copy there would hide the newer texts of a
    // later version of the program.
    const QString target = newKeysFolder();
    if (!QDir().mkpath(target)) {
        DEV_LOG(2) << "can't make " << target;
        return;
    }
    DEV_LOG(1) << "UP_TR writes to " << target;
    for (const QFileInfo& info : LocalizerToolWidget::listTranslationFiles(input.messagesFolder, input.filePrefix)) {
        // Folder and name are joined as they are, so messagesFolder has to end with a slash.
        const QString path = input.messagesFolder + info.fileName();
        if (LocalizerToolWidget::langFromFilename(path).isEmpty())
            return;
        MessagesLocalizerFile file;
        QString why;
        // A file that can't be read is left alone rather than replaced by the keys only.
        if (!file.load(path, &why)) {
            DEV_LOG(2) << "can't load " << path << " " << why;
            continue;
        }
        for (auto key = keys.cbegin(); key != keys.cend(); ++key)
            file.addItem(key.key());
        // Same file name in the new folder: the file just loaded is read only.
        const QString written = target + info.fileName();
        if (!file.write(written, &why))
            DEV_LOG(2) << "can't save " << written << " " << why;
    }
}

void MenuDeveloper::importTranslationPresta()
{
    FrontTranslator().importTranslationPresta();
}

void MenuDeveloper::changeSizeMaxImageOfProject()
{
    const LocalSqlDatabase* database = Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
    if (!database)
        return;
    // Holds the reduced copies and is deleted with its contents when the function returns, so each
    // record must have taken its copy by then.
    QTemporaryDir work;
    for (const NetSqlTable* table : database->base_modele()->nsTables()) {
        // Chosen by C++ type, so tables of a class derived from TableResourceFile are included.
        if (!dynamic_cast<const TableResourceFile*>(table))
            continue;
        QSqlQuery query;
        SqliteQueryMultiThread::initQuery(query, database);
        if (!query.exec(QStringLiteral("SELECT ") + RecordRequester::buildRequestSelect(table) + QStringLiteral(" FROM ")
                        + table->sqlName() + QLatin1Char(' '))) {
            DEV_LOG(2) << query.lastError().text();
            continue;
        }
        // The rows are all read before the first save, so no record is written while the query is
        // still stepping through the same table.
        QList<NetSqlRecordFile*> records;
        while (query.next()) {
            // Owned by the list until qDeleteAll() below, which also frees the records whose image
            // is skipped; a row that can't be converted is deleted at once.
            auto* record = new NetSqlRecordFile(table, database);
            if (record->fromJsonSqlResult(query))
                records << record;
            else
                delete record;
        }
        for (NetSqlRecordFile* record : records) {
            const QString path = record->absoluteAttachFilepath();
            QImage image;
            // An attachment that Qt can't read as a picture is logged and keeps its file.
            if (!image.load(path)) {
                DEV_LOG(2) << "can't load " << path;
                continue;
            }
            // The longer side becomes 800 and the other follows: 1600 x 1200 gives 800 x 600, and
            // 300 x 600 gives 400 x 800.
            const QImage scaled = image.scaled(800, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // Only the last suffix is replaced: "a.b.png" becomes "a.b.jpg". Two images with the
            // same base name share this path, which works because each record is saved before the
            // next image is written.
            const QString reduced = work.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".jpg"));
            QImageWriter writer(reduced, "JPEG");
            writer.setQuality(80);
            if (!writer.write(scaled)) {
                DEV_LOG(2) << "can't save " << path << " " << writer.errorString();
                continue;
            }
            record->setAttachedFile(reduced);
            Errorable error;
            // The path logged is that of the old file, read before the new one was attached.
            if (record->save(&error))
                DEV_LOG(1) << "rec " << path << " reduced  !";
            else
                DEV_LOG(2) << "can't save " << path << " " << error.errorMessage();
        }
        qDeleteAll(records);
    }
}

void MenuDeveloper::clearCookieAndCache()
{
    HTTPCurl::clearLocalSessionCookie();
    AuthenticationCacheManager().removeCache();
}

void MenuDeveloper::runTestUnitaires()
{
    ServerSettings settings;
    // Loads the connection directly: loadTestServerSettings() would return true with default
    // settings off the developer's machine, and the scenarios would run without a chosen server.
    if (loadDeveloperConnexion(Tester::developerConnexionId(), settings, __func__))
        Tester::runStructureScenarios(settings);
}

void MenuDeveloper::openlocalizationManager()
{
    // Works with the same localizerConfig() as UP_TR(), but on the program's messages themselves
    // and not on copies.
    FrameTraductionMessages frame(this, DataLocalizer::MODE_ADMIN, LocalizedMessage::localizerConfig());
    frame.exec();
}

void MenuDeveloper::displaySqlConnections()
{
    for (const QString& name : QSqlDatabase::connectionNames())
        DEV_LOG(1) << "connName=" << name;
}

void MenuDeveloper::openImageChooser()
{
    QString folder = ApplicationUtils::developerSetting(ENV_TEST_IMAGES, "developer_test_images");
    // The name is appended directly, so pathDocuments() has to end with a slash.
    if (folder.isEmpty())
        folder = ApplicationUtils::pathDocuments() + QStringLiteral("test_images");
    // The dialog's parent is the widget behind the panel, not the panel itself.
    MoveableIconSelectorDialog dialog(parentWidget(), QStringLiteral("Drag/drop here items to select"));
    // Subfolders are not searched. A folder that does not exist gives an empty list, and the
    // dialog then opens with no items.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::NoSort))
        dialog.addItem(file.absoluteFilePath(), file.absoluteFilePath());
    dialog.exec();
}
