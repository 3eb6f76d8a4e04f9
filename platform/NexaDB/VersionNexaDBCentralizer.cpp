/*
 * Holds one process-wide record of a generation's packs and structure version.
 * initializePackVersionInfos must come first, since it wipes the record; finalizePackVersionInfos
 * then copies the declared packs into it. There is no lock.
 */
#include "VersionNexaDBCentralizer.h"

#include "PackagingManager.h"

namespace {

struct State
{
    QList<PackDeclaration> packs;
    int dbStructVersion = -1;
    bool finalized = false;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

void VersionNexaDBCentralizer::initializePackVersionInfos(PackagingManager& packs)
{
    reset();
    packs.clear();
}

void VersionNexaDBCentralizer::setDBStructVersion_application(int version)
{
    state().dbStructVersion = version;
}

void VersionNexaDBCentralizer::finalizePackVersionInfos(const InstallContextForGeneratedFile*,
                                                        const NetSqlDatabase*,
                                                        const PackagingManager& packs)
{
    // A snapshot: packs declared in `packs` afterwards do not show here. The structure version is
    // not touched, being readable as soon as it is set.
    state().packs = packs.declarations();
    state().finalized = true;
}

QList<PackDeclaration> VersionNexaDBCentralizer::packDeclarations()
{
    return state().packs;
}

int VersionNexaDBCentralizer::dbStructVersion_application()
{
    return state().dbStructVersion;
}

bool VersionNexaDBCentralizer::isFinalized()
{
    return state().finalized;
}

void VersionNexaDBCentralizer::reset()
{
    state() = State();
}
