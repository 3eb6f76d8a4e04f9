#pragma once
// The shop the sync benchmarks work on: the fashion demo project opened from a copy and
// installed on a shop of the sync tests' host (ShopServerFixture), and products made offline.
// The benchmark makes its BenchWorkFolder first, so that the web server reaches the host's
// folders whatever TMPDIR is.
#include "BenchWorkFolder.h"
#include "ShopServerFixture.h"
#include "TestFiles.h"

#include "AuthenticationCacheManager.h"
#include "FileUtils.h"
#include "FormProduct.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SystemTables.h"
#include "ProjectShop.h"
#include "ServerConfigFile.h"
#include "ServerInstallOperation.h"
#include "TableProduct.h"
#include "TransactionSqlToken.h"

#include <QTemporaryDir>

#include <cstdio>

// The benchmark's process as the sync tests run: off screen unless told otherwise, its settings
// and files in `dir`.
inline void runOffscreenIn(const QTemporaryDir& dir)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useTestFolders(dir.path());
}

#ifdef TM_DEMO_PROJECTS_DIR
// Starts `servers`, opens a copy of the demo project in `folder` and installs it on the shop
// "shop" of the database `database` (its connection in `settings`). 0 when done; otherwise the
// benchmark's exit code (2: the servers can't start here, 1: a step failed), the reason printed.
inline int installDemoShop(ShopServerFixture& servers, const QString& folder, const QString& database,
                           const QString& adminPassword, ServerSettings& settings)
{
    QString why;
    // The servers start with the system's temporary folder, which every user may write, whatever
    // TMPDIR names for this process: the web server's PHP, another user when this runs as root,
    // keeps a large request's body there.
    const QByteArray ownTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/tmp");
    const bool started = servers.start(&why);
    if (ownTemporary.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", ownTemporary);
    if (!started) {
        std::fprintf(stderr, "the shop's servers can't start here: %s\n", qPrintable(why));
        return 2;
    }
    MarketDatabaseModel::initSettingsNexaDBForShop();
    if (!FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder))
        return 1;
    ProjectShop* project = ProjectShop::instance();
    if (!project->openProject(folder, false, nullptr)) {
        std::fprintf(stderr, "cannot open the demo project: %s\n", qPrintable(project->errorMessage()));
        return 1;
    }
    project->loadLangObjects();
    if (!servers.makeShop(QStringLiteral("shop"), database, &settings, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    ServerInstallOperation install(settings, project, adminPassword);
    if (!install.run()) {
        std::fprintf(stderr, "install: %s\n%s\n", qPrintable(install.errorMessage()), qPrintable(servers.apacheLog()));
        return 1;
    }
    return 0;
}
#endif

// installDemoShop, then the shop's table prefix ("<database id>_") in `prefix` and its web
// service in `service`, signed in to with `adminPassword`. 0 when done, as installDemoShop (1 when
// the build makes no demo projects).
inline int signInToDemoShop(ShopServerFixture& servers, const QString& folder, const QString& database,
                            const QString& adminPassword, QString& prefix, WebServiceSettings& service)
{
#ifndef TM_DEMO_PROJECTS_DIR
    Q_UNUSED(servers) Q_UNUSED(folder) Q_UNUSED(database) Q_UNUSED(adminPassword) Q_UNUSED(prefix) Q_UNUSED(service)
    std::fprintf(stderr, "the build makes no demo projects\n");
    return 1;
#else
    ServerSettings settings;
    if (const int failed = installDemoShop(servers, folder, database, adminPassword, settings))
        return failed;
    QString why;
    prefix = ServerConfigFile::databaseId(settings.sqlSettings(), &why) + QLatin1Char('_');
    service = ProjectShop::instance()->webServiceSettings();
    AuthenticationCacheManager::setPasswordProvider([adminPassword](const WebServiceSettings&, QString& password) {
        password = adminPassword;
        return true;
    });
    return 0;
#endif
}

// `count` products, each with a name in every language of the project, saved through the
// record layer (so each row gets its pending change) in one transaction; their ids in `ids`.
inline bool makeProducts(const LocalSqlDatabase* database, int first, int count, QList<long long>& ids)
{
    const NetSqlDatabase* model = database->base_modele();
    const auto* product = dynamic_cast<const NetSqlTable*>(model->getTable(TableProduct::TABLE_NAME));
    const auto* localized = dynamic_cast<const NetSqlTable*>(model->getNsTableLocalized(TableProduct::TABLE_NAME));
    if (!product || !localized)
        return false;
    const QString fkProduct = QStringLiteral("fk_") + TableProduct::TABLE_NAME + QStringLiteral("_id");
    const QString fkLang = QStringLiteral("fk_") + TableLang::TABLE_NAME + QStringLiteral("_id");
    QList<long long> langs;
    for (const LangRecord& lang : ProjectShop::instance()->langObjects())
        langs << lang.idlang();
    if (langs.size() != 2) {
        std::fprintf(stderr, "the demo project has %d languages, not 2\n", int(langs.size()));
        return false;
    }
    TransactionSqlToken token(database);
    for (int i = first; i < first + count; ++i) {
        NetSqlRecord row(product, database);
        row.setValue(TableProduct::F_REFERENCE, QStringLiteral("BENCH-%1").arg(i));
        row.setValue(FormProduct::F_PRICE, 10.0 + i % 100);
        row.setValue(FormProduct::F_PRODUCT_OFFLINE, 0);
        if (!row.saveAndMarkAsUpdated())
            return false;
        ids << row.sqlId();
        for (int l = 0; l < langs.size(); ++l) {
            NetSqlRecord text(localized, database);
            text.setValue(fkProduct, row.sqlId());
            text.setValue(fkLang, langs.at(l));
            text.setValue(FormProduct::F_LOC_NAME,
                          (l == 0 ? QStringLiteral("Produit banc %1") : QStringLiteral("Bench product %1")).arg(i));
            if (!text.saveAndMarkAsUpdated())
                return false;
        }
    }
    return token.commit();
}

