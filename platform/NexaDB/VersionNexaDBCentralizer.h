#pragma once
#include "PackDeclaration.h"

#include <QList>

class InstallContextForGeneratedFile;
class NetSqlDatabase;
class PackagingManager;

// The version bookkeeping of one generation: the server packs and the version of the
// application's database structure that the model declared. GeneratedResourceFileManager
// writes them into the manifest of the generated folder. One generation at a time, on the
// thread that generates.
class VersionNexaDBCentralizer
{
public:
    // Starts the bookkeeping afresh: no pack, no structure version; empties `packs`.
    static void initializePackVersionInfos(PackagingManager& packs);
    static void setDBStructVersion_application(int version);
    // Takes the packs of `packs` as the generation's. `model` and `context` are those the
    // generation was declared for.
    static void finalizePackVersionInfos(const InstallContextForGeneratedFile* context,
                                         const NetSqlDatabase* model, const PackagingManager& packs);

    // What was declared (empty / -1 before finalizePackVersionInfos and after reset()).
    static QList<PackDeclaration> packDeclarations();
    static int dbStructVersion_application();
    static bool isFinalized();
    static void reset();
};
