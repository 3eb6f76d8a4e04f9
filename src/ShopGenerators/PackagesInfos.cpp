#include "PackagesInfos.h"

#include "BaseFilePhp.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "NexaDBServerFiles.h"
#include "PackagingManager.h"
#include "PhpDefinitionAbstractTableMarket.h"
#include "ProductPrecompiledPhp.h"
#include "PhpDefinitionTableMarket.h"
#include "TablePostalAddress.h"
#include "TypeUtils.h"
#include "VersionNexaDBCentralizer.h"

const QString PackagesInfos::FOLDER_FRONTEND = QStringLiteral("Front/");

void PackagesInfos::initializeVersionInfos(PackagingManager& packs, const InstallContextForGeneratedFile* context,
                                           const NetSqlDatabase* model)
{
    GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
    const LocalSqlDatabase* database = context ? context->database() : nullptr;

    // Precompiled product requests and fixed constant classes, in this order:
    registry->add(new ProductPrecompiledPhp(database));
    // (register here) registry->add(new ConstantProductProperty);
    // (register here) registry->add(new PhpDefinitionTaxes);
    // (register here) registry->add(new PhpMondialZoneDefinition);
    // (register here) registry->add(new PhpDefinitionModuleShop);
    // (register here) registry->add(new PhpAppShopGlobalConstants);

    if (model) {
        for (const Table* table : model->tables()) {
            if (!table->phpDefinition().isEmpty())
                registry->add(new PhpDefinitionTableMarket(database, table));
        }
    }
    registry->add(new PhpDefinitionAbstractTableMarket(TypeUtils::name(typeid(NetSqlTable).name()),
                                                       NetSqlTable::staticPhpDefinition()));
    registry->add(new PhpDefinitionAbstractTableMarket(TypeUtils::name(typeid(TablePostalAddress).name()),
                                                       TablePostalAddress::staticPhpDefinition()));

    VersionNexaDBCentralizer::initializePackVersionInfos(packs);
    VersionNexaDBCentralizer::setDBStructVersion_application(DB_STRUCT_VERSION_APPLICATION);

    const QString nexadb = PackDeclaration::PLACEHOLDER_NEXADB_FOLDER;
    packs.addDeclaration(PackDeclaration(QStringLiteral("langs"), 100) << nexadb + QStringLiteral("/langs/"));
    packs.addDeclaration(PackDeclaration(QStringLiteral("updater"), 52)
                         << nexadb + QStringLiteral("/updater/") << FileIndexUpdater::FILE_INDEX_UPDATER);
    packs.addDeclaration(PackDeclaration(QStringLiteral("nexadb"), 102)
                         << nexadb + QStringLiteral("/") << nexadb + QStringLiteral("/") + AppPackageVersion::FILE_NAME
                         << FileIndexApi::apiIndexFilename());
    packs.addDeclaration(PackDeclaration(QStringLiteral("loader"), 52) << BaseFilePhp::RES_LOADER_FOLDER);
}

bool PackagesInfos::withDeveloperFiles(const InstallContextForGeneratedFile* context)
{
    return context && context->developerMode();
}

QStringList PackagesInfos::frontendEntryFiles()
{
    // Each name is to come from its entry file class once it is registered:
    // FileIndexApplication::FILE_INDEX_APP, FileIndexAppApi::apiIndexFilename(),
    // FileIndexTestUnit::FILE_INDEX_TESTUNIT_APP, FileHtaccessRoot::htacceessFilename().
    return QStringList{QStringLiteral("shop_index.php"), QStringLiteral("api_app.php"),
                       QStringLiteral("shop_testunit.php"), QStringLiteral(".htaccess")};
}
