/*
 * Prepares one generation by filling two collections: the shared registry of generated files and
 * the caller's pack declarations. The PHP classes of constants come first, some fixed and some
 * derived from the model's tables. Version bookkeeping follows, then the packs that group server
 * folders and files. The entry file names are offered separately through frontendEntryFiles().
 */
#include "PackagesInfos.h"

#include "BaseFilePhp.h"
#include "ConstantProductProperty.h"
#include "FileHtaccessRoot.h"
#include "FileIndexAppApi.h"
#include "FileIndexApplication.h"
#include "FileIndexTestUnit.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "NexaDBServerFiles.h"
#include "PackagingManager.h"
#include "PhpAppShopGlobalConstants.h"
#include "PhpDefinitionAbstractTableMarket.h"
#include "PhpDefinitionModuleShop.h"
#include "PhpDefinitionTableMarket.h"
#include "PhpDefinitionTaxes.h"
#include "PhpMondialZoneDefinition.h"
#include "ProductPrecompiledPhp.h"
#include "TablePostalAddress.h"
#include "TypeUtils.h"
#include "VersionNexaDBCentralizer.h"

const QString PackagesInfos::FOLDER_FRONTEND = QStringLiteral("Front/");

void PackagesInfos::initializeVersionInfos(PackagingManager& packs, const InstallContextForGeneratedFile* context,
                                           const NetSqlDatabase* model)
{
    // The registry takes over the objects created with new below and frees them, so nothing is
    // deleted here.
    GeneratedResourceFileManager* registry = GeneratedResourceFileManager::instance();
    // A null context gives a null database, which is passed on as such.
    const LocalSqlDatabase* database = context ? context->database() : nullptr;

    // Precompiled product requests and fixed constant classes, in this order:
    registry->add(new ProductPrecompiledPhp(database));
    registry->add(new ConstantProductProperty);
    registry->add(new PhpDefinitionTaxes);
    registry->add(new PhpMondialZoneDefinition);
    registry->add(new PhpDefinitionModuleShop);
    registry->add(new PhpAppShopGlobalConstants);

    // Without a model the table definitions are skipped, but the two base definitions below are
    // still registered.
    if (model) {
        for (const Table* table : model->tables()) {
            // A table with an empty definition gets no PHP class at all, not even one holding its
            // "TABLE_NAME".
            if (!table->phpDefinition().isEmpty())
                registry->add(new PhpDefinitionTableMarket(database, table));
        }
    }
    // The C++ class name becomes the PHP class and file name, so renaming NetSqlTable or
    // TablePostalAddress also renames what the server code must load. The text of typeid().name()
    // varies with the compiler, hence the pass through TypeUtils::name().
    registry->add(new PhpDefinitionAbstractTableMarket(TypeUtils::name(typeid(NetSqlTable).name()),
                                                       NetSqlTable::staticPhpDefinition()));
    registry->add(new PhpDefinitionAbstractTableMarket(TypeUtils::name(typeid(TablePostalAddress).name()),
                                                       TablePostalAddress::staticPhpDefinition()));

    // Receives the packs before the four declarations below are added to them.
    VersionNexaDBCentralizer::initializePackVersionInfos(packs);
    VersionNexaDBCentralizer::setDBStructVersion_application(DB_STRUCT_VERSION_APPLICATION);

    const QString nexadb = PackDeclaration::PLACEHOLDER_NEXADB_FOLDER;
    packs.addDeclaration(PackDeclaration(QStringLiteral("langs"), 100) << nexadb + QStringLiteral("/langs/"));
    packs.addDeclaration(PackDeclaration(QStringLiteral("updater"), 52)
                         << nexadb + QStringLiteral("/updater/") << FileIndexUpdater::FILE_INDEX_UPDATER);
    // Its first entry is the placeholder folder itself, which also contains the "langs" and
    // "updater" folders declared above.
    packs.addDeclaration(PackDeclaration(QStringLiteral("nexadb"), 102)
                         << nexadb + QStringLiteral("/") << nexadb + QStringLiteral("/") + AppPackageVersion::FILE_NAME
                         << FileIndexApi::apiIndexFilename());
    packs.addDeclaration(PackDeclaration(QStringLiteral("loader"), 52) << BaseFilePhp::RES_LOADER_FOLDER);
}

bool PackagesInfos::withDeveloperFiles(const InstallContextForGeneratedFile* context)
{
    // A null context counts as no developer mode, so the test page is left out by default.
    return context && context->developerMode();
}

QStringList PackagesInfos::frontendEntryFiles()
{
    // Names come from the entry classes themselves, so renaming an entry file there updates this
    // list too.
    return QStringList{FileIndexApplication::FILE_INDEX_APP, FileIndexAppApi::apiIndexFilename(),
                       FileIndexTestUnit::FILE_INDEX_TESTUNIT_APP, FileHtaccessRoot::htacceessFilename()};
}
