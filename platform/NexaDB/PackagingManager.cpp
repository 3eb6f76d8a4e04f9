/*
 * Collects packs in declaration order; each addition first compares the new name, case included,
 * with the names already held.
 */
#include "PackagingManager.h"

#include "LogUtils.h"

void PackagingManager::addDeclaration(const PackDeclaration& declaration)
{
    if (packNames().contains(declaration.name())) {
        LOG_STREAM(2) << "server pack declared twice, second declaration dropped: " << declaration.name();
        return;
    }
    mDeclarations << declaration;
}

QStringList PackagingManager::packNames() const
{
    QStringList names;
    for (const PackDeclaration& declaration : mDeclarations)
        names << declaration.name();
    return names;
}
