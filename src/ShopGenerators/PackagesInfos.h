#pragma once
#include <QString>
#include <QStringList>

class InstallContextForGeneratedFile;
class NetSqlDatabase;
class PackagingManager;

// The shop's declaration of its server files and packs for one generation (with
// MarketDatabaseModel::initializeVersionInfos, which registers the entry files and the
// "frontend" packs around it).
//
// Registration order: the entry files (the test page only in the project's developer mode),
// the precompiled product requests, the fixed constant classes, one table definition per
// model table with a non-empty phpDefinition() in model order, then the definitions of
// NetSqlTable and TablePostalAddress.
// Pack order: "langs", "updater", "nexadb", "loader" (here), then "frontend_PHPLibs",
// "frontend_PaymentModules", "frontend_WebCommon", "frontend" (the model's).
class PackagesInfos
{
public:
    static const QString FOLDER_FRONTEND; // "Front/"
    static const int DB_STRUCT_VERSION_APPLICATION = 86;

    // Registers the constant classes and table definitions of `model` with the registry,
    // starts the version bookkeeping, sets the database structure version and declares packs
    // 1 to 4 into `packs`. The context is valid (the caller checked it).
    static void initializeVersionInfos(PackagingManager& packs, const InstallContextForGeneratedFile* context,
                                       const NetSqlDatabase* model);

    // Whether the developer files (the test page) are generated: the project's developer
    // mode carried by the context, never the machine's.
    static bool withDeveloperFiles(const InstallContextForGeneratedFile* context);

    // Entry file names listed in the "frontend" pack, in its order.
    static QStringList frontendEntryFiles();
};
