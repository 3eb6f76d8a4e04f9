#pragma once
// The demo shop DEMO_SHOP_FASHION as the open project, and installed on a loopback host
// (ShopServerFixture). The test target defines TM_DEMO_PROJECTS_DIR and links MarketModel.
//
//   TM_VERIFY_ON_HOST(installDemoShopOnHost(mServers, mDir, "shop", ADMIN_PASSWORD, &settings));
//   answerSignInsWith(ADMIN_PASSWORD);
#include "MissingPart.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "AuthenticationCacheManager.h"
#include "Errorable.h"
#include "FileUtils.h"
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "BaseThreadSynchroGlobal.h"
#include "HTTPCurl.h"
#include "LocalSqlDatabase.h"
#include "SecretStore.h"
#include "ServerInstallOperation.h"
#include "ServerPasswordProvider.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTextDocumentFragment>
#include <QTemporaryDir>

#include <memory>

// Test folders under `root`, and a copy of the demo shop there opened as the project.
inline bool openDemoShop(const QString& root, QString* why)
{
#ifdef TM_DEMO_PROJECTS_DIR
    useTestFolders(root);
    MarketDatabaseModel::initSettingsNexaDBForShop();
    const QString folder = root + QStringLiteral("/shop");
    if (!FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder)) {
        *why = QStringLiteral("can't copy the demo shop to ") + folder;
        return false;
    }
    if (!ProjectShop::instance()->openProject(folder, false, nullptr)) {
        *why = ProjectShop::instance()->errorMessage();
        return false;
    }
    return true;
#else
    Q_UNUSED(root);
    *why = QStringLiteral("the build makes no demo projects");
    return false;
#endif
}

// A new shop `name` on the host (FTP folder `name`, database `database`, by default `name` too)
// with the open project installed on it.
inline bool installOpenProject(ShopServerFixture& servers, const QString& name, const QString& adminPassword,
                               ServerSettings* settings, QString* why, const QString& database = QString())
{
    if (!servers.makeShop(name, database.isEmpty() ? name : database, settings, why))
        return false;
    ServerInstallOperation install(*settings, ProjectShop::instance(), adminPassword);
    if (install.run())
        return true;
    *why = install.errorMessage() + QLatin1Char('\n') + servers.apacheLog();
    return false;
}

// What setting up a demo shop on the host came to: an empty `error` when all is set up;
// `missing` when the demo projects or the host are missing here.
struct HostSetUp
{
    bool missing = false;
    QString error;
};

// Fails the test unless `setUp`, a HostSetUp, has no error; what is missing here is a missing
// part (MissingPart.h).
#define TM_VERIFY_ON_HOST(setUp)                                              \
    do {                                                                      \
        const HostSetUp tmHostSetUp = (setUp);                                \
        if (tmHostSetUp.missing)                                              \
            TM_MISSING(tmHostSetUp.error);                                    \
        QVERIFY2(tmHostSetUp.error.isEmpty(), qPrintable(tmHostSetUp.error)); \
    } while (false)

// The host started, and a copy of the demo shop opened as the project below `dir`.
inline HostSetUp openDemoShopOnHost(ShopServerFixture& servers, const QTemporaryDir& dir)
{
    HostSetUp setUp;
#ifndef TM_DEMO_PROJECTS_DIR
    Q_UNUSED(servers);
    Q_UNUSED(dir);
    setUp.missing = true;
    setUp.error = QStringLiteral("the build makes no demo projects");
#else
    if (!dir.isValid()) {
        setUp.error = QStringLiteral("no temporary folder: ") + dir.errorString();
    } else if (!servers.start(&setUp.error)) {
        setUp.missing = true;
        setUp.error = QStringLiteral("the shop's host can't start here: ") + setUp.error;
    } else if (!openDemoShop(dir.path(), &setUp.error) && setUp.error.isEmpty()) {
        setUp.error = QStringLiteral("the demo shop can't be opened");
    }
#endif
    return setUp;
}

// openDemoShopOnHost, with what the server wizards find in the application: the wallet's
// passwords in its protected file (no keyring runs here), the shop's wording of the wizards and
// the admin password provider that reads the wallet.
inline HostSetUp openDemoShopForServerWizards(ShopServerFixture& servers, const QTemporaryDir& dir)
{
    qputenv(SecretStore::ENV_STORE, "file");
    HostSetUp setUp = openDemoShopOnHost(servers, dir);
    MarketDatabaseModel::initCustomTranslationNexaDBForShop();
    ServerPasswordProvider::install();
    return setUp;
}

// openDemoShopOnHost, then the project installed as the new shop `name` (installOpenProject),
// its connection in `settings` when given.
inline HostSetUp installDemoShopOnHost(ShopServerFixture& servers, const QTemporaryDir& dir, const QString& name,
                                       const QString& adminPassword, ServerSettings* settings = nullptr,
                                       const QString& database = QString())
{
    HostSetUp setUp = openDemoShopOnHost(servers, dir);
    if (!setUp.error.isEmpty())
        return setUp;
    ServerSettings installed;
    if (!installOpenProject(servers, name, adminPassword, settings ? settings : &installed, &setUp.error, database)
        && setUp.error.isEmpty())
        setUp.error = QStringLiteral("the demo shop can't be installed on the host");
    return setUp;
}

// Every sign-in to a shop answered with `adminPassword`, as the merchant would type it.
inline void answerSignInsWith(const QString& adminPassword)
{
    AuthenticationCacheManager::setPasswordProvider([adminPassword](const WebServiceSettings&, QString& password) {
        password = adminPassword;
        return true;
    });
}

// installDemoShopOnHost and answerSignInsWith undone: sign-ins no longer answered, the project
// closed, the host stopped.
inline void leaveDemoShopOnHost(ShopServerFixture& servers)
{
    AuthenticationCacheManager::setPasswordProvider(nullptr);
    ProjectShop::instance()->closeProject();
    servers.stop();
}

// A second project on the open project's model, in `dir`'s "second.sqlite": the shop's other
// desktop once synchronised. Null with the reason in `why` when it can't open.
inline std::unique_ptr<LocalSqlDatabase> openSecondProject(const QTemporaryDir& dir, QString* why)
{
    std::unique_ptr<LocalSqlDatabase> second(
        new LocalSqlDatabase(dir.filePath("second.sqlite"), ProjectShop::instance()->activeLocalDB()->base_modele()));
    Errorable error;
    if (second->open(true, &error) && second->updateSchema(&error))
        return second;
    *why = error.errorMessages();
    return nullptr;
}

inline void closeSecondProject(std::unique_ptr<LocalSqlDatabase>& second)
{
    if (second) {
        second->close();
        second.reset();
    }
}

// Synchronises the open project as the dashboard does: the shop's changed server files, then
// the data. False with the thread's errors and the host's log in `why` when it fails.
inline bool synchroniseAsDashboard(const ShopServerFixture& servers, QString* why)
{
    BaseThreadSynchroGlobal* synchro = ProjectShop::instance()->threadSync();
    QSignalSpy finished(synchro, &BaseThreadSynchroGlobal::syncFinished);
    if (!ProjectShop::instance()->syncServer()) {
        *why = QStringLiteral("the synchronisation did not start");
        return false;
    }
    if (!finished.wait(300000) && finished.isEmpty()) {
        *why = QStringLiteral("the synchronisation did not finish in 5 minutes");
        return false;
    }
    synchro->wait();
    QCoreApplication::processEvents();
    if (synchro->lastRunSucceeded())
        return true;
    *why = synchro->errorMessages() + QLatin1Char('\n') + servers.apacheLog();
    return false;
}

// `php` run before every request of shop `shop` (php_value auto_prepend_file in its .htaccess),
// written to `file`, a path below the host's folder whose folder PHP may write in too. False when
// it can't be set.
inline bool prependToShopRequests(const ShopServerFixture& servers, const QString& shop, const QString& file, const QString& php)
{
    const QString path = servers.root() + QLatin1Char('/') + file;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)))
        return false;
    const QByteArray text = php.toUtf8();
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate) || script.write(text) != text.size())
        return false;
    script.close();
    QFile htaccess(servers.root() + QLatin1Char('/') + shop + QStringLiteral("/.htaccess"));
    return htaccess.open(QIODevice::Append)
           && htaccess.write(QStringLiteral("\nphp_value auto_prepend_file %1\n").arg(path).toUtf8()) > 0;
}

// The file `path` of shop `shop` as it stands on the host.
inline QByteArray shopHostFile(const ShopServerFixture& servers, const QString& shop, const QString& path)
{
    return readFile(servers.root() + QLatin1Char('/') + shop + QLatin1Char('/') + path);
}

// What PHP served by the host reads of the constants of class `className` in the file `path` of
// shop `shop`, as JSON; `extraPhp` may add entries to `$c`, the constants, before they are sent.
inline QJsonObject classConstantsReadByHost(const ShopServerFixture& servers, const QString& shop, const QString& path,
                                           const QString& className, const QString& extraPhp = QString())
{
    // A probe beside the shop, in the folder the host serves.
    const QString probe = shop + QStringLiteral("_probe");
    QDir().mkpath(servers.root() + QLatin1Char('/') + probe);
    const QString file = servers.root() + QLatin1Char('/') + shop + QLatin1Char('/') + path;
    writeFile(servers.root() + QLatin1Char('/') + probe + QStringLiteral("/read.php"),
                           QStringLiteral("<?php\nrequire '%1';\n$c = (new ReflectionClass('%2'))->getConstants();\n%3\n"
                                          "header('Content-Type: application/json');\necho json_encode($c);\n")
                               .arg(file, className, extraPhp)
                               .toUtf8());
    HTTPCurl http;
    QByteArray body;
    http.getData(servers.url(probe + QStringLiteral("/read.php")), body);
    if (http.HTTPResponseCode() != 200)
        qWarning() << http.HTTPResponseCode() << body << servers.apacheLog();
    return QJsonDocument::fromJson(body).object();
}

// The names of the products that the storefront's home page at `shopUrl` lists, sorted; its
// "No products yet." gives none. Empty with the reason in `why` when the page is not the
// storefront's.
inline QStringList storefrontProductNames(const QString& shopUrl, QString* why)
{
    HTTPCurl http;
    QByteArray body;
    http.getData(shopUrl + QStringLiteral("shop_index.php"), body);
    const QString page = QString::fromUtf8(body);
    static const QRegularExpression item(QStringLiteral("<li class=\"product\"><span class=\"name\">([^<]*)</span>"));
    QStringList names;
    for (auto match = item.globalMatch(page); match.hasNext();)
        names << QTextDocumentFragment::fromHtml(match.next().captured(1)).toPlainText();
    if (http.HTTPResponseCode() != 200 || (names.isEmpty() && !page.contains(QStringLiteral("No products yet."))))
        *why = QStringLiteral("the storefront answered %1: %2").arg(http.HTTPResponseCode()).arg(page.left(2000));
    names.sort();
    return names;
}

// The names, in the storefront's language (the project's first), of the open project's products
// that are online, sorted.
inline QStringList onlineProductNames()
{
    QSqlQuery query(ProjectShop::instance()->activeLocalDB()->database());
    query.exec(QStringLiteral(
        "SELECT COALESCE(l.vc_128_loc_name, '') FROM product p LEFT JOIN product_loc l ON l.sqlid_fk_product_id = "
        "p.sqlid_reserved_id AND l.sqlid_fk_system_lang_id = (SELECT sqlid_reserved_id FROM system_lang ORDER BY "
        "COALESCE(int_reserved_position, 0), sqlid_reserved_id LIMIT 1) WHERE COALESCE(p.bool_product_offline, 0) = 0"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    names.sort();
    return names;
}
